#pragma once

// Every text the program shows or writes, in one place, so that the window and the
// command line print the same bytes.

#include <string_view>

namespace plovera::text {

inline constexpr std::string_view kTitlePrefix = "Plovera: Keyword Editor For Adwords ";

// Step markers and their titles.
inline constexpr std::string_view kStepTitle1 = "Set Campaign";
inline constexpr std::string_view kStepTitle2 = "Set Keywords";
inline constexpr std::string_view kStepTitle3 = "Finish !";

// Quit question.
inline constexpr std::string_view kQuitText = "Are You Sure To Quit?";
inline constexpr std::string_view kQuitTitle = "Close";

// Step 1.
inline constexpr std::string_view kCampaignLabel = "Name Your Campaign:";
inline constexpr std::string_view kDefaultCampaign = "My Campaign";
inline constexpr std::string_view kAdGroupLabel = "Set Your AdGroup Name:";
inline constexpr std::string_view kAdGroupFromCampaign = "Make It Same To My Campaign Name";
inline constexpr std::string_view kAdGroupFromKeyword = "Make It Same To My Keywords Name";
inline constexpr std::string_view kKeyAdGroupLabel = "Set The Maximum Keywords For Each AdGroup:";
inline constexpr std::string_view kDefaultKeyAdGroup = "2000";
inline constexpr std::string_view kKeywordNamingKeyAdGroup = "3";
inline constexpr std::string_view kCpcLabel = "Set The Maximum CPC (Cost Per Click):";
inline constexpr std::string_view kDefaultCpc = "0.01";
inline constexpr std::string_view kAdsTypeLabel = "Set The Ads Type:";
inline constexpr std::string_view kMatchBroad = "Broad";
inline constexpr std::string_view kMatchExact = "Exact";
inline constexpr std::string_view kMatchPhrase = "Phrase";
inline constexpr std::string_view kAdsNumberLabel = "Specify Your Ads Text:";
inline constexpr std::string_view kHeadlineLabel = "Headline:";
inline constexpr std::string_view kDesc1Label = "Description 1:";
inline constexpr std::string_view kDesc2Label = "Description 2:";
inline constexpr std::string_view kDisplayUrlLabel = "Display URL:";
inline constexpr std::string_view kDestinationUrlLabel = "Destination URL:";
inline constexpr std::string_view kAdsListLabel = "Ads List:";
inline constexpr std::string_view kDefaultHeadline = "Headline";
inline constexpr std::string_view kDefaultDesc1 = "Description Line 1";
inline constexpr std::string_view kDefaultDesc2 = "Description Line 2";
inline constexpr std::string_view kDefaultDisplayUrl = "www.example.com";
inline constexpr std::string_view kDefaultDestinationUrl = "www.example.com/landing-page";
inline constexpr std::string_view kAddAd = ">>";
inline constexpr std::string_view kRemoveAd = "<<";

// Navigation buttons.
inline constexpr std::string_view kNext = "Next";
inline constexpr std::string_view kProcess = "Process";
inline constexpr std::string_view kClose = "Close";
inline constexpr std::string_view kPrevious = "Previous";

// Step 2.
inline constexpr std::string_view kKeywordsLabel = "Paste Your Keywords Here, Separate By Line:";
inline constexpr std::string_view kProgressLabel = "Progress..";
inline constexpr std::string_view kCleanUp = "Clean up the list from duplicate keywords.";
inline constexpr std::string_view kKeywordCountPrefix = "Keywords Count: ";
inline constexpr std::string_view kAdGroupCountPrefix = "Total Adgroup Will Be Created: ";
inline constexpr std::string_view kCampaignCountPrefix = "Total Campaign Will Be Created: ";
inline constexpr std::string_view kDuplicatePrefix = "Found ";
inline constexpr std::string_view kDuplicateSuffix = " duplicate keywords.";

// Progress captions of the long passes.
inline constexpr std::string_view kStoreKeywords = "Store keywords to temporary variable..";
inline constexpr std::string_view kRemovingDuplicates = "Removing any duplicate keywords..";
inline constexpr std::string_view kGeneratingAdGroups = "Generating AdGroup List..";
inline constexpr std::string_view kGeneratingKeywords = "Generating Keyword List..";
inline constexpr std::string_view kGeneratingAdTexts = "Generating AdText List..";

// Step 3.
inline constexpr std::string_view kAdGroupListOption = "AdGroup List";
inline constexpr std::string_view kKeywordListOption = "Keywords List";
inline constexpr std::string_view kAdTextListOption = "Ads Text List";
inline constexpr std::string_view kExport = "Export To TXT";
inline constexpr std::string_view kCopy = "Copy To Clipboard";
inline constexpr std::string_view kSaveTitle = "Save File";
inline constexpr std::string_view kSaveFilterName = "Text Document (*.txt)";
inline constexpr std::string_view kSaveFilterPattern = "*.txt";
// The name the save dialog proposes: the campaign, this joint, the list's option caption and
// the extension ("My Campaign - Keywords List.txt").
inline constexpr std::string_view kSaveNameJoint = " - ";
inline constexpr std::string_view kSaveNameExtension = ".txt";

// List words.
inline constexpr std::string_view kAdGroupPrefix = "AdGroup-";

// Errors.
inline constexpr std::string_view kErrorTitle = "Error";
inline constexpr std::string_view kMsgIncomplete
    = "Oops..Ding Dong! Please complete all necessary field before continue..";
inline constexpr std::string_view kMsgTooManyPerAdGroupA
    = "Oops..Ding Dong! I think you set too many keywords for each AdGroup, please remind you "
      "just can put ";
inline constexpr std::string_view kMsgTooManyPerAdGroupB
    = " adgroup in maximum for each AdGroup. Please fix it..";
inline constexpr std::string_view kMsgNoKeywords
    = "Oops..Ding Dong! Please specify your keyword list before continue..";
inline constexpr std::string_view kMsgTooManyCampaignsA
    = "Oops..Ding Dong! I think you have too many keywords, please remind you just can own ";
inline constexpr std::string_view kMsgTooManyCampaignsB
    = " campaigns in one account. Please remove some keywords..";
inline constexpr std::string_view kMsgGenerationFailed = "The lists could not be generated: ";
inline constexpr std::string_view kMsgExportFailed = "The list could not be saved: ";
inline constexpr std::string_view kReasonOutOfMemory
    = "there is not enough memory for lists this large.";

// The command line's own words: its name, its file names and the reports that have no
// counterpart in the window.
inline constexpr std::string_view kCliProgramName = "plovera-cli";
inline constexpr std::string_view kCliAdGroupsFile = "adgroups.txt";
inline constexpr std::string_view kCliKeywordsFile = "keywords.txt";
inline constexpr std::string_view kCliAdTextsFile = "adtexts.txt";
// Printed before a message of the step checks, as the window's box carries it in its title.
inline constexpr std::string_view kCliErrorLead = "Error: ";
inline constexpr std::string_view kCliNoAdsHint
    = "plovera-cli: no ads were given; name a file of ads with --ads FILE";
inline constexpr std::string_view kCliBothFromStdin
    = "plovera-cli: the ads and the keywords cannot both come from standard input";
inline constexpr std::string_view kCliNothingToDo
    = "plovera-cli: nothing to write; give --output-dir DIR and/or --list NAME";

} // namespace plovera::text
