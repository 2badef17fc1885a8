/*
 * Tests the three list builders (ad groups, keywords and ad texts) by running a small shoe
 * campaign through them and checking the tab-separated, CR LF-ended text they return. Campaign
 * holds a WizardState, keyword text, match types, ads and a decimal separator. Its run method
 * wraps them in a ListInput and dispatches through build, and rows splits the result with rowsOf
 * so tests can check single fields. Most tests change keywords, match types or keywordsPerAdGroup
 * first, then call countKeywords. A test that sets adGroupCount by hand does it after that call so
 * the typed value stands. The groups cover worked examples, numbering across campaigns, list
 * shapes, ads, control-byte removal, progress calls, memory and misuse.
 */
#include "core/generate/ListBuilders.h"

#include "core/Arithmetic.h"
#include "core/text.h"

#include "RecordingProgress.h"
#include "RunCounts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using plovera::Ad;
using plovera::KeywordLines;
using plovera::ListInput;
using plovera::Progress;
using plovera::StringKeywordLines;
using plovera::WizardState;

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// The list text of rows: fields joined by TAB, CR LF after every line.
std::string listOf(const Rows& rows)
{
    // Every row ends in CR LF, including the last; tabs go only between fields. For example
    // {{"a","b"},{"c"}} gives "a\tb\r\nc\r\n", and an empty Rows gives "".
    std::string out;
    for (const Row& row : rows) {
        for (std::size_t f = 0; f < row.size(); ++f) {
            if (f > 0)
                out += '\t';
            out += row[f];
        }
        out += "\r\n";
    }
    return out;
}

// Reads a list back the way an importer does. Fails the test on text after the last CR LF.
Rows rowsOf(const std::string& list)
{
    Rows rows;
    std::size_t start = 0;
    // Each pass consumes one CR LF-ended line; an empty list yields no rows, and a bare "\r\n"
    // yields one row holding one empty field.
    while (start < list.size()) {
        const std::size_t end = list.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "list does not end in CR LF";
            break;
        }
        Row row;
        std::size_t fieldStart = start;
        for (;;) {
            const std::size_t tab = list.find('\t', fieldStart);
            // A tab found past this line's CR belongs to a later line, so the last field stops at
            // the CR. For "a\tb\r\n", end is 3 and the tab is 1, giving "a"; the next search finds
            // no tab, giving "b".
            if (tab == std::string::npos || tab > end) {
                row.push_back(list.substr(fieldStart, end - fieldStart));
                break;
            }
            row.push_back(list.substr(fieldStart, tab - fieldStart));
            fieldStart = tab + 1;
        }
        rows.push_back(std::move(row));
        // Skips both bytes of the CR LF so the next line starts clean.
        start = end + 2;
    }
    return rows;
}

// Keyword lines given one by one, so that a line can hold bytes a pasted text would split on.
class VectorKeywordLines final : public KeywordLines {
public:
    // Each vector element is one keyword line exactly as given, so a single line can hold CR, LF
    // or tab bytes.
    explicit VectorKeywordLines(std::vector<std::string> lines)
        : m_lines(std::move(lines))
    {
    }
    std::int64_t lineCount() const override { return static_cast<std::int64_t>(m_lines.size()); }
    void readLine(std::int64_t index, std::string& out) const override
    {
        // at() throws std::out_of_range for an index past the last line instead of reading out of
        // bounds.
        out = m_lines.at(static_cast<std::size_t>(index));
    }

private:
    std::vector<std::string> m_lines;
};

using plovera::testing::RecordingProgress;

enum class Builder { AdGroups, Keywords, AdTexts };

// Runs one builder with a progress sink the test never inspects, so only the returned text is
// checked.
std::string build(Builder builder, const ListInput& input)
{
    plovera::NoProgress progress;
    switch (builder) {
    case Builder::AdGroups:
        return plovera::generateAdGroupList(input, progress);
    case Builder::Keywords:
        return plovera::generateKeywordList(input, progress);
    case Builder::AdTexts:
        return plovera::generateAdTextList(input, progress);
    }
    // Reached only for a value outside the three enumerators; it yields an empty list.
    return {};
}

// The campaign the worked examples use: three keywords, Broad and Exact, two per ad group.
struct Campaign {
    WizardState state;
    // No CR LF after the last line; FinalLineBreakChangesNoList checks that adding one changes
    // nothing.
    std::string keywordText = "red shoes\r\nblue shoes\r\ngreen shoes";
    std::vector<std::string> matchTypes = { "Broad", "Exact" };
    std::vector<Ad> ads = {
        Ad { { "Red Shoes Sale", "Best prices on red shoes", "Free delivery today", "D1", "U1" } },
        Ad { { "Shoe Outlet", "All colours, all sizes", "Order by noon", "D2", "U2" } },
    };
    // The decimal separator used for the bid; CommaSeparatorInBid swaps it for ",".
    std::string separator = ".";

