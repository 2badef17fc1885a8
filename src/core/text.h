#pragma once

// Every text the program shows or writes, in one place, so that the window and the
// command line print the same bytes.

#include <array>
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
inline constexpr std::string_view kAdGroupFromTheme = "Make It By Theme In";
inline constexpr std::string_view kDefaultThemeLanguage = "English";
// Step 2 with theme naming: the Themes dialog.
inline constexpr std::string_view kThemesButton = "Themes\u2026";
inline constexpr std::string_view kThemesTitle = "Themes";
inline constexpr std::string_view kThemesIntro
    = "Each keyword goes to the first theme whose every word it holds.";
inline constexpr std::string_view kThemesPropose = "Propose";
inline constexpr std::string_view kThemesAdd = "Add";
inline constexpr std::string_view kThemesRemove = "Remove";
inline constexpr std::string_view kThemesUp = "Up";
inline constexpr std::string_view kThemesDown = "Down";
inline constexpr std::string_view kThemesAutomaticRest
    = "Keywords that fit no theme get automatic themes (otherwise one ad group \"Other\")";
inline constexpr std::string_view kThemeKeyword = " keyword)";
inline constexpr std::string_view kThemeKeywords = " keywords)";
inline constexpr std::string_view kThemesUnthemed = " keywords fit no theme.";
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
// the suffix ("My Campaign - Keywords List.txt").
inline constexpr std::string_view kSaveNameJoint = " - ";

// List words.
inline constexpr std::string_view kAdGroupPrefix = "AdGroup-";

// The status line when a paste into the campaign name went past its 256 characters.
inline constexpr std::string_view kStatusCampaignNameCut
    = "The campaign name takes at most 256 characters; the rest of the pasted text was left out.";

// The help page and the tooltips.
inline constexpr std::string_view kHelpTitle = "Plovera Help";
inline constexpr std::string_view kAddAdTip = "Add the ad to the ads list";
inline constexpr std::string_view kRemoveAdTip = "Remove the selected ad from the list";
inline constexpr std::array<std::string_view, 3> kMatchTypeTips {
    "Broad match: shown for searches related to the keyword",
    "Exact match: shown for searches with the keyword's meaning",
    "Phrase match: shown for searches holding the keyword's words in order",
};
inline constexpr std::array<std::string_view, 3> kStepTips {
    "Step 1 of 3: Set Campaign",
    "Step 2 of 3: Set Keywords",
    "Step 3 of 3: Finish !",
};

// Errors.
inline constexpr std::string_view kErrorTitle = "Error";
inline constexpr std::string_view kMsgIncomplete
    = "Oops..Ding Dong! Please complete all necessary field before continue..";
// The status line beside a refusal of a step button: which field stops it, in the order of
// StepField.
inline constexpr std::string_view kStatusStoppedAt = "Stopped at: ";
inline constexpr std::array<std::string_view, 6> kStepFieldNames {
    "the campaign name",
    "the maximum keywords for each ad group",
    "the maximum CPC",
    "the ads type (no match type is checked)",
    "the ads (add an ad text, or write a responsive ad)",
    "the keywords",
};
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
// A keyword file opened with Ctrl+O or dropped on the keyword box.
inline constexpr std::string_view kOpenKeywordsTitle = "Open Keyword File";
inline constexpr std::string_view kOpenKeywordsFilter = "Text Files (*.txt *.csv);;All Files (*)";
inline constexpr std::string_view kMsgKeywordFileNotText
    = "This file is not a text file, so the keyword box keeps what it held. Keyword files are "
      "read as UTF-8, as UTF-16 (with a byte order mark or without) or as Windows-1252: ";
// The question for a keyword file that is not UTF-8: A, the first line that reads differently
// as it is, B, the same line as Windows-1252.
inline constexpr std::string_view kKeywordFileEncodingTitle = "Keyword File";
inline constexpr std::string_view kKeywordFileEncodingA
    = "This file is not UTF-8. Spreadsheets on Windows often save text as Windows-1252 (Western "
      "European). Read it as Windows-1252?\n\nAs it is:\n";
inline constexpr std::string_view kKeywordFileEncodingB = "\n\nAs Windows-1252:\n";
inline constexpr std::string_view kMsgKeywordFileUnreadable
    = "The keyword file could not be read: ";
// "This file is larger than " + megabytes + ", more than ...: " + the file.
inline constexpr std::string_view kMsgKeywordFileTooLargeA = "This file is larger than ";
inline constexpr std::string_view kMsgKeywordFileTooLargeB
    = " MiB, more than a run takes, so the keyword box keeps what it held: ";
inline constexpr std::string_view kReasonOutOfMemory
    = "there is not enough memory for lists this large.";

// The window's status line: what just happened, said where the person looks next.
// "Copied 84 lines", "Saved 84 lines to <file>"; one line is "1 line".
inline constexpr std::string_view kStatusCopied = "Copied ";
inline constexpr std::string_view kStatusSaved = "Saved ";
inline constexpr std::string_view kStatusLines = " lines";
inline constexpr std::string_view kStatusOneLine = " line";
inline constexpr std::string_view kStatusSavedTo = " to ";
// A paste longer than the campaign name box takes: "The campaign name takes at most 256
// characters; the pasted name was cut to fit."
inline constexpr std::string_view kStatusNameCutA = "The campaign name takes at most ";
inline constexpr std::string_view kStatusNameCutB = " characters; the pasted name was cut to fit.";
// A long pass stops here when the person asks.
inline constexpr std::string_view kCancel = "Cancel";
// A platform export writes a whole campaign, not a list.
inline constexpr std::string_view kMsgFileNotSaved = "The file could not be saved: ";
// Checked before any question of an export.
inline constexpr std::string_view kMsgFolderNotWritable
    = "Nothing can be saved in this folder, so nothing was written: ";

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
// Two inputs that both ask for standard input: {1} and {2} are two of the names below.
inline constexpr std::string_view kCliTwoFromStdin
    = "{1} and {2} cannot both come from standard input; give one of them a file";
inline constexpr std::string_view kCliStdinProject = "the project (--project -)";
inline constexpr std::string_view kCliStdinAds = "the ads (--ads -)";
inline constexpr std::string_view kCliStdinRsa = "the responsive ads (--rsa -)";
inline constexpr std::string_view kCliStdinThemes = "the themes (--themes -)";
inline constexpr std::string_view kCliStdinNegatives = "the negative keywords (--negatives -)";
inline constexpr std::string_view kCliStdinKeywords = "the keywords";
inline constexpr std::string_view kCliNothingToDo
    = "plovera-cli: nothing to write; give --output-dir DIR and/or --list NAME";
inline constexpr std::string_view kCliAdAllEmpty
    = ": an ad needs at least one text, all 5 fields of this line are empty";
