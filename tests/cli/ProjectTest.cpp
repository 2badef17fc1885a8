// plovera-cli with project files: a project saved from a command line and run again gives that
// command line's bytes (standard output, messages, exit status and files) in every format; it
// holds what the window's pages would hold for the same inputs; the options given beside
// --project override it; a project that cannot be opened is refused.

#include "CliRunner.h"

#include "core/campaign/CampaignModel.h"
#include "core/project/ProjectFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using plovera::testing::CliResult;
using plovera::testing::operator+;
using plovera::testing::readFile;
using plovera::testing::writeFile;

// Three ads, enough for a responsive search ad, with a comma, a quote and non-Latin text.
const std::string kAds
    = "Red Shoes Sale\tBest prices on red shoes\tFree delivery today\twww.example.com\t"
      "https://example.com/red\n"
      "Shoe Outlet\tAll colours, all sizes\tOrder by noon\tD2\thttps://example.com/2\n"
      "He said \"hi\"\tSchuhe f\u00fcr alle\t\u9774\tD3\thttps://example.com/3\n";

// The keyword inputs a project must keep as the run reads them.
const std::string kPlainKeywords
    = "red shoes\r\nblue shoes\r\nRed Shoes\r\n\r\ngreen shoes\r\n\r\n";
// UTF-16 with its byte order mark: "rot\n\u00e9t\u00e9 shoes\n" (a 0x0A byte inside a character
// too: U+010A).
const std::string kUtf16Keywords = std::string("\xFF\xFE", 2) + std::string("r\0o\0t\0\n\0", 8)
    + std::string("\xE9\0t\0\xE9\0 \0s\0\n\0\x0A\x01\n\0", 16);
// Bytes that are not UTF-8, lines ended by CR alone, passed through as they are.
const std::string kByteKeywords = "caf\xE9 shoes\rcheap\xFF\rcaf\xE9 shoes\r";
// A text that starts with a byte order mark after its own: the second one is text.
const std::string kTwoMarks = "\xEF\xBB\xBF\xEF\xBB\xBF"
                              "first\nsecond\n";

// The other files a run may read, written for every case and named by the options of some.
// Negatives: one blocks a keyword ("green"), so the conflict is reported or let through.
const std::string kNegatives = "free\n\"cheap shoes\"\n[used shoes]\n\ngreen\n";
// Themes in priority order, a byte order mark in front, CR LF line ends.
const std::string kThemes = "\xEF\xBB\xBFred\r\nshoes\r\n";
// Two responsive ads, pins, {group}, a comment and an empty line, texts with spaces around.
const std::string kRsa = "# Spring\n"
                         "final-url\texample.com/{group}\n"
                         "headline\t {Group} On Sale \t1\n"
                         "headline\tFree Returns\n"
                         "headline\tOrder By 2pm\n"
                         "description\tGrip on wet rock\n"
                         "description\tShips today.\t2\n"
                         "path1\t{group}\n"
                         "path2\tsale\n"
                         "\n"
                         "final-url\thttps://example.com/all\r\n"
                         "headline\tA\n"
                         "headline\tB\n"
                         "headline\t{KeyWord:Shoes}\n"
                         "description\tx\n"
                         "description\ty\t1\n";
const std::pair<const char*, const std::string*> kOtherInputs[] {
    { "negatives.txt", &kNegatives },
    { "themes.txt", &kThemes },
    { "ads.rsa", &kRsa },
};

struct RoundTrip {
    const char* name;
    std::vector<std::string> options;
    const std::string* keywords;
    // The keywords on standard input rather than in a file.
    bool fromStdin = false;
    // Files the run writes, compared after both runs.
    std::vector<std::string> files = {};
};

std::ostream& operator<<(std::ostream& out, const RoundTrip& c)
{
    return out << c.name;
}

