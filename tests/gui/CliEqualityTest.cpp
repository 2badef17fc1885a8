// The window and plovera-cli, given the same keywords, settings and ads, produce the same bytes
// in all three lists. The window is driven as a user drives it; the command line runs as a
// separate program on files holding the same input.

#include "WindowFixture.h"

#include "gui/main/MainWindow.h"

#include <QComboBox>
#include <QFile>
#include <QLocale>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <memory>

using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

using AdFields = std::array<QString, 5>;

// Spaces around some texts and a comma inside one: the window's editor trims them as it adds
// the ad, and the command line must do the same.
const std::array<AdFields, 3> kAds { {
    { "Red Shoes Sale", "Best prices on red shoes", "Free delivery today", "www.example.com/red",
        "www.example.com/red-shoes" },
    { "  Shoe Outlet ", "All colours, all sizes", " Order by noon", "www.example.com/outlet ",
        "www.example.com/outlet?src=ads" },
    { "Caf\u00e9 Boots", "10 \u20ac off", "Ends Sunday", "example.com", "example.com/boots" },
} };

// `count` keywords in which every fifth repeats an earlier one, some with blanks around it,
// separated by `lineEnd`.
QString keywordList(int count, const QString& lineEnd)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        if (i % 5 == 0)
            lines << QStringLiteral("  keyword %1\t").arg(i / 2);
        else
            lines << QStringLiteral("keyword %1").arg(i);
    }
    return lines.join(lineEnd);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class CliEqualityTest : public QObject, WindowFixture {
    Q_OBJECT

    void addAd(const AdFields& ad)
    {
        control<QLineEdit>("txtHeadline")->setText(ad[0]);
        control<QLineEdit>("txtDesc1")->setText(ad[1]);
        control<QLineEdit>("txtDesc2")->setText(ad[2]);
        control<QLineEdit>("txtDisplayURL")->setText(ad[3]);
        control<QLineEdit>("txtDestinationURL")->setText(ad[4]);
        QTest::mouseClick(control<QPushButton>("cmdAdd"), Qt::LeftButton);
    }

private slots:
    void init() { QVERIFY(openWindow()); }
    void cleanup() { closeWindow(); }

    void sameListsAsTheWindow_data()
    {
        // "campaign", "keyword", or "theme:LANGUAGE".
        QTest::addColumn<QString>("naming");
        QTest::addColumn<bool>("cleanUp");
        QTest::addColumn<QString>("campaign");
        QTest::addColumn<QString>("perAdGroup");
        QTest::addColumn<QString>("cpc");
        QTest::addColumn<QString>("matchTypes"); // B, E, P for the checked boxes
        QTest::addColumn<int>("ads");
        QTest::addColumn<QString>("keywords");

        const QString worked = QStringLiteral("red shoes\r\nblue shoes\r\ngreen shoes");
        const QString repeats = QStringLiteral(
            "red shoes\r\n  blue shoes \r\nred shoes\r\n\r\ngreen shoes\r\n\r\nblue shoes\r\n\r\n");
        QTest::newRow("worked example, campaign naming") << "campaign" << true << "My Campaign"
                                                         << "2"
                                                         << "0.01"
                                                         << "BE" << 2 << worked;
        QTest::newRow("worked example, keyword naming") << "keyword" << true << "My Campaign"
                                                        << "2"
                                                        << "0.01"
                                                        << "BE" << 2 << worked;
        QTest::newRow("repeats, campaign naming, clean-up on")
            << "campaign" << true << "  Spring Sale "
            << "3"
            << "1.5"
            << "BEP" << 3 << repeats;
        // A comma that reaches the bid box without a key press (a paste) is a decimal mark, as
        // --max-cpc reads it.
        QTest::newRow("a pasted comma bid") << "campaign" << true << "My Campaign"
                                            << "2"
                                            << "1,75"
                                            << "BE" << 2 << worked;
        QTest::newRow("repeats, campaign naming, clean-up off")
            << "campaign" << false << "  Spring Sale "
            << "3"
            << "1.5"
            << "BEP" << 3 << repeats;
        QTest::newRow("repeats, keyword naming, clean-up on") << "keyword" << true << "Boots"
                                                              << "2000"
                                                              << "0.25"
                                                              << "EP" << 3 << repeats;
        QTest::newRow("repeats, keyword naming, clean-up off") << "keyword" << false << "Boots"
                                                               << "2000"
                                                               << "0.25"
                                                               << "EP" << 3 << repeats;
        // Over a hundred ad groups, so campaigns 01 to 03 appear, with LF and CR line ends.
        QTest::newRow("250 keywords, one per ad group, clean-up on")
            << "campaign" << true << "Big"
            << "1"
            << "0.05"
            << "E" << 2 << keywordList(250, "\n");
        QTest::newRow("250 keywords, one per ad group, clean-up off")
            << "campaign" << false << "Big"
            << "1"
            << "0.05"
            << "E" << 2 << keywordList(250, "\n");
        QTest::newRow("250 keywords, keyword naming, clean-up on")
            << "keyword" << true << "Big"
            << "2000"
            << "2"
            << "BP" << 3 << keywordList(250, "\r");
        QTest::newRow("250 keywords, keyword naming, clean-up off")
            << "keyword" << false << "Big"
            << "2000"
            << "2"
            << "BP" << 3 << keywordList(250, "\r");
        QTest::newRow("Unicode text and separators")
            << "campaign" << true << "Caf\u00e9"
            << "2"
            << "0.3"
            << "BEP" << 3
            << QStringLiteral("caf\u00e9 cr\u00e8me\u2028na\u00efve shoes\u2029\u20ac 10 "
                              "off\ncaf\u00e9 cr\u00e8me");
        // Ad groups by theme: products in singular and plural with modifiers, some repeated, a
        // theme larger than an ad group (6 entries: two keywords of three match types).
        const QString products = QStringLiteral(
            "hiking boots\nrain jacket\nRunning Shoes\nhiking boot women\nrain jackets men\n"
            "cheap running shoe\nwaterproof hiking boots\nbest rain jacket\nrunning shoes sale\n"
            "gift card\nhiking boots\n\nstore opening hours\nhiking boots kids\n");
        for (const bool cleanUp : { true, false }) {
            QTest::addRow("theme naming, clean-up %s", cleanUp ? "on" : "off")
                << "theme:English" << cleanUp << "Outdoor"
                << "6"
                << "0.4"
                << "BEP" << 3 << products;
        }
        QTest::newRow("theme naming in German")
            << "theme:German" << true << "Schuhe"
            << "2000"
            << "1"
            << "E" << 1
            << QStringLiteral("Laufschuhe\nLaufschuh Damen\nWanderschuhe "
                              "Herren\nWanderschuh wasserdicht\nJacke\n");
        for (const bool cleanUp : { true, false }) {
            for (const bool keywordNaming : { true, false }) {
                QTest::addRow("blank lines among the keywords, %s naming, clean-up %s",
                    keywordNaming ? "keyword" : "campaign", cleanUp ? "on" : "off")
                    << QString(keywordNaming ? "keyword" : "campaign") << cleanUp << "My Campaign"
                    << "2"
                    << "0.01"
                    << "BE" << 1 << QStringLiteral("red shoes\n\n \t\nblue shoes\n\ngreen shoes");
            }
        }
    }
    void sameListsAsTheWindow()
    {
        QFETCH(QString, naming);
        const bool keywordNaming = naming == QStringLiteral("keyword");
        const bool themeNaming = naming.startsWith(QStringLiteral("theme"));
        const QString language = naming.section(':', 1);
        QFETCH(bool, cleanUp);
        QFETCH(QString, campaign);
        QFETCH(QString, perAdGroup);
        QFETCH(QString, cpc);
        QFETCH(QString, matchTypes);
        QFETCH(int, ads);
        QFETCH(QString, keywords);

        // The window.
        startWizard();
        control<QLineEdit>("txtCampaign")->setText(campaign);
        QTest::mouseClick(control<QRadioButton>("optAdGroup",
                              keywordNaming     ? 1
                                  : themeNaming ? 2
                                                : 0),
            Qt::LeftButton);
        if (themeNaming)
            control<QComboBox>("cboLanguage")->setCurrentText(language);
        if (!keywordNaming)
            control<QLineEdit>("txtKeyAdGroup")->setText(perAdGroup);
        control<QLineEdit>("txtCPC")->setText(cpc);
        const QString letters = QStringLiteral("BEP");
        for (int b = 0; b < 3; ++b)
            control<QCheckBox>("chkType", b)->setChecked(matchTypes.contains(letters[b]));
        for (int a = 0; a < ads; ++a)
            addAd(kAds[static_cast<std::size_t>(a)]);
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        control<QCheckBox>("chkCleanUp")->setChecked(cleanUp);
        control<TextBox>("txtKeywords")->setText(keywords);
        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        QVERIFY2(dialogs.messages.empty(),
            qPrintable(dialogs.messages.empty() ? QString() : dialogs.messages.back().text));
        std::array<QByteArray, 3> window;
        for (int i = 0; i < 3; ++i)
            window[static_cast<std::size_t>(i)] = resultBox(i)->text().toUtf8();
        // Lists to compare, not two empty boxes (none is made only without a match type).
        QCOMPARE(window[1].isEmpty(), matchTypes.isEmpty());

        // The command line, on files holding the same input.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray tsv;
        for (int a = 0; a < ads; ++a) {
            QStringList fields;
            for (const QString& field : kAds[static_cast<std::size_t>(a)])
                fields << field;
            tsv += fields.join('\t').toUtf8() + '\n';
        }
        QVERIFY(writeBytes(dir.filePath("ads.tsv"), tsv));
        QVERIFY(writeBytes(dir.filePath("keywords.txt"), keywords.toUtf8()));
        QVERIFY(QDir(dir.path()).mkdir("out"));
        QStringList match;
        const std::array<const char*, 3> names { "broad", "exact", "phrase" };
        for (int b = 0; b < 3; ++b)
            if (matchTypes.contains(letters[b]))
                match << QString::fromLatin1(names[static_cast<std::size_t>(b)]);
        QStringList args { "--campaign", campaign, "--ad-group-names", naming.section(':', 0, 0),
            "--keywords-per-ad-group", perAdGroup, "--max-cpc", cpc, "--match", match.join(','),
            "--decimal-separator", QLocale::system().decimalPoint(), "--ads", "ads.tsv",
            "--output-dir", "out", "keywords.txt" };
        if (!cleanUp)
            args << "--keep-duplicates";
        if (themeNaming)
            args << "--language" << language;

        QProcess cli;
        cli.setWorkingDirectory(dir.path());
        cli.start(QStringLiteral(PLOVERA_CLI_PATH), args);
        QVERIFY(cli.waitForFinished(60000));
        const QByteArray err = cli.readAllStandardError();
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QVERIFY2(cli.exitCode() == 0, err.constData());

        const std::array<const char*, 3> files { "out/adgroups.txt", "out/keywords.txt",
            "out/adtexts.txt" };
        for (std::size_t i = 0; i < 3; ++i)
            QCOMPARE(fileBytes(dir.filePath(files[i])), window[i]);
        // The duplicate count the window's status line shows is what the command line reports,
        // before where each file went.
        const QString found = control<Label>("lblStatus")->text();
        QString wrote;
        for (const char* file : files)
            wrote += QStringLiteral("plovera-cli: wrote '%1'\n").arg(QLatin1String(file));
        QCOMPARE(QString::fromUtf8(err), (found.isEmpty() ? QString() : found + '\n') + wrote);
    }
};

QTEST_MAIN(CliEqualityTest)
#include "CliEqualityTest.moc"
