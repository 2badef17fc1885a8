// The one-file exports byte for byte on the worked example, their CSV quoting, the responsive
// search ad rule and the checks that refuse what a platform would not take.

#include "ExportTestSupport.h"

#include "core/Utf8.h"
#include "core/ads/ClassicAds.h"
#include "core/export/CsvText.h"
#include "core/export/ResponsiveSearchAd.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using exporttest::Campaign;
using exporttest::kBom;
using exporttest::parseCsv;
using exporttest::Row;
using exporttest::Rows;
using plovera::Ad;
using plovera::ExportFormat;
using plovera::ExportProblemKind;

constexpr bool kCampaignNaming = true;
constexpr bool kKeywordNaming = false;

// A row of `columns` empty cells with some set.
Row cells(std::size_t columns, const std::map<std::size_t, std::string>& set)
{
    Row row(columns);
    for (const auto& [column, value] : set)
        row.at(column) = value;
    return row;
}

// Google Ads Editor columns (the order of the header row).
enum G : std::size_t {
    gCampaign,
    gCampaignType,
    gCampaignStatus,
    gBudget,
    gBidStrategy,
    gEuPolitical,
    gAdGroup,
    gMaxCpc,
    gKeyword,
    gCriterion,
    gAdType,
    gHeadline1, // each headline and description followed by its position
    gDescription1 = gHeadline1 + 2 * 15,
    gFinalUrl = gDescription1 + 2 * 4,
    gPath1,
    gPath2,
    gColumns
};

// Microsoft Advertising columns.
enum M : std::size_t {
    mType,
    mStatus,
    mId,
    mParentId,
    mCampaign,
    mAdGroup,
    mName,
    mTimeZone,
    mBudget,
    mBudgetType,
    mCampaignType,
    mLanguage,
    mBidStrategy,
    mCpcBid,
    mKeyword,
    mMatch,
    mBid,
    mFinalUrl,
    mPath1,
    mPath2,
    mHeadline,
    mDescription,
    mIsPolitical,
    mColumns
};

const std::string kC1 = "My Campaign 01";
const std::string kH1 = "Red Shoes Sale";
const std::string kH2 = "Shoe Outlet";
const std::string kH3 = "Shoes For Less";
// The two description lines of a classic ad, joined as a sentence pair.
const std::string kD1 = "Best prices on red shoes. Free delivery today";
const std::string kD2 = "All colours, all sizes. Order by noon";
const std::string kUrl = "https://www.example.com/red-shoes";

Row googleAd(const std::string& adGroup)
{
    return cells(gColumns,
        { { gCampaign, kC1 }, { gAdGroup, adGroup }, { gAdType, "Responsive search ad" },
            { gHeadline1, kH1 }, { gHeadline1 + 2, kH2 }, { gHeadline1 + 4, kH3 },
            { gDescription1, kD1 }, { gDescription1 + 2, kD2 }, { gFinalUrl, kUrl },
            { gPath1, "shoes" }, { gPath2, "red" } });
}

Row googleKeyword(const std::string& adGroup, const std::string& keyword, const std::string& type)
{
    return cells(gColumns,
        { { gCampaign, kC1 }, { gAdGroup, adGroup }, { gKeyword, keyword }, { gCriterion, type } });
}

Row googleAdGroup(const std::string& adGroup)
{
    return cells(gColumns, { { gCampaign, kC1 }, { gAdGroup, adGroup }, { gMaxCpc, "0.01" } });
}