// "<file>:1" + this + the field that reads as a column's name + kCliAdsHeaderB.
inline constexpr std::string_view kCliAdsHeaderA = ": this line looks like a header (\"";
inline constexpr std::string_view kCliAdsHeaderB
    = "\"); an ads file has none, every line is an ad: remove the line";
// "<what> is larger than <n> MiB, more than a run takes".
inline constexpr std::string_view kCliInputTooLargeA = " is larger than ";
inline constexpr std::string_view kCliInputTooLargeB = " MiB, more than a run takes";
inline constexpr std::string_view kCliDecimalSeparatorRule
    = "the decimal separator must be one character, not a letter, digit, sign, control "
      "character or line break";
inline constexpr std::string_view kCliCannotWriteStdout = "cannot write to standard output: ";
// "<option> does not apply to --format <name>" and why: what the format writes instead.
inline constexpr std::string_view kCliNotForFormat = " does not apply to --format ";
inline constexpr std::string_view kCliEuPoliticalUndeclared
    = "the campaigns carry no EU political advertising declaration; Google Ads Editor asks for "
      "one before they can be posted (give --eu-political-ads yes or no)";
inline constexpr std::string_view kCliNotForClassic
    = "; the classic lists go to --output-dir DIR and/or --list NAME";
inline constexpr std::string_view kCliNotForOneFile
    = "; it writes one file, to --output FILE or standard output";
// "the output '<path>' is <the input>" and what that would do.
inline constexpr std::string_view kCliOutputIsInput
    = "; name another output, or the input would be replaced by what is made of it";

// ---- Platform exports --------------------------------------------------------------------------
// The one-file exports: their names, file dialog entries, file words and messages. Column
// headers and fixed cell values are the platforms' own words; where each comes from is noted
// beside it.

// Format names as the command line takes them (--format NAME).
inline constexpr std::string_view kFormatClassic = "classic";
inline constexpr std::string_view kFormatGoogleAdsEditor = "google-ads-editor";
inline constexpr std::string_view kFormatMicrosoftAdvertising = "microsoft-advertising";
inline constexpr std::string_view kFormatMarkedKeywords = "marked-keywords";

// File dialog entries after the classic kSaveFilterName, and their default suffixes.
inline constexpr std::string_view kFilterGoogleAdsEditor = "Google Ads Editor Import (*.csv)";
inline constexpr std::string_view kFilterMicrosoftAdvertising
    = "Microsoft Advertising Bulk File (*.csv)";
inline constexpr std::string_view kFilterMarkedKeywords = "Keywords With Match-Type Marks (*.txt)";
inline constexpr std::string_view kSuffixCsv = "csv";
inline constexpr std::string_view kSuffixTxt = "txt";

inline constexpr std::string_view kExportingCaption = "Writing Export File..";

// Platform names in messages.
inline constexpr std::string_view kPlatformGoogleAds = "Google Ads";
inline constexpr std::string_view kPlatformMicrosoftAdvertising = "Microsoft Advertising";
// The keyword boxes of both platforms; the stricter limits of the two apply. A subject that
// reads with "takes" in the limit messages.
inline constexpr std::string_view kPlatformKeywordBoxes = "Each platform's keyword box";

// Google Ads Editor import. Column headers as the editor's CSV import recognises them
// (https://support.google.com/google-ads/editor/answer/57747: English headers, case and spaces
// ignored; "Campaign", "Campaign type", "Campaign daily budget"); the others are the headers of
// the editor's own export, which it imports back, and the responsive search ad fields of
// https://developers.google.com/google-ads/api/reference/rpc/latest/ResponsiveSearchAdInfo
// (headlines, descriptions, path1, path2, final URL).
inline constexpr std::string_view kGoogleColCampaign = "Campaign";
inline constexpr std::string_view kGoogleColCampaignType = "Campaign Type";
inline constexpr std::string_view kGoogleColCampaignStatus = "Campaign Status";
inline constexpr std::string_view kGoogleColDailyBudget = "Campaign Daily Budget";
inline constexpr std::string_view kGoogleColBidStrategy = "Bid Strategy Type";
// The campaign's EU political advertising declaration, Yes or No; empty when the person made
// none. Named after the campaign setting the editor shows; no published column list names it.
inline constexpr std::string_view kGoogleColEuPoliticalAds = "EU political ads";
inline constexpr std::string_view kGoogleColAdGroup = "Ad Group";
inline constexpr std::string_view kGoogleColMaxCpc = "Max CPC";
inline constexpr std::string_view kGoogleColKeyword = "Keyword";
inline constexpr std::string_view kGoogleColCriterionType = "Criterion Type";
inline constexpr std::string_view kGoogleColAdType = "Ad Type";
inline constexpr std::string_view kGoogleColHeadline = "Headline "; // + 1..15
inline constexpr std::string_view kGoogleColDescription = "Description "; // + 1..4
inline constexpr std::string_view kGoogleColFinalUrl = "Final URL";
inline constexpr std::string_view kGoogleColPath1 = "Path 1";
inline constexpr std::string_view kGoogleColPath2 = "Path 2";
// After each headline's and description's column: the position it is pinned to ("Headline 1
// position"), as the editor's own export names them; empty when not pinned.
inline constexpr std::string_view kGoogleColPositionSuffix = " position";
inline constexpr std::string_view kGoogleSearch = "Search";
inline constexpr std::string_view kGooglePaused = "Paused";
inline constexpr std::string_view kGoogleManualCpc = "Manual CPC";
inline constexpr std::string_view kGoogleYes = "Yes";
inline constexpr std::string_view kGoogleNo = "No";
inline constexpr std::string_view kGoogleResponsiveSearchAd = "Responsive search ad";

