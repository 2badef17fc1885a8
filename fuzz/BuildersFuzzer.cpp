// The three lists over settings, ads and keyword lines made from the input bytes. Whatever
// they hold, every line must keep its field count and CR LF, the line counts must follow the
// ad group and campaign formulas, and the numbering must follow the packing rule.

#include "FuzzCheck.h"

#include "core/Progress.h"
#include "core/WizardState.h"
#include "core/campaign/Ads.h"
#include "core/generate/ListBuilders.h"
#include "core/generate/Numbering.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/Keywords.h"
#include "core/plan/PlanCounts.h"
#include "core/text.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace plovera;
using namespace plovera::fuzz;

namespace {

std::int64_t ceilDiv(std::int64_t a, std::int64_t b)
{
    return (a + b - 1) / b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);

    WizardState state;
    setStartupLimits(state);
    // Small campaigns too, so that short inputs already cross campaign boundaries.
    state.adGroupsPerCampaign = provider.ConsumeIntegralInRange<std::int16_t>(1, 100);
    state.adGroupFromCampaign = provider.ConsumeBool();
    state.keywordsPerAdGroup = provider.ConsumeIntegralInRange<std::int16_t>(1, 2000);
    state.maxCpc = provider.ConsumeFloatingPoint<double>();
    state.campaignName = provider.ConsumeRandomLengthString(40);

    const std::array<std::string_view, 3> captions { text::kMatchBroad, text::kMatchExact,
        text::kMatchPhrase };
    const auto typeMask = provider.ConsumeIntegralInRange<unsigned>(0, 7);
    std::vector<std::string> matchTypes;
    for (std::size_t t = 0; t < captions.size(); ++t) {
        if (typeMask & (1u << t))
            matchTypes.emplace_back(captions[t]);
    }
    state.matchTypeCount = static_cast<int>(matchTypes.size());

    std::vector<Ad> ads(provider.ConsumeIntegralInRange<std::size_t>(0, 3));
    for (Ad& ad : ads) {
        for (std::string& adText : ad.texts)
            adText = provider.ConsumeRandomLengthString(30);
    }
    const std::string separator = provider.ConsumeBool() ? "." : ",";

    const StringKeywordLines box(provider.ConsumeRemainingBytesAsString());
    updateKeywordCounts(state, box);
    const std::int64_t keywordCount = state.keywordCount;
    const std::int64_t adGroupCount = state.adGroupCount;
    FUZZ_CHECK(adGroupCount == adGroupCountFor(state, keywordCount));
    FUZZ_CHECK(state.campaignCount == ceilDiv(adGroupCount, state.adGroupsPerCampaign));

    const ListInput input { state, box, matchTypes, ads, separator };
    NoProgress progress;
    const std::string adGroupList = generateAdGroupList(input, progress);
    const std::string keywordList = generateKeywordList(input, progress);
    const std::string adTextList = generateAdTextList(input, progress);

    const std::string name = withoutBreakingControls(state.campaignName);
    const std::int64_t perCampaign = state.adGroupsPerCampaign;
    const bool fromCampaign = state.adGroupFromCampaign;
    // Ad groups (and so lines of the ad group list) in the lists' own order.
    const std::int64_t items = fromCampaign ? adGroupCount : keywordCount;
    FUZZ_CHECK(fromCampaign
            ? adGroupCount == ceilDiv(keywordCount * state.matchTypeCount, state.keywordsPerAdGroup)
            : adGroupCount == keywordCount);
    // Keyword k (from 1) is the k-th line that is not blank.
    std::vector<std::string_view> keywords;
    for (std::int64_t i = 0; i < box.lineCount(); ++i) {
        if (!isBlankKeyword(box.line(i)))
            keywords.push_back(box.line(i));
    }
    FUZZ_CHECK(static_cast<std::int64_t>(keywords.size()) == keywordCount);
    const auto keywordField = [&](std::int64_t k) {
        return withoutBreakingControls(keywords[static_cast<std::size_t>(k - 1)]);
    };
    const auto campaignOf
        = [&](std::int64_t item) { return campaignField(name, ceilDiv(item, perCampaign)); };
    const auto adGroupOf = [&](std::int64_t item) {
        return fromCampaign ? adGroupField(name, item) : keywordField(item);
    };

    const std::string bid = withoutBreakingControls(bidText(state.maxCpc, separator));
    const std::vector<std::string_view> adGroupLines = splitCrLfLines(adGroupList);
    FUZZ_CHECK(static_cast<std::int64_t>(adGroupLines.size()) == items);
    for (std::int64_t i = 1; i <= items; ++i) {
        const auto fields = splitTabs(adGroupLines[static_cast<std::size_t>(i - 1)]);
        FUZZ_CHECK(fields.size() == 3);
        FUZZ_CHECK(fields[0] == campaignOf(i));
        FUZZ_CHECK(fields[1] == adGroupOf(i));
        FUZZ_CHECK(fields[2] == bid);
    }

    // Campaign naming packs the match type entries of every keyword, in order, into ad groups
    // of keywordsPerAdGroup; keyword naming gives each keyword line its own ad group.
    const std::vector<std::string_view> keywordLines = splitCrLfLines(keywordList);
    const auto typeCount = static_cast<std::int64_t>(matchTypes.size());
    FUZZ_CHECK(static_cast<std::int64_t>(keywordLines.size()) == keywordCount * typeCount);
    std::int64_t entry = 0;
    for (std::int64_t k = 1; k <= keywordCount; ++k) {
        const std::string keyword = keywordField(k);
        for (std::int64_t t = 0; t < typeCount; ++t, ++entry) {
            const auto fields = splitTabs(keywordLines[static_cast<std::size_t>(entry)]);
            FUZZ_CHECK(fields.size() == 4);
            const std::int64_t adGroup = fromCampaign ? entry / state.keywordsPerAdGroup + 1 : k;
            FUZZ_CHECK(adGroup <= std::max<std::int64_t>(items, 1));
            FUZZ_CHECK(fields[0] == campaignOf(adGroup));
            FUZZ_CHECK(fields[1] == adGroupOf(adGroup));
            FUZZ_CHECK(fields[2] == keyword);
            FUZZ_CHECK(fields[3] == matchTypes[static_cast<std::size_t>(t)]);
        }
    }
    // The last entry lands in the last ad group the count promised.
    if (fromCampaign && entry > 0)
        FUZZ_CHECK((entry - 1) / state.keywordsPerAdGroup + 1 == adGroupCount);

    const std::vector<std::string_view> adTextLines = splitCrLfLines(adTextList);
    const auto adCount = static_cast<std::int64_t>(ads.size());
    FUZZ_CHECK(static_cast<std::int64_t>(adTextLines.size()) == items * adCount);
    for (std::int64_t i = 1; i <= items; ++i) {
        for (std::int64_t a = 0; a < adCount; ++a) {
            const auto fields
                = splitTabs(adTextLines[static_cast<std::size_t>((i - 1) * adCount + a)]);
            FUZZ_CHECK(fields.size() == 7);
            FUZZ_CHECK(fields[0] == campaignOf(i));
            FUZZ_CHECK(fields[1] == adGroupOf(i));
            for (std::size_t f = 0; f < kAdFieldCount; ++f)
                FUZZ_CHECK(fields[2 + f]
                    == withoutBreakingControls(ads[static_cast<std::size_t>(a)].texts[f]));
        }
    }
    return 0;
}
