// plovera-cli's amounts in the platform files and the way its refusals quote what they refuse:
// the bid and the daily budget as written, never guessed, each refusal naming the option, and a
// message that stays short and shows what is hidden.

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using plovera::testing::CliFixture;
using plovera::testing::CliResult;
using plovera::testing::operator+;
using plovera::testing::writeFile;

struct AmountCliCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    // Standard error exactly.
    std::string err;
    // A line standard output holds (when the run writes).
    std::string outHolds;
};

void PrintTo(const AmountCliCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<std::string> kGoogle { "--format", "google-ads-editor", "--without-ads",
    "--eu-political-ads", "no" };
const std::vector<std::string> kMicrosoft { "--format", "microsoft-advertising", "--without-ads" };
const std::string kBudgetHint
    = "plovera-cli: give the daily budget of each new campaign with --daily-budget AMOUNT\n";
const std::string kBidHint
    = "plovera-cli: give the maximum cost per click of each ad group with --max-cpc X\n";
const std::string kGoogleAdGroup = "My Campaign 01,,,,,,AdGroup-My Campaign 0001,";

class AmountCliTest : public CliFixture, public testing::WithParamInterface<AmountCliCase> { };

TEST_P(AmountCliTest, WrittenPlainlyOrRefusedWithTheOptionNamed)
{
    writeFile(dir / "kw.txt", "red shoes\nblue shoes\n");
    writeFile(dir / "ads.tsv", "Head\tDesc one\tDesc two\texample.com\texample.com/x\n");
    const AmountCliCase& c = GetParam();
    const CliResult r = run(c.args + std::vector<std::string> { "kw.txt" });
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err, c.err);
    if (!c.outHolds.empty()) {
        EXPECT_NE(r.out.find(c.outHolds), std::string::npos) << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Amounts, AmountCliTest,
    testing::Values(AmountCliCase { "BidWithACommaAndCommaLists",
                        kGoogle
                            + std::vector<std::string> { "--daily-budget", "1,75", "--max-cpc",
                                "1,75", "--decimal-separator", "," },
                        0, "", kGoogleAdGroup + "1.75," },
        AmountCliCase { "SubCentBid",
            kGoogle + std::vector<std::string> { "--daily-budget", "5", "--max-cpc", "0.00001" }, 2,
            "Error: The maximum CPC \"0.00001\" has more than two decimals; the platforms take "
            "whole cents, such as 12.50.\n"
                + kBidHint,
            "" },
        AmountCliCase { "SubCentBudget",
            kMicrosoft + std::vector<std::string> { "--daily-budget", "0.00001" }, 2,
            "Error: The daily budget \"0.00001\" has more than two decimals; the platforms take "
            "whole cents, such as 12.50.\n"
                + kBudgetHint,
            "" },
        AmountCliCase { "ExponentBid",
            kGoogle + std::vector<std::string> { "--daily-budget", "5", "--max-cpc", "1e15" }, 2,
            "Error: The maximum CPC \"1e15\" is not an amount: write digits with at most one "
            "decimal mark, such as 25 or 12.50.\n"
                + kBidHint,
            "" },
        AmountCliCase { "BidPastTheCeiling",
            kMicrosoft
                + std::vector<std::string> { "--daily-budget", "5", "--max-cpc",
                    "123456789012345678" },
            2,
            "Error: The maximum CPC \"123456789012345678\" is above 999999999999.99, the most a "
            "platform file takes.\n"
                + kBidHint,
            "" },
        AmountCliCase { "BudgetPastTheCeiling",
            kGoogle + std::vector<std::string> { "--daily-budget", "1000000000000" }, 2,
            "Error: The daily budget \"1000000000000\" is above 999999999999.99, the most a "
            "platform file takes.\n"
                + kBudgetHint,
            "" },
        AmountCliCase { "BudgetWithLeadingZeros",
            kGoogle
                + std::vector<std::string> { "--daily-budget",
                    "00000000000000000000000000000000000000000.01" },
            0, "", "My Campaign 01,Search,Paused,0.01,Manual CPC," },
        AmountCliCase { "BudgetWithAGroupSeparator",
            kGoogle + std::vector<std::string> { "--daily-budget", "12,345" }, 2,
            "Error: The daily budget \"12,345\" can be read two ways, its marks grouping digits or "
            "marking decimals: write it with one decimal mark and no grouping, such as 1000.50.\n"
                + kBudgetHint,
            "" },
        AmountCliCase { "BidWithTwoMarks",
            kGoogle + std::vector<std::string> { "--daily-budget", "5", "--max-cpc", "1.000,50" },
            2,
            "Error: The maximum CPC \"1.000,50\" can be read two ways, its marks grouping digits "
            "or "
            "marking decimals: write it with one decimal mark and no grouping, such as 1000.50.\n"
                + kBidHint,
            "" },
        AmountCliCase { "BudgetWithATab",
            kGoogle + std::vector<std::string> { "--daily-budget", "5\t" }, 2,
            "Error: The daily budget \"5<U+0009>\" is not an amount: write digits with at most one "
            "decimal mark, such as 25 or 12.50.\n"
                + kBudgetHint,
            "" },
        // The classic lists keep their own number format.
        AmountCliCase { "ClassicListKeepsItsFormat",
            { "--ads", "ads.tsv", "--list", "adgroups", "--max-cpc", "0.00001" }, 0, "",
            "My Campaign 01\tAdGroup-My Campaign 0001\t1E-05\r\n" },
        // A format that writes no ads has no word about them.
        AmountCliCase { "NoAdsHintWhereNoAdsAreNeeded",
            { "--format", "marked-keywords", "--max-cpc", "0" }, 2,
            "Error: Oops..Ding Dong! Please complete all necessary field before continue..\n", "" },
        AmountCliCase { "NoAdsHintWithoutAds",
            kGoogle + std::vector<std::string> { "--daily-budget", "5", "--max-cpc", "0" }, 2,
            "Error: Oops..Ding Dong! Please complete all necessary field before continue..\n",
            "" }),
    [](const auto& c) { return std::string(c.param.name); });

// A project keeps the bid and the budget as typed; its run refuses them as the options are.
class AmountProjectTest : public CliFixture { };

TEST_F(AmountProjectTest, RefusesTheSameAmounts)
{
    writeFile(dir / "kw.txt", "red shoes\nblue shoes\n");
    const CliResult saved = run(kGoogle
        + std::vector<std::string> { "--daily-budget", "12,345", "--max-cpc", "1,75",
            "--save-project", "p.plovera", "kw.txt" });
    ASSERT_EQ(saved.status, 0) << saved.err;
    const CliResult r = run({ "--project", "p.plovera" });
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
        "Error: The daily budget \"12,345\" can be read two ways, its marks grouping digits or "
        "marking decimals: write it with one decimal mark and no grouping, such as 1000.50.\n"
            + kBudgetHint);
    const CliResult mended = run({ "--project", "p.plovera", "--daily-budget", "12,35" });
    EXPECT_EQ(mended.status, 0) << mended.err;
    EXPECT_NE(mended.out.find("My Campaign 01,Search,Paused,12.35,Manual CPC,"), std::string::npos);
    EXPECT_NE(mended.out.find(kGoogleAdGroup + "1.75,"), std::string::npos);
}

class RefusalQuoteTest : public CliFixture { };

// One keyword of 4 MB refused by a platform: the message quotes its first 80 characters.
TEST_F(RefusalQuoteTest, AHugeKeywordMakesAShortMessage)
{
    writeFile(dir / "kw.txt", std::string(4'000'000, 'k') + "\nblue shoes\n");
    const CliResult r = run(kGoogle
        + std::vector<std::string> {
            "--daily-budget", "5", "--ad-group-names", "keyword", "kw.txt" });
    EXPECT_EQ(r.status, 2);
    const std::string quoted = std::string(80, 'k') + "\u2026";
    EXPECT_EQ(r.err,
        "Error: Google Ads takes keywords of at most 80 characters; the keyword \"" + quoted
            + "\" in ad group \"" + quoted + "\" has 4000000.\n");
}

} // namespace
