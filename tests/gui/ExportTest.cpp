// The export dialog's platform formats: the window writes the same bytes as the core's export
// of the same run, asks for what the format needs, and refuses what the platform would.

#include "WindowFixture.h"

#include "core/Messages.h"
#include "core/campaign/CampaignModel.h"
#include "core/export/Export.h"
#include "core/keywords/KeywordLines.h"
#include "core/project/ProjectFile.h"
#include "core/run/CampaignRun.h"
#include "core/text.h"
#include "gui/main/controls/Controls.h"
#include "gui/main/controls/ProgressBar.h"
#include "gui/results/ResultsPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace plovera;
using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

const std::vector<Ad> kThreeAds {
    { { "Red Shoes Sale", "Best prices on red shoes", "Free delivery today", "www.example.com/red",
        "www.example.com/red-shoes" } },
    { { "Shoe Outlet", "All colours, all sizes", "Order by noon", "www.example.com/outlet",
        "www.example.com/outlet?src=ads" } },
    { { "Caf\u00e9 \"Boots\"", "10 \u20ac off", "Ends Sunday", "example.com",
        "example.com/boots" } },
};
const QString kKeywords
    = QStringLiteral("red shoes\nblue shoes\nred shoes\ngreen, shoes\nchaussures \u00e9t\u00e9");

class StringSink final : public ListSink {
public:
    void write(std::string_view bytes) override { text += bytes; }
    std::string text;
};

// The core's run of the settings the tests type into step 1 (makeLists), with these ads and
// keywords.
CampaignRun shoesRun(const std::vector<Ad>& ads, const QString& keywords)
{
    CampaignSettings settings;
    settings.campaignText = "Shoes";
    settings.keywordsPerAdGroupText = "2";
    settings.cpcText = "0.5";
    settings.decimalSeparator = QLocale::system().decimalPoint().toStdString();
    return CampaignRun(
        settings, ads, std::make_shared<const StringKeywordLines>(keywords.toUtf8().toStdString()));
}

// What the core's export makes of the same input as the window's Process.
QByteArray coreExport(ExportFormat format, const std::vector<Ad>& ads, const QString& keywords,
    const ExportOptions& options)
{
    CampaignRun run = shoesRun(ads, keywords);
    NoProgress progress;
    if (run.prepare(progress))
        return "<refused>";
    StringSink sink;
    streamExport(format, run.listInput(), options, progress, sink);
    return QByteArray::fromStdString(sink.text);
}