    explicit Campaign(bool fromCampaign)
    {
        plovera::setStartupLimits(state);
        state.campaignName = "My Campaign";
        state.adGroupFromCampaign = fromCampaign;
        // Campaign naming puts two entries in each ad group, so 3 keywords × 2 match types = 6
        // entries fill 3 ad groups. Keyword naming makes one ad group per keyword line.
        state.keywordsPerAdGroup = fromCampaign ? 2 : 3;
        // Written into the ad group list as "0.01" with the default "." separator.
        state.maxCpc = 0.01;
        countKeywords();
    }

    // The counts a run holds for keywordText and matchTypes with the settings in state; called
    // again after a test changes any of them.
    void countKeywords() { plovera::test::countAsARun(state, keywordText, matchTypes); }

    std::string run(Builder builder) const
    {
        // The keyword lines are rebuilt from keywordText on every run, so edits to keywordText
        // made after construction take effect.
        const StringKeywordLines lines(keywordText);
        return build(builder, ListInput { state, lines, matchTypes, ads, separator });
    }
    Rows rows(Builder builder) const { return rowsOf(run(builder)); }
};

// Values for WizardState::adGroupFromCampaign: true numbers ad groups after the campaign, false
// names each ad group after its keyword line.
constexpr bool kCampaignNaming = true;
constexpr bool kKeywordNaming = false;

// --- The worked examples, byte for byte ----------------------------------------------------

struct ExampleCase {
    const char* name;
    Builder builder;
    bool fromCampaign;
    Rows rows;
};

// Lets gtest print a failing parameter by its case name instead of its raw bytes.
void PrintTo(const ExampleCase& c, std::ostream* os)
{
    *os << c.name;
}

class WorkedExample : public testing::TestWithParam<ExampleCase> { };

TEST_P(WorkedExample, ComesOutByteForByte)
{
    // Each case builds its own Campaign, so parameters share no state.
    const Campaign campaign(GetParam().fromCampaign);
    EXPECT_EQ(campaign.run(GetParam().builder), listOf(GetParam().rows));
}

// The campaign name plus a two-digit campaign number; ad groups get "AdGroup-", the campaign name
// and a four-digit number.
const std::string kC1 = "My Campaign 01";
const std::string kG1 = "AdGroup-My Campaign 0001";
const std::string kG2 = "AdGroup-My Campaign 0002";
const std::string kG3 = "AdGroup-My Campaign 0003";
const Row kAd1
    = { "Red Shoes Sale", "Best prices on red shoes", "Free delivery today", "D1", "U1" };
const Row kAd2 = { "Shoe Outlet", "All colours, all sizes", "Order by noon", "D2", "U2" };

// An ad text row is campaign, ad group, then the five ad fields in order: seven fields in all.
Row adTextRow(const std::string& campaign, const std::string& adGroup, const Row& ad)
{
    Row row = { campaign, adGroup };
    row.insert(row.end(), ad.begin(), ad.end());
    return row;
}

// Entries run keyword by keyword, each in match-type order; in campaign naming, red Broad and red
// Exact fill ad group 0001, and so on. Every ad group gets both ads, ad 1 first.
INSTANTIATE_TEST_SUITE_P(BothNamingModes, WorkedExample,
    testing::Values(ExampleCase { "ad_groups_campaign_naming", Builder::AdGroups, kCampaignNaming,
                        { { kC1, kG1, "0.01" }, { kC1, kG2, "0.01" }, { kC1, kG3, "0.01" } } },
        ExampleCase { "ad_groups_keyword_naming", Builder::AdGroups, kKeywordNaming,
            { { kC1, "red shoes", "0.01" }, { kC1, "blue shoes", "0.01" },
                { kC1, "green shoes", "0.01" } } },
        ExampleCase { "keywords_campaign_naming", Builder::Keywords, kCampaignNaming,
            { { kC1, kG1, "red shoes", "Broad" }, { kC1, kG1, "red shoes", "Exact" },
                { kC1, kG2, "blue shoes", "Broad" }, { kC1, kG2, "blue shoes", "Exact" },
                { kC1, kG3, "green shoes", "Broad" }, { kC1, kG3, "green shoes", "Exact" } } },
        ExampleCase { "keywords_keyword_naming", Builder::Keywords, kKeywordNaming,
            { { kC1, "red shoes", "red shoes", "Broad" },
                { kC1, "red shoes", "red shoes", "Exact" },
                { kC1, "blue shoes", "blue shoes", "Broad" },
                { kC1, "blue shoes", "blue shoes", "Exact" },
                { kC1, "green shoes", "green shoes", "Broad" },
                { kC1, "green shoes", "green shoes", "Exact" } } },
        ExampleCase { "ad_texts_campaign_naming", Builder::AdTexts, kCampaignNaming,
            { adTextRow(kC1, kG1, kAd1), adTextRow(kC1, kG1, kAd2), adTextRow(kC1, kG2, kAd1),
                adTextRow(kC1, kG2, kAd2), adTextRow(kC1, kG3, kAd1), adTextRow(kC1, kG3, kAd2) } },
        ExampleCase { "ad_texts_keyword_naming", Builder::AdTexts, kKeywordNaming,
            { adTextRow(kC1, "red shoes", kAd1), adTextRow(kC1, "red shoes", kAd2),
                adTextRow(kC1, "blue shoes", kAd1), adTextRow(kC1, "blue shoes", kAd2),
                adTextRow(kC1, "green shoes", kAd1), adTextRow(kC1, "green shoes", kAd2) } }),
    [](const auto& c) { return std::string(c.param.name); });

