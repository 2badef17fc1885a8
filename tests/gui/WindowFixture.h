#pragma once

// The real window with a FakeDialogs answering for the person, and the moves every window test
// makes: open it, close it, get past the start page, find a control by its name, see which
// page is in front.

#include "FakeDialogs.h"

#include "gui/campaign/CampaignPage.h"
#include "gui/main/MainWindow.h"
#include "gui/main/controls/Label.h"
#include "gui/main/controls/ProgressBar.h"
#include "gui/main/controls/TextBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>

namespace plovera::gui::testing {

// Moves the mouse onto the middle of w, without a button, as a person's pointer does.
inline void moveMouseOver(QWidget* w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent move(
        QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// Calls back each time the widget it watches is shown.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(std::function<void()> onShow)
        : m_onShow(std::move(onShow))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            m_onShow();
        return false;
    }

private:
    std::function<void()> m_onShow;
};

// "name(index)", the object name of the index-th control of a kind.
inline QString indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// A home folder of the test's own, with or without a documents folder in it, for as long as
// it lives: where the save dialog starts depends on it.
class TestHome {
public:
    explicit TestHome(bool withDocuments)
        : m_before(qgetenv("HOME"))
        , m_configBefore(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", m_home.path().toLocal8Bit());
        // No user-dirs.dirs there: the documents folder is HOME/Documents.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral(".config")).toLocal8Bit());
        if (withDocuments)
            QDir(m_home.path()).mkdir(QStringLiteral("Documents"));
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;
    ~TestHome()
    {
        qputenv("HOME", m_before);
        if (m_configBefore.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_configBefore);
    }

    QString path() const { return m_home.path(); }
    QString documents() const { return m_home.filePath(QStringLiteral("Documents")); }

private:
    QTemporaryDir m_home;
    QByteArray m_before;
    QByteArray m_configBefore;
};

class WindowFixture {
protected:
    FakeDialogs dialogs;
    std::unique_ptr<MainWindow> w;

    // A fresh window, shown; false when it never became exposed.
    [[nodiscard]] bool openWindow()
    {
        dialogs = FakeDialogs {};
        w = std::make_unique<MainWindow>(dialogs);
        w->show();
        return QTest::qWaitForWindowExposed(w.get());
    }

    // Closes the window, agreeing to quit.
    void closeWindow()
    {
        dialogs.answers = { Dialogs::Answer::Yes };
        w.reset();
    }

    // The control of the window with this object name; the test stops when there is none.
    template <typename T = QWidget> T* control(const QString& name) const
    {
        auto* found = w->findChild<T*>(name);
        if (!found)
            qFatal("no control %s of the expected kind", qPrintable(name));
        return found;
    }
    template <typename T = QWidget> T* control(const char* name, int index) const
    {
        return control<T>(indexed(name, index));
    }
    // The one page of a kind.
    template <typename Page> Page& page() const
    {
        auto* found = w->findChild<Page*>();
        if (!found)
            qFatal("no such page");
        return *found;
    }

    QFrame* stepPage(int step) const { return control<QFrame>("FrameStep", step - 1); }
    QPushButton* nextButton(int step) const { return control<QPushButton>("cmdNext", step - 1); }
    // Previous on step 2 or 3.
    QPushButton* previousButton(int step) const
    {
        return control<QPushButton>("cmdPrev", step - 2);
    }

    // The box of result list `index`: ad groups, keywords, ad texts.
    TextBox* resultBox(int index) const
    {
        static const char* const names[] = { "txtAdGroupList", "txtKeywordList", "txtAdTextList" };
        return control<TextBox>(QLatin1String(names[index]));
    }

    // The start button lights up under the mouse; its lit image takes the click.
    void startWizard()
    {
        moveMouseOver(control("imgStart", 0));
        QTest::mouseClick(control("imgStart", 1), Qt::LeftButton);
    }

    // The front-most of the step pages that are shown (later siblings are painted on top).
    QWidget* frontPage() const
    {
        QWidget* front = nullptr;
        for (QObject* child : w->children())
            for (int step = 1; step <= 3; ++step)
                if (child == stepPage(step) && stepPage(step)->isVisible())
                    front = stepPage(step);
        return front;
    }
};

} // namespace plovera::gui::testing
