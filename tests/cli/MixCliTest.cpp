// plovera-cli with keywords mixed from lists (--mix): the same lists as a typed keyword file,
// ad groups after one list, the refusals before anything is mixed, and the project that keeps
// the lists.

#include "CliRunner.h"
#include "core/text.h"

#include <gtest/gtest.h>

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

const std::string kAds = "Fast Help\tOn the way within the hour\tCall us now\tD1\tU1\n";
const std::vector<std::string> kCommon { "--max-cpc", "0.5", "--ads", "ads.tsv" };
const std::vector<std::string> kMixThree { "--mix", "services.txt", "--mix", "modifiers.txt",
    "--mix", "cities.txt" };

class MixCliTest : public plovera::testing::CliFixture {
protected:
    void SetUp() override
    {
        writeFile(dir / "ads.tsv", kAds);
        // "Plumber" repeats "plumber" case folded; the modifiers may be left out.
        writeFile(dir / "services.txt", "plumber\n  electrician \nPlumber\n");
        writeFile(dir / "modifiers.txt", "\nemergency\n24 hour\n");
        writeFile(dir / "cities.txt", "london\r\nleeds");
    }
};

// Keyword list rows: ad group, keyword (the first match type's rows only).
std::vector<std::pair<std::string, std::string>> keywordRows(const std::string& list)
{
    std::vector<std::pair<std::string, std::string>> rows;
    std::istringstream in(list);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string field; std::getline(row, field, '\t');)
            fields.push_back(field);
        if (fields.size() > 3 && fields[3] == "Broad")
            rows.emplace_back(fields[1], fields[2]);
    }
    return rows;
}

TEST_F(MixCliTest, MixedKeywordsGoWhereTypedOnesGo)
{
    const std::string typed = "plumber london\nplumber leeds\nplumber emergency london\n"
                              "plumber emergency leeds\nplumber 24 hour london\n"
                              "plumber 24 hour leeds\nelectrician london\nelectrician leeds\n"
                              "electrician emergency london\nelectrician emergency leeds\n"
                              "electrician 24 hour london\nelectrician 24 hour leeds\n";
    writeFile(dir / "typed.txt", typed);
    for (const std::vector<std::string>& output :
        { std::vector<std::string> { "--list", "keywords" },
            std::vector<std::string> { "--format", "google-ads-editor", "--daily-budget", "10",
                "--without-ads", "--output", "-" } }) {
        SCOPED_TRACE(output.at(1));
        const CliResult mixed = run(kCommon + kMixThree + output);
        const CliResult fromFile = run(kCommon + output + std::vector<std::string> { "typed.txt" });
        ASSERT_EQ(mixed.status, 0) << mixed.err;
        ASSERT_EQ(fromFile.status, 0) << fromFile.err;
        EXPECT_EQ(mixed.out, fromFile.out);
        EXPECT_NE(mixed.out.find("plumber emergency london"), std::string::npos);
    }
    // Permutations: the lists in every order, each keyword once.
    const CliResult permuted = run(kCommon
        + std::vector<std::string> { "--mix", "services.txt", "--mix", "cities.txt",
            "--permutations", "--list", "keywords", "--match", "broad" });
    ASSERT_EQ(permuted.status, 0) << permuted.err;
    std::vector<std::string> keywords;
    for (const auto& [group, keyword] : keywordRows(permuted.out))
        keywords.push_back(keyword);
    EXPECT_EQ(keywords,
        (std::vector<std::string> { "plumber london", "plumber leeds", "electrician london",
            "electrician leeds", "london plumber", "london electrician", "leeds plumber",
            "leeds electrician" }));
}

