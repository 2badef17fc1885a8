#include "core/ads/AdPreview.h"

#include "core/Utf8.h"
#include "core/ads/AdPlaceholders.h"
#include "core/ads/AdTags.h"
#include "core/keywords/Keywords.h"

#include <algorithm>
#include <string_view>

namespace plovera::ads {

namespace {

std::string shown(std::string_view textValue)
{
    std::string out;
    std::size_t at = 0;
    while (auto tag = findTag(textValue, at)) {
        out.append(textValue.substr(at, tag->begin - at));
        if (tag->defaultText)
            out.append(*tag->defaultText);
        else if (isGroupTag(tag->kind))
            out.append(textValue.substr(tag->begin, tag->end - tag->begin));
        at = tag->end;
    }
    out.append(textValue.substr(at));
    return out;
}

// The group tags filled with the name (or, with useDefaults, their defaults where they have
// one); every other tag left as written.
std::string withGroupName(std::string_view textValue, std::string_view name, bool useDefaults)
{
    std::string out;
    std::size_t at = 0;
    while (auto tag = findTag(textValue, at)) {
        out.append(textValue.substr(at, tag->begin - at));
        if (!isGroupTag(tag->kind))
            out.append(textValue.substr(tag->begin, tag->end - tag->begin));
        else if (useDefaults && tag->defaultText)
            out.append(*tag->defaultText);
        else
            out.append(
                tag->kind == TagKind::GroupCapitalised ? capitaliseWords(name) : std::string(name));
        at = tag->end;
    }
    out.append(textValue.substr(at));
    return out;
}

std::vector<std::string> pick(
    const std::vector<AdText>& texts, int positions, AdField field, const std::string_view* name)
{
    std::vector<bool> used(texts.size(), false);
    std::vector<std::string> out;
    for (int position = 1; position <= positions; ++position) {
        std::size_t chosen = texts.size();
        for (std::size_t i = 0; i < texts.size() && chosen == texts.size(); ++i) {
            if (!used[i] && !texts[i].text.empty() && texts[i].pin == position)
                chosen = i;
        }
        for (std::size_t i = 0; i < texts.size() && chosen == texts.size(); ++i) {
            if (!used[i] && !texts[i].text.empty() && texts[i].pin == 0)
                chosen = i;
        }
        if (chosen == texts.size())
            continue;
        used[chosen] = true;
        out.push_back(
            shown(name ? fillGroupTags(field, texts[chosen].text, *name) : texts[chosen].text));
    }
    return out;
}

} // namespace

namespace {
AdPreview previewOf(const ResponsiveAd& ad, const std::string_view* name)
{
    AdPreview preview;
    preview.headlines = pick(ad.headlines, kHeadlinePositions, AdField::Headline, name);
    preview.descriptions = pick(ad.descriptions, kDescriptionPositions, AdField::Description, name);
    std::string_view url = ad.finalUrl;
    if (const std::size_t scheme = url.find("://"); scheme != std::string_view::npos)
        url.remove_prefix(scheme + 3);
    url = url.substr(0, url.find_first_of("/?#"));
    if (url.substr(0, 4) == "www.")
        url.remove_prefix(4);
    preview.displayUrl = std::string(url);
    for (const std::string* path : { &ad.path1, &ad.path2 }) {
        if (!path->empty()) {
            // Two appends rather than "/" + text, which g++ 12 at -O3 warns of (-Wrestrict).
            preview.displayUrl += '/';
            preview.displayUrl += shown(*path);
        }
    }
    return preview;
}
} // namespace

AdPreview previewAd(const ResponsiveAd& ad)
{
    return previewOf(ad, nullptr);
}

AdPreview previewAd(const ResponsiveAd& ad, std::string_view adGroupName)
{
    return previewOf(ad, &adGroupName);
}

std::string fillGroupTags(AdField field, std::string_view text, std::string_view adGroupName)
{
    if (field != AdField::Headline && field != AdField::Description)
        return std::string(text);
    std::string filled = withGroupName(text, adGroupName, false);
    // As the files fill it: a name that does not fit gives way to the defaults.
    if (adTextWidth(field, filled) > fieldLimit(field))
        filled = withGroupName(text, adGroupName, true);
    return filled;
}

std::size_t adTextWidthForNames(
    AdField field, std::string_view text, const std::vector<std::string>& adGroupNames)
{
    if (adGroupNames.empty())
        return adTextWidth(field, text);
    std::size_t widest = 0;
    for (const std::string& name : adGroupNames)
        widest = std::max(widest, adTextWidth(field, fillGroupTags(field, text, name)));
    return widest;
}

std::vector<std::string> namesToMeasure(const CampaignPlan& plan, const KeywordLines& keywords)
{
    std::vector<std::string> names;
    const auto consider = [&names](std::string name) {
        if (names.empty()) {
            names.push_back(std::move(name));
            return;
        }
        const std::size_t width = countWidth(name);
        if (names.size() == 1) {
            if (width > countWidth(names[0]))
                names.push_back(std::move(name));
        } else if (width > countWidth(names[1])) {
            names[1] = std::move(name);
        }
    };
    switch (plan.grouping()) {
    case Grouping::Given:
        for (const PlannedAdGroup& adGroup : plan.adGroups())
            consider(adGroup.name);
        break;
    case Grouping::PerKeyword: {
        std::string line;
        // Lines are numbered from 1 here.
        for (std::int64_t k = 1; k <= keywords.lineCount(); ++k) {
            keywordLine(keywords, k, line);
            std::string name = cleanKeyword(line);
            if (!name.empty())
                consider(std::move(name));
        }
        break;
    }
    case Grouping::Numbered:
        break;
    }
    return names;
}

} // namespace plovera::ads
