// plovera-cli with ad groups by theme: the themed structure in the three lists and the platform
// files of one run, chosen themes, large themes split, the limits of theme naming and its
// refusals.

#include "CliRunner.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using plovera::testing::CliResult;
using plovera::testing::operator+;
using plovera::testing::readFile;
using plovera::testing::writeFile;
namespace text = plovera::text;

// Three products, each with its plural and a few modifiers, and two keywords about nothing
// they share with the others.
const std::string kKeywords = "hiking boots\n"
                              "rain jacket\n"
                              "Running Shoes\n"
                              "hiking boot women\n"
                              "rain jackets men\n"
                              "cheap running shoe\n"
                              "waterproof hiking boots\n"
                              "best rain jacket\n"
                              "running shoes sale\n"
                              "gift card\n"
                              "store opening hours\n";
const std::vector<std::string> kKeywordList { "hiking boots", "rain jacket", "Running Shoes",
    "hiking boot women", "rain jackets men", "cheap running shoe", "waterproof hiking boots",
    "best rain jacket", "running shoes sale", "gift card", "store opening hours" };

const std::string kAds
    = "Boots and Jackets\tOutdoor gear for every trail\tFree delivery today\tD1\tU1\n"
      "Shoe Outlet\tAll colours, all sizes\tOrder by noon\tD2\tU2\n"
      "Running Gear\tLight shoes, fast delivery\tReturns are free\tD3\tU3\n";

const std::vector<std::string> kTheme { "--ad-group-names", "theme", "--max-cpc", "0.5", "--ads",
    "ads.tsv" };

std::vector<std::vector<std::string>> splitRows(const std::string& list, char separator)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(list);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t at; (at = line.find(separator, from)) != std::string::npos; from = at + 1)
            fields.push_back(line.substr(from, at - from));
        fields.push_back(line.substr(from));
        rows.push_back(std::move(fields));
    }
    return rows;
}

// The ad groups of the ad group list, in order.
std::vector<std::string> adGroupsOf(const std::string& adGroupList)
{
    std::vector<std::string> names;
    for (const auto& row : splitRows(adGroupList, '\t'))
        names.push_back(row.at(1));
    return names;
}

// Keyword -> its ad groups, each once per entry, from rows whose ad group and keyword stand in
// the given columns.
using Placement = std::map<std::string, std::vector<std::string>>;
Placement placementOf(const std::vector<std::vector<std::string>>& rows, std::size_t adGroupColumn,
    std::size_t keywordColumn)
{
    Placement placed;
    for (const auto& row : rows) {
        if (row.size() > keywordColumn && !row[keywordColumn].empty())
            placed[row[keywordColumn]].push_back(row.at(adGroupColumn));
    }
    return placed;
}

// Every keyword of the input placed in exactly one ad group, with one entry per match type,
// and that ad group one of the list's.
void expectEachKeywordOnce(const Placement& placed, const std::vector<std::string>& adGroups,
    std::size_t entriesPerKeyword)
{
    EXPECT_EQ(placed.size(), kKeywordList.size());
    for (const std::string& keyword : kKeywordList) {
        const auto found = placed.find(keyword);
        ASSERT_NE(found, placed.end()) << keyword;
        EXPECT_EQ(found->second.size(), entriesPerKeyword) << keyword;
        EXPECT_EQ(std::set<std::string>(found->second.begin(), found->second.end()).size(), 1u)
            << keyword;
        EXPECT_NE(
            std::find(adGroups.begin(), adGroups.end(), found->second.front()), adGroups.end())
            << keyword;
    }
}

class ThemeCliTest : public plovera::testing::CliFixture {
protected:
    void SetUp() override
    {
        writeFile(dir / "ads.tsv", kAds);
        writeFile(dir / "kw.txt", kKeywords);
    }
};

