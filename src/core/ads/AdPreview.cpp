#include "core/ads/AdPreview.h"

#include "core/ads/AdTags.h"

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

std::vector<std::string> pick(const std::vector<AdText>& texts, int positions)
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
        out.push_back(shown(texts[chosen].text));
    }
    return out;
}

} // namespace

AdPreview previewAd(const ResponsiveAd& ad)
{
    AdPreview preview;
    preview.headlines = pick(ad.headlines, kHeadlinePositions);
    preview.descriptions = pick(ad.descriptions, kDescriptionPositions);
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

} // namespace plovera::ads
