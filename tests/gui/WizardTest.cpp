#include "WindowFixture.h"

#include "gui/main/MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

struct AdTexts {
    QString headline, desc1, desc2, displayUrl, destinationUrl;
};

const AdTexts kAd1 { "Red Shoes Sale", "Best prices on red shoes", "Free delivery today",
    "www.example.com/red", "www.example.com/red-shoes" };
const AdTexts kAd2 { "Shoe Outlet", "All colours, all sizes", "Order by noon",
    "www.example.com/outlet", "www.example.com/outlet?src=ads" };

QString lines(std::initializer_list<QStringList> rows)
{
    QString out;
    for (const QStringList& row : rows)
        out += row.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    return out;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

class WizardTest : public QObject, WindowFixture {
    Q_OBJECT

    void start()
    {
        startWizard();
        QCOMPARE(frontPage(), stepPage(1));
    }

    void addAd(const AdTexts& ad)
    {
        control<QLineEdit>("txtHeadline")->setText(ad.headline);
        control<QLineEdit>("txtDesc1")->setText(ad.desc1);
        control<QLineEdit>("txtDesc2")->setText(ad.desc2);
        control<QLineEdit>("txtDisplayURL")->setText(ad.displayUrl);
        control<QLineEdit>("txtDestinationURL")->setText(ad.destinationUrl);
        QTest::mouseClick(control<QPushButton>("cmdAdd"), Qt::LeftButton);
    }

    void next(int index) { QTest::mouseClick(nextButton(index + 1), Qt::LeftButton); }

    // Step 1 of the worked example: Broad and Exact, two keywords per ad group, two ads.
    void fillWorkedExample(bool keywordNaming, const QString& perAdGroup = QStringLiteral("2"))
    {
        start();
        QTest::mouseClick(
            control<QRadioButton>("optAdGroup", keywordNaming ? 1 : 0), Qt::LeftButton);
        if (!keywordNaming)
            control<QLineEdit>("txtKeyAdGroup")->setText(perAdGroup);
        control<QCheckBox>("chkType", 2)->setChecked(false);
        addAd(kAd1);
        addAd(kAd2);
        next(0);
        QCOMPARE(frontPage(), stepPage(2));
    }

    void pasteKeywords(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        control<TextBox>("txtKeywords")->setFocus();
        control<TextBox>("txtKeywords")->selectAll();
        control<TextBox>("txtKeywords")->paste();
    }

    QString lastMessage() const
    {
        return dialogs.messages.empty() ? QString() : dialogs.messages.back().text;
    }

private slots:
    void init() { QVERIFY(openWindow()); }
    void cleanup() { closeWindow(); }

    void liveCountsFollowTheKeywordBox_data()
    {
        QTest::addColumn<bool>("keywordNaming");
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<QString>("captions");
        QTest::newRow("empty box") << false << ""
                                   << "0/0/0";
        QTest::newRow("final break") << false << "a\r\nb\r\n"
                                     << "2/2/1";
        QTest::newRow("blank tail") << false << "a\r\n \t\r\n\r\n"
                                    << "1/1/1";
        QTest::newRow("blank lines inside are not keywords") << false << "a\r\n\r\n \t\r\nb"
                                                             << "2/2/1";
        QTest::newRow("keyword naming") << true << "a\nb\nc"
                                        << "3/3/1";
    }
    void liveCountsFollowTheKeywordBox()
    {
        QFETCH(bool, keywordNaming);
        QFETCH(QString, keywords);
        QFETCH(QString, captions);
        fillWorkedExample(keywordNaming);
        pasteKeywords(keywords);
        const QStringList n = captions.split('/');
        QCOMPARE(control<Label>("lblKeyCount")->text(), "Keywords Count: " + n[0]);
        QCOMPARE(
            control<Label>("lblAdGroupCount")->text(), "Total Adgroup Will Be Created: " + n[1]);
        QCOMPARE(
            control<Label>("lblCampaignCount")->text(), "Total Campaign Will Be Created: " + n[2]);
        // Pressing a button never changes the count.
        const auto before = w->state().keywordCount;
        next(1);
        next(1);
        QCOMPARE(w->state().keywordCount, before);
    }

    void nextWithoutAdsIsRefused()
    {
        start();
        next(0);
        QCOMPARE(frontPage(), stepPage(1));
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(lastMessage(),
            QStringLiteral(
                "Oops..Ding Dong! Please complete all necessary field before continue.."));
        QCOMPARE(dialogs.messages.back().title, QStringLiteral("Error"));
        QVERIFY(dialogs.messages.back().icon == Dialogs::Icon::Critical);
        QVERIFY(dialogs.messages.back().buttons == Dialogs::Buttons::Ok);
    }

    // Responsive ads are the campaign's ads: with them written, no classic ad is needed, and
    // the lists are made without one.
    void responsiveAdsAloneLetNextGoOn()
    {
        start();
        QTest::mouseClick(control<QPushButton>("cmdResponsiveAds"), Qt::LeftButton);
        auto* editor = w->findChild<QDialog*>(QStringLiteral("dlgResponsiveAds"));
        QVERIFY(editor);
        const QStringList headlines { "Running Shoes", "Trail Shoes", "Shoes On Sale" };
        for (int i = 0; i < headlines.size(); ++i)
            QTest::keyClicks(
                editor->findChild<QLineEdit*>(indexed("txtRsaHeadline", i)), headlines[i]);
        QTest::keyClicks(
            editor->findChild<QLineEdit*>(indexed("txtRsaDescription", 0)), "Free delivery");
        QTest::keyClicks(
            editor->findChild<QLineEdit*>(indexed("txtRsaDescription", 1)), "Order by noon");
        QTest::keyClicks(editor->findChild<QLineEdit*>(QStringLiteral("txtRsaFinalURL")),
            "https://www.example.com/shoes");
        QTest::mouseClick(
            editor->findChild<QPushButton*>(QStringLiteral("cmdRsaOK")), Qt::LeftButton);
        QVERIFY(!editor->isVisible());
        QVERIFY(control<QListWidget>("lstAds", 0)->count() == 0);

        next(0);
        QVERIFY2(dialogs.messages.empty(), qPrintable(lastMessage()));
        QCOMPARE(frontPage(), stepPage(2));
        pasteKeywords(QStringLiteral("red shoes\nblue shoes"));
        next(1);
        QVERIFY2(dialogs.messages.empty(), qPrintable(lastMessage()));
        QCOMPARE(frontPage(), stepPage(3));
    }

    // A refused "Next" puts the focus on the first setting on the page that is to be fixed,
    // whichever of the refusals gives the message.
    void refusedNextFocusesWhatIsToBeFixed_data()
    {
        QTest::addColumn<QString>("campaign");
        QTest::addColumn<QString>("perAdGroup");
        QTest::addColumn<QString>("cpc");
        QTest::addColumn<bool>("matchTypes");
        QTest::addColumn<bool>("withAd");
        QTest::addColumn<QString>("focused");
        // The status line beside the message names what stops "Next".
        QTest::addColumn<QString>("status");
        QTest::newRow("no name") << ""
                                 << "2"
                                 << "0.5" << true << true << "txtCampaign"
                                 << "Stopped at: the campaign name";
        QTest::newRow("name and cpc") << " "
                                      << "2"
                                      << "0" << true << true << "txtCampaign"
                                      << "Stopped at: the campaign name";
        QTest::newRow("size of 0") << "C"
                                   << "0"
                                   << "0.5" << true << true << "txtKeyAdGroup"
                                   << "Stopped at: the maximum keywords for each ad group";
        QTest::newRow("size past the limit")
            << "C"
            << "2001"
            << "0.5" << true << true << "txtKeyAdGroup"
            << "Stopped at: the maximum keywords for each ad group";
        QTest::newRow("size past the limit, no cpc")
            << "C"
            << "40000"
            << "0" << true << true << "txtKeyAdGroup"
            << "Stopped at: the maximum keywords for each ad group";
        QTest::newRow("no cpc") << "C"
                                << "2"
                                << "abc" << true << true << "txtCPC"
                                << "Stopped at: the maximum CPC";
        QTest::newRow("no match type, no ad")
            << "C"
            << "2"
            << "1" << false << false << "chkType(0)"
            << "Stopped at: the ads type (no match type is checked)";
        QTest::newRow("no ad") << "C"
                               << "2"
                               << "1" << true << false << "txtHeadline"
                               << "Stopped at: the ads (add an ad text, or write a responsive ad)";
    }

    void refusedNextFocusesWhatIsToBeFixed()
    {
        QFETCH(QString, campaign);
        QFETCH(QString, perAdGroup);
        QFETCH(QString, cpc);
        QFETCH(bool, matchTypes);
        QFETCH(bool, withAd);
        QFETCH(QString, focused);
        QFETCH(QString, status);
        start();
        control<QLineEdit>("txtCampaign")->setText(campaign);
        control<QLineEdit>("txtKeyAdGroup")->setText(perAdGroup);
        control<QLineEdit>("txtCPC")->setText(cpc);
        for (int i = 0; i < 3; ++i)
            control<QCheckBox>("chkType", i)->setChecked(matchTypes);
        if (withAd)
            addAd(kAd1);
        next(0);
        QCOMPARE(frontPage(), stepPage(1));
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        QCOMPARE(control<Label>("lblStatus")->text(), status);
    }

    void nextRereadsSettingsBeforeCounting()
    {
        fillWorkedExample(false);
        pasteKeywords(QStringLiteral("a\nb\nc\nd"));
        QCOMPARE(control<Label>("lblAdGroupCount")->text(),
            QStringLiteral("Total Adgroup Will Be Created: 4"));
        QTest::mouseClick(previousButton(2), Qt::LeftButton);
        control<QLineEdit>("txtKeyAdGroup")->setText(QStringLiteral("8"));
        next(0);
        QCOMPARE(control<Label>("lblAdGroupCount")->text(),
            QStringLiteral("Total Adgroup Will Be Created: 1"));
    }

    void processChecks_data()
    {
        QTest::addColumn<int>("keywords");
        QTest::addColumn<bool>("keywordNaming");
        QTest::addColumn<QString>("message");
        const QString tooMany
            = QStringLiteral("Oops..Ding Dong! I think you have too many keywords, please remind "
                             "you just can own 25 "
                             "campaigns in one account. Please remove some keywords..");
        QTest::newRow("no keywords") << 0 << false
                                     << "Oops..Ding Dong! Please specify your keyword list before "
                                        "continue..";
        QTest::newRow("2500 at one per ad group") << 2500 << false << QString();
        QTest::newRow("2501 at one per ad group") << 2501 << false << tooMany;
        QTest::newRow("2500 in keyword naming") << 2500 << true << QString();
        QTest::newRow("2501 in keyword naming") << 2501 << true << tooMany;
    }
    void processChecks()
    {
        QFETCH(int, keywords);
        QFETCH(bool, keywordNaming);
        QFETCH(QString, message);
        start();
        control<QCheckBox>("chkType", 1)->setChecked(false);
        control<QCheckBox>("chkType", 2)->setChecked(false);
        if (keywordNaming)
            QTest::mouseClick(control<QRadioButton>("optAdGroup", 1), Qt::LeftButton);
        else
            control<QLineEdit>("txtKeyAdGroup")->setText(QStringLiteral("1"));
        QTest::mouseClick(control<QPushButton>("cmdAdd"), Qt::LeftButton);
        next(0);
        QStringList list;
        for (int i = 0; i < keywords; ++i)
            list << QStringLiteral("kw%1").arg(i);
        control<TextBox>("txtKeywords")->setText(list.join('\n'));
        next(1);
        if (message.isEmpty()) {
            QVERIFY(dialogs.messages.empty());
            QCOMPARE(frontPage(), stepPage(3));
        } else {
            QCOMPARE(lastMessage(), message);
            QCOMPARE(frontPage(), stepPage(2));
        }
    }

    void runLocksNavigationUntilItEnds()
    {
        fillWorkedExample(false, QStringLiteral("2000"));
        QStringList list;
        for (int i = 0; i < 20000; ++i)
            list << QStringLiteral("keyword %1").arg(i % 15000);
        control<TextBox>("txtKeywords")->setText(list.join('\n'));

        // Look at the window from inside the run's message-loop turns.
        bool sawLocked = false;
        bool sawProgress = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            sawLocked = sawLocked
                || (!nextButton(2)->isEnabled() && !previousButton(2)->isEnabled()
                    && !control<TextBox>("txtKeywords")->isEnabled()
                    && QGuiApplication::overrideCursor());
            sawProgress = sawProgress || control<ProgressBar>("ProgressBar")->isVisible();
        });
        probe.start(0);
        next(1);
        probe.stop();

        QVERIFY(sawLocked);
        QVERIFY(sawProgress);
        QCOMPARE(frontPage(), stepPage(3));
        QVERIFY(nextButton(2)->isEnabled());
        QVERIFY(control<TextBox>("txtKeywords")->isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!control<ProgressBar>("ProgressBar")->isVisible());
        QVERIFY(!control<Label>("lblBar")->isVisible());
        QCOMPARE(
            control<Label>("lblStatus")->text(), QStringLiteral("Found 5000 duplicate keywords."));
        QCOMPARE(w->state().keywordCount, 15000);
    }

    void quitDuringARunEndsItAtOnce()
    {
        fillWorkedExample(false, QStringLiteral("2000"));
        QStringList list;
        for (int i = 0; i < 200000; ++i)
            list << QStringLiteral("keyword %1").arg(i);
        control<TextBox>("txtKeywords")->setText(list.join('\n'));
        control<TextBox>("txtKeywordList")->setText(QStringLiteral("earlier list"));

        dialogs.answers = { Dialogs::Answer::Yes };
        QTimer::singleShot(0, w.get(), [&] { w->close(); });
        next(1);

        QVERIFY(!w->isVisible());
        // The quit question, then the one about the unsaved work (let go here).
        QCOMPARE(dialogs.messages.size(), std::size_t(2));
        QCOMPARE(dialogs.messages.front().text, QStringLiteral("Are You Sure To Quit?"));
        QVERIFY(dialogs.messages.back().buttons == Dialogs::Buttons::SaveDiscardCancel);
        QCOMPARE(control<TextBox>("txtKeywordList")->text(), QStringLiteral("earlier list"));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // "Process" runs the checks of "Next" again: settings that changed after "Next" (here from
    // code, since no control of a covered page can be reached) are refused with its message,
    // and nothing is built.
    void processRefusesWhatNextWouldAndKeepsTheEarlierLists()
    {
        fillWorkedExample(false, QStringLiteral("2000"));
        pasteKeywords(QStringLiteral("red shoes\nblue shoes"));
        for (int i = 0; i < 3; ++i)
            resultBox(i)->setText(QStringLiteral("earlier %1").arg(i));
        control<QLineEdit>("txtKeyAdGroup")->setText(QStringLiteral("0"));
        next(1);

        QCOMPARE(frontPage(), stepPage(1));
        QCOMPARE(lastMessage(),
            QStringLiteral(
                "Oops..Ding Dong! Please complete all necessary field before continue.."));
        QCOMPARE(dialogs.messages.back().title, QStringLiteral("Error"));
        QVERIFY(dialogs.messages.back().icon == Dialogs::Icon::Critical);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(resultBox(i)->text(), QStringLiteral("earlier %1").arg(i));
        QVERIFY(!control<ProgressBar>("ProgressBar")->isVisible());
        QVERIFY(!control<Label>("lblBar")->isVisible());
        QVERIFY(nextButton(2)->isEnabled());
        QVERIFY(control<TextBox>("txtKeywords")->isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void closeAsksTheQuitQuestion()
    {
        fillWorkedExample(false);
        pasteKeywords(QStringLiteral("red shoes"));
        next(1);
        dialogs.answers = { Dialogs::Answer::No };
        next(2);
        QVERIFY(w->isVisible());
        QCOMPARE(lastMessage(), QStringLiteral("Are You Sure To Quit?"));
        dialogs.answers = { Dialogs::Answer::Yes };
        next(2);
        QVERIFY(!w->isVisible());
    }

    void wholeWizardAsAUser_data()
    {
        QTest::addColumn<bool>("keywordNaming");
        QTest::newRow("ad groups named after the campaign") << false;
        QTest::newRow("ad groups named after the keywords") << true;
    }
    void wholeWizardAsAUser()
    {
        QFETCH(bool, keywordNaming);
        fillWorkedExample(keywordNaming);
        pasteKeywords(QStringLiteral("red shoes\nblue shoes\ngreen shoes"));
        next(1);
        QCOMPARE(frontPage(), stepPage(3));
        QVERIFY(dialogs.messages.empty());

        const QString c = QStringLiteral("My Campaign 01");
        const auto group = [&](int g, const char* keyword) {
            return keywordNaming
                ? QString::fromLatin1(keyword)
                : QStringLiteral("AdGroup-My Campaign %1").arg(g, 4, 10, QLatin1Char('0'));
        };
        const auto ad = [](const AdTexts& a) {
            return QStringList { a.headline, a.desc1, a.desc2, a.displayUrl, a.destinationUrl };
        };
        const QString adGroups = lines({ { c, group(1, "red shoes"), "0.01" },
            { c, group(2, "blue shoes"), "0.01" }, { c, group(3, "green shoes"), "0.01" } });
        const QString keywords = lines({ { c, group(1, "red shoes"), "red shoes", "Broad" },
            { c, group(1, "red shoes"), "red shoes", "Exact" },
            { c, group(2, "blue shoes"), "blue shoes", "Broad" },
            { c, group(2, "blue shoes"), "blue shoes", "Exact" },
            { c, group(3, "green shoes"), "green shoes", "Broad" },
            { c, group(3, "green shoes"), "green shoes", "Exact" } });
        const QString adTexts = lines({ QStringList { c, group(1, "red shoes") } + ad(kAd1),
            QStringList { c, group(1, "red shoes") } + ad(kAd2),
            QStringList { c, group(2, "blue shoes") } + ad(kAd1),
            QStringList { c, group(2, "blue shoes") } + ad(kAd2),
            QStringList { c, group(3, "green shoes") } + ad(kAd1),
            QStringList { c, group(3, "green shoes") } + ad(kAd2) });
        const std::array<QString, 3> expected { adGroups, keywords, adTexts };

        QTemporaryDir dir;
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(control<QPushButton>("optResult", i), Qt::LeftButton);
            QVERIFY(resultBox(i)->isVisible());
            QTest::mouseClick(control<QPushButton>("cmdCopy"), Qt::LeftButton);
            QCOMPARE(dialogs.clipboard.value_or(QString()), expected[i]);

            const QString path = dir.filePath(QStringLiteral("list%1.txt").arg(i));
            dialogs.saveAnswers = { path };
            QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
            QCOMPARE(fileBytes(path), expected[i].toUtf8());
        }
    }
};

QTEST_MAIN(WizardTest)
#include "WizardTest.moc"