const RoundTrip kRoundTrips[] {
    { "ClassicKeywordList", { "--list", "keywords" }, &kPlainKeywords },
    { "ClassicFolderKeywordNaming",
        { "--output-dir", "out", "--ad-group-names", "keyword", "--keep-duplicates",
            "--decimal-separator", ",", "--max-cpc", "1,75", "--match", "phrase", "--campaign",
            "Sommer \u00e9t\u00e9" },
        &kPlainKeywords, false, { "out/adgroups.txt", "out/keywords.txt", "out/adtexts.txt" } },
    { "ClassicAdTextsAndFolder",
        { "--output-dir", "lists", "--list", "adtexts", "--keywords-per-ad-group", "1", "--match",
            "" },
        &kByteKeywords, false,
        { "lists/adgroups.txt", "lists/keywords.txt", "lists/adtexts.txt" } },
    { "Utf16FromStandardInput", { "--list", "adgroups", "--ad-group-names", "keyword" },
        &kUtf16Keywords, true },
    { "TwoByteOrderMarks", { "--list", "keywords" }, &kTwoMarks },
    { "GoogleAdsEditorFile",
        { "--format", "google-ads-editor", "--daily-budget", "20", "--output", "campaign.csv",
            "--eu-political-ads", "yes" },
        &kPlainKeywords, false, { "campaign.csv" } },
    { "MicrosoftAdvertisingWithoutAds",
        { "--format", "microsoft-advertising", "--daily-budget", "12,50", "--without-ads" },
        &kUtf16Keywords },
    { "MarkedKeywords", { "--format", "marked-keywords" }, &kByteKeywords },
    { "NegativesConflictRefused",
        { "--format", "google-ads-editor", "--daily-budget", "5", "--negatives", "negatives.txt" },
        &kPlainKeywords },
    { "NegativesConflictAllowed",
        { "--format", "google-ads-editor", "--daily-budget", "5", "--negatives", "negatives.txt",
            "--allow-negative-conflicts", "--ad-group-names", "keyword" },
        &kPlainKeywords },
    { "CrossNegatives",
        { "--format", "microsoft-advertising", "--daily-budget", "5", "--cross-negatives",
            "--keywords-per-ad-group", "2", "--output", "bing.csv" },
        &kPlainKeywords, false, { "bing.csv" } },
    { "ThemeNamingWithThemesFile",
        { "--ad-group-names", "theme", "--themes", "themes.txt", "--unthemed", "automatic-themes",
            "--language", "english", "--list", "keywords" },
        &kPlainKeywords },
    { "ThemeNamingAutomaticGerman",
        { "--ad-group-names", "theme", "--language", "German", "--format", "google-ads-editor",
            "--daily-budget", "3", "--rsa", "ads.rsa" },
        &kUtf16Keywords },
    { "ResponsiveAds",
        { "--format", "google-ads-editor", "--daily-budget", "20", "--rsa", "ads.rsa",
            "--ad-group-names", "keyword" },
        &kPlainKeywords },
    // Refusals come out the same too.
    { "NoDailyBudget", { "--format", "google-ads-editor" }, &kPlainKeywords },
    { "NothingToWrite", {}, &kPlainKeywords },
    { "TooManyKeywordsPerAdGroup", { "--list", "keywords", "--keywords-per-ad-group", "2001" },
        &kPlainKeywords },
};

class ProjectRoundTrip : public plovera::testing::CliFixture,
                         public ::testing::WithParamInterface<RoundTrip> {
protected:
    // Runs args, and returns what came out, the files it wrote read and then removed.
    CliResult runAndCollect(const std::vector<std::string>& args, const std::string& input,
        std::vector<std::string>& files)
    {
        CliResult result = run(args, input);
        files.clear();
        for (const std::string& name : GetParam().files) {
            files.push_back(fs::exists(dir / name) ? readFile(dir / name) : "(missing)");
            fs::remove(dir / name);
        }
        return result;
    }
};

