// plovera-cli with --negatives and --cross-negatives: the negatives written as the core writes
// them, and every refusal (conflicts, a broad negative for Microsoft Advertising, a line that
// breaks the rules, the classic lists) made before a byte is written.

#include "CliRunner.h"
#include "core/text.h"

#include "core/Progress.h"
#include "core/export/Export.h"
#include "core/keywords/KeywordLines.h"
#include "core/negatives/Negatives.h"
#include "core/run/CampaignRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using plovera::ExportFormat;
using plovera::testing::CliResult;
using plovera::testing::operator+;
using plovera::testing::readFile;
using plovera::testing::writeFile;

const std::vector<std::string> kSettings { "--campaign", "My Campaign", "--match", "broad,exact",
    "--max-cpc", "0.01", "--without-ads", "--daily-budget", "20" };

class StringSink final : public plovera::ListSink {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// What the core writes for kSettings, the keywords and the negatives.
std::string coreExport(ExportFormat format, const std::string& keywords, bool keywordNaming,
    const std::string& negatives, bool cross)
{
    plovera::CampaignSettings settings;
    settings.adGroupFromCampaign = !keywordNaming;
    settings.keywordsPerAdGroupText = keywordNaming ? "3" : "2";
    settings.matchTypeChecked = { true, true, false };
    plovera::CampaignRun run(
        std::move(settings), {}, std::make_shared<const plovera::StringKeywordLines>(keywords));
    EXPECT_FALSE(run.checkKeywords().has_value());
    plovera::ExportOptions options;
    options.dailyBudgetText = "20";
    options.withoutAds = true;
    options.negatives = plovera::parseNegatives(plovera::StringKeywordLines(negatives)).negatives;
    options.crossNegatives = cross;
    plovera::NoProgress quiet;
    StringSink sink;
    plovera::streamExport(format, run.listInput(), options, quiet, sink);
    return sink.text;
}

class Negatives : public plovera::testing::CliFixture { };

// --- Refusals: exit 2, the reason on standard error, no file -----------------------------------

struct RefusalCase {
    const char* name;
    std::string keywords;
    std::string negatives;
    std::vector<std::string> args; // besides kSettings, --negatives and the keywords
    std::vector<std::string> errLines; // standard error, line by line
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

const RefusalCase kRefusals[] = {
    // Every blocked keyword listed with both lines, then the count and the way out.
    { "Conflicts", "red shoes\r\nblue shoes\r\nshoe rack\r\ngreen shoes",
        "cheap\r\nshoes\r\n\"green shoes\"\r\n[shoe]",
        { "--format", "marked-keywords", "--output", "out.file" },
        { "Error: The negative keyword shoes (line 2) blocks the keyword \"red shoes\" (line 1).",
            "Error: The negative keyword shoes (line 2) blocks the keyword \"blue shoes\" (line "
            "2).",
            "Error: The negative keyword shoes (line 2) blocks the keyword \"green shoes\" (line "
            "4).",
            "Error: The negative keyword \"green shoes\" (line 3) blocks the keyword \"green "
            "shoes\" (line 4).",
            "Error: 4 conflicts in all: 3 keywords blocked by the negative keywords.",
            "plovera-cli: give --allow-negative-conflicts to export anyway" } },
    { "MicrosoftBroadNegative", "red shoes", "\"cheap\"\r\nfree delivery",
        { "--format", "microsoft-advertising", "--output", "out.file" },
        { "Error: Negative keywords, line 2: free delivery cannot be written as a broad negative "
          "keyword for Microsoft Advertising, which takes phrase and exact negative keywords "
          "only. Write it as \"free delivery\" (phrase) or [free delivery] (exact), or leave it "
          "out.",
            "plovera-cli: give --broad-negatives-as-phrase to write the broad negative keywords "
            "as phrase negative keywords" } },
    { "LineBreaksTheRules", "red shoes", "cheap\r\n\"free",
        { "--format", "google-ads-editor", "--output", "out.file" },
        { "Error: Negative keywords, line 2: the quotes or brackets of \"\"free\" do not pair up "
          "(write word, \"phrase\" or [exact])." } },
    // The minus the keyword boxes take as the negative mark: the word after it is the negative.
    { "MinusMarkedNegativeBlocks", "red shoes\r\ncheap boots", "-cheap",
        { "--format", "marked-keywords", "--output", "out.file" },
        { "Error: The negative keyword cheap (line 1) blocks the keyword \"cheap boots\" (line "
          "2).",
            "Error: 1 conflicts in all: 1 keywords blocked by the negative keywords.",
            "plovera-cli: give --allow-negative-conflicts to export anyway" } },
    { "MinusWithoutWord", "red shoes", "-free\r\n - \r\n",
        { "--format", "google-ads-editor", "--output", "out.file" },
        { "Error: Negative keywords, line 2: \"-\" is a minus sign with no word after it." } },
    { "CrossNegativesInMarkedKeywords", "red shoes", "cheap",
        { "--format", "marked-keywords", "--cross-negatives", "--output", "out.file" },
        { "Error: The marked keyword lines hold no ad groups, so they have no place for "
          "cross-group negative keywords; export them in a platform file, or leave cross-group "
          "negatives off." } },
    { "ClassicLists", "red shoes", "cheap", { "--output-dir", "." },
        { "plovera-cli: --negatives does not apply to --format classic; the classic lists have "
          "no place for negative keywords (google-ads-editor, microsoft-advertising and "
          "marked-keywords take them)" } },
};

class NegativeRefusals : public Negatives, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(NegativeRefusals, ExitTwoWithTheReasonAndNoFile)
{
    const RefusalCase& c = GetParam();
    writeFile(dir / "keywords.txt", c.keywords);
    writeFile(dir / "negatives.txt", c.negatives);
    const CliResult result = run(kSettings + c.args
        + std::vector<std::string> { "--negatives", "negatives.txt", "keywords.txt" });
    std::string expected;
    for (const std::string& line : c.errLines)
        expected += line + "\n";
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, expected);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(dir / "out.file"));
    EXPECT_FALSE(fs::exists(dir / "adgroups.txt"));
}

