#include "core/negatives/CrossNegatives.h"
#include "core/Messages.h"

#include "core/negatives/NegativeText.h"
#include "core/negatives/WordIndex.h"
#include "core/negatives/Words.h"
#include "core/text.h"

#include <unordered_map>

namespace plovera {

namespace {

using negatives::Words;

// A campaign's distinct searches (its keywords, as folded words) and who holds them.
struct Searches {
    std::vector<std::uint32_t> words;
    std::vector<std::size_t> offsets { 0 };
    // The first keyword line with that text, which the negative is written from.
    std::vector<std::int64_t> lines;
    // The ad groups holding the search as a keyword, each once.
    std::vector<std::vector<std::uint32_t>> holders;

    Words wordsOf(std::size_t search) const
    {
        return Words(words).subspan(offsets[search], offsets[search + 1] - offsets[search]);
    }
    std::size_t size() const { return lines.size(); }
};

// A broad or phrase keyword of an ad group: the search it was written as, matched loosely.
struct Matcher {
    std::uint32_t search;
    std::uint32_t adGroup;
    NegativeMatch match;
};

void campaignNegatives(const PlanCampaign& campaign, const KeywordLines& keywords,
    std::vector<std::vector<std::int64_t>>& out, std::int64_t& total)
{
    out.assign(campaign.adGroups.size(), {});
    negatives::Vocabulary vocabulary;
    Searches searches;
    std::unordered_map<std::string, std::uint32_t, negatives::WordHash, std::equal_to<>> searchOf;
    std::vector<Matcher> matchers;
    std::string buffer;
    std::string folded;
    std::vector<std::string_view> words;
    std::vector<std::uint32_t> numbers;

    for (std::size_t g = 0; g < campaign.adGroups.size(); ++g) {
        const auto adGroup = static_cast<std::uint32_t>(g);
        for (const PlanEntry& entry : campaign.adGroups[g].entries) {
            negatives::foldedWords(lineAt(keywords, entry.line, buffer), folded, words);
            if (words.empty())
                continue;
            numbers.clear();
            for (const std::string_view word : words)
                numbers.push_back(vocabulary.intern(word));
            const std::string_view key = negatives::wordsKey(numbers);
            auto found = searchOf.find(key);
            if (found == searchOf.end()) {
                const auto search = static_cast<std::uint32_t>(searches.size());
                found = searchOf.emplace(std::string(key), search).first;
                searches.words.insert(searches.words.end(), numbers.begin(), numbers.end());
                searches.offsets.push_back(searches.words.size());
                searches.lines.push_back(entry.line);
                searches.holders.emplace_back();
            }
            const std::uint32_t search = found->second;
            auto& holders = searches.holders[search];
            if (holders.empty() || holders.back() != adGroup)
                holders.push_back(adGroup);
            if (entry.match != NegativeMatch::Exact)
                matchers.push_back({ search, adGroup, entry.match });
        }
    }
    if (matchers.empty())
        return;

    // How many searches hold each word, to file each matcher under its rarest word.
    std::vector<std::int64_t> searchesHolding(vocabulary.size(), 0);
    std::vector<std::int64_t> lastSeen(vocabulary.size(), -1);
    for (std::size_t s = 0; s < searches.size(); ++s)
        for (const std::uint32_t word : searches.wordsOf(s))
            if (lastSeen[word] != static_cast<std::int64_t>(s)) {
                lastSeen[word] = static_cast<std::int64_t>(s);
                ++searchesHolding[word];
            }
    std::vector<std::vector<std::uint32_t>> filed(vocabulary.size());
    for (std::size_t m = 0; m < matchers.size(); ++m) {
        const Words matcherWords = searches.wordsOf(matchers[m].search);
        std::uint32_t rarest = matcherWords.front();
        for (const std::uint32_t word : matcherWords)
            if (searchesHolding[word] < searchesHolding[rarest])
                rarest = word;
        filed[rarest].push_back(static_cast<std::uint32_t>(m));
    }

    // Each search against the matchers filed under its words. An ad group gets a search once:
    // searches are visited in order, so the last search added to it tells.
    std::fill(lastSeen.begin(), lastSeen.end(), -1);
    std::vector<std::int64_t> lastAdded(campaign.adGroups.size(), -1);
    for (std::size_t s = 0; s < searches.size(); ++s) {
        const Words searchWords = searches.wordsOf(s);
        const auto& holders = searches.holders[s];
        for (const std::uint32_t word : searchWords) {
            if (lastSeen[word] == static_cast<std::int64_t>(s))
                continue;
            lastSeen[word] = static_cast<std::int64_t>(s);
            for (const std::uint32_t m : filed[word]) {
                const Matcher& matcher = matchers[m];
                if (lastAdded[matcher.adGroup] == static_cast<std::int64_t>(s))
                    continue;
                bool holds = false;
                for (const std::uint32_t holder : holders)
                    if (holder == matcher.adGroup) {
                        holds = true;
                        break;
                    }
                if (holds)
                    continue;
                const Words matcherWords = searches.wordsOf(matcher.search);
                const bool matches = matcher.match == NegativeMatch::Broad
                    ? negatives::holdsAll(matcherWords, searchWords)
                    : negatives::holdsRun(matcherWords, searchWords);
                if (!matches)
                    continue;
                lastAdded[matcher.adGroup] = static_cast<std::int64_t>(s);
                out[matcher.adGroup].push_back(searches.lines[s]);
                ++total;
            }
        }
    }
}

} // namespace

CrossNegatives crossGroupNegatives(const NegativePlan& plan, const KeywordLines& keywords)
{
    CrossNegatives result;
    result.lines.resize(plan.size());
    for (std::size_t c = 0; c < plan.size(); ++c)
        campaignNegatives(plan[c], keywords, result.lines[c], result.total);
    return result;
}

std::optional<std::string> checkNegativeLimits(const NegativePlan& plan,
    std::size_t campaignNegatives, const CrossNegatives* crossNegatives,
    const NegativeLimits& limits)
{
    const auto beyond = [&](std::int64_t limit, std::string_view what, std::string entity) {
        return negatives::fillIn(text::kNegBeyondLimit,
            { std::string(limits.platform), std::to_string(limit), std::string(what),
                std::move(entity) });
    };
    const auto campaignCount = static_cast<std::int64_t>(campaignNegatives);
    if (limits.campaignNegativesPerAccount > 0 && campaignCount > 0
        && campaignCount * static_cast<std::int64_t>(plan.size())
            > limits.campaignNegativesPerAccount)
        return beyond(limits.campaignNegativesPerAccount, text::kNegWhatAccountCampaignNegatives,
            negatives::fillIn(text::kNegEntityAccount, { std::to_string(plan.size()) }));
    // The account's ad group targeting items: refused before the first row, with how many fit.
    if (limits.adGroupItemsPerAccount > 0 && crossNegatives && crossNegatives->total > 0) {
        std::int64_t keywords = 0;
        for (const PlanCampaign& campaign : plan) {
            for (const PlanAdGroup& adGroup : campaign.adGroups)
                keywords += static_cast<std::int64_t>(adGroup.entries.size());
        }
        const std::int64_t all = keywords + crossNegatives->total;
        if (all > limits.adGroupItemsPerAccount)
            return negatives::fillIn(text::kExportAdGroupItemsBeyond,
                { std::string(limits.platform), std::to_string(limits.adGroupItemsPerAccount),
                    std::to_string(keywords), std::to_string(crossNegatives->total),
                    std::to_string(all) });
    }
    for (std::size_t c = 0; c < plan.size(); ++c) {
        const PlanCampaign& campaign = plan[c];
        if (limits.perCampaign > 0 && campaignCount > limits.perCampaign)
            return beyond(limits.perCampaign, text::kNegWhatCampaignNegatives,
                fillQuoted(text::kNegEntityCampaign, { campaign.name }));
        if (limits.perAdGroup <= 0)
            continue;
        for (std::size_t g = 0; g < campaign.adGroups.size(); ++g) {
            std::int64_t count = 0;
            if (crossNegatives && c < crossNegatives->lines.size()
                && g < crossNegatives->lines[c].size())
                count = static_cast<std::int64_t>(crossNegatives->lines[c][g].size());
            if (limits.adGroupLimitCountsKeywords)
                count += static_cast<std::int64_t>(campaign.adGroups[g].entries.size());
            if (count > limits.perAdGroup)
                return beyond(limits.perAdGroup,
                    limits.adGroupLimitCountsKeywords ? text::kNegWhatAdGroupItems
                                                      : text::kNegWhatAdGroupNegatives,
                    fillQuoted(
                        text::kNegEntityAdGroup, { campaign.adGroups[g].name, campaign.name }));
        }
    }
    return std::nullopt;
}

} // namespace plovera
