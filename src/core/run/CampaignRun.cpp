#include "core/run/CampaignRun.h"

#include "core/campaign/CampaignModel.h"
#include "core/generate/ListWalk.h"
#include "core/keywords/KeywordStream.h"
#include "core/keywords/Keywords.h"
#include "core/plan/PlanCounts.h"
#include "core/themes/ThemeGrouping.h"

#include <algorithm>
#include <utility>

namespace plovera {

CampaignRun::CampaignRun(
    CampaignSettings settings, std::vector<Ad> ads, std::shared_ptr<const KeywordLines> keywords)
    : m_settings(std::move(settings))
    , m_ads(std::move(ads))
    , m_keywords(std::move(keywords))
{
    setStartupLimits(m_state);
    readSettings();
}

CampaignSettings runSettingsOf(const CampaignModel& model)
{
    StepSettings step = model.settings();
    const bool themed = step.naming == AdGroupNaming::Theme;
    // Theme naming reads the ad group size box as campaign naming does; the run tells the two
    // apart by its themes.
    if (themed)
        step.naming = AdGroupNaming::Campaign;
    CampaignSettings settings = *campaignSettingsOf(step);
    if (themed) {
        settings.adGroupFromCampaign = false;
        themes::ThemeSettings& chosen = settings.themes.emplace();
        if (std::string language = themes::languageOf(model.themes().language); !language.empty())
            chosen.language = std::move(language);
        chosen.chosenThemes = themes::themeLines(model.themes().themesText);
        chosen.leftovers = model.themes().unthemed == UnthemedKeywords::AutomaticThemes
            ? themes::Leftovers::Automatic
            : themes::Leftovers::Other;
    }
    return settings;
}

CampaignRun::CampaignRun(const CampaignModel& model, bool adsRequired)
    : CampaignRun(
        [&] {
            CampaignSettings settings = runSettingsOf(model);
            settings.adsRequired = adsRequired;
            return settings;
        }(),
        model.ads(), model.keywords())
{
}

void CampaignRun::readSettings()
{
    // The settings as the step 1 boxes would hold them: the name box cuts what it is given to
    // its limit, and in keyword naming the ad group size is fixed.
    StepInputs inputs;
    inputs.campaignText = truncateToCodePoints(m_settings.campaignText, kCampaignNameLimit);
    // Theme naming reads the ad group size as campaign naming does.
    const bool sizeFromBox = m_settings.adGroupFromCampaign || m_settings.themes.has_value();
    inputs.keyAdGroupText = sizeFromBox ? m_settings.keywordsPerAdGroupText
                                        : std::string(text::kKeywordNamingKeyAdGroup);
    inputs.cpcText = m_settings.cpcText;
    inputs.adGroupFromCampaign = sizeFromBox;
    inputs.matchTypeChecked = m_settings.matchTypeChecked;
    inputs.adsCount = static_cast<std::int64_t>(m_ads.size());
    readStepSettings(m_state, inputs, *m_keywords);
    if (m_settings.themes)
        m_state.campaignLimit = themes::kThemeCampaignLimit;
    m_matchTypes = checkedMatchTypes(m_settings.matchTypeChecked);
    buildPlan();
}

void CampaignRun::buildPlan()
{
    m_themePlanPending = false;
    m_keywordsByNumber.reset();
    m_keywordListFeed.reset();
    if (m_grouping) {
        m_plan = CampaignPlan::given(m_grouping(*m_keywords, m_state.keywordCount),
            m_state.keywordCount, m_state.adGroupsPerCampaign);
    } else if (m_settings.themes) {
        m_themePlanPending = true;
        m_state.adGroupCount = 0;
        m_state.campaignCount = 0;
        return;
    } else {
        m_plan = CampaignPlan::ofState(m_state);
    }
    setPlanCounts(m_state, m_plan);
}

void CampaignRun::ensurePlan() const
{
    if (!m_themePlanPending)
        return;
    themes::ThemeSettings settings = *m_settings.themes;
    settings.keywordsPerAdGroup
        = themes::themeKeywordsPerAdGroup(m_state.keywordsPerAdGroup, m_state.matchTypeCount);
    // Words split while the lines were read serve only when they are these lines' words.
    const std::shared_ptr<themes::KeywordWords> words = std::move(m_words);
    m_words.reset();
    const bool split = words && words->keywordCount() == m_state.keywordCount
        && words->language() == settings.language;
    themes::GroupingHooks hooks;
    // While the themes are found, a second thread learns where each keyword stands, which the
    // keyword list (out of box order) looks up next. The grouping reads no line meanwhile.
    hooks.beside = [this] {
        m_keywordsByNumber = std::make_shared<const listwalk::KeywordsByNumber>(*m_keywords);
    };
    if (m_keywordListSink) {
        try {
            m_keywordListFeed = std::make_unique<GivenKeywordListFeed>(
                ListInput {
                    m_state, *m_keywords, m_matchTypes, m_ads, m_settings.decimalSeparator },
                m_state.adGroupsPerCampaign, *m_keywordListSink);
            hooks.onAdGroup = [this](const themes::ThemedAdGroup& adGroup) {
                m_keywordListFeed->addAdGroup(
                    adGroup.name, adGroup.keywords, 0, *m_keywordsByNumber);
            };
        } catch (const std::invalid_argument&) {
            // Settings no list can be made with: the list's own pass reports them.
        }
        m_keywordListSink = nullptr;
    }
    std::vector<PlannedAdGroup> adGroups = split
        ? themes::themedAdGroups(std::move(*words), settings, hooks)
        : themes::themedAdGroups(*m_keywords, settings, hooks);
    m_plan = CampaignPlan::given(
        std::move(adGroups), m_state.keywordCount, m_state.adGroupsPerCampaign);
    setPlanCounts(m_state, m_plan);
    m_themePlanPending = false;
}

std::int64_t CampaignRun::keywordLineLimit() const
{
    if (m_settings.themes)
        return themes::themeKeywordLineLimit(m_state.matchTypeCount);
    return maxKeywordLines(m_state);
}

std::string CampaignRun::tooManyKeywordsMessage() const
{
    if (m_settings.themes)
        return themes::themeTooManyKeywordsMessage(m_state.matchTypeCount);
    return tooManyCampaignsMessage(m_state);
}

void CampaignRun::setGrouping(AdGroupGrouping grouping)
{
    m_grouping = std::move(grouping);
    buildPlan();
}

std::optional<StepCheckFailure> CampaignRun::checkSettings() const
{
    const auto adsCount = static_cast<std::int64_t>(m_ads.size());
    // Where the output holds no ads, the rule of at least one ad is met by none.
    return stepCheckMessage(m_state, kButtonNext,
        m_settings.adsRequired ? adsCount : std::max<std::int64_t>(adsCount, 1));
}

std::optional<StepCheckFailure> CampaignRun::checkKeywords() const
{
    // Beyond the account's keywords, refused before the keywords are grouped.
    if (m_settings.themes && m_state.keywordCount > keywordLineLimit())
        return StepCheckFailure { tooManyKeywordsMessage(), kButtonProcess + 1,
            StepField::Keywords };
    ensurePlan();
    return stepCheckMessage(m_state, kButtonProcess, static_cast<std::int64_t>(m_ads.size()));
}

std::optional<DuplicateRemovalResult> CampaignRun::removeDuplicates(
    Progress& progress, const DuplicateFoundCallback& onDuplicateFound)
{
    if (!m_settings.cleanUp)
        return std::nullopt;
    DuplicateRemovalResult kept = removeDuplicateKeywords(*m_keywords, progress, onDuplicateFound);
    // The kept lines take the place of the given ones; the given ones go first, so that a
    // large list is not held twice longer than the pass itself needs.
    m_keywordsByNumber.reset();
    m_keywords.reset();
    m_words.reset();
    m_kept = std::make_shared<StringKeywordLines>(std::move(kept.keptText));
    kept.keptText.clear();
    m_keywords = m_kept;
    m_state.keywordCount = countKeywords(*m_keywords);
    buildPlan();
    return kept;
}

std::optional<StepCheckFailure> CampaignRun::prepare(Progress& progress,
    std::optional<DuplicateRemovalResult>* cleanedUp,
    const DuplicateFoundCallback& onDuplicateFound)
{
    if (auto refused = checkSettings())
        return refused;
    // With clean-up, the limits hold for the keywords that remain: a long list of a few
    // keywords repeated makes a small campaign.
    auto kept = removeDuplicates(progress, onDuplicateFound);
    if (cleanedUp)
        *cleanedUp = std::move(kept);
    return checkKeywords();
}

std::optional<StepCheckFailure> CampaignRun::prepare(KeywordSource& source, Progress& progress,
    std::optional<DuplicateRemovalResult>* cleanedUp,
    const DuplicateFoundCallback& onDuplicateFound)
{
    if (auto refused = checkSettings())
        return refused;
    std::optional<KeywordSource::Read> read
        = source.read(m_settings.cleanUp, keywordLineLimit(), progress, onDuplicateFound);
    if (!read)
        return StepCheckFailure { tooManyKeywordsMessage(), kButtonProcess + 1,
            StepField::Keywords };
    m_kept.reset();
    m_keywords = std::move(read->lines);
    m_words = std::move(read->words);
    m_state.keywordCount = countKeywords(*m_keywords);
    buildPlan();
    if (cleanedUp && m_settings.cleanUp)
        *cleanedUp = DuplicateRemovalResult { {}, read->duplicates, m_state.keywordCount };
    return checkKeywords();
}

void CampaignRun::writeKeywordListWhileGrouping(ListSink& sink)
{
    m_keywordListSink = &sink;
}

bool CampaignRun::keywordListWrittenWhileGrouping() const
{
    ensurePlan();
    return m_keywordListFeed != nullptr;
}

void CampaignRun::finishKeywordListWrittenWhileGrouping()
{
    ensurePlan();
    if (m_keywordListFeed)
        m_keywordListFeed->finish();
}

ListInput CampaignRun::listInput() const
{
    ensurePlan();
    return ListInput { m_state, *m_keywords, m_matchTypes, m_ads, m_settings.decimalSeparator,
        &m_plan, m_keywordsByNumber.get() };
}

void CampaignRun::streamList(ListKind kind, Progress& progress, ListSink& sink) const
{
    plovera::streamList(kind, listInput(), progress, sink);
}

std::string CampaignRun::buildList(ListKind kind, Progress& progress) const
{
    return generateList(kind, listInput(), progress);
}

std::optional<CampaignSettings> campaignSettingsOf(const StepSettings& settings)
{
    if (settings.naming == AdGroupNaming::Theme)
        return std::nullopt;
    CampaignSettings out;
    out.campaignText = settings.campaignText;
    out.adGroupFromCampaign = settings.naming == AdGroupNaming::Campaign;
    out.keywordsPerAdGroupText = settings.keywordsPerAdGroupText;
    out.cpcText = settings.cpcText;
    out.matchTypeChecked = settings.matchTypeChecked;
    out.cleanUp = settings.cleanUp;
    out.decimalSeparator = settings.decimalSeparator;
    return out;
}

StepSettings stepSettingsOf(const CampaignSettings& settings)
{
    StepSettings out;
    out.campaignText = settings.campaignText;
    out.naming = settings.adGroupFromCampaign ? AdGroupNaming::Campaign : AdGroupNaming::Keyword;
    out.keywordsPerAdGroupText = settings.keywordsPerAdGroupText;
    out.cpcText = settings.cpcText;
    out.matchTypeChecked = settings.matchTypeChecked;
    out.cleanUp = settings.cleanUp;
    out.decimalSeparator = settings.decimalSeparator;
    return out;
}

} // namespace plovera