TEST(GoogleAdsEditor, EveryRecordOfTheWorkedExample)
{
    const std::string file = Campaign(kCampaignNaming).file(ExportFormat::GoogleAdsEditor);
    ASSERT_EQ(file.substr(0, 3), kBom);
    EXPECT_EQ(file.substr(3, file.find("\r\n") - 3),
        "Campaign,Campaign Type,Campaign Status,Campaign Daily Budget,Bid Strategy Type,"
        "EU political ads,Ad Group,Max CPC,Keyword,Criterion Type,Ad Type,Headline 1,Headline 1 "
        "position,Headline 2,"
        "Headline 2 position,Headline 3,Headline 3 position,Headline 4,Headline 4 position,"
        "Headline 5,Headline 5 position,Headline 6,Headline 6 position,Headline 7,"
        "Headline 7 position,Headline 8,Headline 8 position,Headline 9,Headline 9 position,"
        "Headline 10,Headline 10 position,Headline 11,Headline 11 position,Headline 12,"
        "Headline 12 position,Headline 13,Headline 13 position,Headline 14,Headline 14 position,"
        "Headline 15,Headline 15 position,Description 1,Description 1 position,Description 2,"
        "Description 2 position,Description 3,Description 3 position,Description 4,"
        "Description 4 position,Final URL,Path 1,Path 2");
    const Rows rows = parseCsv(std::string_view(file).substr(3));
    const std::string g1 = "AdGroup-My Campaign 0001";
    const std::string g2 = "AdGroup-My Campaign 0002";
    const std::string g3 = "AdGroup-My Campaign 0003";
    const Rows expected
        = { cells(gColumns,
                { { gCampaign, kC1 }, { gCampaignType, "Search" }, { gCampaignStatus, "Paused" },
                    { gBudget, "25" }, { gBidStrategy, "Manual CPC" } }),
              googleAdGroup(g1), googleAd(g1), googleKeyword(g1, "red shoes", "Broad"),
              googleKeyword(g1, "red shoes", "Exact"), googleAdGroup(g2), googleAd(g2),
              googleKeyword(g2, "blue shoes", "Broad"), googleKeyword(g2, "blue shoes", "Exact"),
              googleAdGroup(g3), googleAd(g3), googleKeyword(g3, "green shoes", "Broad"),
              googleKeyword(g3, "green shoes", "Exact") };
    ASSERT_EQ(rows.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows[i + 1], expected[i]) << "row " << i + 2;
}

// The declaration is the person's: written as given on every campaign row, the cell left empty
// when none was made (the editor then asks), never a guess.
TEST(GoogleAdsEditor, TheEuPoliticalDeclarationIsWrittenAsGiven)
{
    const struct {
        plovera::EuPoliticalAds declaration;
        const char* cell;
    } cases[] = { { plovera::EuPoliticalAds::Unknown, "" }, { plovera::EuPoliticalAds::Yes, "Yes" },
        { plovera::EuPoliticalAds::No, "No" } };
    for (const auto& c : cases) {
        Campaign campaign(kCampaignNaming);
        campaign.state.keywordsPerAdGroup = 1;
        campaign.keywordText.clear();
        for (int i = 0; i < 300; ++i)
            campaign.keywordText += "shoe " + std::to_string(i) + "\r\n";
        campaign.countKeywords();
        campaign.options.euPoliticalAds = c.declaration;
        const std::string file = campaign.file(ExportFormat::GoogleAdsEditor);
        const Rows rows = parseCsv(std::string_view(file).substr(3));
        ASSERT_EQ(rows.at(0).at(gEuPolitical), "EU political ads");
        int campaigns = 0;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const bool campaignRow = rows[i].at(gCampaignType) == "Search";
            campaigns += campaignRow ? 1 : 0;
            EXPECT_EQ(rows[i].at(gEuPolitical), campaignRow ? c.cell : "") << "row " << i + 1;
        }
        EXPECT_GT(campaigns, 1) << "a row for every campaign";
    }
}

Row msKeyword(const std::string& adGroup, const std::string& keyword, const std::string& type)
{
    return cells(mColumns,
        { { mType, "Keyword" }, { mStatus, "Active" }, { mCampaign, kC1 }, { mAdGroup, adGroup },
            { mKeyword, keyword }, { mMatch, type } });
}

TEST(MicrosoftAdvertising, EveryRecordOfTheWorkedExample)
{
    Campaign campaign(kKeywordNaming);
    campaign.matchTypes = { "Phrase" };
    const std::string file = campaign.file(ExportFormat::MicrosoftAdvertising);
    ASSERT_EQ(file.substr(0, 3), kBom);
    EXPECT_EQ(file.substr(3, file.find("\r\n") - 3),
        "Type,Status,Id,Parent Id,Campaign,Ad Group,Name,Time Zone,Budget,Budget Type,"
        "Campaign Type,Language,Bid Strategy Type,Cpc Bid,Keyword,Match Type,Bid,Final Url,"
        "Path 1,Path 2,Headline,Description,Is Political");
    // The asset lists are JSON inside one quoted CSV field.
    EXPECT_NE(file.find(",\"[{\"\"text\"\":\"\"Red Shoes Sale\"\"},{\"\"text\"\":\"\"Shoe "
                        "Outlet\"\"},{\"\"text\"\":\"\"Shoes For Less\"\"}]\","),
        std::string::npos);
    const Rows rows = parseCsv(std::string_view(file).substr(3));
    const std::string headlines
        = R"([{"text":"Red Shoes Sale"},{"text":"Shoe Outlet"},{"text":"Shoes For Less"}])";
    const std::string descriptions
        = R"([{"text":"Best prices on red shoes. Free delivery today"},{"text":"All colours, all sizes. Order by noon"}])";
    Rows expected = {
        cells(mColumns, { { mType, "Format Version" }, { mName, "6.0" } }),
        cells(mColumns,
            { { mType, "Campaign" }, { mStatus, "Paused" }, { mCampaign, kC1 },
                { mTimeZone, "GreenwichMeanTimeDublinEdinburghLisbonLondon" }, { mBudget, "25" },
                { mBudgetType, "DailyBudgetStandard" }, { mCampaignType, "Search" },
                { mLanguage, "All" }, { mBidStrategy, "EnhancedCpc" } }),
    };
    for (const std::string keyword : { "red shoes", "blue shoes", "green shoes" }) {
        expected.push_back(cells(mColumns,
            { { mType, "Ad Group" }, { mStatus, "Active" }, { mCampaign, kC1 },
                { mAdGroup, keyword }, { mCpcBid, "0.01" } }));
        expected.push_back(cells(mColumns,
            { { mType, "Responsive Search Ad" }, { mStatus, "Active" }, { mCampaign, kC1 },
                { mAdGroup, keyword }, { mFinalUrl, kUrl }, { mPath1, "shoes" }, { mPath2, "red" },
                { mHeadline, headlines }, { mDescription, descriptions } }));
        expected.push_back(msKeyword(keyword, keyword, "Phrase"));
    }
    ASSERT_EQ(rows.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows[i + 1], expected[i]) << "row " << i + 2;
}

