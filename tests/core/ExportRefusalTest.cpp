#include "core/export/ExportRefusal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using plovera::ExportFrontEnd;
using plovera::ExportProblemKind;
using plovera::ExportRemedy;

const std::string kBudgetHint
    = "\nplovera-cli: give the daily budget of each new campaign with --daily-budget AMOUNT";
const std::string kBidHint
    = "\nplovera-cli: give the maximum cost per click of each ad group with --max-cpc X";
const std::string kWithoutAdsHint = "\nplovera-cli: give --without-ads to export the campaigns, "
                                    "ad groups and keywords without ads";
const std::string kWithoutAdsQuestion
    = "\n\nExport the campaigns, ad groups and keywords without ads?";

struct RefusalCase {
    ExportProblemKind kind;
    ExportRemedy remedy;
    // What each front end adds to the problem's sentence.
    std::string windowTail;
    std::string commandLineTail;
};

// Every kind of refusal: what answers it and the words each front end gives it.
TEST(ExportRefusal, EachKindHasItsRemedyAndWords)
{
    const RefusalCase cases[] {
        { ExportProblemKind::DailyBudgetMissing, ExportRemedy::DailyBudget, "", kBudgetHint },
        { ExportProblemKind::DailyBudgetInvalid, ExportRemedy::DailyBudget, "", kBudgetHint },
        { ExportProblemKind::BidInvalid, ExportRemedy::Bid, "", kBidHint },
        { ExportProblemKind::AdsCannotMakeResponsiveSearchAd, ExportRemedy::WithoutAds,
            kWithoutAdsQuestion, kWithoutAdsHint },
        { ExportProblemKind::BeyondPlatformLimit, ExportRemedy::None, "", "" },
        { ExportProblemKind::NegativesNotTaken, ExportRemedy::None, "", "" },
        { ExportProblemKind::BroadNegativesNotTaken, ExportRemedy::BroadNegativesAsPhrase, "",
            "\nplovera-cli: give --broad-negatives-as-phrase to write the broad negative keywords "
            "as phrase negative keywords" },
    };
    const std::string sentence = "The daily budget \"x\" is not an amount.";
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const plovera::ExportProblem problem { c.kind, sentence };
        EXPECT_EQ(plovera::exportRemedy(c.kind), c.remedy);
        EXPECT_EQ(
            plovera::exportRefusalText(problem, ExportFrontEnd::Window), sentence + c.windowTail);
        EXPECT_EQ(plovera::exportRefusalText(problem, ExportFrontEnd::CommandLine),
            "Error: " + sentence + c.commandLineTail);
    }
}

} // namespace