TEST_P(ProjectRoundTrip, SavedProjectRunsToTheSameBytes)
{
    const RoundTrip& c = GetParam();
    writeFile(dir / "ads.tsv", kAds);
    writeFile(dir / "keywords.txt", *c.keywords);
    for (const auto& [name, bytes] : kOtherInputs)
        writeFile(dir / name, *bytes);
    const std::vector<std::string> inputs = c.fromStdin
        ? std::vector<std::string> { "--ads", "ads.tsv", "-" }
        : std::vector<std::string> { "--ads", "ads.tsv", "keywords.txt" };
    const std::string input = c.fromStdin ? *c.keywords : std::string();

    std::vector<std::string> direct;
    const CliResult expected = runAndCollect(c.options + inputs, input, direct);

    const CliResult saved = run(
        std::vector<std::string> { "--save-project", "p.plovera" } + c.options + inputs, input);
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.out, "");
    EXPECT_EQ(saved.err, "plovera-cli: wrote 'p.plovera'\n");
    for (const std::string& name : c.files)
        EXPECT_FALSE(fs::exists(dir / name)) << name << " written by --save-project";

    // Nothing else is read: the inputs are gone.
    fs::remove(dir / "ads.tsv");
    fs::remove(dir / "keywords.txt");
    for (const auto& other : kOtherInputs)
        fs::remove(dir / other.first);
    std::vector<std::string> fromProject;
    const CliResult again = runAndCollect({ "--project", "p.plovera" }, std::string(), fromProject);
    EXPECT_EQ(again.status, expected.status);
    EXPECT_EQ(again.out, expected.out);
    EXPECT_EQ(again.err, expected.err);
    EXPECT_EQ(fromProject, direct);
    if (c.files.empty() && expected.status == 0) {
        EXPECT_FALSE(expected.out.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, ProjectRoundTrip, ::testing::ValuesIn(kRoundTrips),
    [](const ::testing::TestParamInfo<RoundTrip>& c) { return std::string(c.param.name); });

// The project a command line saves is the model the window's pages would fill with the same
// inputs, field for field, in each naming: a setting the command line forgets to carry over,
// or carries in a form of its own, makes a project that reruns the same on the command line
// and opens wrong in the window.
struct SavedModel {
    const char* name;
    std::vector<std::string> options;
    // What the window's pages would write into a new model.
    std::function<void(plovera::CampaignModel&)> fill;
    // A project saved first from these options and given to the case's options by --project.
    std::vector<std::string> projectOptions = {};
};

TEST(SavedProjectModel, IsTheModelTheWindowWouldFill)
{
    using namespace plovera;
    const std::string keywords = "red shoes\nblue shoes\nred shoes\n";
    const Ad ad { { "Red Shoes Sale", "Best prices", "Free delivery", "www.example.com",
        "https://example.com/red" } };
    const std::string rsa = "final-url\thttps://example.com/{group}\n"
                            "headline\tRed Shoes\t1\n"
                            "headline\tFree Returns\n"
                            "headline\tOrder Today\n"
                            "description\tGrip on wet rock\n"
                            "description\tShips today.\t2\n"
                            "path1\tshoes\n";
    const std::vector<ResponsiveAdLine> rsaLines {
        { ResponsiveAdPart::FinalUrl, "https://example.com/{group}", 0 },
        { ResponsiveAdPart::Headline, "Red Shoes", 1 },
        { ResponsiveAdPart::Headline, "Free Returns", 0 },
        { ResponsiveAdPart::Headline, "Order Today", 0 },
        { ResponsiveAdPart::Description, "Grip on wet rock", 0 },
        { ResponsiveAdPart::Description, "Ships today.", 2 },
        { ResponsiveAdPart::Path1, "shoes", 0 },
    };
    const std::string negatives = "free\n\"cheap shoes\"\n";
    const std::vector<std::string> keywordNaming { "--ad-group-names", "keyword", "--format",
        "google-ads-editor", "--daily-budget", "20", "--eu-political-ads", "no", "--output",
        "campaign.csv", "--rsa", "ads.rsa", "--negatives", "negatives.txt", "--cross-negatives",
        "--allow-negative-conflicts", "--ads", "ads.tsv", "keywords.txt" };
    const auto keywordNamingModel = [&](CampaignModel& model) {
        StepSettings settings;
        settings.naming = AdGroupNaming::Keyword;
        model.setSettings(settings);
        model.setAds({ ad });
        model.setResponsiveAdLines(rsaLines);
        model.setNegativesText(negatives);
        model.setCrossNegatives(true);
        model.setKeywordText(keywords);
        ExportChoices choices;
        choices.format = ExportFormat::GoogleAdsEditor;
        choices.dailyBudgetText = "20";
        choices.euPoliticalAds = EuPoliticalAds::No;
        choices.allowNegativeConflicts = true;
        model.setExportChoices(choices);
        model.setLastExportFileName("campaign.csv");
    };

    const SavedModel cases[] {
        { "campaign naming",
            { "--campaign", "Sommer \u00e9t\u00e9", "--keywords-per-ad-group", "7", "--max-cpc",
                "1,5", "--decimal-separator", ",", "--match", "exact,phrase", "--keep-duplicates",
                "--output-dir", "out", "--list", "adtexts", "--ads", "ads.tsv", "keywords.txt" },
            [&](CampaignModel& model) {
                StepSettings settings;
                settings.campaignText = "Sommer \u00e9t\u00e9";
                settings.keywordsPerAdGroupText = "7";
                settings.cpcText = "1,5";
                settings.decimalSeparator = ",";
                settings.matchTypeChecked = { false, true, true };
                settings.cleanUp = false;
                model.setSettings(settings);
                model.setAds({ ad });
                model.setKeywordText(keywords);
                ExportChoices choices;
                choices.listToStdout = ListKind::AdTexts;
                model.setExportChoices(choices);
                model.setLastExportFileName("out");
            } },
        { "keyword naming, responsive ads and negatives", keywordNaming, keywordNamingModel },
        // A byte order mark in front of the themes file is not part of the first theme.
        { "theme naming with themes and a language",
            { "--ad-group-names", "theme", "--themes", "themes.txt", "--language", "german",
                "--unthemed", "automatic-themes", "--format", "microsoft-advertising",
                "--daily-budget", "12,50", "--without-ads", "--broad-negatives-as-phrase",
                "keywords.txt" },
            [&](CampaignModel& model) {
                StepSettings settings;
                settings.naming = AdGroupNaming::Theme;
                model.setSettings(settings);
                model.setThemes({ "German", "red\nshoes", UnthemedKeywords::AutomaticThemes });
                model.setKeywordText(keywords);
                ExportChoices choices;
                choices.format = ExportFormat::MicrosoftAdvertising;
                choices.dailyBudgetText = "12,50";
                choices.withoutAds = true;
                choices.broadNegativesAsPhrase = true;
                model.setExportChoices(choices);
            } },
        // What the options do not name stays the project's.
        { "over a project",
            { "--project", "base.plovera", "--campaign", "Renamed", "--max-cpc", "0.75" },
            [&](CampaignModel& model) {
                keywordNamingModel(model);
                StepSettings settings = model.settings();
                settings.campaignText = "Renamed";
                settings.cpcText = "0.75";
                model.setSettings(settings);
            },
            keywordNaming },
    };
    for (const SavedModel& c : cases) {
        SCOPED_TRACE(c.name);
        plovera::testing::TempDir dir;
        writeFile(dir.path() / "keywords.txt", keywords);
        writeFile(dir.path() / "ads.tsv",
            "Red Shoes Sale\tBest prices\tFree delivery\twww.example.com\t"
            "https://example.com/red\n");
        writeFile(dir.path() / "ads.rsa", rsa);
        writeFile(dir.path() / "negatives.txt", negatives);
        writeFile(dir.path() / "themes.txt", "\xEF\xBB\xBFred\nshoes");
        const auto save = [&](const std::vector<std::string>& options, const char* file) {
            plovera::testing::CliCall call;
            call.args = std::vector<std::string> { "--save-project", file } + options;
            const CliResult saved = plovera::testing::runCli(call, dir.path());
            EXPECT_EQ(saved.status, 0) << saved.err;
            EXPECT_EQ(saved.err, std::string("plovera-cli: wrote '") + file + "'\n");
        };
        if (!c.projectOptions.empty())
            save(c.projectOptions, "base.plovera");
        save(c.options, "p.plovera");

        CampaignModel expected;
        c.fill(expected);
        EXPECT_EQ(readFile(dir.path() / "p.plovera"), writeProject(expected));
    }
}

class ProjectCli : public plovera::testing::CliFixture {
protected:
    void SetUp() override
    {
        writeFile(dir / "ads.tsv", kAds);
        writeFile(dir / "keywords.txt", kPlainKeywords);
        writeFile(dir / "other.txt", "violet boots\nviolet boots\ngrey boots\n");
        const CliResult saved = run({ "--save-project", "p.plovera", "--campaign", "Saved",
            "--match", "exact", "--list", "adgroups", "--ads", "ads.tsv", "keywords.txt" });
        ASSERT_EQ(saved.status, 0) << saved.err;
    }
};

// Each option given beside --project wins over the project's, the rest stays the project's.
TEST_F(ProjectCli, OptionsBesideTheProjectOverrideIt)
{
    const std::vector<std::string> base { "--campaign", "Saved", "--match", "exact", "--list",
        "adgroups", "--ads", "ads.tsv" };
    struct Case {
        std::vector<std::string> beside;
        std::vector<std::string> plain;
    };
    const Case cases[] {
        { { "--campaign", "Other" },
            { "--campaign", "Other", "--match", "exact", "--list", "adgroups", "--ads", "ads.tsv",
                "keywords.txt" } },
        { { "--list", "keywords", "--match", "broad,phrase" },
            { "--campaign", "Saved", "--match", "broad,phrase", "--list", "keywords", "--ads",
                "ads.tsv", "keywords.txt" } },
        { { "other.txt" }, base + std::vector<std::string> { "other.txt" } },
        { { "--format", "marked-keywords" },
            { "--format", "marked-keywords", "--match", "exact", "keywords.txt" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beside.front());
        const CliResult expected = run(c.plain);
        const CliResult got = run(std::vector<std::string> { "--project", "p.plovera" } + c.beside);
        EXPECT_EQ(got.status, expected.status);
        EXPECT_EQ(got.out, expected.out);
        EXPECT_EQ(got.err, expected.err);
        EXPECT_EQ(got.status, 0) << got.err;
    }
}

// A negatives, themes or responsive ads file given beside --project takes the place of the
// project's text; the classic lists pass the project's negatives over.
TEST_F(ProjectCli, FilesBesideTheProjectTakeThePlaceOfItsTexts)
{
    writeFile(dir / "negatives.txt", "free\n");
    writeFile(dir / "other-negatives.txt", "[cheap boots]\n");
    writeFile(dir / "themes.txt", "red\n");
    writeFile(dir / "other-themes.txt", "blue\ngreen\n");
    writeFile(dir / "ads.rsa", kRsa);
    std::string otherRsa = kRsa;
    otherRsa.replace(otherRsa.find("Free Returns"), 12, "Fast Delivery");
    writeFile(dir / "other.rsa", otherRsa);
    const std::vector<std::string> common { "--ad-group-names", "theme", "--daily-budget", "5",
        "--ads", "ads.tsv", "keywords.txt" };
    const CliResult saved = run(
        std::vector<std::string> { "--save-project", "q.plovera", "--format", "google-ads-editor",
            "--themes", "themes.txt", "--negatives", "negatives.txt", "--rsa", "ads.rsa" }
        + common);
    ASSERT_EQ(saved.status, 0) << saved.err;
    struct Case {
        std::vector<std::string> beside;
        std::vector<std::string> plain;
    };
    const Case cases[] {
        { {},
            { "--format", "google-ads-editor", "--themes", "themes.txt", "--negatives",
                "negatives.txt", "--rsa", "ads.rsa" } },
        { { "--negatives", "other-negatives.txt" },
            { "--format", "google-ads-editor", "--themes", "themes.txt", "--negatives",
                "other-negatives.txt", "--rsa", "ads.rsa" } },
        { { "--themes", "other-themes.txt" },
            { "--format", "google-ads-editor", "--themes", "other-themes.txt", "--negatives",
                "negatives.txt", "--rsa", "ads.rsa" } },
        { { "--rsa", "other.rsa" },
            { "--format", "google-ads-editor", "--themes", "themes.txt", "--negatives",
                "negatives.txt", "--rsa", "other.rsa" } },
        { { "--format", "classic", "--list", "adgroups" },
            { "--format", "classic", "--list", "adgroups", "--themes", "themes.txt" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beside.empty() ? std::string("nothing") : c.beside.front());
        const CliResult expected = run(c.plain + common);
        const CliResult got = run(std::vector<std::string> { "--project", "q.plovera" } + c.beside);
        EXPECT_EQ(got.status, 0) << got.err;
        EXPECT_EQ(got.out, expected.out);
        EXPECT_EQ(got.err, expected.err);
    }
    // Each file changes the output, so the cases above tell the texts apart.
    EXPECT_NE(run(std::vector<std::string> { "--project", "q.plovera", "--rsa", "other.rsa" }).out,
        run({ "--project", "q.plovera" }).out);
}

TEST_F(ProjectCli, SavingAgainKeepsWhatTheCommandLineHasNoOptionFor)
{
    // A newer minor version's member, and the negatives the command line has no option for.
    std::string project = readFile(dir / "p.plovera");
    const std::string marker = "\"version\": \"1.0\",";
    ASSERT_NE(project.find(marker), std::string::npos);
    project.replace(project.find(marker), marker.size(),
        "\"version\": \"1.3\",\n  \"fromTheFuture\": {\"kept\": [1, 2]},");
    writeFile(dir / "p.plovera", project);

    const CliResult saved
        = run({ "--project", "p.plovera", "--campaign", "Renamed", "--save-project", "p.plovera" });
    ASSERT_EQ(saved.status, 0) << saved.err;
    const std::string again = readFile(dir / "p.plovera");
    EXPECT_NE(again.find("\"fromTheFuture\""), std::string::npos) << again;
    EXPECT_NE(again.find("\"Renamed\""), std::string::npos);
    const CliResult run1 = run({ "--project", "p.plovera" });
    const CliResult run2 = run({ "--campaign", "Renamed", "--match", "exact", "--list", "adgroups",
        "--ads", "ads.tsv", "keywords.txt" });
    EXPECT_EQ(run1.out, run2.out);
    EXPECT_EQ(run1.status, 0);
}

// A project that cannot be used is refused as other bad input is (status 2), with a message
// that names the file and says what is wrong, and nothing is written.
TEST_F(ProjectCli, ProjectsThatCannotBeOpenedAreRefused)
{
    struct Case {
        const char* name;
        const char* bytes; // nullptr: no file
        std::vector<std::string> said;
    };
    const Case cases[] {
        { "missing", nullptr, { "cannot read the project 'bad.plovera'", "No such file" } },
        { "damaged",
            "{\n  \"format\": \"plovera-project\",\n  \"version\": \"1.0\",\n  \"settings\": {\n",
            { "cannot open the project 'bad.plovera'", "damaged at line 5" } },
        { "newer", "{\"format\": \"plovera-project\", \"version\": \"2.0\"}",
            { "saved by a newer Plovera (project format 2.0)" } },
        { "not a project", "{\"format\": \"something-else\"}", { "not a Plovera project" } },
        { "bad field", "{\"format\": \"plovera-project\", \"version\": \"1.0\", \"settings\": 3}",
            { "cannot open the project", "settings" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir / "bad.plovera");
        if (c.bytes)
            writeFile(dir / "bad.plovera", c.bytes);
        const CliResult got = run({ "--project", "bad.plovera", "--output-dir", "out" });
        EXPECT_EQ(got.status, 2);
        EXPECT_EQ(got.out, "");
        for (const std::string& part : c.said)
            EXPECT_NE(got.err.find(part), std::string::npos) << got.err;
        EXPECT_EQ(got.err.find("plovera-cli: "), 0u) << got.err;
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
}

TEST_F(ProjectCli, SavingOverAnInputIsRefusedAndAFailedSaveKeepsTheOldProject)
{
    const std::string before = readFile(dir / "keywords.txt");
    const CliResult overInput = run({ "--save-project", "keywords.txt", "keywords.txt" });
    EXPECT_EQ(overInput.status, 2);
    EXPECT_NE(overInput.err.find("the keyword file 'keywords.txt'"), std::string::npos)
        << overInput.err;
    EXPECT_EQ(readFile(dir / "keywords.txt"), before);

    // A bad ads file: refused before anything is written.
    const std::string project = readFile(dir / "p.plovera");
    writeFile(dir / "bad.tsv", "only\ttwo\n");
    const CliResult badAds
        = run({ "--save-project", "p.plovera", "--ads", "bad.tsv", "keywords.txt" });
    EXPECT_EQ(badAds.status, 2);
    EXPECT_NE(badAds.err.find("bad.tsv:1"), std::string::npos) << badAds.err;
    EXPECT_EQ(readFile(dir / "p.plovera"), project);

    // The project's folder cannot be written: status 1, the old project whole.
    fs::create_directory(dir / "locked");
    writeFile(dir / "locked/p.plovera", project);
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const CliResult locked = run({ "--save-project", "locked/p.plovera", "keywords.txt" });
    fs::permissions(dir / "locked", fs::perms::owner_all);
    // (root writes there all the same.)
    if (::geteuid() != 0) {
        EXPECT_EQ(locked.status, 1) << locked.err;
        EXPECT_NE(locked.err.find("cannot write 'locked/p.plovera'"), std::string::npos)
            << locked.err;
        EXPECT_EQ(readFile(dir / "locked/p.plovera"), project);
    }
}

// Standard input feeds one input: every pair of inputs that both ask for it is refused, naming
// both, before anything is read; a project that holds the keywords leaves standard input free
// for another input.
TEST_F(ProjectCli, EveryPairOnStandardInputIsRefusedAndOnlyThose)
{
    writeFile(dir / "ads.rsa", kRsa);
    writeFile(dir / "themes.txt", "violet\n");
    writeFile(dir / "negatives.txt", "cheap\n");
    const std::string project = readFile(dir / "p.plovera");
    const auto refusal = [](const char* pair) {
        return "plovera-cli: " + std::string(pair)
            + " cannot both come from standard input; give one of them a file\n";
    };
    struct Refused {
        std::vector<std::string> args;
        const char* pair;
    };
    const Refused refused[] {
        { { "--ads", "-", "--list", "keywords" }, "the ads (--ads -) and the keywords" },
        { { "--rsa", "-", "--themes", "-", "--ad-group-names", "theme", "--list", "keywords",
              "keywords.txt" },
            "the responsive ads (--rsa -) and the themes (--themes -)" },
        { { "--save-project", "s.plovera", "--ads", "-", "--rsa", "-", "keywords.txt" },
            "the ads (--ads -) and the responsive ads (--rsa -)" },
        { { "--project", "-", "--themes", "-" },
            "the project (--project -) and the themes (--themes -)" },
        { { "--project", "-", "-" }, "the project (--project -) and the keywords" },
        { { "--project", "p.plovera", "--themes", "-", "-" },
            "the themes (--themes -) and the keywords" },
        { { "--project", "p.plovera", "--format", "marked-keywords", "--negatives", "-", "--rsa",
              "-" },
            "the responsive ads (--rsa -) and the negative keywords (--negatives -)" },
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.pair);
        const CliResult got = run(c.args, project);
        EXPECT_EQ(got.status, 2);
        EXPECT_EQ(got.err, refusal(c.pair));
        EXPECT_EQ(got.out, "");
        EXPECT_FALSE(fs::exists(dir / "s.plovera"));
    }

    // One input on standard input, the keywords in the project: read as its file would be.
    struct Accepted {
        std::vector<std::string> args;
        std::string input;
        std::vector<std::string> sameAs;
    };
    const Accepted accepted[] {
        { { "--project", "p.plovera", "--ad-group-names", "theme", "--themes", "-" }, "violet\n",
            { "--project", "p.plovera", "--ad-group-names", "theme", "--themes", "themes.txt" } },
        { { "--project", "-" }, project, { "--project", "p.plovera" } },
        { { "--project", "-", "--format", "marked-keywords", "--negatives", "negatives.txt" },
            project,
            { "--project", "p.plovera", "--format", "marked-keywords", "--negatives",
                "negatives.txt" } },
        { { "--project", "p.plovera", "--format", "google-ads-editor", "--daily-budget", "5",
              "--ad-group-names", "keyword", "--rsa", "-" },
            kRsa,
            { "--project", "p.plovera", "--format", "google-ads-editor", "--daily-budget", "5",
                "--ad-group-names", "keyword", "--rsa", "ads.rsa" } },
    };
    for (const Accepted& c : accepted) {
        SCOPED_TRACE(c.args.back());
        const CliResult got = run(c.args, c.input);
        const CliResult expected = run(c.sameAs, "");
        EXPECT_EQ(got.status, 0) << got.err;
        EXPECT_EQ(got.err, expected.err);
        EXPECT_EQ(got.out, expected.out);
        EXPECT_FALSE(got.out.empty());
    }
}

// "-" is standard output for --save-project, as for every output: the same bytes as the file,
// and no file named "-".
TEST_F(ProjectCli, SaveProjectToStandardOutput)
{
    const std::vector<std::string> options { "--campaign", "Piped", "--list", "adgroups", "--ads",
        "ads.tsv", "keywords.txt" };
    const CliResult toFile
        = run(std::vector<std::string> { "--save-project", "q.plovera" } + options);
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    const CliResult piped = run(std::vector<std::string> { "--save-project", "-" } + options);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out, readFile(dir / "q.plovera"));
    EXPECT_FALSE(fs::exists(dir / "-"));
    // And read back from standard input.
    const CliResult back = run({ "--project", "-" }, piped.out);
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, run({ "--project", "q.plovera" }).out);
}

// A project is a document that people pass on: the output it remembers is written only inside
// the project's own folder once every link is followed; anywhere else the run writes nothing and
// asks for an output of the person's own. Each file written is named on standard error.
class ProjectOutput : public plovera::testing::CliFixture {
protected:
    // A project in proj/ whose remembered output is lastFile (the command line takes it, as it
    // was saved, relative to the folder the program runs in).
    void saveProject(const std::string& lastFile, plovera::ExportFormat format,
        const std::string& where = "proj/p.plovera")
    {
        plovera::CampaignModel model;
        model.setKeywordText("red shoes\nblue shoes");
        model.setAds({ plovera::Ad { { "Red Shoes", "Best prices", "Free delivery",
            "www.example.com", "https://example.com/" } } });
        plovera::ExportChoices choices;
        choices.format = format;
        model.setExportChoices(choices);
        model.setLastExportFileName(lastFile);
        writeFile(dir / where, plovera::writeProject(model));
    }
};

TEST_F(ProjectOutput, WrittenOnlyInsideTheProjectsOwnFolder)
{
    using plovera::ExportFormat;
    fs::create_directory(dir / "proj");
    fs::create_directory(dir / "elsewhere");
    writeFile(dir / "victim.txt", "the user's own");
    fs::create_symlink("../victim.txt", dir / "proj" / "link.txt");
    fs::create_symlink("../elsewhere", dir / "proj" / "away");
    fs::create_directory(dir / "proj" / "lists");
    fs::create_symlink("../../victim.txt", dir / "proj" / "lists" / "keywords.txt");
    const std::string absoluteInside = (dir / "proj" / "out.txt").string();
    struct Case {
        const char* name;
        std::string lastFile;
        ExportFormat format;
        // Empty: refused; else the standard error of the run that writes.
        std::string wrote;
    };
    const Case cases[] {
        { "inside", "proj/out.txt", ExportFormat::MarkedKeywords,
            "plovera-cli: wrote 'proj/out.txt'\n" },
        { "inside, absolute", absoluteInside, ExportFormat::MarkedKeywords,
            "plovera-cli: wrote '" + absoluteInside + "'\n" },
        { "inside, classic folder", "proj/new", ExportFormat::Classic,
            "plovera-cli: wrote 'proj/new/adgroups.txt'\nplovera-cli: wrote "
            "'proj/new/keywords.txt'\nplovera-cli: wrote 'proj/new/adtexts.txt'\n" },
        { "beside the project", "out.txt", ExportFormat::MarkedKeywords, "" },
        { "climbing out", "proj/../victim.txt", ExportFormat::MarkedKeywords, "" },
        { "absolute elsewhere", (dir / "victim.txt").string(), ExportFormat::MarkedKeywords, "" },
        { "a device", "/dev/null", ExportFormat::MarkedKeywords, "" },
        { "a link out", "proj/link.txt", ExportFormat::MarkedKeywords, "" },
        { "through a linked folder", "proj/away/out.txt", ExportFormat::MarkedKeywords, "" },
        { "classic folder outside", "elsewhere", ExportFormat::Classic, "" },
        { "classic file linked out", "proj/lists", ExportFormat::Classic, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saveProject(c.lastFile, c.format);
        const CliResult got = run({ "--project", "proj/p.plovera" });
        if (c.wrote.empty()) {
            EXPECT_EQ(got.status, 2);
            EXPECT_EQ(got.err,
                "plovera-cli: the project says to write to \"" + c.lastFile
                    + "\", which is not inside the project's own folder; name where to write with "
                    + (c.format == ExportFormat::Classic ? "--output-dir DIR" : "--output FILE")
                    + "\n");
            EXPECT_EQ(got.out, "");
        } else {
            EXPECT_EQ(got.status, 0) << got.err;
            EXPECT_EQ(got.err, c.wrote);
        }
        EXPECT_EQ(readFile(dir / "victim.txt"), "the user's own");
        EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
        EXPECT_FALSE(fs::exists(dir / "out.txt"));
    }

    // An output the person names is theirs to choose; a project on standard input has no
    // folder, so it names none.
    saveProject("out.txt", ExportFormat::MarkedKeywords);
    const CliResult named = run({ "--project", "proj/p.plovera", "--output", "mine.txt" });
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.err, "plovera-cli: wrote 'mine.txt'\n");
    saveProject("proj/out.txt", ExportFormat::MarkedKeywords);
    const CliResult piped = run({ "--project", "-" }, readFile(dir / "proj" / "p.plovera"));
    EXPECT_EQ(piped.status, 2);
    EXPECT_NE(piped.err.find("not inside the project's own folder"), std::string::npos)
        << piped.err;
    // Saving the project again writes no output, so nothing is refused.
    saveProject("../victim.txt", ExportFormat::MarkedKeywords);
    const CliResult resaved
        = run({ "--project", "proj/p.plovera", "--save-project", "copy.plovera" });
    EXPECT_EQ(resaved.status, 0) << resaved.err;
}

} // namespace