// One run writes the three lists; the platform files of the same settings hold the same ad
// groups with the same keywords.
TEST_F(ThemeCliTest, EveryOutputHoldsTheSameThemedAdGroups)
{
    const CliResult lists
        = run(kTheme + std::vector<std::string> { "--output-dir", "out", "kw.txt" });
    ASSERT_EQ(lists.status, 0) << lists.err;
    const std::vector<std::string> adGroups = adGroupsOf(readFile(dir / "out" / "adgroups.txt"));
    // The products are the themes, named as their keywords most often write them; what shares
    // nothing goes to the ad group of its own kind, last.
    EXPECT_EQ(adGroups,
        (std::vector<std::string> {
            "boots", "jacket", "running", std::string(text::kOtherAdGroup) }));
    const Placement placed
        = placementOf(splitRows(readFile(dir / "out" / "keywords.txt"), '\t'), 1, 2);
    expectEachKeywordOnce(placed, adGroups, 3);
    EXPECT_EQ(placed.at("hiking boot women").front(), "boots");
    EXPECT_EQ(placed.at("best rain jacket").front(), "jacket");
    EXPECT_EQ(placed.at("cheap running shoe").front(), "running");
    EXPECT_EQ(placed.at("gift card").front(), text::kOtherAdGroup);
    // Each ad group gets the ads.
    std::map<std::string, int> adsPerGroup;
    for (const auto& row : splitRows(readFile(dir / "out" / "adtexts.txt"), '\t'))
        ++adsPerGroup[row.at(1)];
    for (const std::string& group : adGroups)
        EXPECT_EQ(adsPerGroup[group], 3) << group;
    EXPECT_EQ(adsPerGroup.size(), adGroups.size());

    struct Platform {
        const char* format;
        std::size_t adGroupColumn;
        std::size_t keywordColumn;
    };
    for (const Platform& platform :
        { Platform { "google-ads-editor", 6, 8 }, Platform { "microsoft-advertising", 5, 14 } }) {
        SCOPED_TRACE(platform.format);
        const CliResult file = run(kTheme
            + std::vector<std::string> { "--format", platform.format, "--daily-budget", "10",
                "--output", "campaign.csv", "kw.txt" });
        ASSERT_EQ(file.status, 0) << file.err;
        const auto rows = splitRows(readFile(dir / "campaign.csv"), ',');
        Placement inFile;
        for (const auto& row : rows) {
            // Keyword rows only: those with a match type beside the keyword.
            if (row.size() > platform.keywordColumn + 1
                && (row[platform.keywordColumn + 1] == "Broad"
                    || row[platform.keywordColumn + 1] == "Exact"
                    || row[platform.keywordColumn + 1] == "Phrase"))
                inFile[row[platform.keywordColumn]].push_back(row[platform.adGroupColumn]);
        }
        EXPECT_EQ(inFile, placed);
    }
}

// The order of the input decides neither the themes nor their names; inside an ad group the
// keywords keep their input order.
TEST_F(ThemeCliTest, InputOrderDecidesNoGroup)
{
    const std::vector<std::string> toStdout
        = kTheme + std::vector<std::string> { "--list", "keywords" };
    const CliResult forward = run(toStdout, kKeywords);
    std::string reversed;
    for (auto k = kKeywordList.rbegin(); k != kKeywordList.rend(); ++k)
        reversed += *k + "\n";
    const CliResult backward = run(toStdout, reversed);
    ASSERT_EQ(forward.status, 0) << forward.err;
    ASSERT_EQ(backward.status, 0) << backward.err;
    const Placement a = placementOf(splitRows(forward.out, '\t'), 1, 2);
    const Placement b = placementOf(splitRows(backward.out, '\t'), 1, 2);
    EXPECT_EQ(a, b);
    const auto rowsB = splitRows(backward.out, '\t');
    std::vector<std::string> bootsOrder;
    for (const auto& row : rowsB) {
        if (row.at(1) == "boots" && row.at(3) == "Broad")
            bootsOrder.push_back(row.at(2));
    }
    EXPECT_EQ(bootsOrder,
        (std::vector<std::string> {
            "waterproof hiking boots", "hiking boot women", "hiking boots" }));
}