TEST(MarkedKeywords, OneMarkedLinePerEntry)
{
    Campaign campaign(kCampaignNaming);
    campaign.matchTypes = { "Broad", "Exact", "Phrase" };
    campaign.keywordText = "red shoes\r\nblue shoes";
    campaign.countKeywords();
    // No budget and no ads needed.
    campaign.options.dailyBudgetText.reset();
    campaign.ads.clear();
    EXPECT_EQ(campaign.file(ExportFormat::MarkedKeywords),
        "red shoes\r\n[red shoes]\r\n\"red shoes\"\r\nblue shoes\r\n[blue shoes]\r\n\"blue "
        "shoes\"\r\n");
}

// --- CSV text ---------------------------------------------------------------------------------

struct QuoteCase {
    const char* field;
    const char* written;
};

TEST(CsvText, FieldsAreQuotedOnlyWhereTheyMustBe)
{
    const QuoteCase cases[] = {
        { "red shoes", "red shoes" },
        { "", "" },
        { "a,b", "\"a,b\"" },
        { "say \"hi\"", "\"say \"\"hi\"\"\"" },
        { "\"", "\"\"\"\"" },
        { "two\r\nlines", "\"two\r\nlines\"" },
        { "lf\nonly", "\"lf\nonly\"" },
        { " padded ", "\" padded \"" },
        { "красные туфли", "красные туфли" },
        { "赤い靴,安い", "\"赤い靴,安い\"" },
    };
    for (const QuoteCase& c : cases) {
        std::string out;
        plovera::appendCsvField(out, c.field);
        EXPECT_EQ(out, c.written) << c.field;
        EXPECT_EQ(parseCsv(out + "\r\n"), (Rows { { c.field } })) << c.field;
    }
}

TEST(CsvText, JsonStringsEscapeQuotesBackslashesAndControls)
{
    std::string out;
    plovera::appendJsonString(out, std::string("a\"b\\c\x01 é", 10));
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\u0001 é\\u0000\"");
}

TEST(CsvText, WidthCountsWideCharactersTwice)
{
    EXPECT_EQ(plovera::countCharacters("shoes"), 5u);
    EXPECT_EQ(plovera::countCharacters("туфли"), 5u);
    EXPECT_EQ(plovera::countWidth("туфли"), 5u);
    EXPECT_EQ(plovera::countCharacters("赤い靴"), 3u);
    EXPECT_EQ(plovera::countWidth("赤い靴"), 6u);
    EXPECT_EQ(plovera::countWidth("\xF0\x9F\x91\x9F"), 2u); // an emoji
    EXPECT_EQ(plovera::countCharacters("\xFF\xC3"), 2u); // broken bytes count one each
    EXPECT_EQ(plovera::cutToWidth("赤い靴", 5), "赤い");
    EXPECT_EQ(plovera::countWords("  cheap   red shoes "), 3u);
}

