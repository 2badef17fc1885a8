#pragma once

// One campaign run, the same for the window and the command line. A front end gathers the
// settings as the person gave them (the texts of the step 1 boxes, or the options), the ads and
// the keyword lines, and hands them over; the run reads and checks the settings with the
// window's rules and messages, counts, removes duplicate keywords when asked, and writes the
// lists to whatever sink the front end gives it. Every rule and limit a run applies is defined
// once, here or in the subsystem it belongs to.
//
// A run is used from one thread at a time; the window builds one from a snapshot of its inputs
// and runs it on a worker thread, so the keyword lines it holds must not change under it.

#include "core/Progress.h"
#include "core/WizardState.h"
#include "core/campaign/Ads.h"
#include "core/campaign/CampaignModel.h"
#include "core/generate/ListBuilders.h"
#include "core/keywords/DuplicateRemoval.h"
#include "core/keywords/KeywordLines.h"
#include "core/plan/CampaignPlan.h"
#include "core/plan/StepChecks.h"
#include "core/text.h"
#include "core/themes/Themes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plovera {

class CampaignModel;

// The campaign settings as the person gave them, before any reading or checking. The start
// values are the window's.
struct CampaignSettings {
    std::string campaignText { text::kDefaultCampaign };
    // Ad groups numbered after the campaign (true) or each named after its keyword (false).
    bool adGroupFromCampaign = true;
    // Ignored in keyword naming, where an ad group always holds kKeywordNamingPerAdGroup.
    std::string keywordsPerAdGroupText { text::kDefaultKeyAdGroup };
    std::string cpcText { text::kDefaultCpc };
    // Broad, Exact, Phrase.
    std::array<bool, kMatchTypeCount> matchTypeChecked { true, true, true };
    bool cleanUp = true;
    // The decimal separator of the bid.
    std::string decimalSeparator = ".";
    // Whether "Next"'s rule of at least one ad holds. The classic lists always hold ads; a
    // platform file asked to leave them out, or given its ads written out, holds none of the
    // ads list, and an empty list is then no refusal.
    bool adsRequired = true;
    // Ad groups by theme (core/themes/ThemeGrouping.h) when set, in place of the naming above:
    // keywordsPerAdGroupText is read and checked as in campaign naming, and the theme limits
    // take the place of the campaign limit. Its keywordsPerAdGroup is the run's to set.
    std::optional<themes::ThemeSettings> themes;
};

// The run's settings of a model (core/campaign/CampaignModel.h): its step settings, and in
// theme naming its themes with the language as the stemmer names it (a language the stemmer
// does not know gives the window's start language) and the chosen themes one a line.
// adsRequired is left as it starts: it is not something the person typed but what the run is
// for (see CampaignRun's model constructor).
CampaignSettings runSettingsOf(const CampaignModel& model);

// A grouping strategy that gives the ad groups itself (themes): the kept keyword lines and
// their count in, the ad groups out (see CampaignPlan::given).
using AdGroupGrouping = std::function<std::vector<PlannedAdGroup>(
    const KeywordLines& keywords, std::int64_t keywordCount)>;

// Where a run's keyword lines come from when they are read during the run rather than handed
// in beforehand: the command line reads its input as a stream, removing duplicates and
// refusing a list longer than the limits take as it goes, so that it never holds more than
// the lists will use (core/keywords/KeywordStream.h).
class KeywordSource {
public:
    struct Read {
        std::shared_ptr<const KeywordLines> lines;
        // With clean-up: the keywords dropped because an equal one came earlier.
        std::int64_t duplicates = 0;
        // The words of the lines, where the source split them while it read (in the theme
        // language of the run's settings): theme naming then starts from them rather than
        // splitting every line again. Ignored unless they hold every keyword of the lines.
        std::shared_ptr<themes::KeywordWords> words;
    };

    virtual ~KeywordSource() = default;
    // The keyword lines, each keyword kept once when cleanUp; nothing when more than lineLimit
    // keyword lines come. Throws to abandon the run, having said why (an input that cannot be
    // read); progress and onDuplicateFound as CampaignRun::removeDuplicates gives them.
    virtual std::optional<Read> read(bool cleanUp, std::int64_t lineLimit, Progress& progress,
        const DuplicateFoundCallback& onDuplicateFound)
        = 0;
};

class CampaignRun {
public:
    CampaignRun(CampaignSettings settings, std::vector<Ad> ads,
        std::shared_ptr<const KeywordLines> keywords);
    // A run of what the model holds: runSettingsOf(model), its classic ads and its keyword
    // lines (the snapshot itself, shared). Whether "Next"'s rule of at least one ad holds is
    // the run's to say rather than the model's: the same model needs its ads for the window's
    // steps and lists, and none for a platform file that leaves them out.
    explicit CampaignRun(const CampaignModel& model, bool adsRequired = true);