// Microsoft Advertising bulk file, format version 6.0. Columns and values from the bulk schema
// (https://learn.microsoft.com/en-us/advertising/bulk-service/bulk-file-schema) and its records:
// campaign (.../bulk-service/campaign: Budget, Budget Type DailyBudgetStandard, Time Zone
// required on add, Language, Status Paused), ad group (.../bulk-service/ad-group: Cpc Bid,
// Status; new ad groups default to Paused, so Active is written), keyword
// (.../bulk-service/keyword: Keyword, Match Type) and responsive search ad
// (.../bulk-service/responsive-search-ad: Headline and Description as JSON lists of
// {"text": ...}, Final Url, Path 1, Path 2). The Format Version record carries 6.0 in Name
// (.../bulk-service/format-version).
inline constexpr std::string_view kMsColType = "Type";
inline constexpr std::string_view kMsColStatus = "Status";
inline constexpr std::string_view kMsColId = "Id";
inline constexpr std::string_view kMsColParentId = "Parent Id";
inline constexpr std::string_view kMsColCampaign = "Campaign";
inline constexpr std::string_view kMsColAdGroup = "Ad Group";
inline constexpr std::string_view kMsColName = "Name";
inline constexpr std::string_view kMsColTimeZone = "Time Zone";
inline constexpr std::string_view kMsColBudget = "Budget";
inline constexpr std::string_view kMsColBudgetType = "Budget Type";
inline constexpr std::string_view kMsColCampaignType = "Campaign Type";
inline constexpr std::string_view kMsColLanguage = "Language";
inline constexpr std::string_view kMsColBidStrategy = "Bid Strategy Type";
inline constexpr std::string_view kMsColCpcBid = "Cpc Bid";
inline constexpr std::string_view kMsColKeyword = "Keyword";
inline constexpr std::string_view kMsColMatchType = "Match Type";
inline constexpr std::string_view kMsColBid = "Bid";
inline constexpr std::string_view kMsColFinalUrl = "Final Url";
inline constexpr std::string_view kMsColPath1 = "Path 1";
inline constexpr std::string_view kMsColPath2 = "Path 2";
inline constexpr std::string_view kMsColHeadline = "Headline";
inline constexpr std::string_view kMsColDescription = "Description";
inline constexpr std::string_view kMsTypeFormatVersion = "Format Version";
inline constexpr std::string_view kMsTypeCampaign = "Campaign";
inline constexpr std::string_view kMsTypeAdGroup = "Ad Group";
inline constexpr std::string_view kMsTypeKeyword = "Keyword";
inline constexpr std::string_view kMsTypeResponsiveSearchAd = "Responsive Search Ad";
inline constexpr std::string_view kMsFormatVersion = "6.0";
inline constexpr std::string_view kMsActive = "Active";
inline constexpr std::string_view kMsPaused = "Paused";
inline constexpr std::string_view kMsDailyBudgetStandard = "DailyBudgetStandard";
inline constexpr std::string_view kMsSearch = "Search";
inline constexpr std::string_view kMsAllLanguages = "All";
// What a Search campaign gets: the platform takes manual CPC for audience campaigns only and
// sets any other campaign to enhanced CPC without a word, which still starts from the ad
// group's bid (.../bulk-service/campaign#bidstrategytype, .../guides/budget-bid-strategies).
inline constexpr std::string_view kMsEnhancedCpc = "EnhancedCpc";
// The campaign time zone the file gives when the caller names none (UTC+0; the list of names
// is https://learn.microsoft.com/en-us/advertising/guides/time-zones).
inline constexpr std::string_view kMsDefaultTimeZone
    = "GreenwichMeanTimeDublinEdinburghLisbonLondon";
// The campaign's political declaration: the bulk campaign record's "Is Political" column, the
// spelling the Bing Ads SDKs map it by; written False when the person declared the campaigns
// hold no political advertising, empty otherwise (a declared political campaign is refused).
inline constexpr std::string_view kMsColIsPolitical = "Is Political";
inline constexpr std::string_view kMsFalse = "False";
inline constexpr std::string_view kMsJsonText = "text";
// A pinned asset: {"text":"...","pinnedField":"Headline1"} (Headline1-3, Description1-2), as
// the bulk responsive-search-ad record writes it.
inline constexpr std::string_view kMsJsonPinnedField = "pinnedField";
inline constexpr std::string_view kMsPinHeadline = "Headline";
inline constexpr std::string_view kMsPinDescription = "Description";

// Messages of the export checks. {1}, {2}, ... are filled in by the export.
inline constexpr std::string_view kExportNeedsDailyBudget
    = "{1} needs a daily budget for every new campaign, and none was given.";
// An amount a platform file cannot take: {1} what it is, {2} the text as given (as a message
// quotes it), {3} the least or the most amount a file takes.
inline constexpr std::string_view kExportAmountDailyBudget = "daily budget";
inline constexpr std::string_view kExportAmountMaxCpc = "maximum CPC";
inline constexpr std::string_view kExportAmountNotANumber
    = "The {1} \"{2}\" is not an amount: write digits with at most one decimal mark, such as 25 "
      "or 12.50.";
inline constexpr std::string_view kExportAmountAmbiguous
    = "The {1} \"{2}\" can be read two ways, its marks grouping digits or marking decimals: "
      "write it with one decimal mark and no grouping, such as 1000.50.";
inline constexpr std::string_view kExportAmountTooManyDecimals
    = "The {1} \"{2}\" has more than two decimals; the platforms take whole cents, such as "
      "12.50.";
inline constexpr std::string_view kExportAmountBelowMinimum
    = "The {1} \"{2}\" is below {3}, the least amount a platform file takes.";
inline constexpr std::string_view kExportAmountAboveCeiling
    = "The {1} \"{2}\" is above {3}, the most a platform file takes.";
inline constexpr std::string_view kExportAdsCannotMakeAd
    = "The ads cannot make a responsive search ad: {1}.";
inline constexpr std::string_view kExportAdsFewHeadlines
    = "they give {1} different headlines, and at least 3 are needed";
inline constexpr std::string_view kExportAdsFewDescriptions
    = "they give {1} different descriptions, and at least 2 are needed";
inline constexpr std::string_view kExportAdsNoFinalUrl
    = "the first ad has no destination URL for the final URL";
inline constexpr std::string_view kExportAdsJoin = "; ";
inline constexpr std::string_view kExportUnusedUrls
    = "Not in the file: the ads leading to {1} make no responsive search ad of their own (an ad "
      "needs 3 different headlines and 2 different descriptions, and an ad group takes at most "
      "3 ads).";
inline constexpr std::string_view kExportUrlsJoin = ", ";
inline constexpr std::string_view kExportLimitLength
    = "{1} takes {2} of at most {3} characters; {4} has {5}.";
inline constexpr std::string_view kExportLimitWidth
    = "{1} takes {2} of at most {3} characters, a wide character counting as two; {4} has {5}.";
inline constexpr std::string_view kExportLimitWords
    = "{1} takes keywords of at most {2} words; {3} has {4}.";
inline constexpr std::string_view kExportLimitCount
    = "{1} takes at most {2} {3}; {4} would be number {5}.";
inline constexpr std::string_view kExportLimitBytes
    = "{1} takes bulk files of at most {2} bytes; the file passes that at {3}.";
// Text a platform file cannot carry: {1} the keyword line, the ad or the negative, {2} what it
// holds (kExportTextNotUtf8 or kExportTextControl), {3} the byte (from 1) where that starts.
inline constexpr std::string_view kExportTextFault
    = "{1} holds {2} at byte {3}; the platform files hold UTF-8 text only, without control "
      "characters.";
