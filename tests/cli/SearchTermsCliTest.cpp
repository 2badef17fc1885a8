// plovera-cli search-terms: the table written from several reports, every refusal made before a
// byte is written, and the suggested negatives fed back with --negatives into both platform
// files.

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using plovera::testing::CliResult;
using plovera::testing::operator+;
using plovera::testing::readFile;
using plovera::testing::writeFile;

std::string sample(const std::string& name)
{
    return std::string(PLOVERA_TEST_DATA_DIR) + "/search-terms/" + name;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class SearchTermsCli : public plovera::testing::CliFixture { };

// Two reports of two platforms add up: "shoes" stands in three terms of the Google Ads sample
// (1,108.90) and in "red shoes" of the API sample (11.05).
TEST_F(SearchTermsCli, TableOfSeveralReportsOnStandardOutput)
{
    const CliResult result = run({ "search-terms", "--ngram-sizes", "1-2", sample("google-ads.csv"),
        sample("microsoft-api.csv") });
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const auto table = lines(result.out);
    ASSERT_GE(table.size(), 4u);
    EXPECT_EQ(table[0],
        "N-gram\tWords\tSearch terms\tImpressions\tClicks\tCost\tConversions\tConversion "
        "value\tCTR\tCost per conversion\tConversion rate");
    EXPECT_EQ(table[1], "shoes\t1\t4\t2520\t84\t1119.95\t5\t324\t3.33%\t223.99\t5.95%");
    EXPECT_EQ(table[2], "running\t1\t2\t2000\t65\t1090.5\t3\t240\t3.25%\t363.5\t4.62%");
    EXPECT_EQ(table[3], "running shoes\t2\t2\t2000\t65\t1090.5\t3\t240\t3.25%\t363.5\t4.62%");
    // The cheapest, 7.25, last of the n-grams of "shoe repair near me" by text.
    EXPECT_EQ(table.back(), "shoe repair\t2\t1\t150\t5\t7.25\t0\t0\t3.33%\t\t0.00%");
}

struct RefusalCase {
    const char* name;
    std::string report; // written to report.csv
    std::vector<std::string> args; // besides the outputs and the report
    std::string err;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class SearchTermsRefusals : public plovera::testing::CliFixture,
                            public ::testing::WithParamInterface<RefusalCase> { };

// Exit 2 with the reason, and no output made or replaced.
TEST_P(SearchTermsRefusals, WriteNothing)
{
    const RefusalCase& c = GetParam();
    writeFile(dir / "report.csv", c.report);
    writeFile(dir / "negatives.txt", "old\n");
    const CliResult result = run(std::vector<std::string> { "search-terms", "--ngrams", "table.tsv",
                                     "--suggest-negatives", "negatives.txt" }
        + c.args + std::vector<std::string> { "report.csv" });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(dir / "table.tsv"));
    EXPECT_EQ(readFile(dir / "negatives.txt"), "old\n");
}

const std::string kReportHeader = "Search term,Impr.,Clicks,Cost,Conversions\n";

INSTANTIATE_TEST_SUITE_P(Inputs, SearchTermsRefusals,
    ::testing::Values(
        RefusalCase { "NotAReport", "Keyword,Avg. monthly searches\nshoes,\"90,500\"\n",
            { "--min-clicks", "1" },
            "plovera-cli: report.csv: This is neither a Google Ads search terms report nor a "
            "Microsoft Advertising search query report: the columns \"Search term\", \"Impr.\", "
            "\"Clicks\", \"Cost\", \"Conversions\" are missing.\n" },
        RefusalCase { "BadNumberNamesItsLine",
            kReportHeader + "red,1,1,1,0\nblue,1,1,\"1.000,50\",0\n", { "--min-clicks", "1" },
            "plovera-cli: report.csv:3: \"1.000,50\" in the column \"Cost\" is not a number "
            "(digits, \",\" between thousands, \".\" before the decimals, or \"--\" for "
            "none).\n" },
        RefusalCase { "NoThreshold", kReportHeader + "red,1,1,1,0\n", {},
            "plovera-cli: --suggest-negatives needs --min-clicks or --min-cost\n" },
        RefusalCase { "OutputIsInput", kReportHeader + "red,1,1,1,0\n",
            { "--min-clicks", "1", "--blocked", "report.csv" },
            "plovera-cli: the output 'report.csv' is an input; name another output, or the "
            "input would be replaced by what is made of it\n" }));

// The fields of the negative rows of a platform file: the keyword and its match type or
// criterion type, found by the header's column names.
std::vector<std::pair<std::string, std::string>> negativeRows(
    const std::string& file, const std::string& textColumn, const std::string& typeColumn)
{
    const auto split = [](const std::string& line) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, ',');)
            fields.push_back(field);
        return fields;
    };
    const auto all = lines(file);
    const auto header = split(all.at(0));
    const auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(
            std::find(header.begin(), header.end(), name) - header.begin());
    };
    const std::size_t text = column(textColumn);
    const std::size_t type = column(typeColumn);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const std::string& line : all) {
        if (line.find("Negative") == std::string::npos)
            continue;
        auto fields = split(line);
        fields.resize(std::max(fields.size(), std::max(text, type) + 1));
        std::string kind = fields[type];
        if (!kind.empty() && kind.back() == '\r')
            kind.pop_back();
        rows.emplace_back(fields[text], kind);
    }
    return rows;
}

