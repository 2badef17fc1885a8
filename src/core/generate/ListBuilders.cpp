#include "generate/ListBuilders.h"

#include "Arithmetic.h"
#include "generate/FieldText.h"
#include "generate/Numbering.h"
#include "text.h"

#include <cstring>
#include <stdexcept>
#include <string_view>

namespace plovera {

namespace {

constexpr std::string_view kTab = "\t";
constexpr std::string_view kLineEnd = "\r\n";

// Every builder runs its loop twice: once through a SizeCounter to learn the exact length of
// the list, then through a Writer into a string of that length. Both passes go through the
// same code, so they cannot disagree about a byte.
class SizeCounter {
public:
    void put(std::string_view bytes) { m_size += bytes.size(); }
    std::size_t size() const { return m_size; }

private:
    std::size_t m_size = 0;
};

class Writer {
public:
    explicit Writer(std::string& out)
        : m_next(out.data())
        , m_end(out.data() + out.size())
    {
    }

    void put(std::string_view bytes)
    {
        // Only a keyword source that changed between the passes could get here.
        if (bytes.size() > static_cast<std::size_t>(m_end - m_next))
            throw std::logic_error("list text grew while it was being written");
        if (!bytes.empty())
            std::memcpy(m_next, bytes.data(), bytes.size());
        m_next += bytes.size();
    }

    bool full() const { return m_next == m_end; }

private:
    char* m_next;
    char* m_end;
};

template <class Pass> std::string buildInTwoPasses(Pass&& pass, Progress& progress)
{
    NoProgress silent;
    SizeCounter counter;
    pass(counter, silent);
    std::string out(counter.size(), '\0');
    Writer writer(out);
    pass(writer, progress);
    if (!writer.full())
        throw std::logic_error("list text shrank while it was being written");
    return out;
}

// Keyword line k (from 1) as a field, "" outside the box. The view is valid until the next
// call.
class KeywordFields {
public:
    explicit KeywordFields(const KeywordLines& lines)
        : m_lines(lines)
        , m_count(lines.lineCount())
    {
    }

    std::string_view field(std::int64_t k)
    {
        if (k < 1 || k > m_count)
            return {};
        m_lines.readLine(k - 1, m_buffer);
        return sanitizeFieldInPlace(m_buffer);
    }

private:
    const KeywordLines& m_lines;
    std::int64_t m_count;
    std::string m_buffer;
};

std::int64_t adGroupsPerCampaign(const WizardState& state)
{
    if (state.intAdGroupsPerCampaign < 1)
        throw std::invalid_argument("ad groups per campaign must be at least 1");
    return state.intAdGroupsPerCampaign;
}

// "<campaign field>\t" for the items of one campaign, rebuilt only when the campaign
// changes.
class CampaignPrefix {
public:
    CampaignPrefix(std::string_view campaignName, std::int64_t perCampaign)
        : m_name(campaignName)
        , m_perCampaign(perCampaign)
    {
    }

