#include "campaign/StepChecks.h"

#include "campaign/Numeric.h"
#include "keywords/Keywords.h"
#include "text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace plovera {

namespace {

// Spaces only: a tab or other blank around the name stays part of it.
std::string_view trimSpaces(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

StepCheckFailure failure(std::string message, int buttonIndex)
{
    return { std::move(message), buttonIndex + 1 };
}

} // namespace

void readStepSettings(WizardState& state, const StepInputs& inputs, const KeywordLines& keywords)
{
    state.bytMatchTypeCount = static_cast<int>(
        std::count(inputs.matchTypeChecked.begin(), inputs.matchTypeChecked.end(), true));
    state.strCampaignName = std::string(trimSpaces(inputs.campaignText));
    // Out of range it becomes the nearest bound: above 32767 the per-ad-group limit rejects it,
    // below -32768 the not-positive test does.
    state.intMaxKeywordsPerAdGroup = roundToInt16(numericValue(inputs.keyAdGroupText)).value;
    const double cpc = numericValue(inputs.cpcText);
    state.dblMaxCPC = std::isfinite(cpc) ? cpc : 0.0;
    state.blnAdGroupFromCampaign = inputs.adGroupFromCampaign;
    // After the settings, so the counts always belong to what the user sees in step 1.
    updateKeywordCounts(state, keywords);
}

std::string tooManyPerAdGroupMessage(const WizardState& state)
{
    std::string message(text::kMsgTooManyPerAdGroupA);
    appendNumber(message, state.lngKeywordLimit);
    message += text::kMsgTooManyPerAdGroupB;
    return message;
}

std::string tooManyCampaignsMessage(const WizardState& state)
{
    std::string message(text::kMsgTooManyCampaignsA);
    appendNumber(message, state.intCampaignLimit);
    message += text::kMsgTooManyCampaignsB;
    return message;
}

std::optional<StepCheckFailure> stepCheckMessage(
    const WizardState& state, int buttonIndex, std::int64_t adsCount)
{
    if (buttonIndex == kButtonNext) {
        // Written so that a NaN cost per click fails too.
        const bool cpcPositive = state.dblMaxCPC > 0;
        if (state.strCampaignName.empty() || state.intMaxKeywordsPerAdGroup <= 0 || !cpcPositive
            || adsCount <= 0)
            return failure(std::string(text::kMsgIncomplete), buttonIndex);
        if (state.intMaxKeywordsPerAdGroup > state.lngKeywordLimit)
            return failure(tooManyPerAdGroupMessage(state), buttonIndex);
    } else if (buttonIndex == kButtonProcess) {
        if (state.lngKeywordCount <= 0)
            return failure(std::string(text::kMsgNoKeywords), buttonIndex);
        if (state.intCampaignCount > state.intCampaignLimit)
            return failure(tooManyCampaignsMessage(state), buttonIndex);
    }
    return std::nullopt;
}

} // namespace plovera
