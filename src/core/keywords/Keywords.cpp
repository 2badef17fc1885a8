#include "keywords/Keywords.h"

#include "Arithmetic.h"
#include "text.h"

#include <algorithm>
#include <charconv>

namespace plovera {

namespace {

constexpr bool isStrippedControl(char c)
{
    return c == '\0' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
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

void CleanKeywordInPlace(std::string& keyword)
{
    keyword.erase(std::remove_if(keyword.begin(), keyword.end(), isStrippedControl), keyword.end());
    const std::size_t last = keyword.find_last_not_of(' ');
    if (last == std::string::npos) {
        keyword.clear();
        return;
    }
    keyword.erase(last + 1);
    keyword.erase(0, keyword.find_first_not_of(' '));
}

std::string CleanKeyword(std::string_view keyword)
{
    std::string cleaned(keyword);
    CleanKeywordInPlace(cleaned);
    return cleaned;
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