inline constexpr std::string_view kExportTextNotUtf8 = "a byte that is not UTF-8 ({1})";
inline constexpr std::string_view kExportTextControl = "the control character {1}";
inline constexpr std::string_view kExportTextKeyword = "Keyword line {1}, \"{2}\",";
inline constexpr std::string_view kExportTextAd = "Ad {1} of the ads list, {2} \"{3}\",";
inline constexpr std::string_view kExportTextNegative = "Negative keywords, line {1}, \"{2}\",";
// The ads list's fields, in the order of an ad's texts.
inline constexpr std::array<std::string_view, 5> kExportAdFieldNames { "headline", "description 1",
    "description 2", "display URL", "destination URL" };
inline constexpr std::string_view kExportTextCampaign = "The campaign name \"{1}\"";
inline constexpr std::string_view kExportTextAdGroup = "The ad group name \"{1}\"";
// A keyword the marked lines cannot write as itself: the platforms' keyword boxes read "-" in
// front as a negative keyword and [ ] " as match type marks, and take no way of writing those
// characters as part of a keyword (https://support.google.com/ds/answer/6264285 lists + " [ ] -
// as match type modifiers, not keyword text). {1} the line, {2} the keyword, {3} the reason.
inline constexpr std::string_view kExportKeywordMarks
    = "Keyword line {1}, \"{2}\", {3}; the marked keyword lines cannot hold it as a keyword. "
      "Remove the character or choose another format.";
inline constexpr std::string_view kExportMarkMinus
    = "starts with '-', which the keyword boxes read as a negative keyword";
inline constexpr std::string_view kExportMarkBracket
    = "holds '{1}', which the keyword boxes read as a match type mark";
// Two ad groups of one name in one campaign ({1} the platform, {2} the name, {3} the campaign).
inline constexpr std::string_view kExportRepeatedAdGroup
    = "{1} takes no two ad groups of the same name in one campaign; campaign \"{3}\" would hold "
      "two named \"{2}\". Keep each keyword once (remove the repeated ones) or name the ad "
      "groups by number.";
// A cell the importer would read as a command instead of text: {1} where it stands ("Keyword
// line 3", "The campaign name"), {2} the text, {3} the platform.
inline constexpr std::string_view kExportCellCommand
    = "{1} is \"{2}\", which the {3} import reads as a command to erase the cell's value, not "
      "as text; change it or leave it out.";
inline constexpr std::string_view kExportCellKeyword = "Keyword line {1}";
inline constexpr std::string_view kExportCellCampaign = "The campaign name";
inline constexpr std::string_view kExportCellAdGroup = "The name of ad group {1}";
inline constexpr std::string_view kExportCellNegative = "Negative keywords, line {1}";
// A campaign declared to hold political advertising, for a platform that takes none.
inline constexpr std::string_view kExportPoliticalRefused
    = "{1} takes no political campaigns (PoliticalCampaignsAreNotSupported), and these campaigns "
      "are declared to contain EU political advertising; export them for Google Ads Editor, or "
      "change the declaration if they hold none.";
// The account's ad group targeting items: {1} the platform, {2} the limit, {3} the keywords,
// {4} the ad group negatives, {5} both together.
inline constexpr std::string_view kExportAdGroupItemsBeyond
    = "{1} takes at most {2} keywords and ad group negative keywords together in an account; the "
      "run would have {3} keywords and {4} cross-group negatives, {5} in all.";
// Keywords of one ad group and match type that differ only in capitals, written once.
inline constexpr std::string_view kExportCaseMerged
    = "{1} keywords differed from another of their ad group and match type only in capitals and "
      "were written once, in their first spelling (the platforms take them as the same).";
inline constexpr std::string_view kExportCaseMergedOne
    = "1 keyword differed from another of its ad group and match type only in capitals and was "
      "written once, in its first spelling (the platforms take them as the same).";
inline constexpr std::string_view kExportWhatDisplayUrls
    = "display URLs (the final URL's domain, path 1 and path 2 together)";
inline constexpr std::string_view kExportEntityAdNumber = "ad {1}";
inline constexpr std::string_view kExportEntityAdOfGroup = "ad {1} of ad group \"{2}\"";
inline constexpr std::string_view kExportWhatKeywords = "keywords";
inline constexpr std::string_view kExportWhatHeadlines = "headlines";
inline constexpr std::string_view kExportWhatDescriptions = "descriptions";
inline constexpr std::string_view kExportWhatFinalUrls = "final URLs";
inline constexpr std::string_view kExportWhatCampaignNames = "campaign names";
inline constexpr std::string_view kExportWhatAdGroupNames = "ad group names";
inline constexpr std::string_view kExportCountKeywordsInAccount = "keywords in an account";
inline constexpr std::string_view kExportCountKeywordsInAdGroup = "keywords in an ad group";
inline constexpr std::string_view kExportCountCampaigns = "campaigns in an account";
inline constexpr std::string_view kExportCountAdGroupsInCampaign = "ad groups in a campaign";
inline constexpr std::string_view kExportCountRows = "rows in a bulk file";
inline constexpr std::string_view kExportEntityKeyword = "the keyword \"{1}\" in ad group \"{2}\"";
inline constexpr std::string_view kExportEntityAdGroup = "the ad group \"{1}\" of campaign \"{2}\"";
inline constexpr std::string_view kExportEntityCampaign = "the campaign \"{1}\"";
inline constexpr std::string_view kExportEntityHeadline = "the headline \"{1}\"";
inline constexpr std::string_view kExportEntityDescription = "the description \"{1}\"";
inline constexpr std::string_view kExportEntityFinalUrl = "the final URL \"{1}\"";
inline constexpr std::string_view kExportEntityAd = "the responsive search ad of ad group \"{1}\"";

// What the front ends add to those messages: the window's question and the command line's
// hints naming its options.
inline constexpr std::string_view kExportWithoutAdsQuestion
    = "Export the campaigns, ad groups and keywords without ads?";
inline constexpr std::string_view kDailyBudgetTitle = "Daily Budget";
inline constexpr std::string_view kDailyBudgetPrompt
    = "Daily budget of each new campaign (campaigns are created paused):";
// Between an export's message and the window's question about it.
inline constexpr std::string_view kExportWithoutAdsTitle = "Export Without Ads";
// Asked once, before the first Google Ads Editor export of a campaign; the answer is kept with
// the project.
inline constexpr std::string_view kEuPoliticalTitle = "EU Political Ads";
inline constexpr std::string_view kEuPoliticalQuestion
    = "Do these campaigns contain political advertising in the European Union?\n\nGoogle Ads "
      "asks every campaign for this declaration. Your answer is written into the file and kept "
      "with the project.";
inline constexpr std::string_view kExportQuestionJoint = "\n\n";
// A platform export writes the run the lists were made from; the window has none before
// "Process".
inline constexpr std::string_view kExportNoRun
    = "There is no campaign to export yet: make the lists with Process first.";
inline constexpr std::string_view kCliWithoutAdsHint
    = "plovera-cli: give --without-ads to export the campaigns, ad groups and keywords without ads";