// Awkward names and keywords survive the trip through both platform files.
TEST(CsvText, AwkwardTextSurvivesBothFiles)
{
    Campaign campaign(kKeywordNaming);
    campaign.state.campaignName = "Shoes, \"Best\" Ltd";
    campaign.keywordText = "red, cheap shoes\r\n\"quoted\" shoes\r\nкрасные туфли 赤い靴";
    campaign.matchTypes = { "Exact" };
    const std::vector<std::string> keywords
        = { "red, cheap shoes", "\"quoted\" shoes", "красные туфли 赤い靴" };
    for (const ExportFormat format :
        { ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAdvertising }) {
        const std::string file = campaign.file(format);
        const Rows rows = parseCsv(std::string_view(file).substr(3));
        const std::size_t campaignColumn = format == ExportFormat::GoogleAdsEditor
            ? std::size_t { gCampaign }
            : std::size_t { mCampaign };
        const std::size_t keywordColumn = format == ExportFormat::GoogleAdsEditor
            ? std::size_t { gKeyword }
            : std::size_t { mKeyword };
        std::vector<std::string> found;
        for (const Row& row : rows) {
            ASSERT_EQ(row.size(), rows[0].size());
            if (!row[keywordColumn].empty() && &row != &rows[0]) {
                found.push_back(row[keywordColumn]);
                EXPECT_EQ(row[campaignColumn], "Shoes, \"Best\" Ltd 01");
            }
        }
        EXPECT_EQ(found, keywords);
    }
}

// --- The responsive search ad ----------------------------------------------------------------

// The first ad the ads list makes, as texts.
struct MadeAd {
    std::vector<std::string> headlines;
    std::vector<std::string> descriptions;
    std::string finalUrl;
    std::string path1;
    std::string path2;
};

struct AdCase {
    const char* name;
    std::vector<Ad> ads;
    MadeAd ad;
    const char* shortfall; // "" when the ad is valid
};

std::vector<std::string> textsOf(const std::vector<plovera::ads::AdText>& texts)
{
    std::vector<std::string> out;
    for (const plovera::ads::AdText& t : texts)
        out.push_back(t.text);
    return out;
}

void PrintTo(const AdCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResponsiveAdRule : public testing::TestWithParam<AdCase> { };

TEST_P(ResponsiveAdRule, BuildsTheAdOrSaysWhatIsMissing)
{
    std::vector<plovera::ads::ResponsiveAd> made
        = plovera::ads::responsiveAdsFromClassic(GetParam().ads).ads;
    if (made.empty())
        made.emplace_back();
    const plovera::ads::ResponsiveAd& ad = made.front();
    EXPECT_EQ(textsOf(ad.headlines), GetParam().ad.headlines);
    EXPECT_EQ(textsOf(ad.descriptions), GetParam().ad.descriptions);
    EXPECT_EQ(ad.finalUrl, GetParam().ad.finalUrl);
    EXPECT_EQ(ad.path1, GetParam().ad.path1);
    EXPECT_EQ(ad.path2, GetParam().ad.path2);
    EXPECT_EQ(plovera::responsiveSearchAdShortfall(ad).value_or(""), GetParam().shortfall);
}

Ad ad(const char* headline, const char* d1, const char* d2, const char* display = "",
    const char* destination = "x.com")
{
    return Ad { { headline, d1, d2, display, destination } };
}

std::vector<Ad> manyAds(int count)
{
    std::vector<Ad> ads;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        ads.push_back(Ad { { "H" + n, "d" + n, "e" + n, "", "x.com" } });
    }
    return ads;
}

std::vector<std::string> numbered(const char* prefix, int count)
{
    std::vector<std::string> texts;
    for (int i = 1; i <= count; ++i)
        texts.push_back(prefix + std::to_string(i));
    return texts;
}

