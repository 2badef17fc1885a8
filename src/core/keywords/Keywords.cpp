#include "keywords/Keywords.h"

#include "Arithmetic.h"
#include "text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace plovera {

namespace {

constexpr bool isStrippedControl(char c)
{
    return c == '\0' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool isTrimmed(char c)
{
    return c == ' ' || isStrippedControl(c);
}

// True when one of the eight bytes of word is below 14, the range that holds every control
// CleanKeyword strips.
constexpr bool hasByteBelow14(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    return ((word - kOnes * 14) & ~word & kHighBits) != 0;
}

std::string captionWithNumber(std::string_view prefix, std::int64_t n)
{
    std::string caption(prefix);
    appendNumber(caption, n);
    return caption;
}

} // namespace

void GetTextboxLine(const KeywordLines& txtTextbox, std::int64_t lngLineNumber, std::string& out)
{
    if (lngLineNumber < 1 || lngLineNumber > txtTextbox.lineCount()) {
        out.clear();
        return;
    }
    txtTextbox.readLine(lngLineNumber - 1, out);
}

std::string GetTextboxLine(const KeywordLines& txtTextbox, std::int64_t lngLineNumber)
{
    std::string line;
    GetTextboxLine(txtTextbox, lngLineNumber, line);
    return line;
}

// Removing the controls and then trimming the spaces keeps exactly the bytes between the first
// and the last byte that is neither, less the controls among them. Almost every keyword has no
// control inside, so that is checked a word at a time and the line is then appended as it is.
void appendCleanKeyword(std::string& out, std::string_view line)
{
    const char* first = line.data();
    const char* last = first + line.size();
    while (first != last && isTrimmed(*first))
        ++first;
    while (last != first && isTrimmed(last[-1]))
        --last;
    const char* p = first;
    while (last - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (hasByteBelow14(word))
            break;
        p += 8;
    }
    while (p != last && !isStrippedControl(*p))
        ++p;
    out.append(first, p);
    for (; p != last; ++p)
        if (!isStrippedControl(*p))
            out += *p;
}

std::string CleanKeyword(std::string_view keyword)
{
    std::string cleaned;
    appendCleanKeyword(cleaned, keyword);
    return cleaned;
}

void CleanKeywordInPlace(std::string& keyword)
{
    std::string cleaned;
    appendCleanKeyword(cleaned, keyword);
    keyword.swap(cleaned);
}

bool isBlankKeyword(std::string_view keyword)
{
    return std::all_of(
        keyword.begin(), keyword.end(), [](char c) { return c == ' ' || isStrippedControl(c); });
}

std::int64_t countKeywords(const KeywordLines& lines)
{
    std::string line;
    for (std::int64_t n = lines.lineCount(); n >= 1; --n) {
        lines.readLine(n - 1, line);
        if (!isBlankKeyword(line))
            return n;
    }
    return 0;
}

std::int64_t adGroupCountFor(const WizardState& state, std::int64_t lngKeywordCount)
{
    if (lngKeywordCount <= 0)
        return 0;
    if (!state.blnAdGroupFromCampaign)
        return lngKeywordCount;
    if (state.intMaxKeywordsPerAdGroup <= 0 || state.bytMatchTypeCount <= 0)
        return 0;
    return ceilDiv(
        std::int64_t { state.bytMatchTypeCount } * lngKeywordCount, state.intMaxKeywordsPerAdGroup);
}

std::int64_t campaignCountFor(const WizardState& state, std::int64_t lngAdGroupCount)
{
    // The ad groups per campaign are fixed at start-up; a state that never had its limits set
    // names no campaign rather than dividing by zero.
    if (lngAdGroupCount <= 0 || state.intAdGroupsPerCampaign <= 0)
        return 0;
    return ceilDiv(lngAdGroupCount, state.intAdGroupsPerCampaign);
}

void setKeywordCounts(WizardState& state, std::int64_t lngKeywordCount)
{
    state.lngKeywordCount = lngKeywordCount;
    state.lngAdGroupCount = adGroupCountFor(state, lngKeywordCount);
    state.intCampaignCount = campaignCountFor(state, state.lngAdGroupCount);
}

void updateKeywordCounts(WizardState& state, const KeywordLines& lines)
{
    setKeywordCounts(state, countKeywords(lines));
}

void appendNumber(std::string& out, std::int64_t n)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, result.ptr);
}

std::string keywordCountCaption(std::int64_t lngKeywordCount)
{
    return captionWithNumber(text::kKeywordCountPrefix, lngKeywordCount);
}

std::string adGroupCountCaption(std::int64_t lngAdGroupCount)
{
    return captionWithNumber(text::kAdGroupCountPrefix, lngAdGroupCount);
}

std::string campaignCountCaption(std::int64_t intCampaignCount)
{
    return captionWithNumber(text::kCampaignCountPrefix, intCampaignCount);
}

std::string duplicateCaption(std::int64_t duplicates)
{
    std::string caption = captionWithNumber(text::kDuplicatePrefix, duplicates);
    caption += text::kDuplicateSuffix;
    return caption;
}

} // namespace plovera