std::optional<ExportProblem> coreCheck(
    ExportFormat format, const std::vector<Ad>& ads, const QString& keywords)
{
    CampaignRun run = shoesRun(ads, keywords);
    NoProgress progress;
    run.prepare(progress);
    ExportOptions options;
    options.dailyBudgetText = "10";
    return checkExport(format, run.listInput(), options, progress);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

int filterIndex(ExportFormat format)
{
    for (std::size_t i = 0; i < kExportFormats.size(); ++i)
        if (kExportFormats[i] == format)
            return static_cast<int>(i);
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(plovera::ExportFormat)

class ExportTest : public QObject, WindowFixture {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // Steps 1 and 2 as a person fills them, then Process.
    void makeLists(const std::vector<Ad>& ads, const QString& keywords,
        const QString& bid = QStringLiteral("0.5"), const QString& perAdGroup = QStringLiteral("2"))
    {
        startWizard();
        control<QLineEdit>("txtCampaign")->setText(QStringLiteral("Shoes"));
        control<QLineEdit>("txtKeyAdGroup")->setText(perAdGroup);
        control<QLineEdit>("txtCPC")->setText(bid);
        for (const Ad& ad : ads) {
            const char* const fields[]
                = { "txtHeadline", "txtDesc1", "txtDesc2", "txtDisplayURL", "txtDestinationURL" };
            for (std::size_t f = 0; f < ad.texts.size(); ++f)
                control<QLineEdit>(QLatin1String(fields[f]))
                    ->setText(QString::fromStdString(ad.texts[f]));
            QTest::mouseClick(control<QPushButton>("cmdAdd"), Qt::LeftButton);
        }
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        control<TextBox>("txtKeywords")->setText(keywords);
        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        QVERIFY(dialogs.messages.empty());
        QCOMPARE(frontPage(), stepPage(3));
    }

    QString pathOf(const char* name) const { return dir->filePath(QLatin1String(name)); }

    // How many times the EU political advertising question was asked, when it is all that was
    // said; -1 when anything else was.
    int onlyEuQuestions() const
    {
        int asked = 0;
        for (const auto& m : dialogs.messages) {
            if (m.title != qs(text::kEuPoliticalTitle))
                return -1;
            ++asked;
        }
        return asked;
    }

    void exportAs(ExportFormat format, const QString& path)
    {
        dialogs.saveAnswers = { path };
        dialogs.saveFilterAnswers = { filterIndex(format) };
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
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

    void eachFormatWritesTheCoresBytesForTheRun_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<QStringList>("budgets"); // the answers to the budget dialog, in turn
        QTest::addColumn<QString>("budget"); // the one the file is to hold
        QTest::addColumn<int>("errors"); // refused budgets before it

        QTest::newRow("Google Ads Editor")
            << ExportFormat::GoogleAdsEditor << QStringList { "25" } << "25" << 0;
        QTest::newRow("Microsoft Advertising, a comma amount")
            << ExportFormat::MicrosoftAdvertising << QStringList { "12,50" } << "12,50" << 0;
        QTest::newRow("a budget that is no amount is asked again")
            << ExportFormat::GoogleAdsEditor << QStringList { "ten", "", "10" } << "10" << 2;
        QTest::newRow("marked keywords need no budget")
            << ExportFormat::MarkedKeywords << QStringList {} << QString() << 0;
    }
    void eachFormatWritesTheCoresBytesForTheRun()
    {
        QFETCH(ExportFormat, format);
        QFETCH(QStringList, budgets);
        QFETCH(QString, budget);
        QFETCH(int, errors);

        makeLists(kThreeAds, kKeywords);
        // What is shown does not limit the export: the whole run goes into the file.
        resultBox(0)->setText(QStringLiteral("edited"));
        for (const QString& b : budgets)
            dialogs.textAnswers.push_back(b);
        // The EU political advertising question, for the Google file only.
        const bool google = format == ExportFormat::GoogleAdsEditor;
        if (google)
            dialogs.answers = { Dialogs::Answer::Yes };
        exportAs(format, pathOf("out.csv"));

        QCOMPARE(dialogs.saveFilters.size(), 1);
        QStringList filters;
        for (const ExportFormat f : kExportFormats)
            filters << qs(exportFilterName(f));
        QCOMPARE(dialogs.saveFilters[0], filters);
        QCOMPARE(dialogs.saveFilters[0].value(0), QStringLiteral("Text Document (*.txt)"));
        QCOMPARE(dialogs.textQuestions.size(), budgets.size());
        QCOMPARE(static_cast<int>(dialogs.messages.size()), errors + (google ? 1 : 0));
        for (int i = 0; i < errors; ++i)
            QCOMPARE(dialogs.messages[static_cast<std::size_t>(i)].title, QStringLiteral("Error"));
        if (google)
            QCOMPARE(dialogs.messages.back().title, qs(text::kEuPoliticalTitle));

        ExportOptions options;
        if (!budget.isNull())
            options.dailyBudgetText = budget.toStdString();
        if (google)
            options.euPoliticalAds = EuPoliticalAds::Yes;
        const QByteArray expected = coreExport(format, kThreeAds, kKeywords, options);
        QVERIFY(expected.contains("blue shoes"));
        QCOMPARE(fileBytes(pathOf("out.csv")), expected);
        QVERIFY(control<QPushButton>("cmdSaveFile")->isEnabled());
        QVERIFY(previousButton(3)->isEnabled());
        // The status line says what was written, and where, and names the destination URLs
        // that lead to no ad (each of the three ads leads to its own page, none stands alone).
        QString status = QStringLiteral("Saved %1 lines to %2")
                             .arg(expected.count('\n'))
                             .arg(pathOf("out.csv"));
        const std::optional<std::string> note = unusedUrlsNote(format, kThreeAds, options);
        if (note)
            status += QLatin1Char(' ') + QString::fromStdString(*note);
        QCOMPARE(note.has_value(), exportHoldsAds(format));
        QCOMPARE(control<Label>("lblStatus")->text(), status);
    }

    // Keywords of one ad group and match type that differ only in capitals are one keyword to
    // the platforms: the file holds the first spelling once, and the status line says how many
    // went; nothing is said when none did.
    void keywordsDifferingOnlyInCapitalsAreWrittenOnceAndSaid_data()
    {
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<int>("merged");
        QTest::newRow("a repeat in capitals") << QStringLiteral("Red Shoes\nred shoes") << 3;
        QTest::newRow("none") << QStringLiteral("Red Shoes\nblue shoes") << 0;
    }
    void keywordsDifferingOnlyInCapitalsAreWrittenOnceAndSaid()
    {
        QFETCH(QString, keywords);
        QFETCH(int, merged);
        makeLists(kThreeAds, keywords, QStringLiteral("0.5"), QStringLiteral("6"));
        exportAs(ExportFormat::MarkedKeywords, pathOf("marked.txt"));
        const QByteArray bytes = fileBytes(pathOf("marked.txt"));
        QCOMPARE(bytes.count('\n'), 6 - merged);
        QVERIFY(!bytes.contains("red shoes"));
        const QString status = control<Label>("lblStatus")->text();
        const QString said = qs(caseMergedMessage(merged));
        QCOMPARE(status.contains(said), merged > 0);
        QCOMPARE(status.contains(QStringLiteral("capitals")), merged > 0);
    }

    void cancellingTheBudgetWritesNothing()
    {
        makeLists(kThreeAds, kKeywords);
        exportAs(ExportFormat::MicrosoftAdvertising, pathOf("out.csv"));
        QCOMPARE(dialogs.textQuestions.size(), 1);
        QVERIFY(!QFile::exists(pathOf("out.csv")));
        QVERIFY(dialogs.messages.empty());
    }

    // The daily budget is the campaign's: asked before the first file that needs it, offered
    // again with what was typed when it is refused, then kept (in the project too) and not
    // asked again.
    void theDailyBudgetIsAskedOnceAndKept()
    {
        const TestHome home(true);
        makeLists(kThreeAds, kKeywords);
        dialogs.textAnswers = { QStringLiteral("12,345"), QStringLiteral("12.50") };
        exportAs(ExportFormat::MicrosoftAdvertising, pathOf("first.csv"));
        QCOMPARE(dialogs.textOffered, (QStringList { QString(), QStringLiteral("12,345") }));
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QVERIFY(QFile::exists(pathOf("first.csv")));

        exportAs(ExportFormat::MicrosoftAdvertising, pathOf("second.csv"));
        QCOMPARE(dialogs.textOffered.size(), 2);
        ExportOptions options;
        options.dailyBudgetText = "12.50";
        QCOMPARE(fileBytes(pathOf("second.csv")),
            coreExport(ExportFormat::MicrosoftAdvertising, kThreeAds, kKeywords, options));

        dialogs.saveAnswers = { pathOf("budget.plovera") };
        QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        CampaignModel saved;
        QVERIFY(!readProject(fileBytes(pathOf("budget.plovera")).toStdString(), saved));
        QCOMPARE(saved.exportChoices().dailyBudgetText, std::optional<std::string>("12.50"));
    }

    void adsThatMakeNoResponsiveAdAskWhetherToGoOnWithout_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes: without ads") << true;
        QTest::newRow("no: nothing written") << false;
    }
    void adsThatMakeNoResponsiveAdAskWhetherToGoOnWithout()
    {
        QFETCH(bool, yes);
        const std::vector<Ad> oneAd { kThreeAds.front() };
        makeLists(oneAd, kKeywords);
        dialogs.textAnswers = { QStringLiteral("5") };
        dialogs.answers = { yes ? Dialogs::Answer::Yes : Dialogs::Answer::No };
        exportAs(ExportFormat::GoogleAdsEditor, pathOf("out.csv"));

        // Then, when the file is to be written, the EU political advertising question.
        QCOMPARE(dialogs.messages.size(), std::size_t(yes ? 2 : 1));
        const auto& question = dialogs.messages.front();
        QCOMPARE(question.buttons, Dialogs::Buttons::YesNo);
        QVERIFY(question.text.endsWith(qs(text::kExportWithoutAdsQuestion)));
        const auto problem = coreCheck(ExportFormat::GoogleAdsEditor, oneAd, kKeywords);
        QVERIFY(problem);
        QVERIFY(question.text.startsWith(QString::fromStdString(problem->message)));

        if (yes) {
            ExportOptions options;
            options.dailyBudgetText = "5";
            options.withoutAds = true;
            options.euPoliticalAds = EuPoliticalAds::No;
            QCOMPARE(fileBytes(pathOf("out.csv")),
                coreExport(ExportFormat::GoogleAdsEditor, oneAd, kKeywords, options));
        } else {
            QVERIFY(!QFile::exists(pathOf("out.csv")));
        }
    }

    // The declaration is the person's: asked before the first Google file is written (Cancel
    // writes nothing), written into every campaign, and not asked again.
    void theEuPoliticalDeclarationIsAskedOnceAndWritten()
    {
        makeLists(kThreeAds, kKeywords);
        dialogs.textAnswers = { QStringLiteral("5") };
        dialogs.answers = { Dialogs::Answer::Cancel };
        exportAs(ExportFormat::GoogleAdsEditor, pathOf("cancelled.csv"));
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages[0].buttons, Dialogs::Buttons::YesNoCancel);
        QCOMPARE(dialogs.messages[0].text, qs(text::kEuPoliticalQuestion));
        QVERIFY(!QFile::exists(pathOf("cancelled.csv")));

        dialogs.textAnswers = { QStringLiteral("5") };
        dialogs.answers = { Dialogs::Answer::Yes };
        exportAs(ExportFormat::GoogleAdsEditor, pathOf("first.csv"));
        QCOMPARE(dialogs.messages.size(), std::size_t(2));
        dialogs.textAnswers = { QStringLiteral("5") };
        exportAs(ExportFormat::GoogleAdsEditor, pathOf("second.csv"));
        QCOMPARE(dialogs.messages.size(), std::size_t(2));

        ExportOptions options;
        options.dailyBudgetText = "5";
        options.euPoliticalAds = EuPoliticalAds::Yes;
        const QByteArray expected
            = coreExport(ExportFormat::GoogleAdsEditor, kThreeAds, kKeywords, options);
        QVERIFY(expected.contains(",Manual CPC,Yes,"));
        QCOMPARE(fileBytes(pathOf("first.csv")), expected);
        QCOMPARE(fileBytes(pathOf("second.csv")), expected);
        // Microsoft Advertising asks nothing, and takes no political campaigns: with this
        // declaration its file is refused with a message that says so, and nothing is written.
        dialogs.textAnswers = { QStringLiteral("5") };
        exportAs(ExportFormat::MicrosoftAdvertising, pathOf("ms.csv"));
        QCOMPARE(dialogs.messages.size(), std::size_t(3));
        QVERIFY(
            dialogs.messages[2].text.contains(QStringLiteral("PoliticalCampaignsAreNotSupported")));
        QVERIFY(!QFile::exists(pathOf("ms.csv")));
    }

    void aKeywordBeyondThePlatformLimitIsRefused_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::newRow("Google Ads Editor") << ExportFormat::GoogleAdsEditor;
        QTest::newRow("Microsoft Advertising") << ExportFormat::MicrosoftAdvertising;
    }
    void aKeywordBeyondThePlatformLimitIsRefused()
    {
        QFETCH(ExportFormat, format);
        const QString keywords = kKeywords + QLatin1Char('\n') + QString(200, QLatin1Char('k'));
        makeLists(kThreeAds, keywords);
        // A file of that name stays as it was.
        {
            QFile old(pathOf("out.csv"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        dialogs.textAnswers = { QStringLiteral("10") };
        exportAs(format, pathOf("out.csv"));

        const auto problem = coreCheck(format, kThreeAds, keywords);
        QVERIFY(problem);
        QCOMPARE(problem->kind, ExportProblemKind::BeyondPlatformLimit);
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages.front().title, QStringLiteral("Error"));
        QCOMPARE(dialogs.messages.front().icon, Dialogs::Icon::Critical);
        QCOMPARE(dialogs.messages.front().text, QString::fromStdString(problem->message));
        QCOMPARE(fileBytes(pathOf("out.csv")), QByteArray("old"));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList { "out.csv" });
    }

    // A bid pasted into the box reaches the run as it stands: the classic lists read their number
    // from it, the platform files refuse what they cannot take, with the core's sentence.
    void aBidThePlatformFilesCannotTakeIsRefused_data()
    {
        QTest::addColumn<QString>("bid");
        QTest::addColumn<QString>("message");
        QTest::newRow("two marks") << QStringLiteral("1.000,50")
                                   << QStringLiteral("The maximum CPC \"1.000,50\" can be read two "
                                                     "ways, its marks grouping digits or marking "
                                                     "decimals: write it with one decimal mark and "
                                                     "no grouping, such as 1000.50.");
        QTest::newRow("sub-cent") << QStringLiteral("0.00001")
                                  << QStringLiteral("The maximum CPC \"0.00001\" has more than two "
                                                    "decimals; the platforms take whole cents, "
                                                    "such as 12.50.");
        QTest::newRow("exponent") << QStringLiteral("1e15")
                                  << QStringLiteral("The maximum CPC \"1e15\" is not an amount: "
                                                    "write digits with at most one decimal mark, "
                                                    "such as 25 or 12.50.");
    }
    void aBidThePlatformFilesCannotTakeIsRefused()
    {
        QFETCH(QString, bid);
        QFETCH(QString, message);
        makeLists(kThreeAds, kKeywords, bid);
        dialogs.textAnswers = { QStringLiteral("10") };
        exportAs(ExportFormat::MicrosoftAdvertising, pathOf("out.csv"));
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages.front().title, QStringLiteral("Error"));
        QCOMPARE(dialogs.messages.front().text, message);
    }

    // The window's export is the core's: the same refusal, and nothing written.
    void textThePlatformFilesCannotHoldIsRefused_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("part"); // of the message, after the keyword line's number

        QTest::newRow("ESC in a keyword")
            << ExportFormat::GoogleAdsEditor
            << QStringLiteral("ca\x1b"
                              "fe")
            << QStringLiteral(", \"ca<U+001B>fe\", holds the control character U+001B at byte 3; "
                              "the platform files hold UTF-8 text only, without control "
                              "characters.");
        QTest::newRow("NEL in a keyword")
            << ExportFormat::MicrosoftAdvertising << QStringLiteral("caf\u00e9\u0085")
            << QStringLiteral(", \"caf\u00e9<U+0085>\", holds the control character U+0085 at "
                              "byte 6;");
        QTest::newRow("a mark in the marked lines")
            << ExportFormat::MarkedKeywords << QStringLiteral("[red shoes]")
            << QStringLiteral(", \"[red shoes]\", holds '[', which the keyword boxes read as a "
                              "match type mark;");
        QTest::newRow("eleven words parted by U+3000")
            << ExportFormat::GoogleAdsEditor
            << QStringLiteral("a\u3000b\u3000c\u3000d\u3000e\u3000f\u3000g\u3000h\u3000i\u3000j"
                              "\u3000k")
            << QStringLiteral("Google Ads takes keywords of at most 10 words; the keyword "
                              "\"a\u3000b\u3000c\u3000d\u3000e\u3000f\u3000g\u3000h\u3000i\u3000j"
                              "\u3000k\" in ad group");
    }
    void textThePlatformFilesCannotHoldIsRefused()
    {
        QFETCH(ExportFormat, format);
        QFETCH(QString, keyword);
        QFETCH(QString, part);
        const QString keywords = kKeywords + QLatin1Char('\n') + keyword;
        makeLists(kThreeAds, keywords);
        dialogs.textAnswers = { QStringLiteral("10") };
        exportAs(format, pathOf("out.csv"));

        const auto problem = coreCheck(format, kThreeAds, keywords);
        QVERIFY(problem);
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages.front().title, QStringLiteral("Error"));
        QCOMPARE(dialogs.messages.front().text, QString::fromStdString(problem->message));
        QVERIFY2(dialogs.messages.front().text.contains(part),
            qPrintable(dialogs.messages.front().text));
        QVERIFY(!QFile::exists(pathOf("out.csv")));
    }

    void aRepeatedKeywordNamingTwoAdGroupsIsRefused()
    {
        startWizard();
        control<QLineEdit>("txtCampaign")->setText(QStringLiteral("Shoes"));
        control<QLineEdit>("txtKeyAdGroup")->setText(QStringLiteral("2"));
        control<QLineEdit>("txtCPC")->setText(QStringLiteral("0.5"));
        const char* const fields[]
            = { "txtHeadline", "txtDesc1", "txtDesc2", "txtDisplayURL", "txtDestinationURL" };
        for (std::size_t f = 0; f < kAdFieldCount; ++f)
            control<QLineEdit>(QLatin1String(fields[f]))
                ->setText(QString::fromStdString(kThreeAds[0].texts[f]));
        QTest::mouseClick(control<QPushButton>("cmdAdd"), Qt::LeftButton);
        QTest::mouseClick(control<QRadioButton>("optAdGroup", 1), Qt::LeftButton);
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        control<QCheckBox>("chkCleanUp")->setChecked(false);
        const QString keywords = QStringLiteral("red shoes\nred shoes\nblue");
        control<TextBox>("txtKeywords")->setText(keywords);
        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        QVERIFY(dialogs.messages.empty());
        QCOMPARE(frontPage(), stepPage(3));
        dialogs.textAnswers = { QStringLiteral("10") };
        // The one ad makes no responsive search ad: the question is answered with "without ads".
        dialogs.answers = { Dialogs::Answer::Yes };
        exportAs(ExportFormat::MicrosoftAdvertising, pathOf("out.csv"));

        // The question about the ads, then the refusal.
        QCOMPARE(dialogs.messages.size(), std::size_t(2));
        QCOMPARE(dialogs.messages.back().title, QStringLiteral("Error"));
        QCOMPARE(dialogs.messages.back().text,
            QStringLiteral(
                "Microsoft Advertising takes no two ad groups of the same name in one "
                "campaign; campaign \"Shoes 01\" would hold two named \"red shoes\". "
                "Keep each keyword once (remove the repeated ones) or name the ad groups "
                "by number."));
    }

    // The core's refusal of a destination URL that is no web address, shown as it is; the
    // file is not written.
    void aDestinationUrlThatIsNoWebAddressIsRefused_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("message");
        const QString scheme = QStringLiteral(
            " is not the address of a web page: a final URL starts with http:// or https://, or "
            "with the site's name (example.com/page).");
        QTest::newRow("mailto") << ExportFormat::GoogleAdsEditor
                                << QStringLiteral("mailto:sales@example.com")
                                << QStringLiteral(
                                       "Ad 2, destination URL \"mailto:sales@example.com\"")
                + scheme;
        QTest::newRow("ftp") << ExportFormat::MicrosoftAdvertising << QStringLiteral("ftp://x.com")
                             << QStringLiteral("Ad 2, destination URL \"ftp://x.com\"") + scheme;
        QTest::newRow("no host") << ExportFormat::GoogleAdsEditor
                                 << QStringLiteral("//example.com/x")
                                 << QStringLiteral(
                                        "Ad 2, destination URL \"//example.com/x\" does not start "
                                        "with a site's name: write it as https://example.com/page "
                                        "or as example.com/page.");
        QTest::newRow("space") << ExportFormat::GoogleAdsEditor << QStringLiteral("example.com/a b")
                               << QStringLiteral("Ad 2, destination URL \"example.com/a b\" holds "
                                                 "a space, which a URL cannot.");
    }
    void aDestinationUrlThatIsNoWebAddressIsRefused()
    {
        QFETCH(ExportFormat, format);
        QFETCH(QString, url);
        QFETCH(QString, message);
        std::vector<Ad> ads = kThreeAds;
        ads[1].texts[plovera::kAdDestinationUrl] = url.toStdString();
        makeLists(ads, kKeywords);
        dialogs.textAnswers = { QStringLiteral("10") };
        exportAs(format, pathOf("out.csv"));

        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages.front().title, QStringLiteral("Error"));
        QCOMPARE(dialogs.messages.front().text, message);
        QVERIFY(!QFile::exists(pathOf("out.csv")));
    }

    void theClassicEntryStillWritesTheListShown()
    {
        makeLists(kThreeAds, kKeywords);
        TextBox* box = resultBox(0);
        const QByteArray shown = box->text().toUtf8();
        QVERIFY(!shown.isEmpty());
        // The person only types a name: the first file type stays chosen.
        dialogs.saveAnswers = { pathOf("list.txt") };
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
        QCOMPARE(fileBytes(pathOf("list.txt")), shown);
        QVERIFY(dialogs.textQuestions.isEmpty());
        QVERIFY(dialogs.messages.empty());
    }

    // While an export is written, step 3 shows its caption over a bar, as step 2 does while
    // Process runs; neither stays once the file is written.
    void anExportShowsItsProgressWhileItRuns()
    {
        makeLists(kThreeAds, kKeywords);
        auto* caption = control<QLabel>("lblExportBar");
        auto* bar = control<ProgressBar>("ExportProgressBar");
        QVERIFY(!caption->isVisible() && !bar->isVisible());
        int passes = 0;
        QString shownCaption;
        bool cancelShown = false;
        ShowWatcher watcher([&] {
            ++passes;
            QVERIFY(caption->isVisible() && bar->isVisible());
            shownCaption = caption->text();
            cancelShown = control<QPushButton>("cmdCancel", 1)->isVisible();
        });
        bar->installEventFilter(&watcher);
        exportAs(ExportFormat::MarkedKeywords, pathOf("out.txt"));
        QVERIFY(QFile::exists(pathOf("out.txt")));
        // The check and the writing.
        QCOMPARE(passes, 2);
        QCOMPARE(shownCaption, qs(text::kExportingCaption));
        QVERIFY(cancelShown);
        QVERIFY(!caption->isVisible() && !bar->isVisible());
        QVERIFY(!control<QPushButton>("cmdCancel", 1)->isVisible());
        QVERIFY(dialogs.messages.empty());
    }

    // Cancel stops an export wherever it is: the file of that name stays as it was, and
    // nothing says it was saved.
    void cancelLeavesTheEarlierFile()
    {
        makeLists(kThreeAds, kKeywords);
        const QString path = pathOf("out.csv");
        {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier file\n");
        }
        auto* cancel = control<QPushButton>("cmdCancel", 1);
        bool clicked = false;
        ShowWatcher watcher([&] {
            QTimer::singleShot(0, this, [&] {
                clicked = true;
                QTest::mouseClick(cancel, Qt::LeftButton);
            });
        });
        cancel->installEventFilter(&watcher);
        dialogs.textAnswers = { QStringLiteral("25") };
        exportAs(ExportFormat::MicrosoftAdvertising, path);

        QVERIFY(clicked);
        QCOMPARE(fileBytes(path), QByteArray("earlier file\n"));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList { "out.csv" });
        QVERIFY(dialogs.messages.empty());
        QVERIFY(control<Label>("lblStatus")->text().isEmpty());
        QVERIFY(!cancel->isVisible());
        QVERIFY(control<QPushButton>("cmdSaveFile")->isEnabled());
    }

    // A name typed without a suffix gets the one of the type chosen with it; a name with a
    // dot in it is the person's own and stays as typed.
    void aBareNameGetsTheSuffixOfItsType_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("classic") << ExportFormat::Classic << "kb-trail"
                                 << "kb-trail.txt";
        QTest::newRow("Google Ads Editor") << ExportFormat::GoogleAdsEditor << "shoes"
                                           << "shoes.csv";
        QTest::newRow("Microsoft Advertising")
            << ExportFormat::MicrosoftAdvertising << "Shoes - Microsoft"
            << "Shoes - Microsoft.csv";
        QTest::newRow("marked keywords") << ExportFormat::MarkedKeywords << "marks"
                                         << "marks.txt";
        QTest::newRow("a dot: as typed") << ExportFormat::GoogleAdsEditor << "brand v1.5"
                                         << "brand v1.5";
    }
    void aBareNameGetsTheSuffixOfItsType()
    {
        QFETCH(ExportFormat, format);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        makeLists(kThreeAds, kKeywords);
        dialogs.textAnswers = { QStringLiteral("10") };
        exportAs(format, dir->filePath(typed));
        QCOMPARE(onlyEuQuestions(), format == ExportFormat::GoogleAdsEditor ? 1 : 0);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList { written });
        QVERIFY(QFileInfo(dir->filePath(written)).size() > 0);
    }

    // A second export opens on the type and the name of the first, so that pressing Save
    // again replaces the file with the same format. Each type is offered a name of its own in
    // the same folder, a platform file after the campaign and the format it holds.
    void theNextExportOffersTheTypeAndNameOfTheLast()
    {
        makeLists(kThreeAds, kKeywords);
        dialogs.saveAnswers = { std::nullopt };
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
        QCOMPARE(dialogs.offeredFilters.back(), 0);
        QStringList firstNames;
        for (const QString& name : dialogs.offeredNameLists.back())
            firstNames << QFileInfo(name).fileName();
        QCOMPARE(firstNames,
            (QStringList { "Shoes - AdGroup List.txt", "Shoes - Google Ads Editor Import.csv",
                "Shoes - Microsoft Advertising Bulk File.csv",
                "Shoes - Keywords With Match-Type Marks.txt" }));

        dialogs.textAnswers = { QStringLiteral("10") };
        exportAs(ExportFormat::GoogleAdsEditor, pathOf("shoes.csv"));
        const QByteArray google = fileBytes(pathOf("shoes.csv"));
        QVERIFY(google.contains("blue shoes"));

        // Save again as offered: the same file in the same format.
        dialogs.saveAnswers = { pathOf("shoes.csv") };
        dialogs.saveFilterAnswers = {};
        dialogs.textAnswers = { QStringLiteral("10") };
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
        QCOMPARE(dialogs.offeredFilters.back(), filterIndex(ExportFormat::GoogleAdsEditor));
        QCOMPARE(dialogs.offeredNames.back(), pathOf("shoes.csv"));
        QCOMPARE(dialogs.offeredNameLists.back().value(0), pathOf("Shoes - AdGroup List.txt"));
        QCOMPARE(fileBytes(pathOf("shoes.csv")), google);
        QCOMPARE(onlyEuQuestions(), 1);
    }

    // A name within the file systems' 255 bytes is offered for the longest campaign name.
    void aLongCampaignNameIsShortenedInTheOfferedName()
    {
        makeLists(kThreeAds, kKeywords);
        // 256 two-byte characters, the most the box takes.
        control<QLineEdit>("txtCampaign")->setText(QString(256, QChar(0xe9)));
        w->showStep(2);
        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(3));
        dialogs.saveAnswers = { std::nullopt };
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
        for (const QString& name : dialogs.offeredNameLists.back()) {
            const QString file = QFileInfo(name).fileName();
            QVERIFY2(file.toUtf8().size() <= 255, qPrintable(file));
            QVERIFY2(file.startsWith(QString(20, QChar(0xe9))), qPrintable(file));
        }
        const QString adGroups = QFileInfo(dialogs.offeredNameLists.back().value(0)).fileName();
        QVERIFY(adGroups.endsWith(QStringLiteral(" - AdGroup List.txt")));
    }

    // The folder is checked before the budget is asked for: an answer for a file that cannot
    // be written would be wasted.
    void aFolderThatCannotBeWrittenIsSaidBeforeAnyQuestion()
    {
        makeLists(kThreeAds, kKeywords);
        const QString folder = pathOf("missing");
        exportAs(ExportFormat::GoogleAdsEditor, folder + QStringLiteral("/shoes.csv"));
        QVERIFY(dialogs.textQuestions.isEmpty());
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages.front().text,
            qs(folderNotWritableMessage(QDir::toNativeSeparators(folder).toStdString())));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void aPlatformExportBeforeProcessSaysThereIsNoRun()
    {
        startWizard();
        // Step 3 with nothing processed.
        w->showStep(3);
        exportAs(ExportFormat::MarkedKeywords, pathOf("out.txt"));
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages.front().text, qs(text::kExportNoRun));
        QVERIFY(!QFile::exists(pathOf("out.txt")));
    }
};

QTEST_MAIN(ExportTest)
#include "ExportTest.moc"