INSTANTIATE_TEST_SUITE_P(Ads, ResponsiveAdRule,
    testing::Values(AdCase { "three_ads",
                        { ad("A", "one", "two", "www.shop.com/shoes/red/big", "www.shop.com/red"),
                            ad("B", "three", "four"), ad("C", "five", "") },
                        { { "A", "B", "C" }, { "one. two", "three. four", "five" },
                            "https://www.shop.com/red", "shoes", "red" },
                        "" },
        // The ads leading to x.com stand alone; http://shop.com's one ad does not and is left
        // out (unusedUrlsNote names it).
        AdCase { "repeats_and_empty_texts_left_out",
            { ad("A", "one", "two", "", "http://shop.com"), ad("A", "one", "two"), ad("", "", ""),
                ad("B", "", "three"), ad("C", "one", "two") },
            { { "A", "B", "C" }, { "one. two", "three" }, "https://x.com", "", "" }, "" },
        AdCase { "at_most_fifteen_headlines_and_four_descriptions", manyAds(20),
            { numbered("H", 15), { "d1. e1", "d2. e2", "d3. e3", "d4. e4" }, "https://x.com", "",
                "" },
            "" },
        // A path segment that is one word past the 15 is left out rather than cut mid-word.
        AdCase { "paths_cut_and_query_ignored",
            { ad("A", "one", "", "https://shop.com/averyveryverylongpath/x?y=/z#w", "Shop.com"),
                ad("B", "two", ""), ad("C", "", "") },
            { { "A", "B", "C" }, { "one", "two" }, "https://Shop.com", "", "x" }, "" },
        AdCase { "two_headlines",
            { ad("A", "one", "two"), ad("B", "three", "four"), ad("A", "five", "six") },
            { { "A", "B" }, { "one. two", "three. four", "five. six" }, "https://x.com", "", "" },
            "The ads cannot make a responsive search ad: they give 2 different headlines, and "
            "at least 3 are needed." },
        AdCase { "one_description_and_no_url",
            { ad("A", "one", "two", "", ""), ad("B", "one", "two", "", ""),
                ad("C", "", "", "", "") },
            { { "A", "B", "C" }, { "one. two" }, "", "", "" },
            "The ads cannot make a responsive search ad: they give 1 different descriptions, and "
            "at least 2 are needed; the first ad has no destination URL for the final URL." },
        AdCase { "no_ads", {}, {},
            "The ads cannot make a responsive search ad: they give 0 different headlines, and at "
            "least 3 are needed; they give 0 different descriptions, and at least 2 are needed; "
            "the first ad has no destination URL for the final URL." }),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ResponsiveAdRule, RefusedAdsCanBeLeftOut)
{
    for (const ExportFormat format :
        { ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAdvertising }) {
        Campaign campaign(kCampaignNaming);
        campaign.ads.resize(2);
        const auto problem = campaign.check(format);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->kind, ExportProblemKind::AdsCannotMakeResponsiveSearchAd);
        campaign.options.withoutAds = true;
        const std::string file = campaign.file(format);
        EXPECT_EQ(file.find("Responsive"), std::string::npos);
        EXPECT_EQ(file.find("Shoe Outlet"), std::string::npos);
        EXPECT_NE(file.find("green shoes"), std::string::npos);
    }
}

// --- Budget and limits --------------------------------------------------------------------------

TEST(DailyBudget, AmountsAboveZeroOnly)
{
    const std::pair<const char*, const char*> cases[]
        = { { "25", "25" }, { " 12.50 ", "12.5" }, { "12,5", "12.5" }, { "0.01", "0.01" },
              { "0", "" }, { "0.00", "" }, { "", "" }, { "-5", "" }, { "abc", "" }, { "12abc", "" },
              { "1.2.3", "" }, { ".5", "" }, { "5.", "" }, { "1e3", "" }, { "1000000000000", "" } };
    for (const auto& [typed, amount] : cases)
        EXPECT_EQ(plovera::dailyBudgetAmount(typed).value_or(""), amount) << typed;
}

TEST(DailyBudget, PlatformFilesRefuseToGuessIt)
{
    for (const ExportFormat format :
        { ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAdvertising }) {
        EXPECT_TRUE(plovera::exportNeedsDailyBudget(format));
        Campaign campaign(kCampaignNaming);
        campaign.options.dailyBudgetText.reset();
        ASSERT_TRUE(campaign.check(format));
        EXPECT_EQ(campaign.check(format)->kind, ExportProblemKind::DailyBudgetMissing);
        campaign.options.dailyBudgetText = "ten";
        ASSERT_TRUE(campaign.check(format));
        EXPECT_EQ(campaign.check(format)->kind, ExportProblemKind::DailyBudgetInvalid);
        // Streaming without the check refuses the same way, before any byte.
        const plovera::StringKeywordLines lines(campaign.keywordText);
        plovera::NoProgress progress;
        exporttest::StringSink sink;
        EXPECT_THROW(
            plovera::streamExport(format, campaign.input(lines), campaign.options, progress, sink),
            plovera::ExportRefused);
        EXPECT_EQ(sink.pieces, 0);
    }
    EXPECT_FALSE(plovera::exportNeedsDailyBudget(ExportFormat::MarkedKeywords));
}

// The amounts the platform files write: the maximum CPC as typed and the daily budget, in plain
// fixed decimals, or refused with the rule they break and the text as given.
struct AmountFileCase {
    const char* name;
    std::string cpcText;
    double cpc; // the number the classic lists read from it
    std::string budget;
    ExportProblemKind kind; // when refused
    std::string message; // "" when the file is written
    std::string bidWritten;
    std::string budgetWritten;
};