// The suggestions, fed back with --negatives, become the campaign negatives of both platform
// files: phrase for n-grams, exact for the whole terms, and never "cheap", which would block the
// keyword "cheap shoes".
TEST_F(SearchTermsCli, SuggestedNegativesFeedBackIntoBothPlatformFiles)
{
    writeFile(dir / "keywords.txt", "cheap shoes\nrunning shoes\n");
    const CliResult suggested = run(
        { "search-terms", "--min-clicks", "10", "--keywords", "keywords.txt", "--suggest-negatives",
            "negatives.txt", "--blocked", "blocked.tsv", "--suggest-keywords", "new-keywords.txt",
            "--ngrams", "table.tsv", sample("google-ads.csv") });
    ASSERT_EQ(suggested.status, 0) << suggested.err;
    EXPECT_EQ(suggested.out, "");
    EXPECT_EQ(readFile(dir / "negatives.txt"),
        "\"cheap running\"\n[cheap running shoes]\n\"free\"\n\"free shoes\"\n[free shoes "
        "shoes]\n\"shoes shoes\"\n");
    EXPECT_EQ(readFile(dir / "blocked.tsv"),
        "Negative\tWould block\tKeyword or search term\n\"cheap\"\tkeyword\tcheap shoes\n");
    EXPECT_EQ(readFile(dir / "new-keywords.txt"), "running shoes sale\n");
    // The header, 9 words, 8 pairs and 5 runs of three.
    EXPECT_EQ(lines(readFile(dir / "table.tsv")).size(), 1u + 9u + 8u + 5u);

    const std::vector<std::string> common { "--daily-budget", "20", "--without-ads", "--negatives",
        "negatives.txt", "keywords.txt" };
    const CliResult google = run(
        std::vector<std::string> { "--format", "google-ads-editor", "--output", "g.csv" } + common);
    ASSERT_EQ(google.status, 0) << google.err;
    using Rows = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(negativeRows(readFile(dir / "g.csv"), "Keyword", "Criterion Type"),
        (Rows { { "cheap running", "Campaign Negative Phrase" },
            { "cheap running shoes", "Campaign Negative Exact" },
            { "free", "Campaign Negative Phrase" }, { "free shoes", "Campaign Negative Phrase" },
            { "free shoes shoes", "Campaign Negative Exact" },
            { "shoes shoes", "Campaign Negative Phrase" } }));
    const CliResult microsoft
        = run(std::vector<std::string> { "--format", "microsoft-advertising", "--output", "m.csv" }
            + common);
    ASSERT_EQ(microsoft.status, 0) << microsoft.err;
    EXPECT_EQ(negativeRows(readFile(dir / "m.csv"), "Keyword", "Match Type"),
        (Rows { { "cheap running", "Phrase" }, { "cheap running shoes", "Exact" },
            { "free", "Phrase" }, { "free shoes", "Phrase" }, { "free shoes shoes", "Exact" },
            { "shoes shoes", "Phrase" } }));
}

} // namespace
