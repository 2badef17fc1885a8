// The window from the keyboard: which control has the focus on each page, where Tab goes,
// what Enter and Space do, what a key typed into a box puts there, and the whole wizard from
// the start page to an exported file without the mouse.

#include "WindowFixture.h"

#include "gui/keywords/KeywordsPage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

QString focusName()
{
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("<none>");
}

// A key pressed where the focus is, as a person presses it.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus, "nothing has the focus");
    QTest::keyClick(focus, key, modifiers);
}

void type(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus, "nothing has the focus");
    QTest::keyClicks(focus, text);
}

// Replaces the text of the focused box.
void retype(const QString& text)
{
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Delete);
    type(text);
}

QImage picture(QWidget* w)
{
    return w->grab().toImage();
}

} // namespace

class KeyboardTest : public QObject, WindowFixture {
    Q_OBJECT

    std::unique_ptr<TestHome> home;

    // Focus changes are only delivered to the active window.
    void activate()
    {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

    // Tab from the control with the focus until it comes back; the names on the way.
    QStringList tabRound(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QStringList names { focusName() };
        for (int i = 0; i < 40; ++i) {
            press(Qt::Key_Tab, modifiers);
            if (focusName() == names.front())
                return names;
            names << focusName();
        }
        return names << QStringLiteral("<no way back>");
    }

    // Step 1 by keyboard, to the point where "Next" would go on: the sample ad added.
    void addTheSampleAdByKeyboard()
    {
        control("cmdAdd")->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(page<CampaignPage>().ads().size(), std::size_t(1));
    }

private slots:
    void init()
    {
        home = std::make_unique<TestHome>(true);
        QVERIFY(openWindow());
        activate();
    }
    void cleanup()
    {
        closeWindow();
        home.reset();
    }

    void theStartButtonHasTheFocusAndShowsIt()
    {
        QCOMPARE(focusName(), QStringLiteral("FrameStart"));
        const QImage focused = picture(control("imgStart", 0));
        control("FrameStart")->clearFocus();
        QVERIFY(picture(control("imgStart", 0)) != focused);
    }

    void enterOrSpaceStartTheWizard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enterOrSpaceStartTheWizard()
    {
        QFETCH(int, key);
        press(Qt::Key(key));
        QVERIFY(!control("FrameStart")->isVisible());
        QCOMPARE(frontPage(), stepPage(1));
        QCOMPARE(focusName(), QStringLiteral("txtCampaign"));
    }

    void tabGoesRoundThePageInFrontOnly_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("order");
        // Theme naming shows "Themes…", left of "Negative keywords…".
        QTest::addColumn<bool>("themes");
        QTest::newRow("step 1") << 1
                                << QStringList { "txtCampaign", "optAdGroup(0)", "txtKeyAdGroup",
                                       "txtCPC", "chkType(0)", "chkType(1)", "chkType(2)",
                                       "txtHeadline", "txtDesc1", "txtDesc2", "txtDisplayURL",
                                       "txtDestinationURL", "cmdAdd", "lstAds(0)", "cmdRemove",
                                       "cmdResponsiveAds", "cmdNext(0)" }
                                << false;
        QTest::newRow("step 2") << 2
                                << QStringList { "txtKeywords", "chkCleanUp", "cmdNegatives",
                                       "cmdPrev(0)", "cmdNext(1)" }
                                << false;
        QTest::newRow("step 2, theme naming")
            << 2
            << QStringList { "txtKeywords", "chkCleanUp", "cmdThemes", "cmdNegatives", "cmdPrev(0)",
                   "cmdNext(1)" }
            << true;
        // The list buttons are one stop, the chosen one, as a group of options is; the arrow
        // keys move between them.
        QTest::newRow("step 3") << 3
                                << QStringList { "optResult(0)", "txtAdGroupList", "cmdSaveFile",
                                       "cmdCopy", "cmdPrev(1)", "cmdNext(2)" }
                                << false;
    }
    void tabGoesRoundThePageInFrontOnly()
    {
        QFETCH(int, step);
        QFETCH(QStringList, order);
        QFETCH(bool, themes);
        press(Qt::Key_Return);
        page<KeywordsPage>().setThemesOffered(themes);
        // Every page has been in front once, so each lies behind the one shown.
        for (const int s : { 3, 2, 1 })
            w->showStep(s);
        w->showStep(step);

        QCOMPARE(tabRound(), order);
        QStringList backwards { order.front() };
        for (qsizetype i = order.size() - 1; i > 0; --i)
            backwards << order[i];
        QCOMPARE(tabRound(Qt::ShiftModifier), backwards);
    }