INSTANTIATE_TEST_SUITE_P(Table, NegativeRefusals, ::testing::ValuesIn(kRefusals),
    [](const ::testing::TestParamInfo<RefusalCase>& param) { return param.param.name; });

// Standard input feeds one input only: negatives read from it would leave the keywords (or the
// ads, or the themes) nothing, and the run would fail for a reason that is not the real one.
TEST_F(Negatives, StandardInputForTheNegativesAndAnotherInputIsRefused)
{
    writeFile(dir / "keywords.txt", "red shoes\n");
    writeFile(dir / "ads.tsv", "A\tb\tc\td\thttps://shop.example/\n");
    const std::vector<std::string> marked { "--format", "marked-keywords", "--output", "out.file" };
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* pair;
    } cases[] = {
        { "keywords", { "--negatives", "-" },
            "the negative keywords (--negatives -) and the keywords" },
        { "keywords named '-'", { "--negatives", "-", "-" },
            "the negative keywords (--negatives -) and the keywords" },
        { "ads", { "--negatives", "-", "--ads", "-", "keywords.txt" },
            "the ads (--ads -) and the negative keywords (--negatives -)" },
        { "themes",
            { "--negatives", "-", "--ad-group-names", "theme", "--themes", "-", "keywords.txt" },
            "the themes (--themes -) and the negative keywords (--negatives -)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult result = run(marked + c.args, "cheap\n");
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err,
            "plovera-cli: " + std::string(c.pair)
                + " cannot both come from standard input; give one of them a file\n");
        EXPECT_FALSE(fs::exists(dir / "out.file"));
    }
    // From standard input beside a keyword file, the negatives are read as any file's.
    const CliResult fine
        = run(marked + std::vector<std::string> { "--negatives", "-", "keywords.txt" }, "cheap\n");
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_TRUE(fs::exists(dir / "out.file"));
}

// --- Written: the core's bytes -----------------------------------------------------------------

// A negative written with the keyword boxes' minus comes out with one minus, not two.
TEST_F(Negatives, MinusMarkedNegativesAreWrittenWithOneMinus)
{
    writeFile(dir / "keywords.txt", "red shoes\r\n");
    writeFile(dir / "negatives.txt", "-cheap\r\n-\"free delivery\"\r\n-[used shoes]\r\n");
    const CliResult result = run(std::vector<std::string> { "--format", "marked-keywords",
        "--negatives", "negatives.txt", "--output", "out.txt", "keywords.txt" });
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string file = readFile(dir / "out.txt");
    EXPECT_EQ(file.find("--"), std::string::npos) << file;
    EXPECT_EQ(file.rfind("-cheap\r\n-\"free delivery\"\r\n-[used shoes]\r\n", 0), 0u) << file;
}

