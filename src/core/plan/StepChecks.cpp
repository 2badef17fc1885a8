#include "core/plan/StepChecks.h"

#include "core/TextBytes.h"
#include "core/campaign/Numeric.h"
#include "core/keywords/Keywords.h"
#include "core/plan/PlanCounts.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace plovera {

namespace {

StepCheckFailure failure(std::string message, int buttonIndex, StepField field)
{
    return { std::move(message), buttonIndex + 1, field };
}

// The first setting, in the order of step 1, that one of the checks of "Next" refuses.
std::optional<StepField> firstRefusedSetting(const WizardState& state, std::int64_t adsCount)
{
    if (state.campaignName.empty())
        return StepField::CampaignName;
    if (state.keywordsPerAdGroup <= 0 || state.keywordsPerAdGroup > state.keywordLimit)
        return StepField::KeywordsPerAdGroup;
    // Written so that a NaN cost per click fails too.
    if (!(state.maxCpc > 0))
        return StepField::MaxCpc;
    if (state.matchTypeCount <= 0)
        return StepField::MatchTypes;
    if (adsCount <= 0)
        return StepField::Ads;
    return std::nullopt;
}

} // namespace

std::vector<std::string> checkedMatchTypes(const std::array<bool, kMatchTypeCount>& checked)
{
    std::vector<std::string> captions;
    for (std::size_t b = 0; b < checked.size(); ++b)
        if (checked[b])
            captions.emplace_back(kMatchTypeCaptions[b]);
    return captions;
}

void readStepSettings(WizardState& state, const StepInputs& inputs, const KeywordLines& keywords)
{
    state.matchTypeCount = static_cast<int>(
        std::count(inputs.matchTypeChecked.begin(), inputs.matchTypeChecked.end(), true));
    // The name as the lists will write it: a control character is never written, so a name of
    // nothing else is as empty as no name at all.
    state.campaignName = cleanKeyword(inputs.campaignText);
    // Out of range it becomes the nearest bound: above 32767 the per-ad-group limit rejects it,
    // below -32768 the not-positive test does.
    state.keywordsPerAdGroup = roundToInt16(numericValue(inputs.keyAdGroupText)).value;
    // The bid box turns a typed comma into a full stop, whatever the decimal mark of the lists;
    // a comma that reaches the text another way (a paste, a project, the command line) is read
    // the same: "1,75" is 1.75, never 1.
    std::string cpcText = inputs.cpcText;
    std::replace(cpcText.begin(), cpcText.end(), ',', '.');
    const double cpc = numericValue(cpcText);
    state.maxCpc = std::isfinite(cpc) ? cpc : 0.0;
    state.maxCpcText = inputs.cpcText;
    state.adGroupFromCampaign = inputs.adGroupFromCampaign;
    // After the settings, so the counts always belong to what the user sees in step 1.
    updateKeywordCounts(state, keywords);
}

std::string tooManyPerAdGroupMessage(const WizardState& state)
{
    std::string message(text::kMsgTooManyPerAdGroupA);
    appendNumber(message, state.keywordLimit);
    message += text::kMsgTooManyPerAdGroupB;
    return message;
}

std::string tooManyCampaignsMessage(const WizardState& state)
{
    std::string message(text::kMsgTooManyCampaignsA);
    appendNumber(message, state.campaignLimit);
    message += text::kMsgTooManyCampaignsB;
    return message;
}

std::string refusedFieldStatus(StepField field)
{
    std::string status(text::kStatusStoppedAt);
    const auto index = static_cast<std::size_t>(field);
    status += text::kStepFieldNames[std::min(index, text::kStepFieldNames.size() - 1)];
    return status;
}

std::optional<StepCheckFailure> stepCheckMessage(
    const WizardState& state, int buttonIndex, std::int64_t adsCount)
{
    if (buttonIndex == kButtonNext) {
        const std::optional<StepField> field = firstRefusedSetting(state, adsCount);
        if (!field)
            return std::nullopt;
        // Written so that a NaN cost per click fails too.
        const bool cpcPositive = state.maxCpc > 0;
        const bool incomplete = state.campaignName.empty() || state.keywordsPerAdGroup <= 0
            || !cpcPositive || adsCount <= 0 || state.matchTypeCount <= 0;
        // Past the per-ad-group limit is then the only refusal left.
        return failure(
            incomplete ? std::string(text::kMsgIncomplete) : tooManyPerAdGroupMessage(state),
            buttonIndex, *field);
    }
    if (buttonIndex == kButtonProcess) {
        if (state.keywordCount <= 0)
            return failure(std::string(text::kMsgNoKeywords), buttonIndex, StepField::Keywords);
        if (state.campaignCount > state.campaignLimit)
            return failure(tooManyCampaignsMessage(state), buttonIndex, StepField::Keywords);
    }
    return std::nullopt;
}

} // namespace plovera