inline constexpr std::string_view kCliDailyBudgetHint
    = "plovera-cli: give the daily budget of each new campaign with --daily-budget AMOUNT";
inline constexpr std::string_view kCliMaxCpcHint
    = "plovera-cli: give the maximum cost per click of each ad group with --max-cpc X";

// Project files.
inline constexpr std::string_view kProjectSuffix = "plovera";
inline constexpr std::string_view kProjectFilterName = "Plovera Project (*.plovera)";
inline constexpr std::string_view kProjectNotAProject
    = "The file is not a Plovera project: it has no \"format\": \"plovera-project\" at its top.";
inline constexpr std::string_view kProjectNewerVersion
    = "The project was saved by a newer Plovera (project format {1}); this version opens format "
      "{2} and older. Open it with a newer Plovera.";
inline constexpr std::string_view kProjectBadVersion
    = "The project's format version \"{1}\" is not a version (major.minor, such as \"1.0\").";
inline constexpr std::string_view kProjectDamagedAt
    = "The project file is damaged at line {1}, column {2}: {3}";
inline constexpr std::string_view kProjectDamaged = "The project file is damaged: {1}";
// A number this version reads into a member of its own that it cannot hold.
inline constexpr std::string_view kProjectNumberTooLarge
    = "The project file cannot be opened: the number at line {1}, column {2} is too large to "
      "read.";
inline constexpr std::string_view kProjectUnreadable
    = "The project file cannot be opened: Plovera could not read it.";
// Where a project's JSON breaks, after "damaged at line {1}, column {2}: ".
inline constexpr std::string_view kJsonEmpty = "the file holds no JSON";
inline constexpr std::string_view kJsonEndsEarly = "the file ends before what it opened is closed";
inline constexpr std::string_view kJsonUnclosedText = "this text has no closing quote";
inline constexpr std::string_view kJsonControlInText
    = "a control character stands in a text as it is (it must be written as an escape, such as "
      "\\n)";
inline constexpr std::string_view kJsonBadEscape
    = "a backslash in a text that starts no escape (write \\\\ for a backslash)";
inline constexpr std::string_view kJsonBadUnicodeEscape
    = "\\u is not followed by four hexadecimal digits";
inline constexpr std::string_view kJsonLoneSurrogate
    = "a \\u escape holds half of a character (a surrogate) without its other half";
inline constexpr std::string_view kJsonBadNumber
    = "a number is not written the way JSON writes numbers";
inline constexpr std::string_view kJsonValueExpected
    = "a value should stand here: a text in double quotes, a number, an object, a list, true, "
      "false or null";
inline constexpr std::string_view kJsonCommaOrBrace
    = "a ',' before the next member, or a '}', should stand here";
inline constexpr std::string_view kJsonCommaOrBracket
    = "a ',' before the next item, or a ']', should stand here";
inline constexpr std::string_view kJsonColon = "a ':' should follow the member's name";
inline constexpr std::string_view kJsonMemberName
    = "a member's name in double quotes should stand here";
inline constexpr std::string_view kJsonTrailing = "more follows after the end of the project";
inline constexpr std::string_view kJsonTooDeep = "values are nested too deep";
inline constexpr std::string_view kJsonNotUtf8 = "a byte that is not UTF-8";
inline constexpr std::string_view kProjectBadField = "The project file cannot be opened: {1} {2}.";
inline constexpr std::string_view kProjectWantsText = "should be a text";
inline constexpr std::string_view kProjectWantsBool = "should be true or false";
inline constexpr std::string_view kProjectWantsObject = "should be an object";
inline constexpr std::string_view kProjectWantsArray = "should be a list";
inline constexpr std::string_view kProjectWantsPin = "should be a whole number from 0 to 3";
inline constexpr std::string_view kProjectWantsSlot = "should be a whole number from 0 to 5";
inline constexpr std::string_view kProjectWantsOneOf = "should be one of: {1}";
inline constexpr std::string_view kProjectWantsBase64
    = "holds a \"base64\" text that is not base64";
// The window's project menu and questions.
inline constexpr std::string_view kProjectMenu = "&Project";
inline constexpr std::string_view kProjectMenuNew = "&New";
inline constexpr std::string_view kProjectMenuOpen = "&Open\u2026";
inline constexpr std::string_view kProjectMenuRecent = "Open &Recent";
inline constexpr std::string_view kProjectMenuNoRecent = "No recent projects";
inline constexpr std::string_view kProjectMenuSave = "&Save";
inline constexpr std::string_view kProjectMenuSaveAs = "Save &As\u2026";
inline constexpr std::string_view kProjectOpenTitle = "Open Project";
inline constexpr std::string_view kProjectSaveTitle = "Save Project";
inline constexpr std::string_view kProjectUntitled = "Untitled";
// Before the window's title while the project has changes that are not saved.
inline constexpr std::string_view kProjectModifiedMark = "*";
inline constexpr std::string_view kProjectSaveChangesTitle = "Save Changes";
inline constexpr std::string_view kProjectSaveChangesText
    = "The project \"{1}\" has changes that are not saved. Save them first?";
inline constexpr std::string_view kProjectNotSaved = "The project could not be saved: ";
inline constexpr std::string_view kProjectNotRead = "The project could not be opened: ";
inline constexpr std::string_view kRecoveryTitle = "Restore";
// The question that offers a recovery copy back, naming it: the project's file (or
// kProjectUntitled), its campaign name, and when the copy was last written (local time).
inline constexpr std::string_view kRecoveryQuestion
    = "Plovera ended before the changes to the project \"{1}\" (campaign \"{2}\", last "
      "changed {3}) were saved. Restore them?";
// The command line's --project and --save-project.
// {1} the output a project remembers, {2} the option that names another.
inline constexpr std::string_view kCliProjectOutputOutside
    = "the project says to write to \"{1}\", which is not inside the project's own folder; "
      "name where to write with {2}";
// Where each file of a run went: "wrote 'out.csv'", and where a link led: "wrote 'out.csv',
// through its link, to '/data/out.csv'".
inline constexpr std::string_view kCliWrote = "wrote '";
inline constexpr std::string_view kCliWroteThroughLink = "', through its link, to '";
// "cannot read " / "cannot open " + the project as named below + ": " + the reason.
inline constexpr std::string_view kCliCannotRead = "cannot read ";
inline constexpr std::string_view kCliCannotOpen = "cannot open ";
inline constexpr std::string_view kCliTheProject = "the project ";
inline constexpr std::string_view kCliProjectOnStdin = "the project on standard input";
// Responsive search ads (core/ads). {1}, {2}, ... are filled in by the checks.
inline constexpr std::string_view kAdsPlace = "Ad {1}, {2}";
inline constexpr std::string_view kAdsPlaceNumbered = "Ad {1}, {2} {3}";
inline constexpr std::string_view kAdsTooWide
    = "{1} is {2} wide; a {3} takes at most {4} (a wide character counts two).";