TEST(WorkedExample, FirstLinesExactBytes)
{
    const Campaign campaign(kCampaignNaming);
    // 46 bytes: 14 for the campaign, 1 tab, 24 for the ad group, 1 tab, 4 for the bid, 2 for CR
    // LF.
    EXPECT_EQ(campaign.run(Builder::AdGroups).substr(0, 46),
        "My Campaign 01\tAdGroup-My Campaign 0001\t0.01\r\n");
    // 57 bytes: the same 39-byte campaign and ad group prefix, then a tab, 9 bytes of keyword, a
    // tab, 5 bytes of match type and CR LF.
    EXPECT_EQ(campaign.run(Builder::Keywords).substr(0, 57),
        "My Campaign 01\tAdGroup-My Campaign 0001\tred shoes\tBroad\r\n");
}

TEST(WorkedExample, SplitEntries)
{
    Campaign campaign(kCampaignNaming);
    // Two keywords × three match types = 6 entries at two per ad group. Red Phrase is the third
    // entry and shares ad group 0002 with blue Broad, so an ad group can hold entries of two
    // keywords.
    campaign.keywordText = "red shoes\r\nblue shoes";
    campaign.matchTypes = { "Broad", "Exact", "Phrase" };
    campaign.countKeywords();
    EXPECT_EQ(campaign.run(Builder::Keywords),
        listOf({ { kC1, kG1, "red shoes", "Broad" }, { kC1, kG1, "red shoes", "Exact" },
            { kC1, kG2, "red shoes", "Phrase" }, { kC1, kG2, "blue shoes", "Broad" },
            { kC1, kG3, "blue shoes", "Exact" }, { kC1, kG3, "blue shoes", "Phrase" } }));
}

TEST(WorkedExample, CommaSeparatorInBid)
{
    Campaign campaign(kCampaignNaming);
    // Only the bid's decimal point changes; 0.01 becomes "0,01".
    campaign.separator = ",";
    for (const Row& row : campaign.rows(Builder::AdGroups))
        EXPECT_EQ(row.at(2), "0,01");
}

// Duplicate removal rewrites the box with a break after the last line; the count stays 3.
TEST(WorkedExample, FinalLineBreakChangesNoList)
{
    for (const bool fromCampaign : { kCampaignNaming, kKeywordNaming }) {
        const Campaign without(fromCampaign);
        Campaign with(fromCampaign);
        // The same three keywords with a trailing CR LF must give identical text in both naming
        // modes and all three lists.
        with.keywordText += "\r\n";
        for (const Builder builder : { Builder::AdGroups, Builder::Keywords, Builder::AdTexts })
            EXPECT_EQ(with.run(builder), without.run(builder));
    }
}

// --- Numbering across ad groups and campaigns ----------------------------------------------

struct NumberCase {
    // 1-based to match the "line" labels in failure messages; converted to an index with line - 1.
    std::int64_t line; // 1-based line of the list
    const char* campaign;
    const char* adGroup;
};

