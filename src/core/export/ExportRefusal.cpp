#include "core/export/ExportRefusal.h"

#include "core/text.h"

#include <string_view>

namespace plovera {

ExportRemedy exportRemedy(ExportProblemKind kind)
{
    switch (kind) {
    case ExportProblemKind::DailyBudgetMissing:
    case ExportProblemKind::DailyBudgetInvalid:
        return ExportRemedy::DailyBudget;
    case ExportProblemKind::BidInvalid:
        return ExportRemedy::Bid;
    case ExportProblemKind::AdsCannotMakeResponsiveSearchAd:
        return ExportRemedy::WithoutAds;
    case ExportProblemKind::BroadNegativesNotTaken:
        return ExportRemedy::BroadNegativesAsPhrase;
    case ExportProblemKind::BeyondPlatformLimit:
    case ExportProblemKind::NegativesNotTaken:
        break;
    }
    return ExportRemedy::None;
}

namespace {

std::string_view commandLineHint(ExportRemedy remedy)
{
    switch (remedy) {
    case ExportRemedy::DailyBudget:
        return text::kCliDailyBudgetHint;
    case ExportRemedy::Bid:
        return text::kCliMaxCpcHint;
    case ExportRemedy::WithoutAds:
        return text::kCliWithoutAdsHint;
    case ExportRemedy::BroadNegativesAsPhrase:
        return text::kCliBroadNegativesHint;
    case ExportRemedy::None:
        break;
    }
    return {};
}

} // namespace

std::string exportRefusalText(const ExportProblem& problem, ExportFrontEnd frontEnd)
{
    const ExportRemedy remedy = exportRemedy(problem.kind);
    if (frontEnd == ExportFrontEnd::Window) {
        std::string words = problem.message;
        if (remedy == ExportRemedy::WithoutAds) {
            words += text::kExportQuestionJoint;
            words += text::kExportWithoutAdsQuestion;
        }
        return words;
    }
    std::string words(text::kCliErrorLead);
    words += problem.message;
    if (const std::string_view hint = commandLineHint(remedy); !hint.empty()) {
        words += '\n';
        words += hint;
    }
    return words;
}

} // namespace plovera
