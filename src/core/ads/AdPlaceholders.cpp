#include "core/ads/AdPlaceholders.h"
#include "core/Messages.h"

#include "core/MessageFill.h"
#include "core/Utf8.h"
#include "core/ads/AdTags.h"
#include "core/text.h"

#include <unicode/uchar.h>

#include <cstdint>

namespace plovera::ads {

namespace {

// How one text measures: characters for the final URL, width for the rest.
std::size_t measure(AdField field, std::string_view textValue)
{
    return field == AdField::FinalUrl ? countCharacters(textValue) : countWidth(textValue);
}

// A piece of a text: fixed text (platform tags and all), or one of Plovera's tags.
struct Piece {
    std::string fixed;
    bool group = false;
    bool capitalised = false;
    std::optional<std::string> defaultText;
};

struct TextTemplate {
    AdField field = AdField::Headline;
    std::size_t index = 0;
    std::vector<Piece> pieces;
    // The fixed pieces as the platform counts them (its tags at their default).
    std::size_t fixedWidth = 0;
    bool hasGroup = false;
};

TextTemplate compile(AdField field, std::size_t index, std::string_view textValue)
{
    TextTemplate t;
    t.field = field;
    t.index = index;
    std::size_t at = 0;
    const auto addFixed = [&](std::string_view fixed) {
        if (fixed.empty())
            return;
        if (t.pieces.empty() || t.pieces.back().group)
            t.pieces.emplace_back();
        t.pieces.back().fixed.append(fixed);
    };
    for (auto tag = findTag(textValue, 0); tag; tag = findTag(textValue, at)) {
        addFixed(textValue.substr(at, tag->begin - at));
        if (isGroupTag(tag->kind)) {
            Piece piece;
            piece.group = true;
            piece.capitalised = tag->kind == TagKind::GroupCapitalised;
            if (tag->defaultText)
                piece.defaultText = std::string(*tag->defaultText);
            t.pieces.push_back(std::move(piece));
            t.hasGroup = true;
        } else {
            addFixed(textValue.substr(tag->begin, tag->end - tag->begin));
        }
        at = tag->end;
    }
    addFixed(textValue.substr(at));
    for (const Piece& piece : t.pieces) {
        if (!piece.group)
            t.fixedWidth += adTextWidth(field, piece.fixed);
    }
    return t;
}

// The name in the forms a text can ask for, each made at most once per ad group.
class NameForms {
public:
    explicit NameForms(std::string_view name)
        : m_name(name)
    {
    }

    std::string_view name() const { return m_name; }

    const std::string& form(AdField field, bool capitalised)
    {
        const int kind = field == AdField::FinalUrl                ? 2
            : (field == AdField::Path1 || field == AdField::Path2) ? 1
                                                                   : 0;
        std::optional<std::string>& slot = m_forms[kind][capitalised ? 1 : 0];
        if (!slot) {
            // The capitalised name is made once and the other forms are made from it.
            if (kind == 0) {
                slot = capitalised ? capitaliseWords(m_name) : std::string(m_name);
            } else {
                const std::string_view base
                    = capitalised ? std::string_view(form(AdField::Headline, true)) : m_name;
                slot = kind == 1 ? slug(base) : percentEncode(base);
            }
        }
        return *slot;
    }

