#include "core/keywords/Keywords.h"

#include "core/TextBytes.h"
#include "core/text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace plovera {

namespace {

constexpr bool isTrimmed(char c)
{
    return c == ' ' || isStrippedControl(c);
}

std::string captionWithNumber(std::string_view prefix, std::int64_t n)
{
    std::string caption(prefix);
    appendNumber(caption, n);
    return caption;
}

} // namespace

void keywordLine(const KeywordLines& lines, std::int64_t lineNumber, std::string& out)
{
    if (lineNumber < 1 || lineNumber > lines.lineCount()) {
        out.clear();
        return;
    }
    lines.readLine(lineNumber - 1, out);
}

std::string keywordLine(const KeywordLines& lines, std::int64_t lineNumber)
{
    std::string line;
    keywordLine(lines, lineNumber, line);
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
    const char* p = findStrippedControl(first, last);
    out.append(first, p);
    for (; p != last; ++p)
        if (!isStrippedControl(*p))
            out += *p;
}

std::string cleanKeyword(std::string_view keyword)
{
    std::string cleaned;
    appendCleanKeyword(cleaned, keyword);
    return cleaned;
}

void cleanKeywordInPlace(std::string& keyword)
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

std::int64_t countKeywords(const KeywordLines& lines, std::int64_t first, std::int64_t count)
{
    std::int64_t keywords = 0;
    std::string line;
    for (std::int64_t i = first; i < first + count; ++i) {
        if (const auto view = lines.lineView(i)) {
            keywords += isBlankKeyword(*view) ? 0 : 1;
        } else {
            lines.readLine(i, line);
            keywords += isBlankKeyword(line) ? 0 : 1;
        }
    }
    return keywords;
}

std::int64_t countKeywords(const KeywordLines& lines)
{
    if (const auto known = lines.knownKeywordCount())
        return *known;
    return countKeywords(lines, 0, lines.lineCount());
}

std::int64_t KeywordTally::count(const KeywordLines& lines)
{
    if (!m_known) {
        // Not countKeywords(lines): a text that keeps a tally answers knownKeywordCount() with it.
        m_count = countKeywords(lines, 0, lines.lineCount());
        m_known = true;
    }
    return m_count;
}

void KeywordTally::beforeReplace(
    const KeywordLines& lines, std::int64_t first, std::int64_t removed)
{
    if (m_known)
        m_count -= countKeywords(lines, first, removed);
}

void KeywordTally::afterReplace(const KeywordLines& lines, std::int64_t first, std::int64_t added)
{
    if (m_known)
        m_count += countKeywords(lines, first, added);
}

std::string keywordCountCaption(std::int64_t keywordCount)
{
    return captionWithNumber(text::kKeywordCountPrefix, keywordCount);
}

std::string adGroupCountCaption(std::int64_t adGroupCount)
{
    return captionWithNumber(text::kAdGroupCountPrefix, adGroupCount);
}

std::string campaignCountCaption(std::int64_t campaignCount)
{
    return captionWithNumber(text::kCampaignCountPrefix, campaignCount);
}

std::string duplicateCaption(std::int64_t duplicates)
{
    std::string caption = captionWithNumber(text::kDuplicatePrefix, duplicates);
    caption += text::kDuplicateSuffix;
    return caption;
}

} // namespace plovera