void PrintTo(const AmountFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class AmountFileTest : public testing::TestWithParam<AmountFileCase> { };

TEST_P(AmountFileTest, PlainDecimalsOrTheRuleBroken)
{
    const AmountFileCase& c = GetParam();
    for (const ExportFormat format :
        { ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAdvertising }) {
        Campaign campaign(kCampaignNaming);
        campaign.state.maxCpcText = c.cpcText;
        campaign.state.maxCpc = c.cpc;
        campaign.options.dailyBudgetText = c.budget;
        const auto problem = campaign.check(format);
        if (!c.message.empty()) {
            ASSERT_TRUE(problem);
            EXPECT_EQ(problem->kind, c.kind);
            EXPECT_EQ(problem->message, c.message);
            continue;
        }
        const std::string file = campaign.file(format);
        EXPECT_EQ(file.find("E+"), std::string::npos);
        EXPECT_EQ(file.find("E-"), std::string::npos);
        const bool google = format == ExportFormat::GoogleAdsEditor;
        EXPECT_NE(file.find(google ? ",Paused," + c.budgetWritten + ",Manual CPC,"
                                   : "London," + c.budgetWritten + ",DailyBudgetStandard,"),
            std::string::npos)
            << file;
        EXPECT_NE(file.find(",AdGroup-My Campaign 0001," + std::string(google ? "" : ",,,,,,,")
                      + c.bidWritten + ","),
            std::string::npos)
            << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Amounts, AmountFileTest,
    testing::Values(AmountFileCase { "plain", "0.5", 0.5, "20", {}, "", "0.5", "20" },
        AmountFileCase { "commas", "1,75", 1.75, "12,50", {}, "", "1.75", "12.5" },
        AmountFileCase { "leading_zeros", "0001.10", 1.1, "0000000000000000000000000.01", {}, "",
            "1.1", "0.01" },
        AmountFileCase { "ceiling", "999999999999.99", 999999999999.99, "999999999999.99", {}, "",
            "999999999999.99", "999999999999.99" },
        AmountFileCase { "sub_cent_bid", "0.00001", 0.00001, "20", ExportProblemKind::BidInvalid,
            "The maximum CPC \"0.00001\" has more than two decimals; the platforms take whole "
            "cents, such as 12.50.",
            "", "" },
        AmountFileCase { "sub_cent_budget", "1", 1, "0.00001",
            ExportProblemKind::DailyBudgetInvalid,
            "The daily budget \"0.00001\" has more than two decimals; the platforms take whole "
            "cents, such as 12.50.",
            "", "" },
        AmountFileCase { "exponent_bid", "1e15", 1e15, "20", ExportProblemKind::BidInvalid,
            "The maximum CPC \"1e15\" is not an amount: write digits with at most one decimal "
            "mark, such as 25 or 12.50.",
            "", "" },
        AmountFileCase { "huge_bid", "123456789012345678", 123456789012345678.0, "20",
            ExportProblemKind::BidInvalid,
            "The maximum CPC \"123456789012345678\" is above 999999999999.99, the most a platform "
            "file takes.",
            "", "" },
        AmountFileCase { "trillion_budget", "1", 1, "1000000000000",
            ExportProblemKind::DailyBudgetInvalid,
            "The daily budget \"1000000000000\" is above 999999999999.99, the most a platform "
            "file takes.",
            "", "" },
        AmountFileCase { "zero_budget", "1", 1, "0.00", ExportProblemKind::DailyBudgetInvalid,
            "The daily budget \"0.00\" is below 0.01, the least amount a platform file takes.", "",
            "" },
        AmountFileCase { "tab_shown", "1", 1, "5\t", ExportProblemKind::DailyBudgetInvalid,
            "The daily budget \"5<U+0009>\" is not an amount: write digits with at most one "
            "decimal mark, such as 25 or 12.50.",
            "", "" },
        AmountFileCase { "grouped_budget", "1", 1, "12,345", ExportProblemKind::DailyBudgetInvalid,
            "The daily budget \"12,345\" can be read two ways, its marks grouping digits or "
            "marking decimals: write it with one decimal mark and no grouping, such as 1000.50.",
            "", "" },
        // The classic lists read 1 from it; the file does not guess.
        AmountFileCase { "two_marks_bid", "1.000,50", 1, "20", ExportProblemKind::BidInvalid,
            "The maximum CPC \"1.000,50\" can be read two ways, its marks grouping digits or "
            "marking decimals: write it with one decimal mark and no grouping, such as 1000.50.",
            "", "" }),
    [](const auto& c) { return std::string(c.param.name); });

TEST(AmountFile, ARunWithoutTheTypedBidWritesItsNumberPlainly)
{
    Campaign campaign(kCampaignNaming);
    campaign.state.maxCpc = 1e15;
    const auto problem = campaign.check(ExportFormat::GoogleAdsEditor);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, ExportProblemKind::BidInvalid);
    EXPECT_EQ(problem->message,
        "The maximum CPC \"1000000000000000\" is above 999999999999.99, the most a platform file "
        "takes.");
}

// One huge keyword is quoted by its first 80 characters, so the message stays short.
TEST(LimitMessage, QuotesAtMostEightyCharactersOfAnEntry)
{
    Campaign campaign(kCampaignNaming);
    campaign.keywordText = std::string(1'000'000, 'k') + "\r\nblue shoes";
    campaign.countKeywords();
    const auto problem = campaign.check(ExportFormat::GoogleAdsEditor);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message,
        "Google Ads takes keywords of at most 80 characters; the keyword \"" + std::string(80, 'k')
            + "\u2026\" in ad group \"AdGroup-My Campaign 0001\" has 1000000.");
}