inline constexpr std::string_view kAdsTooLong
    = "{1} is {2} characters long; a final URL takes at most {3}.";
inline constexpr std::string_view kAdsFewTexts = "Ad {1} has {2} {3}s; an ad needs at least {4}.";
inline constexpr std::string_view kAdsManyTexts = "Ad {1} has {2} {3}s; an ad takes at most {4}.";
inline constexpr std::string_view kAdsEmptyText = "{1} is empty.";
inline constexpr std::string_view kAdsControl
    = "{1} holds a control character (a TAB or a line break), which no import file can carry.";
inline constexpr std::string_view kAdsTextFault
    = "{1} holds {2} at byte {3}; the platform files hold UTF-8 text only, without control "
      "characters.";
inline constexpr std::string_view kAdsDuplicate
    = "{1} repeats {2} {3}; the platforms refuse the same {2} twice in one ad.";
inline constexpr std::string_view kAdsBadPin
    = "{1} is pinned to position {2}; a {3} pins to a position from 1 to {4}.";
inline constexpr std::string_view kAdsNoFinalUrl = "Ad {1} has no final URL.";
inline constexpr std::string_view kAdsUrlSpace = "{1} holds a space, which a URL cannot.";
inline constexpr std::string_view kAdsUrlScheme
    = "{1} is not the address of a web page: a final URL starts with http:// or https://, or "
      "with the site's name (example.com/page).";
inline constexpr std::string_view kAdsUrlHost
    = "{1} does not start with a site's name: write it as https://example.com/page or as "
      "example.com/page.";
// A classic ad's destination URL, as the refusals above name it.
inline constexpr std::string_view kAdsDestinationUrl = "destination URL \"{1}\"";
inline constexpr std::string_view kAdsClassicAd = "Ad {1}, {2}";
inline constexpr std::string_view kAdsPathSlash
    = "{1} holds a '/'; a display path is one part of the URL shown and cannot.";
inline constexpr std::string_view kAdsPath2WithoutPath1
    = "Ad {1} has a path 2 but no path 1; the platforms show path 2 only after path 1.";
inline constexpr std::string_view kAdsTooManyAds
    = "There are {1} ads; an ad group takes at most {2} responsive search ads.";
inline constexpr std::string_view kAdsGroupNumbered
    = "{1} uses {group}, but the ad groups are numbered (\"AdGroup-1\") and their names say "
      "nothing of the group: name the ad groups after their keywords or remove the tag.";
inline constexpr std::string_view kAdsGroupMisspelt
    = "{1} holds the tag \"{2}\"; the ad group's name is written {group} or {Group}.";
inline constexpr std::string_view kAdsGroupTooWide
    = "The ad group \"{1}\" ({2} wide) makes {3} {4} wide; a {5} takes at most {6}. Shorten the "
      "text or give the tag a default, as in {group:Shoes}.";
inline constexpr std::string_view kAdsGroupTooLong
    = "The ad group \"{1}\" makes {2} {3} characters long; a final URL takes at most {4}. "
      "Give the tag a default, as in {group:shoes}.";
inline constexpr std::string_view kAdsGroupEmptyPath
    = "The ad group \"{1}\" has no letter or digit to show in {2}. Give the tag a default, as in "
      "{group:shoes}.";
// A URL may hold no white space at all: {1} the ad and field.
inline constexpr std::string_view kAdsUrlWhiteSpace
    = "{1} holds white space other than a plain space (such as a no-break space) or a control "
      "character, which a URL cannot; write a space in a page's address as %20.";
// {group} before the path or after the query: it would change the site or leave it.
inline constexpr std::string_view kAdsUrlGroupOutsidePath
    = "{1} holds {group} outside the URL's path and query, where the ad group's name would "
      "change or leave the site: put it after the site's name, as in https://example.com/{group}.";
// A final URL filled with an ad group's name, as the refusals above name it: {1} the ad and
// field, {2} the ad group.
inline constexpr std::string_view kAdsGroupUrlPlace = "{1} as filled for the ad group \"{2}\"";
// {1} the ad, {2} the field ("headline"), {3} the position.
inline constexpr std::string_view kAdsAllPinnedSame
    = "Ad {1} pins every {2} to position {3}; at least one {2} must be left unpinned or pinned to "
      "another position, so that every position can be filled.";
// {1} the ad and field, {2} the tag as written.
inline constexpr std::string_view kAdsKeywordNoDefault
    = "{1} holds \"{2}\" without a default text; keyword insertion needs one for searches the "
      "keyword cannot stand for, as in {KeyWord:Shoes}.";
inline constexpr std::string_view kAdsHeadline = "headline";
inline constexpr std::string_view kAdsDescription = "description";
inline constexpr std::string_view kAdsPath1 = "path 1";
inline constexpr std::string_view kAdsPath2 = "path 2";
inline constexpr std::string_view kAdsFinalUrl = "final URL";

// The window's responsive search ad editor.
inline constexpr std::string_view kRsaEditorButton = "Responsive Search Ads...";
inline constexpr std::string_view kRsaEditorButtonCount = "Responsive Search Ads ({1})...";
inline constexpr std::string_view kRsaEditorTitle = "Responsive Search Ads";
// Escape or Cancel in the editor after something was written there.
inline constexpr std::string_view kRsaEditorDiscardQuestion
    = "Close the editor and lose the changes to the responsive search ads?";
inline constexpr std::string_view kRsaEditorAdTab = "Ad &{1}";
inline constexpr std::string_view kRsaEditorHeadlines = "Headlines (3 to 15)";
inline constexpr std::string_view kRsaEditorDescriptions = "Descriptions (2 to 4)";
inline constexpr std::string_view kRsaEditorPathsAndUrl = "Display path and final URL";
inline constexpr std::string_view kRsaEditorPath1 = "Path 1:";
inline constexpr std::string_view kRsaEditorPath2 = "Path 2:";
inline constexpr std::string_view kRsaEditorFinalUrl = "Final URL:";
inline constexpr std::string_view kRsaEditorPreview = "Preview (one combination)";
inline constexpr std::string_view kRsaEditorCounter = "{1}/{2}";
inline constexpr std::string_view kRsaEditorNoPin = "Any";
inline constexpr std::string_view kRsaEditorPin = "Pin {1}";
inline constexpr std::string_view kRsaEditorPreviewJoint = " | ";
inline constexpr std::string_view kRsaEditorHint
    = "A wide character counts two. An ad left empty is not written; with no ad written, the "
      "platform files make theirs from the ads list.";

