// Search terms reports read in every shape the platforms download, the n-gram sums worked out by
// hand, and the suggestions that must never block a keyword or a term that converted.

#include "core/campaign/CampaignModel.h"
#include "core/keywords/KeywordLines.h"
#include "core/project/ProjectFile.h"
#include "core/searchterms/NgramTable.h"
#include "core/searchterms/SearchTermsReport.h"
#include "core/searchterms/Suggestions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace plovera::searchterms;

std::string sample(const std::string& name)
{
    std::ifstream in(
        std::string(PLOVERA_TEST_DATA_DIR) + "/search-terms/" + name, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

SearchTerms read(const std::string& bytes)
{
    SearchTerms terms;
    const auto error = readSearchTermsReport(bytes, terms);
    EXPECT_FALSE(error.has_value()) << (error ? error->message : "");
    return terms;
}

// --- Reading ------------------------------------------------------------------------------------

struct ShapeCase {
    const char* file;
    ReportShape shape;
    // Every row as term|campaign|ad group|impressions|clicks|cost|conversions|value.
    std::vector<std::string> rows;
};

void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << c.file;
}

std::string describe(const SearchTerms& terms, const SearchTermRow& row)
{
    std::ostringstream out;
    out << row.term << '|' << terms.campaigns[row.campaign] << '|'
        << terms.adGroups[row.adGroup].name << '|' << row.impressions << '|' << row.clicks << '|'
        << amountText(row.cost) << '|' << amountText(row.conversions) << '|'
        << amountText(row.conversionValue);
    return out.str();
}

class ReportShapes : public ::testing::TestWithParam<ShapeCase> { };

// Title and date lines before the header and total lines after the rows are passed over; quoted
// thousands, "--", a currency column, UTF-16 with tabs, the API's names and columns in another
// order all read to the same figures.
TEST_P(ReportShapes, ReadsEveryRowWithItsFigures)
{
    const ShapeCase& c = GetParam();
    SearchTerms terms;
    ReportShape shape {};
    const auto error = readSearchTermsReport(sample(c.file), terms, &shape);
    ASSERT_FALSE(error.has_value()) << error->line << ": " << error->message;
    EXPECT_EQ(shape, c.shape);
    std::vector<std::string> rows;
    for (const SearchTermRow& row : terms.rows)
        rows.push_back(describe(terms, row));
    EXPECT_EQ(rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(Samples, ReportShapes,
    ::testing::Values(ShapeCase { "google-ads.csv", ReportShape::GoogleAds,
                          { "cheap running shoes|Shoes|Running|1200|40|1030.5|0|0",
                              "running shoes sale|Shoes|Running|800|25|60|3|240",
                              "free shoes shoes|Shoes|Generic|300|12|18.4|0|0",
                              "shoe repair near me|Shoes|Generic|150|5|7.25|0|0" } },
        ShapeCase { "google-ads-utf16.tsv", ReportShape::GoogleAds,
            { "Laufschuhe Straße|Schuhe|Laufen|2500|61|1204.75|0|0",
                "LAUFSCHUHE STRASSE|Schuhe|Laufen|100|4|3.2|1|0" } },
        ShapeCase { "microsoft-web.csv", ReportShape::MicrosoftWeb,
            { "trail running shoes|Shoes|Running|15000|1020|2345.67|12|960",
                "Running Shoes Kids|Shoes|Running|90|3|4.5|0|0" } },
        ShapeCase { "microsoft-api.csv", ReportShape::MicrosoftApi,
            { "shoe laces|Shoes|Generic|400|9|13.5|0|0",
                "red shoes|Shoes|Generic|220|7|11.05|2|84" } }));

struct RefusalCase {
    const char* name;
    std::string report;
    std::int64_t line;
    std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class Refusals : public ::testing::TestWithParam<RefusalCase> { };

// A file that is neither report names the columns it lacks, as the report it is closest to
// spells them; a bad row names its line; and nothing of a refused file is added.
TEST_P(Refusals, NameWhatIsWrongAndAddNothing)
{
    const RefusalCase& c = GetParam();
    SearchTerms terms = read(sample("google-ads.csv"));
    const std::size_t before = terms.rows.size();
    const auto error = readSearchTermsReport(c.report, terms);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, c.line);
    EXPECT_EQ(error->message, c.message);
    EXPECT_EQ(terms.rows.size(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, Refusals,
    ::testing::Values(
        RefusalCase { "KeywordPlanner", sample("keyword-planner.csv"), 0,
            "This is neither a Google Ads search terms report nor a Microsoft Advertising search "
            "query report: the columns \"Search term\", \"Impr.\", \"Clicks\", \"Cost\", "
            "\"Conversions\" are missing." },
        RefusalCase { "GoogleWithoutCost",
            "Search term,Campaign,Ad group,Impr.,Clicks\nred,a,b,1,1\n", 0,
            "This is neither a Google Ads search terms report nor a Microsoft Advertising search "
            "query report: the columns \"Cost\", \"Conversions\" are missing." },
        RefusalCase { "ApiWithoutSpend", "\"SearchQuery\",\"Impressions\",\"Clicks\"\n", 0,
            "This is neither a Google Ads search terms report nor a Microsoft Advertising search "
            "query report: the columns \"Spend\", \"Conversions\" are missing." },
        RefusalCase { "BadClicks",
            "Search term,Impr.,Clicks,Cost,Conversions\nred,1,1,1,0\nblue,1,1.5,1,0\n", 3,
            "\"1.5\" in the column \"Clicks\" is not a number (digits, \",\" between thousands, "
            "\".\" before the decimals, or \"--\" for none)." },
        RefusalCase { "ShortRow", "Search term,Impr.,Clicks,Cost,Conversions\nred,1,1\n", 2,
            "The line has 3 fields; the header has 5." },
        RefusalCase { "OpenQuote", "Search term,Impr.,Clicks,Cost,Conversions\n\"red,1,1,1,0\n", 2,
            "A quote is not closed on the line." }));

TEST(ReportNumbers, ReadAsTheReportsWriteThem)
{
    const std::map<std::string, std::optional<std::int64_t>> amounts {
        { "1,030.50", 1'030'500'000 },
        { "--", 0 },
        { "", 0 },
        { " 7.25 ", 7'250'000 },
        { "12,345,678", 12'345'678'000'000 },
        { "0.000001", 1 },
        { "0.0000001", std::nullopt },
        { "1,23", std::nullopt },
        { "1.000,50", std::nullopt },
        { "$5", std::nullopt },
        { "-3", std::nullopt },
        { "5.", std::nullopt },
    };
    for (const auto& [text, expected] : amounts)
        EXPECT_EQ(parseReportNumber(text, 6), expected) << text;
    EXPECT_EQ(parseReportNumber("2,450", 0), 2450);
    EXPECT_EQ(parseReportNumber("2.5", 0), std::nullopt);
}

// --- The n-gram table ---------------------------------------------------------------------------

std::map<std::string, std::vector<std::string>> tableByNgram(const NgramTable& table)
{
    std::map<std::string, std::vector<std::string>> cells;
    for (const NgramRow& row : table.rows())
        for (std::size_t c = 1; c < kNgramColumns; ++c)
            cells[table.text(row)].push_back(table.cell(row, static_cast<NgramColumn>(c)));
    return cells;
}

// The sums of google-ads.csv worked out by hand. "shoes" stands in three terms: 1,200 + 800 + 300
// impressions, 40 + 25 + 12 clicks, 1,030.50 + 60 + 18.40 cost, 3 conversions worth 240; CTR
// 77 / 2,300 = 3.348 %, 1,108.90 / 3 = 369.633 per conversion, 3 / 77 = 3.896 % converted.
// "free shoes shoes" counts once for "shoes" though the word stands twice in it.
TEST(NgramTable, SumsWorkedOutByHand)
{
    const NgramTable table = NgramTable::build(read(sample("google-ads.csv")), 0b011);
    const auto cells = tableByNgram(table);
    using Row = std::vector<std::string>;
    EXPECT_EQ(cells.at("shoes"),
        (Row { "1", "3", "2300", "77", "1108.9", "3", "240", "3.35%", "369.63", "3.90%" }));
    EXPECT_EQ(cells.at("running shoes"),
        (Row { "2", "2", "2000", "65", "1090.5", "3", "240", "3.25%", "363.5", "4.62%" }));
    EXPECT_EQ(cells.at("shoes shoes"),
        (Row { "2", "1", "300", "12", "18.4", "0", "0", "4.00%", "", "0.00%" }));
    EXPECT_EQ(cells.at("near me"),
        (Row { "2", "1", "150", "5", "7.25", "0", "0", "3.33%", "", "0.00%" }));
    // Sizes 1 and 2 only: 9 distinct words (cheap running shoes sale free shoe repair near me)
    // and 8 distinct pairs.
    EXPECT_EQ(cells.count("shoe repair near"), 0u);
    EXPECT_EQ(table.size(), 9u + 8u);
    // Highest cost first, ties by the n-gram: "running" and "running shoes" both cost 1,090.50,
    // "cheap" and "cheap running" 1,030.50.
    EXPECT_EQ(table.text(table.rows()[0]), "shoes");
    EXPECT_EQ(table.text(table.rows()[1]), "running");
    EXPECT_EQ(table.text(table.rows()[2]), "running shoes");
    EXPECT_EQ(table.text(table.rows()[3]), "cheap");
    EXPECT_EQ(table.text(table.rows()[4]), "cheap running");
}

// A word counts once per term however often it repeats, and so does a run of words; words are
// compared case folded (ß folds to ss), so the two spellings of one search are one n-gram.
TEST(NgramTable, RepeatedWordsCountOncePerTerm)
{
    const std::string report = "Search term,Impr.,Clicks,Cost,Conversions\n"
                               "shoes shoes shoes,10,1,1.00,0\n"
                               "red shoes red shoes,20,2,2.00,0\n"
                               "Laufschuhe Straße,5,1,0.10,0\n"
                               "LAUFSCHUHE STRASSE,5,1,0.20,0\n";
    const auto cells = tableByNgram(NgramTable::build(read(report), 0b1111));
    EXPECT_EQ(cells.at("shoes")[1], "2"); // search terms
    EXPECT_EQ(cells.at("shoes")[2], "30"); // impressions
    EXPECT_EQ(cells.at("shoes shoes")[1], "1");
    EXPECT_EQ(cells.at("red shoes")[1], "1");
    EXPECT_EQ(cells.at("red shoes")[3], "2"); // clicks of the one term
    EXPECT_EQ(cells.at("red shoes red")[1], "1");
    EXPECT_EQ(cells.at("laufschuhe strasse")[1], "2");
    EXPECT_EQ(cells.at("laufschuhe strasse")[4], "0.3");
}

TEST(NgramTable, FiltersByAdGroupAndSortsByAnyColumn)
{
    const SearchTerms terms = read(sample("google-ads.csv"));
    std::uint32_t generic = 0;
    while (terms.adGroups[generic].name != "Generic")
        ++generic;
    NgramTable table = NgramTable::build(terms, 0b001, { std::nullopt, generic });
    const auto cells = tableByNgram(table);
    EXPECT_EQ(cells.at("shoes")[1], "1"); // free shoes shoes only
    EXPECT_EQ(cells.count("running"), 0u);

    table.sort(NgramColumn::Ngram, false);
    std::vector<std::string> order;
    for (const NgramRow& row : table.rows())
        order.push_back(table.text(row));
    EXPECT_EQ(
        order, (std::vector<std::string> { "free", "me", "near", "repair", "shoe", "shoes" }));
    table.sort(NgramColumn::Ctr, true); // 12/300 = 4 % before 5/150 = 3.33 %
    EXPECT_EQ(table.text(table.rows()[0]), "free");
    EXPECT_EQ(table.text(table.rows()[1]), "shoes");
    EXPECT_EQ(table.text(table.rows()[2]), "me");
}

TEST(NgramTable, SizesParse)
{
    EXPECT_EQ(parseNgramSizes("1-3"), 0b0111u);
    EXPECT_EQ(parseNgramSizes("2"), 0b0010u);
    EXPECT_EQ(parseNgramSizes("1,3-4"), 0b1101u);
    for (const char* bad : { "", "0", "5", "3-1", "1-5", "1,,2", "a", "1-" })
        EXPECT_EQ(parseNgramSizes(bad), std::nullopt) << bad;
}

// --- Suggestions --------------------------------------------------------------------------------

// google-ads.csv with the campaign keywords "cheap shoes" and "shoe repair" and a 10-click
// threshold. With no conversion allowed, "cheap" (40 clicks) would block the keyword "cheap
// shoes" and is dropped; "free" (12 clicks) stands inside a longer term, so it is a phrase
// negative. Allowing 3 conversions makes "shoes", "running" and "sale" candidates too, and each
// would block the converting term "running shoes sale" ("shoes" also the keyword).
TEST(Suggestions, NeverBlockAKeywordOrAConvertingTerm)
{
    const SearchTerms terms = read(sample("google-ads.csv"));
    const NgramTable table = NgramTable::build(terms, 0b001);
    const plovera::StringKeywordLines keywords("cheap shoes\nshoe repair");
    SuggestionThresholds thresholds;
    thresholds.minClicks = 10;
    const NegativeSuggestions none = suggestNegatives(table, terms, keywords, thresholds);
    EXPECT_EQ(negativesFileText(none), "\"free\"\n");
    EXPECT_EQ(blockedFileText(none),
        "Negative\tWould block\tKeyword or search term\n"
        "\"cheap\"\tkeyword\tcheap shoes\n");

    thresholds.maxConversions = 3 * kMicrosPerUnit;
    const NegativeSuggestions some = suggestNegatives(table, terms, keywords, thresholds);
    EXPECT_EQ(blockedFileText(some),
        "Negative\tWould block\tKeyword or search term\n"
        "\"shoes\"\tkeyword\tcheap shoes\n"
        "\"shoes\"\tsearch term\trunning shoes sale\n"
        "\"running\"\tsearch term\trunning shoes sale\n"
        "\"cheap\"\tkeyword\tcheap shoes\n"
        "\"sale\"\tsearch term\trunning shoes sale\n");
    EXPECT_EQ(negativesFileText(some), "\"free\"\n");
}

TEST(Suggestions, ThresholdsOfCostOrClicks)
{
    const SearchTerms terms = read(sample("google-ads.csv"));
    const NgramTable table = NgramTable::build(terms, 0b110);
    const plovera::StringKeywordLines noKeywords("");
    SuggestionThresholds thresholds;
    EXPECT_EQ(negativesFileText(suggestNegatives(table, terms, noKeywords, thresholds)), "");
    // 18.40 is just reached by "free shoes", "shoes shoes" and the whole term "free shoes
    // shoes" (exact), 40 clicks by "cheap running" and the whole term "cheap running shoes";
    // "running shoes" and "shoes sale" converted.
    thresholds.minCost = 18'400'000;
    thresholds.minClicks = 40;
    EXPECT_EQ(negativesFileText(suggestNegatives(table, terms, noKeywords, thresholds)),
        "\"cheap running\"\n[cheap running shoes]\n\"free shoes\"\n[free shoes shoes]\n"
        "\"shoes shoes\"\n");
}

TEST(Suggestions, ConvertingTermsThatAreNotKeywords)
{
    SearchTerms terms = read(sample("microsoft-api.csv"));
    ASSERT_FALSE(readSearchTermsReport(sample("microsoft-web.csv"), terms).has_value());
    const plovera::StringKeywordLines keywords("Trail  Running Shoes\nshoes");
    const auto suggested = suggestKeywords(terms, keywords);
    ASSERT_EQ(suggested.size(), 1u);
    EXPECT_EQ(suggested[0].keyword, "red shoes");
    EXPECT_EQ(suggested[0].conversions, 2 * kMicrosPerUnit);
    EXPECT_EQ(keywordsFileText(suggested), "red shoes\n");
    const plovera::StringKeywordLines fewer("shoes");
    EXPECT_EQ(keywordsFileText(suggestKeywords(terms, fewer)), "trail running shoes\nred shoes\n");
}

// --- The project ---------------------------------------------------------------------------------

// The report and the thresholds as typed go into the project and come back; a project that never
// used them writes no section for them, so its bytes stay as they were.
TEST(SearchTermsProject, ChoicesSavedAndReopened)
{
    plovera::CampaignModel model;
    EXPECT_EQ(plovera::writeProject(model).find("searchTerms"), std::string::npos);
    plovera::SearchTermsChoices choices { "reports/week 50.csv", "1-2", "10", "5.50", "0" };
    model.setSearchTerms(choices);
    EXPECT_TRUE(model.isModified());
    plovera::CampaignModel reopened;
    ASSERT_FALSE(plovera::readProject(plovera::writeProject(model), reopened).has_value());
    EXPECT_EQ(reopened.searchTerms(), choices);
    EXPECT_FALSE(reopened.isModified());
}

} // namespace
