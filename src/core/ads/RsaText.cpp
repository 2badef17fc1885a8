#include "core/ads/RsaText.h"
#include "core/Messages.h"

#include "core/MessageFill.h"
#include "core/text.h"

#include <array>

namespace plovera::ads {

namespace {

constexpr std::string_view kHeadlineKind = "headline";
constexpr std::string_view kDescriptionKind = "description";
constexpr std::string_view kPath1Kind = "path1";
constexpr std::string_view kPath2Kind = "path2";
constexpr std::string_view kFinalUrlKind = "final-url";

std::optional<AdField> kindField(std::string_view kind)
{
    if (kind == kHeadlineKind)
        return AdField::Headline;
    if (kind == kDescriptionKind)
        return AdField::Description;
    if (kind == kPath1Kind)
        return AdField::Path1;
    if (kind == kPath2Kind)
        return AdField::Path2;
    if (kind == kFinalUrlKind)
        return AdField::FinalUrl;
    return std::nullopt;
}

std::string_view trimSpaces(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The next line from at, without its end; at moves past the end (LF, CR LF or CR).
std::string_view nextLine(std::string_view bytes, std::size_t& at)
{
    const std::size_t end = bytes.find_first_of("\r\n", at);
    const std::string_view line
        = bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (end == std::string_view::npos)
        at = bytes.size();
    else if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
        at = end + 2;
    else
        at = end + 1;
    return line;
}

} // namespace

std::size_t RsaText::lineOf(const AdPlace& place) const
{
    if (place.ad >= lines.size())
        return lines.empty() ? 0 : lines.back().first;
    const RsaAdLines& ad = lines[place.ad];
    std::size_t line = 0;
    switch (place.field) {
    case AdField::Headline:
        line = place.index < ad.headlines.size() ? ad.headlines[place.index] : 0;
        break;
    case AdField::Description:
        line = place.index < ad.descriptions.size() ? ad.descriptions[place.index] : 0;
        break;
    case AdField::Path1:
        line = ad.path1;
        break;
    case AdField::Path2:
        line = ad.path2;
        break;
    case AdField::FinalUrl:
        line = ad.finalUrl;
        break;
    }
    return line != 0 ? line : ad.first;
}

RsaParseResult parseRsaText(std::string_view bytes)
{
    RsaParseResult result;
    RsaText& out = result.text;
    const auto fail = [&](std::size_t line, std::string message) {
        result.error = RsaTextError { line, std::move(message) };
        return result;
    };
    std::size_t at = 0;
    for (std::size_t lineNumber = 1; at < bytes.size(); ++lineNumber) {
        const std::string_view line = nextLine(bytes, at);
        if (line.empty() || line.front() == '#')
            continue;
        std::array<std::string_view, 3> fields {};
        std::size_t count = 0;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            if (count < fields.size())
                fields[count] = line.substr(start, tab - start);
            ++count;
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
        const std::string_view kind = trimSpaces(fields[0]);
        const std::optional<AdField> field = kindField(kind);
        if (!field)
            return fail(lineNumber, fillMessage(text::kRsaUnknownKind, { quotedEntry(fields[0]) }));
        if (count > 3)
            return fail(
                lineNumber, fillMessage(text::kRsaTooManyFields, { std::to_string(count) }));
        const std::string_view textValue = trimSpaces(fields[1]);
        if (count < 2 || textValue.empty())
            return fail(lineNumber, fillMessage(text::kRsaNoText, { kind }));
        int pin = 0;
        if (count == 3) {
            const std::string_view pinText = trimSpaces(fields[2]);
            const int positions = fieldPositions(*field);
            if (positions == 0)
                return fail(lineNumber, fillMessage(text::kRsaNoPin, { kind }));
            const bool valid = pinText.size() == 1 && pinText[0] >= '1'
                && pinText[0] < static_cast<char>('1' + positions);
            if (!valid)
                return fail(lineNumber,
                    fillMessage(text::kRsaBadPin,
                        { quotedEntry(pinText), fieldName(*field), std::to_string(positions) }));
            pin = pinText[0] - '0';
        }
        // A second final-url line starts the next ad.
        if (out.ads.empty() || (*field == AdField::FinalUrl && out.lines.back().finalUrl != 0)) {
            out.ads.emplace_back();
            out.lines.emplace_back();
            out.lines.back().first = lineNumber;
        }
        ResponsiveAd& ad = out.ads.back();
        RsaAdLines& lines = out.lines.back();
        const auto single = [&](std::string& slot, std::size_t& slotLine) -> bool {
            if (slotLine != 0)
                return false;
            slot = std::string(textValue);
            slotLine = lineNumber;
            return true;
        };
        bool stored = true;
        switch (*field) {
        case AdField::Headline:
            ad.headlines.push_back(AdText { std::string(textValue), pin });
            lines.headlines.push_back(lineNumber);
            break;
        case AdField::Description:
            ad.descriptions.push_back(AdText { std::string(textValue), pin });
            lines.descriptions.push_back(lineNumber);
            break;
        case AdField::Path1:
            stored = single(ad.path1, lines.path1);
            if (!stored)
                return fail(lineNumber,
                    fillMessage(text::kRsaRepeated, { kind, std::to_string(lines.path1) }));
            break;
        case AdField::Path2:
            stored = single(ad.path2, lines.path2);
            if (!stored)
                return fail(lineNumber,
                    fillMessage(text::kRsaRepeated, { kind, std::to_string(lines.path2) }));
            break;
        case AdField::FinalUrl:
            single(ad.finalUrl, lines.finalUrl);
            break;
        }
    }
    if (out.ads.empty())
        return fail(0, std::string(text::kRsaNoAd));
    return result;
}

std::optional<RsaTextError> readRsaText(
    std::string_view bytes, AdGroupNaming naming, std::vector<ResponsiveAd>& ads)
{
    RsaParseResult parsed = parseRsaText(bytes);
    if (parsed.error)
        return parsed.error;
    const std::vector<AdProblem> problems = checkAds(parsed.text.ads, naming);
    if (!problems.empty()) {
        const AdProblem& first = problems.front();
        return RsaTextError { parsed.text.lineOf(first.place), first.message };
    }
    ads = std::move(parsed.text.ads);
    return std::nullopt;
}

std::string rsaTextErrorMessage(std::string_view fileName, const RsaTextError& error)
{
    if (error.line == 0)
        return fillMessage(text::kRsaFileMessage, { fileName, error.message });
    return fillMessage(
        text::kRsaLineMessage, { fileName, std::to_string(error.line), error.message });
}

std::string formatRsaText(const std::vector<ResponsiveAd>& ads)
{
    std::string out;
    const auto line = [&](std::string_view kind, std::string_view textValue, int pin) {
        out.append(kind);
        out.push_back('\t');
        out.append(textValue);
        if (pin > 0) {
            out.push_back('\t');
            out.append(std::to_string(pin));
        }
        out.push_back('\n');
    };
    for (const ResponsiveAd& ad : ads) {
        if (!ad.finalUrl.empty())
            line(kFinalUrlKind, ad.finalUrl, 0);
        for (const AdText& h : ad.headlines)
            line(kHeadlineKind, h.text, h.pin);
        for (const AdText& d : ad.descriptions)
            line(kDescriptionKind, d.text, d.pin);
        if (!ad.path1.empty())
            line(kPath1Kind, ad.path1, 0);
        if (!ad.path2.empty())
            line(kPath2Kind, ad.path2, 0);
    }
    return out;
}

std::vector<ResponsiveAdLine> responsiveAdLinesOf(const std::vector<ResponsiveAd>& ads)
{
    std::vector<ResponsiveAdLine> lines;
    const auto add = [&](ResponsiveAdPart part, const std::string& textValue, int pin) {
        lines.push_back({ part, textValue, pin });
    };
    for (const ResponsiveAd& ad : ads) {
        if (!ad.finalUrl.empty())
            add(ResponsiveAdPart::FinalUrl, ad.finalUrl, 0);
        for (const AdText& headline : ad.headlines)
            add(ResponsiveAdPart::Headline, headline.text, headline.pin);
        for (const AdText& description : ad.descriptions)
            add(ResponsiveAdPart::Description, description.text, description.pin);
        if (!ad.path1.empty())
            add(ResponsiveAdPart::Path1, ad.path1, 0);
        if (!ad.path2.empty())
            add(ResponsiveAdPart::Path2, ad.path2, 0);
    }
    return lines;
}

} // namespace plovera::ads