TEST_F(MixCliTest, AdGroupsNamedAfterOneList)
{
    struct Case {
        const char* slot;
        std::set<std::string> adGroups;
        // The word of the keyword its ad group is named after.
        std::map<std::string, std::string> groupOf;
    };
    const Case cases[] = {
        { "1", { "plumber", "electrician" },
            { { "plumber emergency london", "plumber" },
                { "electrician 24 hour leeds", "electrician" } } },
        { "3", { "london", "leeds" },
            { { "plumber emergency london", "london" },
                { "electrician 24 hour leeds", "leeds" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const CliResult result = run(kCommon + kMixThree
            + std::vector<std::string> { "--group-by-slot", c.slot, "--list", "keywords" });
        ASSERT_EQ(result.status, 0) << result.err;
        std::set<std::string> adGroups;
        std::map<std::string, std::string> groupOf;
        for (const auto& [group, keyword] : keywordRows(result.out)) {
            adGroups.insert(group);
            groupOf[keyword] = group;
        }
        EXPECT_EQ(adGroups, c.adGroups);
        for (const auto& [keyword, group] : c.groupOf)
            EXPECT_EQ(groupOf[keyword], group) << keyword;
        EXPECT_EQ(groupOf.size(), 12u);
    }
}

TEST_F(MixCliTest, RefusedBeforeAnythingIsMixed)
{
    const auto numbered = [](const char* stem, int count, bool optional) {
        std::string list = optional ? "\n" : "";
        for (int i = 0; i < count; ++i)
            list += std::string(stem) + std::to_string(i) + "\n";
        return list;
    };
    writeFile(dir / "s.txt", numbered("s", 1000, false));
    writeFile(dir / "m.txt", numbered("m", 50, false));
    writeFile(dir / "c.txt", numbered("c", 100, true));
    writeFile(dir / "typed.txt", "plumber\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        { "BeyondTheLargestCampaign", { "--mix", "s.txt", "--mix", "m.txt", "--mix", "c.txt" },
            "Error: These lists would mix into 5050000 keywords, more than the largest campaign "
            "takes (5000000). Please shorten a list." },
        { "OneList", { "--mix", "s.txt" }, std::string(text::kMixSlotCount) },
        { "WithAKeywordFile", { "--mix", "s.txt", "--mix", "m.txt", "typed.txt" },
            std::string(text::kCliMixWithKeywordFile) },
        { "ListMissing", { "--mix", "s.txt", "--mix", "missing.txt" },
            "cannot read the mix list 'missing.txt'" },
        { "SlotBeyondTheLists", kMixThree + std::vector<std::string> { "--group-by-slot", "4" },
            std::string(text::kCliGroupBySlotRange) + "3" },
        { "GroupBySlotWithoutMix", { "--group-by-slot", "1", "typed.txt" },
            "--group-by-slot" + std::string(text::kCliMixOnlyWithMix) },
        { "GroupBySlotAndThemes",
            kMixThree
                + std::vector<std::string> { "--group-by-slot", "1", "--themes", "typed.txt" },
            std::string(text::kCliGroupBySlotThemes) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult result
            = run(kCommon + std::vector<std::string> { "--output-dir", "out" } + c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out" / "keywords.txt"));
    }
}

TEST_F(MixCliTest, ProjectKeepsTheListsAndMixesThemAgain)
{
    const std::vector<std::string> mix = kMixThree
        + std::vector<std::string> { "--permutations", "--group-by-slot", "1", "--list",
              "keywords" };
    const CliResult direct = run(kCommon + mix);
    ASSERT_EQ(direct.status, 0) << direct.err;
    const CliResult saved
        = run(kCommon + mix + std::vector<std::string> { "--save-project", "mixed.plovera" });
    ASSERT_EQ(saved.status, 0) << saved.err;
    const std::string project = readFile(dir / "mixed.plovera");
    EXPECT_NE(project.find("\"mixer\": {\n    \"lists\": [\n      \"plumber\\n  electrician "
                           "\\nPlumber\\n\",\n      \"\\nemergency\\n24 hour\\n\",\n      "
                           "\"london\\r\\nleeds\"\n    ],\n    \"permutations\": true,\n    "
                           "\"groupBySlot\": 1\n  }"),
        std::string::npos)
        << project;
    // The lists may go: the project holds them.
    std::filesystem::remove(dir / "services.txt");
    const CliResult reopened = run({ "--project", "mixed.plovera" });
    ASSERT_EQ(reopened.status, 0) << reopened.err;
    EXPECT_EQ(reopened.out, direct.out);
    // A keyword file beside the project takes the place of its lists.
    writeFile(dir / "typed.txt", "plumber\n");
    const CliResult typed = run({ "--project", "mixed.plovera", "typed.txt" });
    ASSERT_EQ(typed.status, 0) << typed.err;
    EXPECT_EQ(keywordRows(typed.out).size(), 1u);
}

} // namespace
