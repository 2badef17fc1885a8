#pragma once

// The real window with a FakeDialogs answering for the person, and the moves every window test
// makes: open it, close it, get past the start page, see which page is in front.

#include "FakeDialogs.h"

#include "gui/main/MainWindow.h"
#include "gui/main/StartPage.h"

#include <QMouseEvent>
#include <QtTest>

#include <memory>

namespace plovera::gui::testing {

// Moves the mouse onto the middle of w, without a button, as a person's pointer does.
inline void moveMouseOver(QWidget* w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent move(
        QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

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

    // The start button lights up under the mouse; its lit image takes the click.
    void startWizard()
    {
        moveMouseOver(w->FrameStart->imgStart[0]);
        QTest::mouseClick(w->FrameStart->imgStart[1], Qt::LeftButton);
    }

    // The front-most of the step pages that are shown (later siblings are painted on top).
    QWidget* frontPage() const
    {
        QWidget* front = nullptr;
        for (QObject* child : w->children())
            for (QFrame* page : w->FrameStep)
                if (child == page && page->isVisible())
                    front = page;
        return front;
    }
};

} // namespace plovera::gui::testing