// The --rsa text file: a line per text, KIND TAB TEXT [TAB PIN].
inline constexpr std::string_view kRsaLineMessage = "{1}, line {2}: {3}";
inline constexpr std::string_view kRsaFileMessage = "{1}: {2}";
inline constexpr std::string_view kRsaUnknownKind
    = "\"{1}\" is not a kind of line; the kinds are headline, description, path1, path2 and "
      "final-url.";
inline constexpr std::string_view kRsaNoText
    = "A {1} line needs a TAB and its text after the kind.";
inline constexpr std::string_view kRsaBadPin
    = "\"{1}\" is not a position a {2} pins to; write a number from 1 to {3}.";
inline constexpr std::string_view kRsaNoPin = "A {1} line takes no pin.";
inline constexpr std::string_view kRsaTooManyFields
    = "The line has {1} fields; a line is KIND, TAB, TEXT and an optional TAB and PIN.";
inline constexpr std::string_view kRsaRepeated = "The ad already has a {1} (line {2}).";
inline constexpr std::string_view kRsaNoAd = "The file holds no ad.";
// Ad groups by theme: the ad group of the keywords that fit no theme.
inline constexpr std::string_view kOtherAdGroup = "Other";
// Ad groups by theme: a keyword list beyond the account's keyword limit (the limit, then the
// keywords it makes with the checked match types).
inline constexpr std::string_view kMsgThemeTooManyKeywordsA
    = "Too many keywords for ad groups by theme: an ad platform account takes at most ";
inline constexpr std::string_view kMsgThemeTooManyKeywordsB
    = " keywords (one per keyword and match type), which is ";
inline constexpr std::string_view kMsgThemeTooManyKeywordsC = " keywords with ";
inline constexpr std::string_view kMsgThemeTooManyKeywordsD
    = " match types. Please remove some keywords or match types.";
// Negative keywords: the errors of the negatives list ({1} the line number, {2} what was
// written, {3} the limit), the conflicts with the run's keywords and the limits of the
// platforms on negatives.
inline constexpr std::string_view kNegUnbalanced
    = "Negative keywords, line {1}: the quotes or brackets of \"{2}\" do not pair up (write word, "
      "\"phrase\" or [exact]).";
inline constexpr std::string_view kNegEmpty
    = "Negative keywords, line {1}: \"{2}\" has no words between its marks.";
inline constexpr std::string_view kNegTooManyWords
    = "Negative keywords, line {1}: \"{2}\" has more than {3} words.";
inline constexpr std::string_view kNegTooLong
    = "Negative keywords, line {1}: \"{2}\" is longer than {3} characters.";
inline constexpr std::string_view kNegMinusWithoutWord
    = "Negative keywords, line {1}: \"{2}\" is a minus sign with no word after it.";
// One conflict: the negative (as written, with its marks), its line, the keyword and its line.
inline constexpr std::string_view kNegConflict
    = "The negative keyword {1} (line {2}) blocks the keyword \"{3}\" (line {4}).";
inline constexpr std::string_view kNegConflictCount
    = "{1} conflicts in all: {2} keywords blocked by the negative keywords.";
inline constexpr std::string_view kNegConflictQuestion = "Export anyway?";
inline constexpr std::string_view kCliNegativeConflictsHint
    = "plovera-cli: give --allow-negative-conflicts to export anyway";
// {1} the platform, {2} the limit, {3} what is counted, {4} the ad group or campaign.
inline constexpr std::string_view kNegBeyondLimit
    = "{1} takes at most {2} {3}; {4} would have more.";
inline constexpr std::string_view kNegWhatAdGroupNegatives = "negative keywords per ad group";
inline constexpr std::string_view kNegWhatAdGroupItems
    = "keywords and negative keywords together per ad group";
inline constexpr std::string_view kNegWhatCampaignNegatives = "negative keywords per campaign";
inline constexpr std::string_view kNegWhatAccountCampaignNegatives
    = "campaign negative keywords per account";
inline constexpr std::string_view kNegEntityAdGroup = "the ad group \"{1}\" of campaign \"{2}\"";
inline constexpr std::string_view kNegEntityCampaign = "the campaign \"{1}\"";
inline constexpr std::string_view kNegEntityAccount = "the run's {1} campaigns";
// A broad negative in a format that takes phrase and exact negatives only.
inline constexpr std::string_view kNegBroadRefused
    = "Negative keywords, line {1}: {2} cannot be written as a broad negative keyword for {3}, "
      "which takes phrase and exact negative keywords only.";
inline constexpr std::string_view kNegBroadHint
    = "Write it as \"{1}\" (phrase) or [{1}] (exact), or leave it out.";
// The command line's way past that refusal, and the window's question: one for all of them.
inline constexpr std::string_view kCliBroadNegativesHint
    = "plovera-cli: give --broad-negatives-as-phrase to write the broad negative keywords as "
      "phrase negative keywords";
// {1} the platform, {2} how many broad negatives.
inline constexpr std::string_view kBroadAsPhraseTitle = "Broad Negative Keywords";
inline constexpr std::string_view kBroadAsPhraseQuestion
    = "{1} takes phrase and exact negative keywords only, and {2} of the negative keywords are "
      "broad.\n\nWrite these {2} as phrase negative keywords (\"words\")? A phrase negative "
      "blocks fewer searches than a broad one. Your answer is kept with the project.";
// Under the negatives box: {1} the platform, {2} how many, {3} the first of them as written.
inline constexpr std::string_view kNegRefusedNote
    = "{1} will refuse {2} broad negative keywords (the first: line {3}, {4}); the export offers "
      "to write them as phrase.";
// Search terms reports: a file that is neither report ({1} the missing columns, each quoted,
// comma-separated), a row that does not fit its header or holds a number the report cannot have
// written ({1} the field, {2} the column), and where an error is ({1} the file, {2} the line).
inline constexpr std::string_view kStNotAReport
    = "This is neither a Google Ads search terms report nor a Microsoft Advertising search query "
      "report: the columns {1} are missing.";
inline constexpr std::string_view kStFieldCount = "The line has {1} fields; the header has {2}.";
inline constexpr std::string_view kStBadNumber
    = "\"{1}\" in the column \"{2}\" is not a number (digits, \",\" between thousands, \".\" "
      "before the decimals, or \"--\" for none).";
inline constexpr std::string_view kStUnclosedQuote = "A quote is not closed on the line.";
inline constexpr std::string_view kStErrorAt = "{1}:{2}: ";
// The n-gram table's columns, in the order the command line writes them.
inline constexpr std::array<std::string_view, 11> kStNgramColumns { "N-gram", "Words",
    "Search terms", "Impressions", "Clicks", "Cost", "Conversions", "Conversion value", "CTR",
    "Cost per conversion", "Conversion rate" };
// The dropped negatives: the negative, what it would block and which one.
inline constexpr std::array<std::string_view, 3> kStBlockedColumns { "Negative", "Would block",
    "Keyword or search term" };
