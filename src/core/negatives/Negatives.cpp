#include "core/negatives/Negatives.h"
#include "core/Messages.h"
#include "core/Utf8.h"

#include "core/negatives/CrossNegatives.h"
#include "core/negatives/NegativeText.h"
#include "core/negatives/Words.h"
#include "core/text.h"

#include <string>

namespace plovera {

namespace {

bool isMark(char c)
{
    return c == '"' || c == '[' || c == ']';
}

// Leading and trailing white space off, as the platforms' boxes take a line.
std::string_view trimmed(std::string_view text)
{
    return negatives::trimWhiteSpace(text);
}

NegativeError lineError(
    std::int64_t line, NegativeErrorKind kind, std::string_view written, std::size_t limit = 0)
{
    std::string_view pattern;
    switch (kind) {
    case NegativeErrorKind::UnbalancedMarks:
        pattern = text::kNegUnbalanced;
        break;
    case NegativeErrorKind::Empty:
        pattern = text::kNegEmpty;
        break;
    case NegativeErrorKind::TooManyWords:
        pattern = text::kNegTooManyWords;
        break;
    case NegativeErrorKind::TooLong:
        pattern = text::kNegTooLong;
        break;
    case NegativeErrorKind::MinusWithoutWord:
        pattern = text::kNegMinusWithoutWord;
        break;
    }
    return NegativeError { line, kind,
        fillQuoted(pattern, { std::to_string(line), written, std::to_string(limit) }) };
}

} // namespace

std::string_view negativeMatchName(NegativeMatch match)
{
    switch (match) {
    case NegativeMatch::Broad:
        return text::kMatchBroad;
    case NegativeMatch::Phrase:
        return text::kMatchPhrase;
    case NegativeMatch::Exact:
        return text::kMatchExact;
    }
    return text::kMatchBroad;
}

std::string markedNegative(const NegativeKeyword& negative)
{
    switch (negative.match) {
    case NegativeMatch::Phrase:
        return '"' + negative.text + '"';
    case NegativeMatch::Exact:
        return '[' + negative.text + ']';
    case NegativeMatch::Broad:
        break;
    }
    return negative.text;
}

std::variant<std::monostate, NegativeKeyword, NegativeError> parseNegativeLine(
    std::string_view lineText, std::int64_t line)
{
    const std::string_view written = trimmed(lineText);
    if (written.empty())
        return std::monostate {};

    NegativeKeyword negative;
    negative.line = line;
    // People copy negatives from lists that mark them as the keyword boxes do, with a minus in
    // front: it says "negative", which every line here is, and is not part of the words.
    std::string_view inner = written;
    if (inner.front() == '-') {
        inner = trimmed(inner.substr(1));
        if (inner.empty())
            return lineError(line, NegativeErrorKind::MinusWithoutWord, written);
    }
    const std::string_view marked = inner;
    const char first = marked.front();
    const char last = marked.back();
    if (first == '"' || last == '"') {
        if (marked.size() < 2 || first != '"' || last != '"')
            return lineError(line, NegativeErrorKind::UnbalancedMarks, written);
        negative.match = NegativeMatch::Phrase;
        inner = marked.substr(1, marked.size() - 2);
    } else if (first == '[' || last == ']') {
        if (marked.size() < 2 || first != '[' || last != ']')
            return lineError(line, NegativeErrorKind::UnbalancedMarks, written);
        negative.match = NegativeMatch::Exact;
        inner = marked.substr(1, marked.size() - 2);
    }
    // A mark left inside the words is one the person meant to pair with something: the
    // platforms would read it differently from what was written, so it is an error here.
    for (const char c : inner)
        if (isMark(c))
            return lineError(line, NegativeErrorKind::UnbalancedMarks, written);
    inner = trimmed(inner);
    if (inner.empty())
        return lineError(line, NegativeErrorKind::Empty, written);
    if (negatives::wordCount(inner) > kNegativeMaxWords)
        return lineError(line, NegativeErrorKind::TooManyWords, written, kNegativeMaxWords);
    if (countCharacters(inner) > kNegativeMaxCharacters)
        return lineError(line, NegativeErrorKind::TooLong, written, kNegativeMaxCharacters);
    negative.text.assign(inner);
    return negative;
}

ParsedNegatives parseNegatives(const KeywordLines& lines)
{
    ParsedNegatives parsed;
    std::string buffer;
    const std::int64_t count = lines.lineCount();
    for (std::int64_t i = 0; i < count; ++i) {
        std::string_view lineText;
        if (auto view = lines.lineView(i)) {
            lineText = *view;
        } else {
            lines.readLine(i, buffer);
            lineText = buffer;
        }
        auto result = parseNegativeLine(lineText, i + 1);
        if (auto* negative = std::get_if<NegativeKeyword>(&result))
            parsed.negatives.push_back(std::move(*negative));
        else if (auto* error = std::get_if<NegativeError>(&result))
            parsed.errors.push_back(std::move(*error));
    }
    return parsed;
}

std::string negativeCountCaption(const ParsedNegatives& parsed)
{
    std::size_t counts[3] = { 0, 0, 0 };
    for (const NegativeKeyword& negative : parsed.negatives)
        ++counts[static_cast<std::size_t>(negative.match)];
    std::string caption = negatives::fillIn(text::kNegativesCount,
        { std::to_string(parsed.negatives.size()),
            std::to_string(counts[static_cast<std::size_t>(NegativeMatch::Broad)]),
            std::to_string(counts[static_cast<std::size_t>(NegativeMatch::Phrase)]),
            std::to_string(counts[static_cast<std::size_t>(NegativeMatch::Exact)]) });
    if (!parsed.errors.empty())
        caption += negatives::fillIn(text::kNegativesErrorCount,
            { std::to_string(parsed.errors.size()), parsed.errors.front().message });
    return caption;
}

std::string negativesButtonCaption(std::size_t count)
{
    return count == 0 ? std::string(text::kNegativesButton)
                      : negatives::fillIn(text::kNegativesButtonCount, { std::to_string(count) });
}

bool formatTakesNegative(ExportFormat format, NegativeMatch match)
{
    return !(format == ExportFormat::MicrosoftAdvertising && match == NegativeMatch::Broad);
}

std::vector<NegativeKeyword> refusedNegatives(
    const std::vector<NegativeKeyword>& negativeList, ExportFormat format)
{
    std::vector<NegativeKeyword> refused;
    for (const NegativeKeyword& negative : negativeList)
        if (!formatTakesNegative(format, negative.match))
            refused.push_back(negative);
    return refused;
}

std::vector<NegativeKeyword> broadNegativesAsPhrase(
    std::vector<NegativeKeyword> negativeList, ExportFormat format)
{
    for (NegativeKeyword& negative : negativeList)
        if (negative.match == NegativeMatch::Broad && !formatTakesNegative(format, negative.match))
            negative.match = NegativeMatch::Phrase;
    return negativeList;
}

std::string_view negativesPlatformName(ExportFormat format)
{
    switch (format) {
    case ExportFormat::GoogleAdsEditor:
        return kGoogleNegativeLimits.platform;
    case ExportFormat::MicrosoftAdvertising:
        return kMicrosoftNegativeLimits.platform;
    case ExportFormat::Classic:
    case ExportFormat::MarkedKeywords:
        break;
    }
    return {};
}

std::optional<std::string> broadNegativeRefusal(
    const std::vector<NegativeKeyword>& negativeList, ExportFormat format)
{
    for (const NegativeKeyword& negative : negativeList)
        if (!formatTakesNegative(format, negative.match))
            return fillQuoted(text::kNegBroadRefused,
                       { std::to_string(negative.line), negative.text,
                           negativesPlatformName(format) })
                + ' ' + fillQuoted(text::kNegBroadHint, { negative.text });
    return std::nullopt;
}

std::string broadAsPhraseQuestion(ExportFormat format, std::size_t count)
{
    return negatives::fillIn(text::kBroadAsPhraseQuestion,
        { std::string(negativesPlatformName(format)), std::to_string(count) });
}

std::string refusedNegativesNote(
    const std::vector<NegativeKeyword>& negativeList, ExportFormat format)
{
    const std::vector<NegativeKeyword> refused = refusedNegatives(negativeList, format);
    if (refused.empty())
        return {};
    return fillQuoted(text::kNegRefusedNote,
        { negativesPlatformName(format), std::to_string(refused.size()),
            std::to_string(refused.front().line), refused.front().text });
}

} // namespace plovera