    std::size_t width(AdField field, bool capitalised)
    {
        const int kind = field == AdField::FinalUrl ? 1 : 0;
        std::optional<std::size_t>& slot = m_widths[kind][capitalised ? 1 : 0];
        if (!slot)
            slot = measure(field, form(field, capitalised));
        return *slot;
    }

private:
    std::string_view m_name;
    std::optional<std::string> m_forms[3][2];
    std::optional<std::size_t> m_widths[2][2];
};

std::string placeText(const TextTemplate& t, std::size_t ad)
{
    const std::string number = std::to_string(ad + 1);
    if (t.field == AdField::Headline || t.field == AdField::Description)
        return fillMessage(
            text::kAdsPlaceNumbered, { number, fieldName(t.field), std::to_string(t.index + 1) });
    return fillMessage(text::kAdsPlace, { number, fieldName(t.field) });
}

// Fills one text for the ad group; the refusal when it cannot fit.
std::optional<std::string> fillText(
    const TextTemplate& t, std::size_t ad, NameForms& names, std::string& out)
{
    out.clear();
    const std::size_t limit = fieldLimit(t.field);
    const bool isPath = t.field == AdField::Path1 || t.field == AdField::Path2;
    if (isPath) {
        // The slug is cut to what the fixed text leaves of the 15, at the end of a word: a
        // word cut short reads as a misspelling.
        std::size_t left = limit > t.fixedWidth ? limit - t.fixedWidth : 0;
        for (const Piece& piece : t.pieces) {
            if (!piece.group) {
                out.append(piece.fixed);
                continue;
            }
            std::string_view value = cutAtWordToWidth(names.form(t.field, piece.capitalised), left);
            while (!value.empty() && value.back() == '-')
                value.remove_suffix(1);
            if (value.empty()) {
                if (!piece.defaultText)
                    return fillMessage(
                        text::kAdsGroupEmptyPath, { quotedEntry(names.name()), placeText(t, ad) });
                value = *piece.defaultText;
            }
            out.append(value);
            const std::size_t w = countWidth(value);
            left = left > w ? left - w : 0;
        }
        return std::nullopt;
    }
    std::size_t width = t.fixedWidth;
    for (const Piece& piece : t.pieces) {
        if (piece.group)
            width += names.width(t.field, piece.capitalised);
    }
    const bool useDefaults = width > limit;
    if (useDefaults) {
        std::size_t withDefaults = t.fixedWidth;
        for (const Piece& piece : t.pieces) {
            if (piece.group)
                withDefaults += piece.defaultText ? adTextWidth(t.field, *piece.defaultText)
                                                  : names.width(t.field, piece.capitalised);
        }
        if (withDefaults > limit) {
            const std::string nameWidth = std::to_string(countWidth(names.name()));
            if (t.field == AdField::FinalUrl)
                return fillMessage(text::kAdsGroupTooLong,
                    { quotedEntry(names.name()), placeText(t, ad), std::to_string(width),
                        std::to_string(limit) });
            return fillMessage(text::kAdsGroupTooWide,
                { quotedEntry(names.name()), nameWidth, placeText(t, ad), std::to_string(width),
                    fieldName(t.field), std::to_string(limit) });
        }
    }
    for (const Piece& piece : t.pieces) {
        if (!piece.group)
            out.append(piece.fixed);
        else if (useDefaults && piece.defaultText)
            out.append(*piece.defaultText);
        else
            out.append(names.form(t.field, piece.capitalised));
    }
    return std::nullopt;
}

} // namespace

struct AdGroupAds::Templates {
    std::vector<TextTemplate> texts;
};

AdGroupAds::AdGroupAds(std::vector<ResponsiveAd> ads)
    : m_written(std::move(ads))
{
    for (const ResponsiveAd& ad : m_written) {
        Templates templates;
        const auto add = [&](AdField field, std::size_t index, std::string_view textValue) {
            TextTemplate t = compile(field, index, textValue);
            if (t.hasGroup) {
                m_usesGroupName = true;
                templates.texts.push_back(std::move(t));
            }
        };
        for (std::size_t i = 0; i < ad.headlines.size(); ++i)
            add(AdField::Headline, i, ad.headlines[i].text);
        for (std::size_t i = 0; i < ad.descriptions.size(); ++i)
            add(AdField::Description, i, ad.descriptions[i].text);
        add(AdField::Path1, 0, ad.path1);
        add(AdField::Path2, 0, ad.path2);
        add(AdField::FinalUrl, 0, ad.finalUrl);
        m_templates.push_back(std::move(templates));
    }
}

AdGroupAds::~AdGroupAds() = default;
AdGroupAds::AdGroupAds(AdGroupAds&&) noexcept = default;
AdGroupAds& AdGroupAds::operator=(AdGroupAds&&) noexcept = default;

std::optional<std::string> AdGroupAds::fill(
    std::string_view adGroupName, std::vector<ResponsiveAd>& out) const
{
    out = m_written;
    if (!m_usesGroupName)
        return std::nullopt;
    NameForms names(adGroupName);
    for (std::size_t a = 0; a < m_templates.size(); ++a) {
        ResponsiveAd& ad = out[a];
        for (const TextTemplate& t : m_templates[a].texts) {
            std::string* target = nullptr;
            switch (t.field) {
            case AdField::Headline:
                target = &ad.headlines[t.index].text;
                break;
            case AdField::Description:
                target = &ad.descriptions[t.index].text;
                break;
            case AdField::Path1:
                target = &ad.path1;
                break;
            case AdField::Path2:
                target = &ad.path2;
                break;
            case AdField::FinalUrl:
                target = &ad.finalUrl;
                break;
            }
            if (auto refusal = fillText(t, a, names, *target))
                return refusal;
            // The address as it will be visited: checked again with the name in it, for
            // every ad group, so that no name can make it another site's or no address.
            if (t.field == AdField::FinalUrl) {
                if (const UrlFault fault = finalUrlFault(*target); fault != UrlFault::None)
                    return urlFaultMessage(fault,
                        fillMessage(text::kAdsGroupUrlPlace,
                            { placeText(t, a), quotedEntry(adGroupName) }));
            }
        }
    }
    return std::nullopt;
}

std::string capitaliseWords(std::string_view textValue)
{
    std::string out;
    out.reserve(textValue.size() + 4);
    bool wordStart = true;
    for (std::size_t i = 0; i < textValue.size();) {
        // ASCII, most names, without ICU's tables: the same answers for these characters.
        if (static_cast<unsigned char>(textValue[i]) < 0x80) {
            const char c = textValue[i++];
            const bool space = c == ' ' || (c >= '\t' && c <= '\r');
            out.push_back(wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
            wordStart = space;
            continue;
        }
        const Utf8Char c = decodeUtf8At(textValue, i);
        if (!c.valid) {
            // Not UTF-8: the byte goes through as it is.
            out.push_back(textValue[i]);
            wordStart = false;
        } else {
            const bool space = isWhiteSpace(c.codePoint);
            appendUtf8(out,
                wordStart && !space
                    ? static_cast<char32_t>(u_totitle(static_cast<UChar32>(c.codePoint)))
                    : c.codePoint);
            wordStart = space;
        }
        i += c.length;
    }
    return out;
}

std::string slug(std::string_view textValue)
{
    std::string out;
    bool gap = false;
    for (std::size_t i = 0; i < textValue.size();) {
        const Utf8Char d = decodeUtf8At(textValue, i);
        const auto c = static_cast<UChar32>(d.codePoint);
        const bool asciiKept
            = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        const bool kept = !d.valid ? false
            : c < 0x80             ? asciiKept
                                   : u_isalnum(c) || (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
        if (kept) {
            if (gap)
                out.push_back('-');
            gap = false;
            out.append(textValue.substr(i, d.length));
        } else {
            gap = !out.empty();
        }
        i += d.length;
    }
    return out;
}

std::string percentEncode(std::string_view textValue)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(textValue.size());
    for (const char c : textValue) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
            || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

} // namespace plovera::ads