// Campaign naming with 1000 ad groups: line g of the ad group list is ad group g.
TEST(Numbering, AdGroupListRunsOverCampaigns)
{
    Campaign campaign(kCampaignNaming);
    // Typed on purpose: ad groups beyond those the keywords fill are written all the same.
    campaign.state.adGroupCount = 1000;
    const Rows rows = campaign.rows(Builder::AdGroups);
    ASSERT_EQ(rows.size(), 1000u);
    // The expected rows put 100 ad groups in each campaign, numbered by (g - 1) / 100 + 1: g = 100
    // gives 01, g = 101 gives 02, g = 1000 gives 10. Ad group numbers run on across campaigns and
    // are never restarted.
    const NumberCase cases[] = {
        { 1, "My Campaign 01", "AdGroup-My Campaign 0001" },
        { 9, "My Campaign 01", "AdGroup-My Campaign 0009" },
        { 10, "My Campaign 01", "AdGroup-My Campaign 0010" },
        { 99, "My Campaign 01", "AdGroup-My Campaign 0099" },
        { 100, "My Campaign 01", "AdGroup-My Campaign 0100" },
        { 101, "My Campaign 02", "AdGroup-My Campaign 0101" },
        { 150, "My Campaign 02", "AdGroup-My Campaign 0150" },
        { 900, "My Campaign 09", "AdGroup-My Campaign 0900" },
        { 901, "My Campaign 10", "AdGroup-My Campaign 0901" },
        { 999, "My Campaign 10", "AdGroup-My Campaign 0999" },
        { 1000, "My Campaign 10", "AdGroup-My Campaign 1000" },
    };
    for (const NumberCase& c : cases) {
        const Row& row = rows.at(static_cast<std::size_t>(c.line - 1));
        EXPECT_EQ(row, (Row { c.campaign, c.adGroup, "0.01" })) << "line " << c.line;
    }
}

TEST(Numbering, AdTextListOpensSecondCampaignAtAdGroup101)
{
    Campaign campaign(kCampaignNaming);
    // Typed on purpose, as above: one ad group past the first campaign.
    campaign.state.adGroupCount = 101;
    const Rows rows = campaign.rows(Builder::AdTexts);
    // 101 ad groups × 2 ads = 202 lines. Indexes 198 and 199 are ad group 0100, the last one in
    // campaign 01; index 200 opens campaign 02.
    ASSERT_EQ(rows.size(), 202u);
    EXPECT_EQ(rows[199], adTextRow("My Campaign 01", "AdGroup-My Campaign 0100", kAd2));
    EXPECT_EQ(rows[200], adTextRow("My Campaign 02", "AdGroup-My Campaign 0101", kAd1));
    EXPECT_EQ(rows[201], adTextRow("My Campaign 02", "AdGroup-My Campaign 0101", kAd2));
}

// One entry per ad group, three match types: entry 100 (Broad of line 34) closes campaign 01,
// entry 101 (Exact of the same line) opens campaign 02.
TEST(Numbering, EntriesOfOneKeywordSplitAcrossCampaigns)
{
    Campaign campaign(kCampaignNaming);
    std::string keywords;
    for (int k = 1; k <= 40; ++k)
        keywords += "kw" + std::to_string(k) + "\r\n";
    campaign.keywordText = keywords;
    // One entry per ad group, so 40 lines × 3 match types = 120 entries and 120 ad groups. Entry n
    // is keyword (n - 1) / 3 + 1 with match type (n - 1) % 3: entry 100 is kw34 Broad.
    campaign.state.keywordsPerAdGroup = 1;
    campaign.matchTypes = { "Broad", "Exact", "Phrase" };
    campaign.countKeywords();
    const Rows rows = campaign.rows(Builder::Keywords);
    ASSERT_EQ(rows.size(), 120u);
    // Index 98 is entry 99: kw33 Phrase in ad group 0099.
    EXPECT_EQ(rows[98], (Row { "My Campaign 01", "AdGroup-My Campaign 0099", "kw33", "Phrase" }));
    EXPECT_EQ(rows[99], (Row { "My Campaign 01", "AdGroup-My Campaign 0100", "kw34", "Broad" }));
    EXPECT_EQ(rows[100], (Row { "My Campaign 02", "AdGroup-My Campaign 0101", "kw34", "Exact" }));
    EXPECT_EQ(rows[101], (Row { "My Campaign 02", "AdGroup-My Campaign 0102", "kw34", "Phrase" }));
    EXPECT_EQ(rows[119], (Row { "My Campaign 02", "AdGroup-My Campaign 0120", "kw40", "Phrase" }));
}

// Keyword naming, 250 lines: campaigns 01, 02 and 03 in all three lists.
TEST(Numbering, KeywordNamingCampaignsOfHundredLines)
{
    Campaign campaign(kKeywordNaming);
    std::string keywords;
    for (int k = 1; k <= 250; ++k)
        keywords += "kw" + std::to_string(k) + "\n";
    campaign.keywordText = keywords;
    campaign.matchTypes = { "Phrase" };
    campaign.countKeywords();
    // One ad, so the ad text list also has exactly one line per ad group.
    campaign.ads.resize(1);
    const NumberCase cases[] = {
        { 1, "My Campaign 01", "kw1" },
        { 100, "My Campaign 01", "kw100" },
        { 101, "My Campaign 02", "kw101" },
        { 200, "My Campaign 02", "kw200" },
        { 201, "My Campaign 03", "kw201" },
        { 250, "My Campaign 03", "kw250" },
    };
    // Only Phrase is chosen, so all three lists have one line per keyword line and the same line
    // numbers apply to each.
    for (const Builder builder : { Builder::AdGroups, Builder::Keywords, Builder::AdTexts }) {
        const Rows rows = campaign.rows(builder);
        ASSERT_EQ(rows.size(), 250u);
        for (const NumberCase& c : cases) {
            const Row& row = rows.at(static_cast<std::size_t>(c.line - 1));
            EXPECT_EQ(row.at(0), c.campaign) << "line " << c.line;
            EXPECT_EQ(row.at(1), c.adGroup) << "line " << c.line;
        }
    }
}

