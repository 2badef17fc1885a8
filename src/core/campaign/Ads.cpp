#include "core/campaign/Ads.h"

namespace plovera {

std::string_view trimAdText(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string_view truncateToCodePoints(std::string_view text, std::size_t maxCodePoints)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes (10xxxxxx) belong to the code point before them.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (seen == maxCodePoints)
            return text.substr(0, i);
        ++seen;
    }
    return text;
}

Ad makeAd(const std::array<std::string_view, kAdFieldCount>& texts)
{
    Ad ad;
    for (std::size_t f = 0; f < kAdFieldCount; ++f)
        ad.texts[f] = trimAdText(texts[f]);
    return ad;
}

Ad makeAdWithinLimits(const std::array<std::string_view, kAdFieldCount>& texts)
{
    Ad ad;
    for (std::size_t f = 0; f < kAdFieldCount; ++f)
        ad.texts[f] = trimAdText(truncateToCodePoints(texts[f], kAdTypingLimits[f]));
    return ad;
}

} // namespace plovera
