#pragma once

// Reading, cleaning and counting the keyword lines. Every caller that needs a keyword line, a
// keyword count or the ad group and campaign figures under the keyword box comes through here,
// so the live labels, the step checks and duplicate removal can never disagree. The ad group
// and campaign figures that follow from a count are the plan's (core/plan/PlanCounts.h).

#include "core/WizardState.h"
#include "core/keywords/KeywordLines.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace plovera {

// Line lineNumber (counted from 1) of the box, whole and unchanged; "" when the number is
// below 1 or above the box's line count.
std::string keywordLine(const KeywordLines& lines, std::int64_t lineNumber);
// The same into a caller's buffer, so a loop over many lines reuses one allocation.
void keywordLine(const KeywordLines& lines, std::int64_t lineNumber, std::string& out);

// The keyword without NUL, TAB, LF, VT, FF and CR (wherever they stand, nothing put in their
// place) and without spaces at either end. Spaces inside and every other character stay.
std::string cleanKeyword(std::string_view keyword);
// The same, cleaning keyword where it is.
void cleanKeywordInPlace(std::string& keyword);
// Appends cleanKeyword(keyword) to out, without an intermediate copy: the one implementation
// of the rule, for loops that gather many cleaned keywords in one buffer.
void appendCleanKeyword(std::string& out, std::string_view keyword);
// True when cleanKeyword(keyword) would be "", without building it.
bool isBlankKeyword(std::string_view keyword);

// The number of keywords: the lines that are not blank after cleaning. A blank line is not a
// keyword, wherever it stands.
std::int64_t countKeywords(const KeywordLines& lines);
// The keywords among lines [first, first + count) (zero-based, within the text), by the same
// rule: the lines an edit takes away or brings in.
std::int64_t countKeywords(const KeywordLines& lines, std::int64_t first, std::int64_t count);

// The keyword count of a text that is edited a few lines at a time. An edit replaces some lines
// by others, so the count changes by the keywords among the new lines less those among the old
// ones: keeping it costs what the edit touched, not the whole text. The first count() after a
// reset() is a full pass.
class KeywordTally {
public:
    // The keywords of lines, which must be the text whose edits were reported since the reset.
    std::int64_t count(const KeywordLines& lines);
    // The whole text was replaced: the next count() counts it again.
    void reset() { m_known = false; }
    // Lines [first, first + removed) of lines are about to be replaced: call before the edit.
    void beforeReplace(const KeywordLines& lines, std::int64_t first, std::int64_t removed);
    // Lines [first, first + added) of lines replaced them: call after the edit.
    void afterReplace(const KeywordLines& lines, std::int64_t first, std::int64_t added);

private:
    std::int64_t m_count = 0;
    bool m_known = false;
};

// The captions under the keyword box.
std::string keywordCountCaption(std::int64_t keywordCount);
std::string adGroupCountCaption(std::int64_t adGroupCount);
std::string campaignCountCaption(std::int64_t campaignCount);
std::string duplicateCaption(std::int64_t duplicates);

} // namespace plovera