TEST_F(Negatives, ConflictsAllowedAreListedAndTheFileWritten)
{
    const std::string keywords = "red shoes\r\nblue shoes\r\ngreen card";
    writeFile(dir / "keywords.txt", keywords);
    // "car" is not in "green card": no conflict of its own.
    writeFile(dir / "negatives.txt", "car\r\n[blue shoes]");
    const CliResult result = run(kSettings
        + std::vector<std::string> { "--keywords-per-ad-group", "2", "--format",
            "google-ads-editor", "--negatives", "negatives.txt", "--allow-negative-conflicts",
            "--output", "out.csv", "keywords.txt" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err,
        "The negative keyword [blue shoes] (line 2) blocks the keyword \"blue shoes\" (line 2).\n"
        "1 conflicts in all: 1 keywords blocked by the negative keywords.\n"
            + ("plovera-cli: " + std::string(plovera::text::kCliEuPoliticalUndeclared) + "\n")
            + "plovera-cli: wrote 'out.csv'\n");
    const std::string file = readFile(dir / "out.csv");
    EXPECT_EQ(file,
        coreExport(ExportFormat::GoogleAdsEditor, keywords, false, "car\r\n[blue shoes]", false));
    EXPECT_NE(
        file.find("\r\nMy Campaign 01,,,,,,,,car,Campaign Negative Broad,"), std::string::npos);
    EXPECT_NE(file.find("\r\nMy Campaign 01,,,,,,,,blue shoes,Campaign Negative Exact,"),
        std::string::npos);
}

// The answer the refusal names: the Microsoft file is the core's for the same negatives written
// as phrase, the phrase and exact ones as they were.
TEST_F(Negatives, BroadNegativesAsPhraseInAMicrosoftAdvertisingFile)
{
    const std::string keywords = "red shoes\r\nblue shoes";
    writeFile(dir / "keywords.txt", keywords);
    writeFile(dir / "negatives.txt", "\"cheap\"\r\nfree delivery\r\n[used]\r\nrepair");
    const CliResult result = run(kSettings
        + std::vector<std::string> { "--keywords-per-ad-group", "2", "--format",
            "microsoft-advertising", "--negatives", "negatives.txt", "--broad-negatives-as-phrase",
            "--output", "out.csv", "keywords.txt" });
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string file = readFile(dir / "out.csv");
    EXPECT_EQ(file,
        coreExport(ExportFormat::MicrosoftAdvertising, keywords, false,
            "\"cheap\"\r\n\"free delivery\"\r\n[used]\r\n\"repair\"", false));
    EXPECT_NE(file.find(",free delivery,"), std::string::npos);
    EXPECT_NE(file.find(",repair,"), std::string::npos);
}

TEST_F(Negatives, CrossNegativesInAMicrosoftAdvertisingFile)
{
    // Ad groups named after their keywords: "red shoes" and "red shoes sale" are searches the
    // broad keyword shoes could serve from another ad group; "red shoes sale" also the broad
    // keyword red shoes.
    const std::string keywords = "shoes\r\nred shoes\r\nred shoes sale\r\nboots";
    writeFile(dir / "keywords.txt", keywords);
    writeFile(dir / "negatives.txt", "\"free\"");
    const CliResult result = run(kSettings
        + std::vector<std::string> { "--ad-group-names", "keyword", "--format",
            "microsoft-advertising", "--negatives", "negatives.txt", "--cross-negatives",
            "keywords.txt" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
        coreExport(ExportFormat::MicrosoftAdvertising, keywords, true, "\"free\"", true));
    for (const char* record :
        { "\r\nCampaign Negative Keyword,Active,,,My Campaign 01,,,,,,,,,,free,Phrase,",
            "\r\nAd Group Negative Keyword,Active,,,My Campaign 01,shoes,,,,,,,,,red shoes,Exact,",
            "\r\nAd Group Negative Keyword,Active,,,My Campaign 01,shoes,,,,,,,,,red shoes "
            "sale,Exact,",
            "\r\nAd Group Negative Keyword,Active,,,My Campaign 01,red shoes,,,,,,,,,red shoes "
            "sale,Exact," })
        EXPECT_NE(result.out.find(record), std::string::npos) << record;
    EXPECT_EQ(result.out.find("Ad Group Negative Keyword,Active,,,My Campaign 01,boots"),
        std::string::npos);
}

} // namespace