// --- Match types, empty and odd keyword lines -----------------------------------------------

struct ShapeCase {
    const char* name;
    bool fromCampaign;
    std::vector<std::string> matchTypes;
    // 0: as many as the keywords fill (the plan's count); above 0, typed on purpose: more ad
    // groups than the keywords fill are written all the same.
    std::int64_t adGroupCount;
    // Expected line counts of the ad group, keyword and ad text lists for that case.
    std::size_t adGroupLines;
    std::size_t keywordLines;
    std::size_t adTextLines;
};

void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ListShape : public testing::TestWithParam<ShapeCase> { };

TEST_P(ListShape, LineCountsOfTheThreeLists)
{
    Campaign campaign(GetParam().fromCampaign);
    campaign.matchTypes = GetParam().matchTypes;
    campaign.countKeywords();
    // Applied after countKeywords so the typed count stands over the counted one.
    if (GetParam().adGroupCount > 0)
        campaign.state.adGroupCount = GetParam().adGroupCount;
    EXPECT_EQ(campaign.rows(Builder::AdGroups).size(), GetParam().adGroupLines);
    EXPECT_EQ(campaign.rows(Builder::Keywords).size(), GetParam().keywordLines);
    EXPECT_EQ(campaign.rows(Builder::AdTexts).size(), GetParam().adTextLines);
}

INSTANTIATE_TEST_SUITE_P(MatchTypes, ListShape,
    testing::Values(ShapeCase { "none_campaign_naming", kCampaignNaming, {}, 0, 0, 0, 0 },
        ShapeCase { "none_keyword_naming", kKeywordNaming, {}, 0, 3, 0, 6 },
        // Ad groups beyond those the keywords fill are still written.
        ShapeCase { "more_ad_groups_than_filled", kCampaignNaming, { "Broad" }, 5, 5, 3, 10 },
        ShapeCase { "all_three_keyword_naming", kKeywordNaming, { "Broad", "Exact", "Phrase" }, 0,
            3, 9, 6 }),
    [](const auto& c) { return std::string(c.param.name); });

TEST(MatchTypes, OnlyExactAndPhraseInBoxOrder)
{
    Campaign campaign(kKeywordNaming);
    campaign.keywordText = "red shoes\r\nblue shoes";
    // Only the chosen match types appear, Exact before Phrase for each keyword.
    campaign.matchTypes = { "Exact", "Phrase" };
    campaign.countKeywords();
    EXPECT_EQ(campaign.run(Builder::Keywords),
        listOf({ { kC1, "red shoes", "red shoes", "Exact" },
            { kC1, "red shoes", "red shoes", "Phrase" },
            { kC1, "blue shoes", "blue shoes", "Exact" },
            { kC1, "blue shoes", "blue shoes", "Phrase" } }));
}

// Empty lines are entries like any other; spaces around a keyword stay; lines past the end of
// the box read as empty.
TEST(KeywordLines, SpacedKeywordsAreWrittenAsTheyAreAndBlankLinesAreNotKeywords)
{
    for (const bool fromCampaign : { kCampaignNaming, kKeywordNaming }) {
        Campaign campaign(fromCampaign);
        // Four lines: "  red shoes ", an empty line, " \t", and "blue shoes" with no CR LF after
        // it.
        campaign.keywordText = "  red shoes \r\n\r\n \t\r\nblue shoes";
        campaign.matchTypes = { "Broad" };
        campaign.state.keywordsPerAdGroup = 1;
        campaign.countKeywords();
        const std::string ag1 = fromCampaign ? "AdGroup-My Campaign 0001" : "  red shoes ";
        const std::string ag2 = fromCampaign ? "AdGroup-My Campaign 0002" : "blue shoes";
        // The two blank lines give no keyword row and take no ad group number, so blue shoes lands
        // in ad group 0002. The spaces around red shoes are kept, in the keyword field and, in
        // keyword naming, in the ad group name.
        EXPECT_EQ(campaign.rows(Builder::Keywords),
            (std::vector<Row> {
                { kC1, ag1, "  red shoes ", "Broad" }, { kC1, ag2, "blue shoes", "Broad" } }));
        EXPECT_EQ(campaign.rows(Builder::AdGroups),
            (std::vector<Row> { { kC1, ag1, "0.01" }, { kC1, ag2, "0.01" } }));
        // Index 2 is the first ad of the second ad group, so the ad text list also holds just two
        // ad groups.
        EXPECT_EQ(campaign.rows(Builder::AdTexts).at(2), adTextRow(kC1, ag2, kAd1));
    }
}