    std::string_view forItem(std::int64_t item)
    {
        const std::int64_t campaign = ceilDiv(item, m_perCampaign);
        if (campaign != m_campaign) {
            m_campaign = campaign;
            m_text.clear();
            appendCampaignField(m_text, m_name, campaign);
            m_text.append(kTab);
        }
        return m_text;
    }

private:
    std::string_view m_name;
    std::int64_t m_perCampaign;
    std::int64_t m_campaign = 0;
    std::string m_text;
};

// "<campaign field>\t<ad group field>" of numbered ad group g.
void numberedAdGroupPrefix(
    std::string& out, std::string_view name, std::int64_t adGroup, std::int64_t perCampaign)
{
    out.clear();
    appendCampaignField(out, name, ceilDiv(adGroup, perCampaign));
    out.append(kTab);
    appendAdGroupField(out, name, adGroup);
}

} // namespace

std::string GenerateAdGroupList(const ListInput& input, Progress& progress)
{
    const WizardState& state = input.state;
    const std::int64_t perCampaign = adGroupsPerCampaign(state);
    const bool fromCampaign = state.blnAdGroupFromCampaign;
    const std::int64_t items = fromCampaign ? state.lngAdGroupCount : state.lngKeywordCount;
    const std::string name = sanitizeField(state.strCampaignName);
    // The bid closes every line.
    const std::string bidTail = std::string(kTab)
        + sanitizeField(bidText(state.dblMaxCPC, input.decimalSeparator)) + std::string(kLineEnd);

    progress.setCaption(text::kGeneratingAdGroups);
    progress.setRange(items);
    return buildInTwoPasses(
        [&](auto& out, Progress& report) {
            KeywordFields keywords(input.keywords);
            CampaignPrefix campaign(name, perCampaign);
            std::string prefix;
            for (std::int64_t i = 1; i <= items; ++i) {
                report.pump();
                report.setValue(i - 1);
                if (fromCampaign) {
                    numberedAdGroupPrefix(prefix, name, i, perCampaign);
                    out.put(prefix);
                } else {
                    out.put(campaign.forItem(i));
                    out.put(keywords.field(i));
                }
                out.put(bidTail);
            }
        },
        progress);
}

std::string GenerateKeywordList(const ListInput& input, Progress& progress)
{
    const WizardState& state = input.state;
    const std::int64_t perCampaign = adGroupsPerCampaign(state);
    const bool fromCampaign = state.blnAdGroupFromCampaign;
    const std::int64_t keywordCount = state.lngKeywordCount;
    const std::int64_t perAdGroup = state.intMaxKeywordsPerAdGroup;
    if (fromCampaign && perAdGroup < 1)
        throw std::invalid_argument("keywords per ad group must be at least 1");
    const std::string name = sanitizeField(state.strCampaignName);
    // "\t<match type>\r\n" per checked box: the end of every line of that type.
    std::vector<std::string> typeTails;
    for (const std::string& caption : input.matchTypes)
        typeTails.push_back(std::string(kTab) + sanitizeField(caption) + std::string(kLineEnd));

    progress.setCaption(text::kGeneratingKeywords);
    progress.setRange(keywordCount);
    return buildInTwoPasses(
        [&](auto& out, Progress& report) {
            KeywordFields keywords(input.keywords);
            CampaignPrefix campaign(name, perCampaign);
            // Campaign naming: the entries fill ad groups of perAdGroup in turn; the prefix
            // "<campaign>\t<ad group>\t" changes only when a new ad group starts.
            std::int64_t adGroup = 0;
            std::int64_t entriesInAdGroup = perAdGroup;
            std::string prefix;
            for (std::int64_t k = 1; k <= keywordCount; ++k) {
                report.pump();
                report.setValue(k - 1);
                if (typeTails.empty())
                    continue;
                const std::string_view keyword = keywords.field(k);
                for (const std::string& tail : typeTails) {
                    report.pump();
                    if (fromCampaign) {
                        if (entriesInAdGroup == perAdGroup) {
                            ++adGroup;
                            entriesInAdGroup = 0;
                            numberedAdGroupPrefix(prefix, name, adGroup, perCampaign);
                            prefix.append(kTab);
                        }
                        ++entriesInAdGroup;
                        out.put(prefix);
                    } else {
                        out.put(campaign.forItem(k));
                        out.put(keyword);
                        out.put(kTab);
                    }
                    out.put(keyword);
                    out.put(tail);
                }
            }
        },
        progress);
}

std::string GenerateAdTextList(const ListInput& input, Progress& progress)
{
    const WizardState& state = input.state;
    const std::int64_t perCampaign = adGroupsPerCampaign(state);
    const bool fromCampaign = state.blnAdGroupFromCampaign;
    const std::int64_t items = fromCampaign ? state.lngAdGroupCount : state.lngKeywordCount;
    const std::string name = sanitizeField(state.strCampaignName);
    // "\t<headline>\t...\t<destination URL>\r\n" per ad: everything after the ad group field.
    std::vector<std::string> adTails;
    adTails.reserve(input.ads.size());
    for (const Ad& ad : input.ads) {
        std::string tail;
        for (const std::string& adText : ad.texts) {
            tail.append(kTab);
            tail.append(sanitizeField(adText));
        }
        tail.append(kLineEnd);
        adTails.push_back(std::move(tail));
    }

    progress.setCaption(text::kGeneratingAdTexts);
    progress.setRange(items);
    return buildInTwoPasses(
        [&](auto& out, Progress& report) {
            KeywordFields keywords(input.keywords);
            CampaignPrefix campaign(name, perCampaign);
            std::string prefix;
            for (std::int64_t i = 1; i <= items; ++i) {
                report.pump();
                report.setValue(i - 1);
                if (adTails.empty())
                    continue;
                if (fromCampaign) {
                    numberedAdGroupPrefix(prefix, name, i, perCampaign);
                } else {
                    prefix.assign(campaign.forItem(i));
                    prefix.append(keywords.field(i));
                }
                for (const std::string& tail : adTails) {
                    report.pump();
                    out.put(prefix);
                    out.put(tail);
                }
            }
        },
        progress);
}

} // namespace plovera