inline constexpr std::string_view kStBlocksKeyword = "keyword";
inline constexpr std::string_view kStBlocksSearchTerm = "search term";
// The command line's search-terms command.
inline constexpr std::string_view kCliStCommand = "search-terms";
inline constexpr std::string_view kCliStNeedsThreshold
    = "plovera-cli: --suggest-negatives needs --min-clicks or --min-cost";
inline constexpr std::string_view kCliStNgramSizes
    = "sizes from 1 to 4, as N, N-M or a comma-separated list";
inline constexpr std::string_view kCliStKeywordsOrProject
    = "plovera-cli: give the campaign's keywords with --keywords or --project, not both";
// The window's Search Terms dialog, opened from the project menu.
inline constexpr std::string_view kProjectMenuSearchTerms = "Search &Terms\u2026";
inline constexpr std::string_view kStTitle = "Search Terms";
inline constexpr std::string_view kStOpenReport = "Open Report\u2026";
inline constexpr std::string_view kStOpenReportTitle = "Open Search Terms Report";
inline constexpr std::string_view kStReportFilter = "Search terms reports (*.csv *.tsv *.txt)";
inline constexpr std::string_view kStNoReport
    = "Open a search terms report (Ctrl+O or drop it here).";
// {1} the report's file name, {2} its rows, {3} the n-grams.
inline constexpr std::string_view kStReportRead = "{1}: {2} search terms, {3} n-grams.";
inline constexpr std::string_view kStSizesLabel = "N-gram sizes:";
inline constexpr std::string_view kStMinClicksLabel = "Min. clicks:";
inline constexpr std::string_view kStMinCostLabel = "Min. cost:";
inline constexpr std::string_view kStMaxConversionsLabel = "Max. conversions:";
inline constexpr std::string_view kStAllRows = "All campaigns and ad groups";
inline constexpr std::string_view kStSuggestedNegatives = "Suggested negatives";
inline constexpr std::string_view kStSuggestedKeywords = "Suggested keywords";
inline constexpr std::string_view kStBlockedList = "Left out: each would block";
// {1} the negative with its marks, {2} keyword or search term, {3} which.
inline constexpr std::string_view kStBlockedLine = "{1} would block the {2} \"{3}\"";
inline constexpr std::string_view kStAddNegatives = "Add to negatives";
inline constexpr std::string_view kStAddKeywords = "Add to keywords";
inline constexpr std::string_view kCliStOneStdin
    = "plovera-cli: only one input can come from standard input, and only one output go to "
      "standard output";
// Negatives in the export files. Google Ads Editor takes them in the Keyword column with the
// match type in "Criterion Type": "Campaign Negative Broad", "Campaign Negative Phrase" and
// "Campaign Negative Exact" on a row with a campaign and no ad group, "Negative Broad", "Negative
// Phrase" and "Negative Exact" on a row with its ad group (the criterion types of the editor's
// CSV, https://support.google.com/google-ads/editor/answer/57747). Microsoft Advertising takes
// Campaign Negative Keyword and Ad Group Negative Keyword records: Type, Status, Campaign, Ad
// Group (the ad group's only), Keyword, Match Type Phrase or Exact
// (https://learn.microsoft.com/en-us/advertising/bulk-service/campaign-negative-keyword and
// .../bulk-service/ad-group-negative-keyword). In a keyword box a negative is the marked keyword
// after a minus sign, "-word", "-\"phrase\"", "-[exact]" ("put a negative sign (-) before the
// term", https://support.google.com/google-ads/answer/2453972).
inline constexpr std::string_view kGoogleCampaignNegative = "Campaign Negative ";
inline constexpr std::string_view kGoogleNegative = "Negative ";
inline constexpr std::string_view kMsTypeCampaignNegativeKeyword = "Campaign Negative Keyword";
inline constexpr std::string_view kMsTypeAdGroupNegativeKeyword = "Ad Group Negative Keyword";
inline constexpr std::string_view kMarkedNegativeSign = "-";
// The negative keywords dialog, opened from step 2.
inline constexpr std::string_view kNegativesButton = "Negative keywords...";
inline constexpr std::string_view kNegativesButtonCount = "Negative keywords ({1})...";
inline constexpr std::string_view kNegativesTitle = "Negative keywords";
inline constexpr std::string_view kNegativesPrompt
    = "One per line: word (broad), \"phrase\" or [exact]. Ctrl+O opens a file.";
inline constexpr std::string_view kNegativesCount
    = "Negative keywords: {1} ({2} broad, {3} phrase, {4} exact)";
inline constexpr std::string_view kNegativesErrorCount = "; {1} lines to mend, the first: {2}";
inline constexpr std::string_view kCrossNegatives
    = "Cross-group negatives: a search that is one of the keywords goes to its own ad group";
inline constexpr std::string_view kOpenNegativesTitle = "Open Negative Keywords File";
// Cross-group negatives in a file that holds no ad groups.
inline constexpr std::string_view kNegCrossWithoutAdGroups
    = "The marked keyword lines hold no ad groups, so they have no place for cross-group negative "
      "keywords; export them in a platform file, or leave cross-group negatives off.";
// The classic lists with negatives.
inline constexpr std::string_view kNegClassicNoPlace
    = "The classic lists have no place for negative keywords; they are left out of them. Export "
      "a platform file to take them along.";
inline constexpr std::string_view kCliNotForClassicNegatives
    = "; the classic lists have no place for negative keywords (google-ads-editor, "
      "microsoft-advertising and marked-keywords take them)";
inline constexpr std::string_view kCliNegativeErrorCount
    = " lines of the negatives file break the rules in all";

// Keywords mixed from lists: the lists given, and a product beyond the largest campaign (the
// keywords it would make, then the limit).
inline constexpr std::string_view kMixSlotCount = "Keywords are mixed from two to five lists.";
inline constexpr std::string_view kMixTooManyA = "These lists would mix into ";
inline constexpr std::string_view kMixTooManyB
    = " keywords, more than the largest campaign takes (";
inline constexpr std::string_view kMixTooManyC = "). Please shorten a list.";
// The command line's mix options.
inline constexpr std::string_view kCliMixWithKeywordFile
    = "--mix takes the place of the keyword file: give one or the other";
inline constexpr std::string_view kCliMixOnlyWithMix
    = " applies to keywords mixed from lists: give the lists with --mix";
inline constexpr std::string_view kCliGroupBySlotRange
    = "--group-by-slot counts the --mix lists from 1: there are ";
inline constexpr std::string_view kCliGroupBySlotThemes
    = "--group-by-slot names the ad groups after a list itself: leave out --themes";
inline constexpr std::string_view kCliCannotReadMixList = "cannot read the mix list '";

} // namespace plovera::text
