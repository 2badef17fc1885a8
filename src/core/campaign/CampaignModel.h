#pragma once

// What the person gave for one campaign, as typed: the step 1 settings as the texts of their
// boxes, the classic ads, the keyword lines as the keyword box holds them, the negatives, the
// themes settings, the responsive ads, the export choices and the file the last export went
// to. Nothing here is read or checked: the run reads and checks (core/run/CampaignRun.h), the
// project file saves and opens it (core/project/), the window's pages and the command line's
// options fill it.
//
// The model knows whether it changed since it was last saved or opened: every setter marks it
// modified, markModified() does so for edits the model does not see (the keyword box's own
// lines), and markSaved() clears it once a front end has written the project.
//
// A model is used from one thread at a time. The keyword lines it holds are a snapshot that
// must not change under it; a front end hands in a new snapshot rather than editing one.

#include "core/campaign/Ads.h"
#include "core/campaign/ExportKinds.h"
#include "core/campaign/Settings.h"
#include "core/keywords/KeywordLines.h"
#include "core/text.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plovera {

// How ad groups are named and filled.
enum class AdGroupNaming : std::uint8_t {
    // Numbered after the campaign, keywordsPerAdGroupText keywords each.
    Campaign,
    // One ad group per keyword, named after it.
    Keyword,
    // Keywords that belong together, named after what they share.
    Theme,
};

// "campaign", "keyword", "theme": the names the command line and the project file use.
std::string_view adGroupNamingName(AdGroupNaming naming);
std::optional<AdGroupNaming> parseAdGroupNaming(std::string_view name);

// The step 1 settings (and the clean-up box of step 2) as the person typed them. The start
// values are the window's.
struct StepSettings {
    std::string campaignText { text::kDefaultCampaign };
    AdGroupNaming naming = AdGroupNaming::Campaign;
    // As typed; keyword naming does not read it.
    std::string keywordsPerAdGroupText { text::kDefaultKeyAdGroup };
    std::string cpcText { text::kDefaultCpc };
    // Broad, Exact, Phrase.
    std::array<bool, kMatchTypeCount> matchTypeChecked { true, true, true };
    bool cleanUp = true;
    // The decimal separator of the bid, one character as UTF-8.
    std::string decimalSeparator = ".";

    friend bool operator==(const StepSettings&, const StepSettings&) = default;
};

// What becomes of keywords that fit none of the themes.
enum class UnthemedKeywords : std::uint8_t {
    // One ad group of their own kind ("Other").
    OwnAdGroup,
    // Grouped by automatic themes.
    AutomaticThemes,
};

std::string_view unthemedKeywordsName(UnthemedKeywords choice);
std::optional<UnthemedKeywords> parseUnthemedKeywords(std::string_view name);

struct ThemeSettings {
    // The language of the words, by its stemmer's name.
    std::string language = "English";
    // The chosen themes, one per line in priority order, as typed; empty for automatic themes.
    std::string themesText;
    UnthemedKeywords unthemed = UnthemedKeywords::OwnAdGroup;

    friend bool operator==(const ThemeSettings&, const ThemeSettings&) = default;
};

// Keywords mixed from lists (core/mix/Mixer.h), as typed.
struct MixerLists {
    // One list per slot, in slot order, as typed; none where the keywords were not mixed.
    std::vector<std::string> lists;
    // The slots in every order as well.
    bool permutations = false;
    // The slot (from 1) whose lines name the ad groups; 0 for none.
    int groupBySlot = 0;

    friend bool operator==(const MixerLists&, const MixerLists&) = default;
};

// The part of a responsive ad one line of the command line's ad file gives.
enum class ResponsiveAdPart : std::uint8_t { Headline, Description, Path1, Path2, FinalUrl };

// "headline", "description", "path1", "path2", "final-url".
std::string_view responsiveAdPartName(ResponsiveAdPart part);
std::optional<ResponsiveAdPart> parseResponsiveAdPart(std::string_view name);

// One line of the responsive ads as written, in the shape of a line of the command line's ad
// file (KIND TAB TEXT [TAB PIN]). The ads are these lines in order: a second final URL starts
// the next ad. Held as written until the responsive ad subsystem gives the ads a type of their
// own; nothing here checks them.
struct ResponsiveAdLine {
    ResponsiveAdPart part = ResponsiveAdPart::Headline;
    std::string text;
    // The position the text is pinned to (1-3 for headlines, 1-2 for descriptions); 0 unpinned.
    int pin = 0;

    friend bool operator==(const ResponsiveAdLine&, const ResponsiveAdLine&) = default;
};

// The lines as the command line's responsive ads file (KIND<TAB>TEXT[<TAB>PIN]), which
// ads::parseRsaText reads back into the ads (ads::responsiveAdLinesOf is the way back).
std::string responsiveAdText(const std::vector<ResponsiveAdLine>& lines);