struct LimitCase {
    const char* name;
    ExportFormat format;
    std::string keyword;
    std::string headline;
    std::string message; // "" when the platform takes it
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlatformLimit : public testing::TestWithParam<LimitCase> { };

TEST_P(PlatformLimit, FirstOffendingEntryIsNamed)
{
    const LimitCase& c = GetParam();
    Campaign campaign(kKeywordNaming);
    campaign.keywordText = "red shoes\r\n" + c.keyword + "\r\nblue shoes";
    if (!c.headline.empty())
        campaign.ads[0].texts[plovera::kAdHeadline] = c.headline;
    const auto problem = campaign.check(c.format);
    if (c.message.empty()) {
        EXPECT_FALSE(problem) << problem->message;
        return;
    }
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, ExportProblemKind::BeyondPlatformLimit);
    EXPECT_EQ(problem->message, c.message);
    // The stream, had nobody checked, stops at the same entry with the same words.
    const plovera::StringKeywordLines lines(campaign.keywordText);
    plovera::NoProgress progress;
    exporttest::StringSink sink;
    try {
        plovera::streamExport(c.format, campaign.input(lines), campaign.options, progress, sink);
        ADD_FAILURE() << "not refused";
    } catch (const plovera::ExportRefused& refused) {
        EXPECT_EQ(refused.problem().message, c.message);
    }
}

const std::string k80(80, 'k');
const std::string k100(100, 'k');
const std::string kTenWords = "a b c d e f g h i j";

INSTANTIATE_TEST_SUITE_P(Limits, PlatformLimit,
    testing::Values(
        LimitCase { "google_80_characters", ExportFormat::GoogleAdsEditor, k80, "", "" },
        LimitCase { "google_81_characters", ExportFormat::GoogleAdsEditor, k80 + "k", "",
            // A message quotes the first 80 characters of an entry.
            "Google Ads takes keywords of at most 80 characters; the keyword \"" + k80
                + "\u2026\" in ad group \"" + k80 + "\u2026\" has 81." },
        LimitCase { "google_10_words", ExportFormat::GoogleAdsEditor, kTenWords, "", "" },
        LimitCase { "google_11_words", ExportFormat::GoogleAdsEditor, kTenWords + " k", "",
            "Google Ads takes keywords of at most 10 words; the keyword \"" + kTenWords
                + " k\" in ad group \"" + kTenWords + " k\" has 11." },
        LimitCase { "microsoft_100_characters", ExportFormat::MicrosoftAdvertising, k100, "", "" },
        LimitCase { "microsoft_101_characters", ExportFormat::MicrosoftAdvertising, k100 + "k", "",
            "Microsoft Advertising takes keywords of at most 100 characters; the keyword \"" + k80
                + "\u2026\" in ad group \"" + k80 + "\u2026\" has 101." },
        LimitCase { "marked_keywords_take_the_stricter_rule", ExportFormat::MarkedKeywords,
            kTenWords + " k", "",
            "Each platform's keyword box takes keywords of at most 10 words; the keyword \""
                + kTenWords + " k\" in ad group \"" + kTenWords + " k\" has 11." },
        LimitCase { "wide_headline", ExportFormat::GoogleAdsEditor, "shoes",
            "赤い靴赤い靴赤い靴赤い靴赤い靴赤",
            "Google Ads takes headlines of at most 30 characters, a wide character counting as "
            "two; the headline \"赤い靴赤い靴赤い靴赤い靴赤い靴赤\" has 32." },
        LimitCase { "wide_headline_within", ExportFormat::MicrosoftAdvertising, "shoes",
            "赤い靴赤い靴赤い靴赤い靴赤い靴", "" }),
    [](const auto& c) { return std::string(c.param.name); });