    void tabLeavesTheTextBoxes_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("previous");
        QTest::newRow("keywords") << 2 << "txtKeywords"
                                  << "chkCleanUp"
                                  << "cmdNext(1)";
        QTest::newRow("ad group list") << 3 << "txtAdGroupList"
                                       << "cmdSaveFile"
                                       << "optResult(0)";
    }
    void tabLeavesTheTextBoxes()
    {
        QFETCH(int, step);
        QFETCH(QString, box);
        QFETCH(QString, next);
        QFETCH(QString, previous);
        press(Qt::Key_Return);
        w->showStep(step);
        auto* text = control<TextBox>(box);
        text->setText(QStringLiteral("red shoes"));
        for (const auto& [modifiers, expected] :
            { std::pair { Qt::KeyboardModifiers(Qt::NoModifier), next },
                std::pair { Qt::KeyboardModifiers(Qt::ShiftModifier), previous },
                std::pair { Qt::KeyboardModifiers(Qt::ControlModifier), QString() } }) {
            text->setFocus();
            text->moveCursor(QTextCursor::End);
            press(Qt::Key_Tab, modifiers);
            if (!expected.isNull())
                QCOMPARE(focusName(), expected);
            QCOMPARE(text->text(), QStringLiteral("red shoes"));
        }
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        const std::pair<int, const char*> buttons[] = { { 1, "cmdAdd" }, { 1, "cmdRemove" },
            { 1, "cmdNext(0)" }, { 2, "cmdPrev(0)" }, { 2, "cmdNext(1)" }, { 3, "optResult(1)" },
            { 3, "optResult(2)" }, { 3, "cmdSaveFile" }, { 3, "cmdCopy" }, { 3, "cmdPrev(1)" },
            { 3, "cmdNext(2)" } };
        for (const auto& [step, name] : buttons)
            for (const auto& [keyName, key] :
                { std::pair { "Return", Qt::Key_Return }, std::pair { "Enter", Qt::Key_Enter } })
                QTest::addRow("%s, %s", name, keyName)
                    << step << QString::fromLatin1(name) << int(key);
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(int, step);
        QFETCH(QString, button);
        QFETCH(int, key);
        press(Qt::Key_Return);
        w->showStep(step);
        auto* pushButton = control<QPushButton>(button);
        QSignalSpy clicks(pushButton, &QAbstractButton::clicked);
        pushButton->setFocus();
        QCOMPARE(focusName(), button);
        press(Qt::Key(key));
        QCOMPARE(clicks.size(), 1);
    }

    void aCommaInTheBidBoxIsAFullStop_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bid") << "txtCPC"
                             << "0,35"
                             << "0.35";
        QTest::newRow("keywords per ad group") << "txtKeyAdGroup"
                                               << "1,000"
                                               << "1000";
    }
    void aCommaInTheBidBoxIsAFullStop()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        press(Qt::Key_Return);
        control(box)->setFocus();
        retype(typed);
        QCOMPARE(control<QLineEdit>(box)->text(), shown);
    }

    void anEmptyAdIsNotAdded_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("added");
        QTest::newRow("all empty") << QStringList { "", "", "", "", "" } << false;
        QTest::newRow("spaces only") << QStringList { " ", "  ", " ", "   ", " " } << false;
        QTest::newRow("a display URL only")
            << QStringList { "", "", "", "www.example.com", "" } << true;
        QTest::newRow("a headline of spaces and a description")
            << QStringList { "   ", "Half price", "", "", "" } << true;
    }
    void anEmptyAdIsNotAdded()
    {
        QFETCH(QStringList, fields);
        QFETCH(bool, added);
        press(Qt::Key_Return);
        const char* const editors[]
            = { "txtHeadline", "txtDesc1", "txtDesc2", "txtDisplayURL", "txtDestinationURL" };
        for (int f = 0; f < 5; ++f) {
            control(editors[f])->setFocus();
            retype(fields[f]);
        }
        control("cmdAdd")->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(control<QListWidget>("lstAds", 0)->count(), added ? 1 : 0);
        QCOMPARE(page<CampaignPage>().ads().size(), std::size_t(added ? 1 : 0));
    }

    void aRefusalPutsTheFocusOnWhatItIsAbout_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed"); // into box; empty for no change
        QTest::addColumn<bool>("addAd");
        QTest::addColumn<bool>("anyMatchType");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("message");
        const QString incomplete = QStringLiteral(
            "Oops..Ding Dong! Please complete all necessary field before continue..");
        QTest::newRow("empty campaign name") << "txtCampaign"
                                             << "" << true << true << "txtCampaign" << incomplete;
        QTest::newRow("campaign name of a tab only")
            << "txtCampaign"
            << "\t" << true << true << "txtCampaign" << incomplete;
        QTest::newRow("no keywords per ad group")
            << "txtKeyAdGroup"
            << "0" << true << true << "txtKeyAdGroup" << incomplete;
        QTest::newRow("too many keywords per ad group")
            << "txtKeyAdGroup"
            << "2001" << true << true << "txtKeyAdGroup"
            << "Oops..Ding Dong! I think you set too many keywords for each AdGroup, please "
               "remind you just can put 2000 adgroup in maximum for each AdGroup. Please fix it..";
        QTest::newRow("no bid") << "txtCPC"
                                << "0" << true << true << "txtCPC" << incomplete;
        QTest::newRow("no ad") << "txtCPC"
                               << "" << false << true << "txtHeadline" << incomplete;
        QTest::newRow("no match type") << "txtCPC"
                                       << "" << true << false << "chkType(0)" << incomplete;
        QTest::newRow("no match type and no ad")
            << "txtCPC"
            << "" << false << false << "chkType(0)" << incomplete;
    }
    void aRefusalPutsTheFocusOnWhatItIsAbout()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, addAd);
        QFETCH(bool, anyMatchType);
        QFETCH(QString, focus);
        QFETCH(QString, message);
        press(Qt::Key_Return);
        if (box == QStringLiteral("txtCampaign") || !typed.isEmpty()) {
            control(box)->setFocus();
            if (typed == QStringLiteral("\t"))
                control<QLineEdit>(box)->setText(typed);
            else
                retype(typed);
        }
        if (!anyMatchType) {
            for (int i = 0; i < 3; ++i) {
                control("chkType", i)->setFocus();
                press(Qt::Key_Space);
                QVERIFY(!control<QCheckBox>("chkType", i)->isChecked());
            }
        }
        if (addAd)
            addTheSampleAdByKeyboard();
        control("cmdNext", 0)->setFocus();
        press(Qt::Key_Return);

        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages.back().text, message);
        QCOMPARE(frontPage(), stepPage(1));
        QCOMPARE(focusName(), focus);
    }

    void focusFramesShowOnWhite_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("control");
        QTest::newRow("the empty ads list") << 1 << "lstAds(0)";
        QTest::newRow("the chosen list's button") << 3 << "optResult(0)";
        QTest::newRow("another list's button") << 3 << "optResult(1)";
    }
    void focusFramesShowOnWhite()
    {
        QFETCH(int, step);
        QFETCH(QString, control);
        press(Qt::Key_Return);
        w->showStep(step);
        QWidget* widget = WindowFixture::control(control);
        widget->setFocus();
        QVERIFY(widget->hasFocus());
        const QImage focused = picture(widget);
        widget->clearFocus();
        QVERIFY(picture(widget) != focused);
    }

    void theAdPreviewElidesAndKeepsItsBorder_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("line");
        QTest::newRow("headline") << "txtHeadline"
                                  << "lblHeadline";
        QTest::newRow("display URL") << "txtDisplayURL"
                                     << "lblDisplayURL";
    }
    void theAdPreviewElidesAndKeepsItsBorder()
    {
        QFETCH(QString, editor);
        QFETCH(QString, line);
        press(Qt::Key_Return);
        control(editor)->setFocus();
        const QString longText(25, u'W');
        retype(longText);
        auto* label = control<ElidedLabel>(line);
        const QWidget* frame = control("FrameAds");
        QCOMPARE(label->text(), longText);
        QVERIFY(label->geometry().right() < frame->contentsRect().right());
        QVERIFY(label->shownText().endsWith(QChar(0x2026)));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->shownText()) <= label->width());

        retype(QStringLiteral("Short"));
        QCOMPARE(label->shownText(), QStringLiteral("Short"));
    }

    // A classic list is saved from its box; a platform file goes through a pass that locks
    // the buttons, so the export button gives its focus away and must get it back.
    void theWholeWizardByKeyboard_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("classic list")
            << 0
            << QByteArray("Shoes 01\tAdGroup-Shoes 0001\tred shoes\tBroad\r\n"
                          "Shoes 01\tAdGroup-Shoes 0001\tblue shoes\tBroad\r\n");
        QTest::newRow("marked keywords") << 3 << QByteArray("red shoes\r\nblue shoes\r\n");
    }

    void theWholeWizardByKeyboard()
    {
        QFETCH(int, filter);
        QFETCH(QByteArray, written);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("keywords.txt"));
        dialogs.saveAnswers = { path };
        dialogs.saveFilterAnswers = { filter };

        // Start page, then step 1: the campaign name, Broad only, the sample ad, Next.
        press(Qt::Key_Space);
        QCOMPARE(focusName(), QStringLiteral("txtCampaign"));
        retype(QStringLiteral("Shoes"));
        for (const char* expected :
            { "optAdGroup(0)", "txtKeyAdGroup", "txtCPC", "chkType(0)", "chkType(1)" }) {
            press(Qt::Key_Tab);
            QCOMPARE(focusName(), QLatin1String(expected));
        }
        press(Qt::Key_Space);
        press(Qt::Key_Tab);
        press(Qt::Key_Space);
        for (int i = 0; i < 6; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("cmdAdd"));
        press(Qt::Key_Return);
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("cmdResponsiveAds"));
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("cmdNext(0)"));
        press(Qt::Key_Return);

        // Step 2: two keywords typed, then Process.
        QCOMPARE(frontPage(), stepPage(2));
        QCOMPARE(focusName(), QStringLiteral("txtKeywords"));
        type(QStringLiteral("red shoes"));
        press(Qt::Key_Return);
        type(QStringLiteral("blue shoes"));
        // Past the clean-up box, "Negative keywords..." and "Previous".
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("cmdNext(1)"));
        press(Qt::Key_Return);

        // Step 3: the keyword list chosen and exported.
        QCOMPARE(frontPage(), stepPage(3));
        QCOMPARE(focusName(), QStringLiteral("optResult(0)"));
        press(Qt::Key_Right);
        QCOMPARE(focusName(), QStringLiteral("optResult(1)"));
        QVERIFY(control<QPushButton>("optResult", 1)->isChecked());
        QVERIFY(resultBox(1)->isVisible());
        for (int i = 0; i < 2; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("cmdSaveFile"));
        press(Qt::Key_Return);

        QVERIFY(dialogs.messages.empty());
        QCOMPARE(focusName(), QStringLiteral("cmdSaveFile"));
        QCOMPARE(dialogs.offeredNames,
            QStringList {
                QDir(home->documents()).filePath(QStringLiteral("Shoes - Keywords List.txt")) });
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), written);
    }
};

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