std::string_view euPoliticalAdsName(EuPoliticalAds declaration);
std::optional<EuPoliticalAds> parseEuPoliticalAds(std::string_view name);

struct ExportChoices {
    ExportFormat format = ExportFormat::Classic;
    // The daily budget as typed; nothing when none was given (not the same as an empty text,
    // which the export refuses as invalid).
    std::optional<std::string> dailyBudgetText;
    // Platform files without their responsive search ads.
    bool withoutAds = false;
    EuPoliticalAds euPoliticalAds = EuPoliticalAds::Unknown;
    // The command line's classic list for standard output (--list), if one was asked for; the
    // folder or file of the last export is CampaignModel::lastExportFileName().
    std::optional<ListKind> listToStdout;
    // Export even where a negative keyword blocks one of the keywords.
    bool allowNegativeConflicts = false;
    // Write the broad negatives a platform refuses as phrase negatives (the window's answer to
    // its question, --broad-negatives-as-phrase).
    bool broadNegativesAsPhrase = false;

    friend bool operator==(const ExportChoices&, const ExportChoices&) = default;
};

// The search terms dialog's choices as typed: the report it last read, the n-gram sizes and the
// thresholds of the suggestions (core/searchterms reads them). All empty until the dialog is used.
struct SearchTermsChoices {
    std::string reportPath;
    std::string ngramSizes;
    std::string minClicks;
    std::string minCost;
    std::string maxConversions;

    bool empty() const
    {
        return reportPath.empty() && ngramSizes.empty() && minClicks.empty() && minCost.empty()
            && maxConversions.empty();
    }
    friend bool operator==(const SearchTermsChoices&, const SearchTermsChoices&) = default;
};

class CampaignModel {
public:
    // The window's start values, one empty keyword line, unmodified.
    CampaignModel();

    const StepSettings& settings() const { return m_settings; }
    const std::vector<Ad>& ads() const { return m_ads; }
    // The keyword lines as the box holds them, line ends aside. Never null.
    const std::shared_ptr<const KeywordLines>& keywords() const { return m_keywords; }
    const std::string& negativesText() const { return m_negativesText; }
    // Cross-group negatives asked for.
    bool crossNegatives() const { return m_crossNegatives; }
    const ThemeSettings& themes() const { return m_themes; }
    const MixerLists& mixer() const { return m_mixer; }
    const std::vector<ResponsiveAdLine>& responsiveAdLines() const { return m_responsiveAdLines; }
    const ExportChoices& exportChoices() const { return m_exportChoices; }
    // The file the last export was written to; empty before the first.
    const std::string& lastExportFileName() const { return m_lastExportFileName; }
    const SearchTermsChoices& searchTerms() const { return m_searchTerms; }

    void setSettings(StepSettings settings);
    void setAds(std::vector<Ad> ads);
    // A snapshot of the box's lines; null stands for one empty line.
    void setKeywords(std::shared_ptr<const KeywordLines> keywords);
    // The lines of a text; CR LF, LF and CR each end a line, as in the keyword box.
    void setKeywordText(std::string text);
    void setNegativesText(std::string text);
    void setCrossNegatives(bool on);
    void setThemes(ThemeSettings themes);
    void setMixer(MixerLists mixer);
    void setResponsiveAdLines(std::vector<ResponsiveAdLine> lines);
    void setExportChoices(ExportChoices choices);
    void setLastExportFileName(std::string fileName);
    void setSearchTerms(SearchTermsChoices choices);

    bool isModified() const { return m_modified; }
    void markModified() { m_modified = true; }
    // After the project was written, or once it was opened.
    void markSaved() { m_modified = false; }

    // The keyword lines as one text, lines joined by CR LF as the keyword box gives its text.
    std::string keywordText() const;

    // What a project file held that this version does not know (newer fields of the same
    // major version), as JSON text in the file's own shape, so that saving the project again
    // keeps it (core/project/ProjectFile.h). Not an edit: setting it leaves the flag alone.
    const std::string& unknownProjectFields() const { return m_unknownProjectFields; }
    void setUnknownProjectFields(std::string json) { m_unknownProjectFields = std::move(json); }

private:
    StepSettings m_settings;
    std::vector<Ad> m_ads;
    std::shared_ptr<const KeywordLines> m_keywords;
    std::string m_negativesText;
    bool m_crossNegatives = false;
    ThemeSettings m_themes;
    MixerLists m_mixer;
    std::vector<ResponsiveAdLine> m_responsiveAdLines;
    ExportChoices m_exportChoices;
    std::string m_lastExportFileName;
    SearchTermsChoices m_searchTerms;
    std::string m_unknownProjectFields;
    bool m_modified = false;
};

// Whether two line sources hold the same lines, byte for byte.
bool sameLines(const KeywordLines& a, const KeywordLines& b);

} // namespace plovera