// --- Ads --------------------------------------------------------------------------------------

TEST(AdTexts, CommaInTextStaysInOneField)
{
    const Rows rows = Campaign(kCampaignNaming).rows(Builder::AdTexts);
    // Row 1 is the second ad in ad group 0001; seven fields show that the comma stayed inside the
    // first description field.
    ASSERT_EQ(rows.at(1).size(), 7u);
    EXPECT_EQ(rows.at(1).at(3), "All colours, all sizes");
}

TEST(AdTexts, EmptyTextsGiveEmptyFields)
{
    Campaign campaign(kCampaignNaming);
    // Typed on purpose: one ad group, so one ad text line.
    campaign.state.adGroupCount = 1;
    campaign.ads = { Ad {} };
    // An Ad with no texts gives five empty fields, so five tabs follow the ad group name.
    EXPECT_EQ(campaign.run(Builder::AdTexts), kC1 + "\t" + kG1 + "\t\t\t\t\t\r\n");
}

class ManyAds : public testing::TestWithParam<int> { };

// Every ad goes into every ad group, however long the ads list.
TEST_P(ManyAds, EveryAdInEveryAdGroup)
{
    const int adCount = GetParam();
    Campaign campaign(kCampaignNaming);
    campaign.ads.clear();
    for (int a = 1; a <= adCount; ++a) {
        const std::string n = std::to_string(a);
        campaign.ads.push_back(Ad { { "Ad " + n, "d1 " + n, "d2 " + n, "D" + n, "U" + n } });
    }
    const Rows rows = campaign.rows(Builder::AdTexts);
    ASSERT_EQ(rows.size(), 3u * static_cast<std::size_t>(adCount));
    for (std::size_t line = 0; line < rows.size(); ++line) {
        const std::size_t adGroup = line / static_cast<std::size_t>(adCount) + 1;
        const std::string n = std::to_string(line % static_cast<std::size_t>(adCount) + 1);
        const Row expected = { kC1, "AdGroup-My Campaign 000" + std::to_string(adGroup), "Ad " + n,
            "d1 " + n, "d2 " + n, "D" + n, "U" + n };
        ASSERT_EQ(rows[line], expected) << "line " << line + 1;
    }
}

// Ad counts on both sides of 255 and 256, plus a larger one.
INSTANTIATE_TEST_SUITE_P(Counts, ManyAds, testing::Values(1, 254, 255, 256, 300));

// --- Field texts cannot break a list ----------------------------------------------------------

TEST(Sanitizing, ControlBytesLeaveFieldsAndSpacesStay)
{
    // Eleven bytes holding a tab, LF, CR, VT and FF between letters, then a NUL and "g"; the
    // expected field is "abcdefg" once those bytes are removed.
    const std::string dirty = std::string("a\tb\nc\rd\ve\ff", 11) + std::string(1, '\0') + "g";
    // VectorKeywordLines lets one line hold CR LF or a tab, which a pasted text would split on.
    // Four lines × three match types = 12 entries.
    const VectorKeywordLines lines({ "red\tshoes", " blue\r\nshoes ", dirty, "\x01keep\x1F" });
    WizardState state;
    plovera::setStartupLimits(state);
    state.campaignName = "My\tCampaign\r\n";
    // Three entries to an ad group: four ad groups in either naming.
    state.keywordsPerAdGroup = 3;
    state.maxCpc = 0.5;
    const std::vector<Ad> ads
        = { Ad { { "Big\r\nSale", "x\ty", dirty, " spaced  out ", "u\n" } }, Ad {} };
    const std::vector<std::string> matchTypes = { "Broad", "Exact", "Phrase" };

    for (const bool fromCampaign : { kCampaignNaming, kKeywordNaming }) {
        state.adGroupFromCampaign = fromCampaign;
        // Recounted for each naming mode, because the counts depend on adGroupFromCampaign.
        plovera::test::countAsARun(state, lines, matchTypes);
        const ListInput input { state, lines, matchTypes, ads, "." };
        const Rows adGroups = rowsOf(build(Builder::AdGroups, input));
        const Rows keywords = rowsOf(build(Builder::Keywords, input));
        const Rows adTexts = rowsOf(build(Builder::AdTexts, input));
        ASSERT_EQ(adGroups.size(), 4u);
        ASSERT_EQ(keywords.size(), 12u);
        ASSERT_EQ(adTexts.size(), 8u);
        // Fixed field counts show that no tab, CR or LF from any text reached the list.
        for (const Row& row : adGroups)
            EXPECT_EQ(row.size(), 3u);
        for (const Row& row : keywords)
            EXPECT_EQ(row.size(), 4u);
        for (const Row& row : adTexts)
            EXPECT_EQ(row.size(), 7u);

        EXPECT_EQ(adGroups[0][0], "MyCampaign 01");
        EXPECT_EQ(keywords[0][2], "redshoes");
        EXPECT_EQ(keywords[3][2], " blueshoes ");
        EXPECT_EQ(keywords[6][2], "abcdefg");
        // Bytes 0x01 and 0x1F are expected to pass through unchanged; only the bytes tested above
        // are removed.
        EXPECT_EQ(keywords[9][2], "\x01keep\x1F");
        EXPECT_EQ(adTexts[0],
            adTextRow("MyCampaign 01", adTexts[0][1],
                { "BigSale", "xy", "abcdefg", " spaced  out ", "u" }));
        if (!fromCampaign) {
            EXPECT_EQ(adGroups[0][1], "redshoes");
            EXPECT_EQ(keywords[3][1], " blueshoes ");
            EXPECT_EQ(adTexts[0][1], "redshoes");
        } else {
            EXPECT_EQ(adGroups[0][1], "AdGroup-MyCampaign 0001");
        }
    }
}