// More keywords in one ad group than the platforms take.
TEST(PlatformLimit, KeywordsPerAdGroup)
{
    Campaign campaign(kCampaignNaming);
    std::string keywords;
    for (int k = 1; k <= 20'001; ++k)
        keywords += "kw" + std::to_string(k) + "\n";
    campaign.keywordText = keywords;
    campaign.state.keywordsPerAdGroup = 30'000;
    campaign.matchTypes = { "Exact" };
    campaign.countKeywords();
    for (const ExportFormat format :
        { ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAdvertising }) {
        const auto problem = campaign.check(format);
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->message.find("takes at most 20000 keywords in an ad group; the "
                                        "keyword \"kw20001\" in ad group \"AdGroup-My Campaign "
                                        "0001\" would be number 20001."),
            std::string::npos)
            << problem->message;
    }
    EXPECT_FALSE(campaign.check(ExportFormat::MarkedKeywords));
}

// The largest campaign the window allows, as lines made on demand rather than held.
class GeneratedLines final : public plovera::KeywordLines {
public:
    explicit GeneratedLines(std::int64_t count)
        : m_count(count)
    {
    }
    std::int64_t lineCount() const override { return m_count; }
    void readLine(std::int64_t index, std::string& out) const override
    {
        out = "cheap red running shoes ";
        out += std::to_string(index + 1);
    }

private:
    std::int64_t m_count;
};

TEST(PlatformLimit, LargestCampaignIsTooBigForOneBulkFile)
{
    Campaign campaign(kCampaignNaming);
    campaign.state.keywordsPerAdGroup = 2000;
    campaign.matchTypes = { "Broad", "Exact", "Phrase" };
    const GeneratedLines lines(1'666'666);
    plovera::test::countAsARun(campaign.state, lines, campaign.matchTypes);
    plovera::NoProgress progress;
    const auto problem = plovera::checkExport(
        ExportFormat::MicrosoftAdvertising, campaign.input(lines), campaign.options, progress);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, ExportProblemKind::BeyondPlatformLimit);
    EXPECT_EQ(problem->message.rfind("Microsoft Advertising takes bulk files of at most "
                                     "100000000 bytes; the file passes that at the keyword",
                  0),
        0u)
        << problem->message;
}

// --- Names, filters, misuse ----------------------------------------------------------------------

TEST(ExportFormats, NamesRoundTripAndClassicComesFirst)
{
    EXPECT_EQ(plovera::kExportFormats.front(), ExportFormat::Classic);
    EXPECT_EQ(plovera::exportFilterName(ExportFormat::Classic), plovera::text::kSaveFilterName);
    for (const ExportFormat format : plovera::kExportFormats)
        EXPECT_EQ(plovera::parseExportFormat(plovera::exportFormatName(format)), format);
    EXPECT_EQ(plovera::parseExportFormat("google-ads-editor"), ExportFormat::GoogleAdsEditor);
    EXPECT_FALSE(plovera::parseExportFormat("Google-Ads-Editor"));
    EXPECT_FALSE(plovera::parseExportFormat(""));
    EXPECT_EQ(plovera::exportSuffix(ExportFormat::MicrosoftAdvertising), "csv");
    EXPECT_EQ(plovera::exportSuffix(ExportFormat::MarkedKeywords), "txt");
}

TEST(ExportFormats, ClassicIsNotAOneFileExport)
{
    const Campaign campaign(kCampaignNaming);
    const plovera::StringKeywordLines lines(campaign.keywordText);
    plovera::NoProgress progress;
    exporttest::StringSink sink;
    EXPECT_FALSE(campaign.check(ExportFormat::Classic));
    EXPECT_THROW(plovera::streamExport(ExportFormat::Classic, campaign.input(lines),
                     campaign.options, progress, sink),
        std::invalid_argument);
}

// However the file is cut into pieces, the bytes are the same and no piece is empty.
TEST(ExportStreaming, PiecesJoinToTheSameFile)
{
    Campaign campaign(kKeywordNaming);
    campaign.matchTypes = { "Broad", "Exact", "Phrase" };
    for (const ExportFormat format : { ExportFormat::GoogleAdsEditor,
             ExportFormat::MicrosoftAdvertising, ExportFormat::MarkedKeywords }) {
        const std::string whole = campaign.file(format, 1 << 20);
        for (const std::size_t buffer : { std::size_t { 1 }, std::size_t { 7 }, whole.size() })
            EXPECT_EQ(campaign.file(format, buffer), whole) << buffer;
    }
}

} // namespace
