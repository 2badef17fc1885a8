// The window's questions as a person meets them: the real message boxes, answered with the keys
// a person presses. Enter pressed out of habit must never commit an answer that costs money or
// declares something.

#include "WindowFixture.h"

#include "core/campaign/CampaignModel.h"
#include "core/export/Export.h"
#include "core/project/ProjectFile.h"
#include "core/text.h"
#include "gui/main/controls/Controls.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace plovera;
using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

// Presses Enter on each message box that comes up, on the control that has the focus there,
// as a person's key does. A box that Enter leaves open is closed with Escape and counted.
class EnterOnEachBox : public QObject {
public:
    EnterOnEachBox()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &EnterOnEachBox::look);
        m_timer.start();
    }

    QStringList titles;
    int leftOpen = 0;

private:
    void look()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (box == m_pressed) {
            ++leftOpen;
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        m_pressed = box;
        titles << box->windowTitle();
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, Qt::Key_Return);
    }

    QTimer m_timer;
    QPointer<QMessageBox> m_pressed;
};

const std::vector<Ad> kAd { { { "Red Shoes Sale", "Best prices on red shoes", "Free delivery today",
    "www.example.com/red", "www.example.com/red-shoes" } } };

} // namespace

class QuestionsTest : public QObject, WindowFixture {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // A project with these ads, keywords and negatives, opened and processed.
    void processProject(const std::vector<Ad>& ads, const std::string& negatives)
    {
        CampaignModel model;
        StepSettings settings = model.settings();
        settings.campaignText = "Shoes";
        settings.keywordsPerAdGroupText = "2";
        settings.cpcText = "0.5";
        model.setSettings(settings);
        model.setAds(ads);
        model.setKeywordText("red shoes\nblue shoes\ngreen boots");
        model.setNegativesText(negatives);
        const QString path = dir->filePath(QStringLiteral("shoes.plovera"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(writeProject(model)));
        file.close();
        startWizard();
        QVERIFY(w->openProject(path));
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(3));
        QVERIFY(dialogs.messages.empty());
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        QVERIFY(openWindow());
    }
    void cleanup()
    {
        closeWindow();
        dir.reset();
    }

    // The real box for each kind of question: Enter gives the answer the question names as
    // safe, Escape the one that changes nothing, whatever button a style would have made the
    // default.
    void enterAndEscapeOnTheRealBox_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("onEnter");
        QTest::addColumn<int>("escape");
        using A = Dialogs::Answer;
        using B = Dialogs::Buttons;
        QTest::newRow("OK") << int(B::Ok) << int(A::Ok) << int(A::Ok);
        QTest::newRow("yes/no, No the safe answer") << int(B::YesNo) << int(A::No) << int(A::No);
        QTest::newRow("yes/no, Yes harmless") << int(B::YesNo) << int(A::Yes) << int(A::No);
        QTest::newRow("yes/no/cancel, a declaration")
            << int(B::YesNoCancel) << int(A::Cancel) << int(A::Cancel);
        QTest::newRow("save/discard/cancel")
            << int(B::SaveDiscardCancel) << int(A::Save) << int(A::Cancel);
    }
    void enterAndEscapeOnTheRealBox()
    {
        QFETCH(int, buttons);
        QFETCH(int, onEnter);
        QFETCH(int, escape);
        for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Escape }) {
            QTimer::singleShot(0, this, [key] {
                QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
                QWidget* box = QApplication::activeModalWidget();
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
            });
            const Dialogs::Answer answer = QtDialogs().message(w.get(), QStringLiteral("Sure?"),
                QStringLiteral("Question"), Dialogs::Icon::Question,
                static_cast<Dialogs::Buttons>(buttons), static_cast<Dialogs::Answer>(onEnter));
            QCOMPARE(int(answer), key == Qt::Key_Return ? onEnter : escape);
        }
    }

    // Each question an export may ask, alone in its run: Enter answers it the safe way, the
    // file is not written and no declaration is made or kept.
    void enterOnAnExportQuestionWritesNothing_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("withAds");
        QTest::addColumn<QString>("negatives");
        QTest::addColumn<int>("format");

        QTest::newRow("EU political advertising")
            << qs(text::kEuPoliticalTitle) << true << QString()
            << static_cast<int>(ExportFormat::GoogleAdsEditor);
        QTest::newRow("export without the responsive ads")
            << qs(text::kExportWithoutAdsTitle) << false << QString()
            << static_cast<int>(ExportFormat::MicrosoftAdvertising);
        QTest::newRow("negatives that block keywords: export anyway?")
            << qs(text::kNegativesTitle) << true << QStringLiteral("[blue shoes]")
            << static_cast<int>(ExportFormat::MarkedKeywords);
        QTest::newRow("broad negatives written as phrase?")
            << qs(text::kBroadAsPhraseTitle) << true << QStringLiteral("cheap\n\"used\"")
            << static_cast<int>(ExportFormat::MicrosoftAdvertising);
    }
    void enterOnAnExportQuestionWritesNothing()
    {
        QFETCH(QString, title);
        QFETCH(bool, withAds);
        QFETCH(QString, negatives);
        QFETCH(int, format);

        // One ad makes no responsive ad: three are wanted.
        std::vector<Ad> ads = kAd;
        if (withAds) {
            ads.push_back({ { "Shoe Outlet", "All colours, all sizes", "Order by noon",
                "www.example.com/outlet", "www.example.com/outlet?src=ads" } });
            ads.push_back(
                { { "Boots", "10 off", "Ends Sunday", "example.com", "example.com/boots" } });
        }
        processProject(ads, negatives.toStdString());
        dialogs.realMessageBoxes = true;
        const QString out = dir->filePath(QStringLiteral("out.csv"));
        dialogs.saveAnswers = { out };
        for (std::size_t i = 0; i < kExportFormats.size(); ++i)
            if (static_cast<int>(kExportFormats[i]) == format)
                dialogs.saveFilterAnswers = { static_cast<int>(i) };
        dialogs.textAnswers = { QStringLiteral("25") };
        EnterOnEachBox enter;
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);

        QCOMPARE(enter.titles, QStringList { title });
        QCOMPARE(enter.leftOpen, 0);
        QVERIFY(!QFile::exists(out));
        // Nothing declared: the saved project still holds no answer.
        dialogs.realMessageBoxes = false;
        const QString project = dir->filePath(QStringLiteral("after.plovera"));
        dialogs.saveAnswers = { project };
        control<QAction>(QStringLiteral("mnuSaveAs"))->trigger();
        QFile saved(project);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        CampaignModel reread;
        const QByteArray bytes = saved.readAll();
        QVERIFY(!readProject(bytes.toStdString(), reread));
        QCOMPARE(reread.exportChoices().euPoliticalAds, EuPoliticalAds::Unknown);
        QVERIFY(!reread.exportChoices().broadNegativesAsPhrase);
    }
};

QTEST_MAIN(QuestionsTest)
#include "QuestionsTest.moc"