// --- Progress -----------------------------------------------------------------------------------

struct ProgressCase {
    const char* name;
    Builder builder;
    bool fromCampaign;
    std::string_view caption;
    std::int64_t items;
    // Items are ad groups or keyword lines; each item is one pump plus a value, followed by this
    // many further pumps.
    int linesPerItem; // extra pumps before the lines of one item
};

void PrintTo(const ProgressCase& c, std::ostream* os)
{
    *os << c.name;
}

class PassProgress : public testing::TestWithParam<ProgressCase> { };

TEST_P(PassProgress, PumpsAndMovesOncePerItemAndLine)
{
    const ProgressCase& c = GetParam();
    Campaign campaign(c.fromCampaign);
    // Set before matchTypes changes and never recounted, so the typed 4 stands. In campaign naming
    // the ad group and ad text passes then run over 4 items, and in keyword naming over the 3
    // lines.
    campaign.state.adGroupCount = 4; // differs from the 3 keyword lines
    campaign.matchTypes = { "Broad", "Exact", "Phrase" };
    const StringKeywordLines lines(campaign.keywordText);
    const ListInput input { campaign.state, lines, campaign.matchTypes, campaign.ads, "." };
    RecordingProgress progress;
    switch (c.builder) {
    case Builder::AdGroups:
        plovera::generateAdGroupList(input, progress);
        break;
    case Builder::Keywords:
        plovera::generateKeywordList(input, progress);
        break;
    case Builder::AdTexts:
        plovera::generateAdTextList(input, progress);
        break;
    }

    // The expected calls are the caption, then a range equal to the item count, then for item i a
    // pump, value i - 1 and linesPerItem more pumps.
    std::vector<std::string> expected
        = { "caption " + std::string(c.caption), "range " + std::to_string(c.items) };
    for (std::int64_t i = 1; i <= c.items; ++i) {
        expected.push_back("pump");
        expected.push_back("value " + std::to_string(i - 1));
        expected.insert(expected.end(), static_cast<std::size_t>(c.linesPerItem), "pump");
    }
    EXPECT_EQ(progress.calls, expected);
}

INSTANTIATE_TEST_SUITE_P(Passes, PassProgress,
    testing::Values(ProgressCase { "ad_groups_campaign_naming", Builder::AdGroups, kCampaignNaming,
                        plovera::text::kGeneratingAdGroups, 4, 0 },
        ProgressCase { "ad_groups_keyword_naming", Builder::AdGroups, kKeywordNaming,
            plovera::text::kGeneratingAdGroups, 3, 0 },
        ProgressCase { "keywords_campaign_naming", Builder::Keywords, kCampaignNaming,
            plovera::text::kGeneratingKeywords, 3, 3 },
        ProgressCase { "keywords_keyword_naming", Builder::Keywords, kKeywordNaming,
            plovera::text::kGeneratingKeywords, 3, 3 },
        ProgressCase { "ad_texts_campaign_naming", Builder::AdTexts, kCampaignNaming,
            plovera::text::kGeneratingAdTexts, 4, 2 },
        ProgressCase { "ad_texts_keyword_naming", Builder::AdTexts, kKeywordNaming,
            plovera::text::kGeneratingAdTexts, 3, 2 }),
    [](const auto& c) { return std::string(c.param.name); });

