#pragma once

// Reading, cleaning and counting the keyword lines. Every caller that needs a keyword line, a
// keyword count or the ad group and campaign figures under the keyword box comes through here,
// so the live labels, the step checks and duplicate removal can never disagree.

#include "core/WizardState.h"
#include "core/keywords/KeywordLines.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace plovera {

class CampaignPlan;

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

// Ad groups the lists will hold for keywordCount keywords, with the naming mode, match types
// and ad group size last stored in state: those of the closed-form plan
// (CampaignPlan::ofState), which decides them.
std::int64_t adGroupCountFor(const WizardState& state, std::int64_t keywordCount);
// Campaigns for adGroupCount ad groups, adGroupsPerCampaign to a campaign.
std::int64_t campaignCountFor(const WizardState& state, std::int64_t adGroupCount);

// Stores keywordCount and the ad group and campaign counts that follow from it.
void setKeywordCounts(WizardState& state, std::int64_t keywordCount);
// Stores the three counts of a plan (one of given ad groups included).
void setPlanCounts(WizardState& state, const CampaignPlan& plan);
// Counts the keyword lines and stores the three counts (what every change of the box and
// every step button does).
void updateKeywordCounts(WizardState& state, const KeywordLines& lines);

// The captions under the keyword box.
std::string keywordCountCaption(std::int64_t keywordCount);
std::string adGroupCountCaption(std::int64_t adGroupCount);
std::string campaignCountCaption(std::int64_t campaignCount);
std::string duplicateCaption(std::int64_t duplicates);

} // namespace plovera