// Chosen themes: a keyword goes to the first theme whose every word it holds, after stemming;
// the rest to "Other" or to automatic themes.
TEST_F(ThemeCliTest, ChosenThemesInPriorityOrder)
{
    struct Case {
        const char* name;
        std::string themes;
        std::vector<std::string> extra;
        std::vector<std::string> adGroups;
        std::map<std::string, std::string> placed;
    };
    const Case cases[] = {
        { "WordsStemmed", "Jackets\r\nhiking boot\r\n", {}, { "jacket", "hiking boots", "Other" },
            { { "rain jackets men", "jacket" }, { "hiking boot women", "hiking boots" },
                { "cheap running shoe", "Other" } } },
        { "FirstThemeWins", "boots\nhiking boots\n\n", {}, { "boots", "Other" },
            { { "waterproof hiking boots", "boots" } } },
        { "AllWordsNeeded", "running sale\n", {}, { "running sale", "Other" },
            { { "running shoes sale", "running sale" }, { "Running Shoes", "Other" } } },
        { "RestThemedAutomatically", "rain\n", { "--unthemed", "automatic-themes" },
            { "rain", "boots", "running", "Other" },
            { { "rain jackets men", "rain" }, { "hiking boots", "boots" },
                { "gift card", "Other" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / "themes.txt", c.themes);
        const CliResult result = run(kTheme + c.extra
            + std::vector<std::string> {
                "--themes", "themes.txt", "--list", "keywords", "kw.txt" });
        ASSERT_EQ(result.status, 0) << result.err;
        const auto rows = splitRows(result.out, '\t');
        std::vector<std::string> order;
        for (const auto& row : rows) {
            if (order.empty() || order.back() != row.at(1))
                order.push_back(row.at(1));
        }
        EXPECT_EQ(order, c.adGroups);
        const Placement placed = placementOf(rows, 1, 2);
        expectEachKeywordOnce(placed, order, 3);
        for (const auto& [keyword, group] : c.placed)
            EXPECT_EQ(placed.at(keyword).front(), group) << keyword;
    }
}

// A theme larger than the ad group size is split, pieces named uniquely; the size counts
// keyword entries as in campaign naming, so with three match types an ad group of 6 entries
// holds two keywords.
TEST_F(ThemeCliTest, LargeThemesSplitIntoUniquelyNamedAdGroups)
{
    std::string keywords;
    for (int i = 1; i <= 5; ++i)
        keywords += "plumber " + std::to_string(i) + "\n";
    for (const auto& [perAdGroup, match] :
        { std::pair { "2", "broad" }, std::pair { "6", "broad,exact,phrase" } }) {
        SCOPED_TRACE(perAdGroup);
        const CliResult result = run(kTheme
                + std::vector<std::string> { "--keywords-per-ad-group", perAdGroup, "--match",
                    match, "--list", "adgroups" },
            keywords);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(adGroupsOf(result.out),
            (std::vector<std::string> { "plumber", "plumber 2", "plumber 3" }));
    }
}

// Theme naming is bound by the platforms' account limits, not the classic 25 campaigns: 2,600
// ad groups of one keyword make 26 campaigns, which campaign naming refuses and theme naming
// writes.
TEST_F(ThemeCliTest, CampaignsBeyondTheClassicLimit)
{
    std::string keywords;
    for (int i = 0; i < 2600; ++i)
        keywords += "k" + std::to_string(i) + "\n";
    const std::vector<std::string> oneEach { "--max-cpc", "0.5", "--ads", "ads.tsv", "--match",
        "exact", "--keywords-per-ad-group", "1", "--list", "adgroups" };
    const CliResult numbered = run(oneEach, keywords);
    EXPECT_EQ(numbered.status, 2);
    EXPECT_NE(numbered.err.find(text::kMsgTooManyCampaignsA), std::string::npos) << numbered.err;
    const CliResult themed
        = run(oneEach + std::vector<std::string> { "--ad-group-names", "theme" }, keywords);
    ASSERT_EQ(themed.status, 0) << themed.err;
    const auto rows = splitRows(themed.out, '\t');
    ASSERT_EQ(rows.size(), 2600u);
    EXPECT_EQ(rows.back().at(0), "My Campaign 26");
}

// Refusals: exit status 2, the reason, and no list written.
TEST_F(ThemeCliTest, Refusals)
{
    // One keyword entry more than an account takes, with three match types.
    std::string tooMany;
    tooMany.reserve(16 << 20);
    for (int i = 0; i <= 1'666'666; ++i)
        tooMany += "k" + std::to_string(i) + "\n";
    writeFile(dir / "toomany.txt", tooMany);
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string message;
    };
    const Case cases[] = {
        { "UnknownLanguage", { "--language", "klingon", "kw.txt" }, "",
            "unknown language 'klingon'" },
        { "NoThemesFile", { "--themes", "missing.txt", "kw.txt" }, "",
            "cannot read the themes file 'missing.txt'" },
        { "ThemesAndKeywordsFromStdin", { "--themes", "-" }, kKeywords,
            "the themes (--themes -) and the keywords cannot both come from standard input" },
        { "AdGroupSizeBeyondItsLimit", { "--keywords-per-ad-group", "2001", "kw.txt" }, "",
            std::string(text::kMsgTooManyPerAdGroupA) },
        { "KeywordsBeyondTheAccount", { "toomany.txt" }, "",
            "an ad platform account takes at most 5000000 keywords (one per keyword and match "
            "type), which is 1666666 keywords with 3 match types." },
        // Refused while the thread that splits the words runs.
        { "KeywordsUnreadable", { "folder" }, "", "cannot read the keywords from 'folder'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult result
            = run(kTheme + std::vector<std::string> { "--output-dir", "out" } + c.args, c.input);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out" / "keywords.txt"));
    }
}

} // namespace