    const CampaignSettings& settings() const { return m_settings; }
    const std::vector<Ad>& ads() const { return m_ads; }
    // The settings as read and the counts of the keyword lines held now.
    // In theme naming the ad group and campaign counts are 0 until the keywords are grouped
    // (plan(), checkKeywords() or a list), which is left to the pass that needs them.
    const WizardState& state() const { return m_state; }
    // The keyword lines: those handed in, or the kept ones once duplicates are removed.
    const KeywordLines& keywords() const { return *m_keywords; }
    // Which keyword goes into which ad group of which campaign, for the keyword lines held now;
    // state()'s counts are its counts. Rebuilt whenever the lines or the grouping change.
    const CampaignPlan& plan() const
    {
        ensurePlan();
        return m_plan;
    }
    // Groups the keywords with grouping instead of the settings' naming, now and after
    // duplicate removal; an empty function goes back to the settings' naming.
    void setGrouping(AdGroupGrouping grouping);
    // The kept keywords as one text, each line ending in CR LF, once duplicates are removed
    // (what the keyword box is to hold then); nothing before.
    const std::string* keptText() const { return m_kept ? &m_kept->text() : nullptr; }

    // The checks of "Next": the first one that holds, or nothing when the settings may go on.
    std::optional<StepCheckFailure> checkSettings() const;
    // The checks of "Process" on the keyword lines held now.
    std::optional<StepCheckFailure> checkKeywords() const;
    // The most keyword lines the settings' limits take, for a reader that refuses a longer
    // list as it comes (KeywordStream), and the refusal of a longer one.
    std::int64_t keywordLineLimit() const;
    std::string tooManyKeywordsMessage() const;

    // Keeps every keyword once, in its first place, when clean-up was asked for, and holds the
    // kept lines from then on (keptText()); nothing (and no change) otherwise. The result's
    // own keptText is left empty. Progress may throw to abandon the pass, in which case the
    // run keeps the lines it held.
    std::optional<DuplicateRemovalResult> removeDuplicates(
        Progress& progress, const DuplicateFoundCallback& onDuplicateFound = {});

    // What "Process" does before the lists are made: the settings checks, duplicate removal
    // when asked for, then the keyword checks on the keywords that remain. A refusal is
    // returned; the run is then not to be used for lists. cleanedUp receives the removal's
    // result when one ran (also when the keyword checks then refuse).
    std::optional<StepCheckFailure> prepare(Progress& progress,
        std::optional<DuplicateRemovalResult>* cleanedUp = nullptr,
        const DuplicateFoundCallback& onDuplicateFound = {});

    // The same with the keyword lines read from source, in place of those the run was given:
    // the settings checks before a line is read (so the limits are known to the source),
    // duplicates removed by the source while it reads, then the keyword checks. A source that
    // stops at the line limit is refused with the message of too many keywords. cleanedUp
    // receives the removal's counts (its keptText empty) when clean-up was asked for.
    std::optional<StepCheckFailure> prepare(KeywordSource& source, Progress& progress,
        std::optional<DuplicateRemovalResult>* cleanedUp = nullptr,
        const DuplicateFoundCallback& onDuplicateFound = {});

    // Theme naming: the keyword list of the next grouping goes to sink as the ad groups are
    // settled (GivenKeywordListFeed), while later themes are still being named, instead of
    // through a list pass afterwards. The sink must outlive the run.
    void writeKeywordListWhileGrouping(ListSink& sink);
    // Whether the keyword list of the plan held now went to that sink (not when the settings
    // refuse a list). Groups the keywords when they are not grouped yet.
    bool keywordListWrittenWhileGrouping() const;
    // Hands that sink what is left of the list, or throws what ended its writing.
    void finishKeywordListWrittenWhileGrouping();

    // What the list builders are given; it points at plan().
    ListInput listInput() const;
    // One list, streamed to sink through the builder's buffer, or built whole.
    void streamList(ListKind kind, Progress& progress, ListSink& sink) const;
    std::string buildList(ListKind kind, Progress& progress) const;

private:
    void readSettings();
    void buildPlan();
    // Theme naming groups the keywords only when the plan is first asked for, so that a run
    // that removes duplicates groups the kept keywords once.
    void ensurePlan() const;

    CampaignSettings m_settings;
    std::vector<Ad> m_ads;
    std::shared_ptr<const KeywordLines> m_keywords;
    std::shared_ptr<const StringKeywordLines> m_kept;
    mutable WizardState m_state;
    std::vector<std::string> m_matchTypes;
    AdGroupGrouping m_grouping;
    mutable CampaignPlan m_plan;
    mutable bool m_themePlanPending = false;
    // The words of the keyword lines as their source split them, until theme naming uses them.
    mutable std::shared_ptr<themes::KeywordWords> m_words;
    // Where each keyword of the lines held now stands, where theme naming learnt it beside the
    // grouping; the lists learn it themselves otherwise.
    mutable std::shared_ptr<const listwalk::KeywordsByNumber> m_keywordsByNumber;
    // Where the next grouping writes the keyword list, and the list it writes there.
    mutable ListSink* m_keywordListSink = nullptr;
    mutable std::unique_ptr<GivenKeywordListFeed> m_keywordListFeed;
};

// Between the model's settings and the run's, while the run still
// takes CampaignSettings. The run has no theme grouping yet, so theme naming gives nothing.
std::optional<CampaignSettings> campaignSettingsOf(const StepSettings& settings);
StepSettings stepSettingsOf(const CampaignSettings& settings);

} // namespace plovera