TEST(PassProgress, EmptyPassStillShowsItsCaption)
{
    Campaign campaign(kCampaignNaming);
    // Typed on purpose: a pass with nothing to write.
    campaign.state.adGroupCount = 0;
    const StringKeywordLines lines(campaign.keywordText);
    RecordingProgress progress;
    EXPECT_EQ(plovera::generateAdTextList(
                  { campaign.state, lines, campaign.matchTypes, campaign.ads, "." }, progress),
        "");
    EXPECT_EQ(progress.calls,
        (std::vector<std::string> {
            "caption " + std::string(plovera::text::kGeneratingAdTexts), "range 0" }));
}

// A pump that throws (the window was closed) ends the pass there.
TEST(PassProgress, ThrowingPumpAbandonsThePass)
{
    class ClosingProgress final : public Progress {
    public:
        int pumps = 0;
        void setCaption(std::string_view) override { }
        void setRange(std::int64_t) override { }
        void setValue(std::int64_t) override { }
        void pump() override
        {
            // In the keyword pass, the pumps come in this order: one for item 1, one for Broad,
            // and one for Exact, which throws.
            if (++pumps == 3)
                throw std::runtime_error("closed");
        }
    };
    const Campaign campaign(kCampaignNaming);
    const StringKeywordLines lines(campaign.keywordText);
    ClosingProgress progress;
    EXPECT_THROW(plovera::generateKeywordList(
                     { campaign.state, lines, campaign.matchTypes, campaign.ads, "." }, progress),
        std::runtime_error);
    // Exactly 3 pumps show that the exception left the pass at once, with no further pumping.
    EXPECT_EQ(progress.pumps, 3);
}

// --- Memory -------------------------------------------------------------------------------------

// A list is allocated once at its own size: no spare capacity left over from growing it.
TEST(Memory, ListsHoldNoSpareCapacity)
{
    for (const bool fromCampaign : { kCampaignNaming, kKeywordNaming }) {
        Campaign campaign(fromCampaign);
        std::string keywords;
        // 5000 lines × 3 match types = 15000 entries; in campaign naming, 2000 entries per ad
        // group fill 8 ad groups.
        for (int k = 1; k <= 5000; ++k)
            keywords += "keyword number " + std::to_string(k) + "\r\n";
        campaign.keywordText = keywords;
        campaign.state.keywordsPerAdGroup = 2000;
        campaign.matchTypes = { "Broad", "Exact", "Phrase" };
        campaign.countKeywords();
        for (const Builder builder : { Builder::AdGroups, Builder::Keywords, Builder::AdTexts }) {
            const std::string list = campaign.run(builder);
            EXPECT_GT(list.size(), 100u);
            // Capacity equal to size means the text was not grown step by step with spare room
            // left over.
            EXPECT_EQ(list.capacity(), list.size());
        }
    }
}

// --- Misuse -------------------------------------------------------------------------------------

TEST(Misuse, ZeroDivisorsAreRefused)
{
    Campaign noCampaignSize(kKeywordNaming);
    // Zero ad groups per campaign must throw std::invalid_argument from all three builders, in
    // keyword naming too.
    noCampaignSize.state.adGroupsPerCampaign = 0;
    for (const Builder builder : { Builder::AdGroups, Builder::Keywords, Builder::AdTexts })
        EXPECT_THROW(noCampaignSize.run(builder), std::invalid_argument);

    Campaign noAdGroupSize(kCampaignNaming);
    // Set after construction without a recount, so only the builder sees the zero; the
    // campaign-naming keyword pass must throw.
    noAdGroupSize.state.keywordsPerAdGroup = 0;
    EXPECT_THROW(noAdGroupSize.run(Builder::Keywords), std::invalid_argument);
    // Keyword naming never divides by it.
    noAdGroupSize.state.adGroupFromCampaign = false;
    // The same zero in keyword naming writes the usual 3 lines × 2 match types = 6 rows.
    EXPECT_EQ(noAdGroupSize.rows(Builder::Keywords).size(), 6u);
}

// Keyword lines that change while a list is written cannot make it write past its end.
TEST(Misuse, KeywordsChangingDuringAPassAreCaught)
{
    class GrowingLines final : public KeywordLines {
    public:
        std::int64_t lineCount() const override { return 1; }
        void readLine(std::int64_t, std::string& out) const override
        {
            // Every read returns one more "x", so two reads of the same line never match; mutable
            // lets the const readLine change it.
            m_text += "x";
            out = m_text;
        }

    private:
        mutable std::string m_text;
    };
    const Campaign campaign(kCampaignNaming);
    const GrowingLines lines;
    WizardState state = campaign.state;
    // Typed on purpose: counting would read the lines, and they grow with every read.
    state.keywordCount = 1;
    EXPECT_THROW(build(Builder::Keywords, { state, lines, campaign.matchTypes, campaign.ads, "." }),
        std::logic_error);
}

} // namespace
