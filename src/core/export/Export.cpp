#include "core/export/Export.h"

#include "core/FieldText.h"
#include "core/Messages.h"
#include "core/Utf8.h"
#include "core/ads/ClassicAds.h"
#include "core/campaign/Numeric.h"
#include "core/export/ExportPass.h"
#include "core/export/FormatDescriptor.h"
#include "core/export/ResponsiveSearchAd.h"
#include "core/generate/ListWalk.h"
#include "core/generate/Numbering.h"
#include "core/plan/CampaignPlan.h"

#include "core/Utf8.h"
#include "core/keywords/Keywords.h"
#include "core/negatives/CrossNegatives.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>
#include <vector>

// What every format shares: the front ends' questions answered from the format's descriptor,
// the checks made before the pass (the daily budget, the ad), and the two calls. The rows
// themselves are each format's own (FormatDescriptor.h).

namespace plovera {

namespace {

using exportpass::fillIn;
using exportpass::numberText;

// The ads made from the ads list, checked against the platform's limits. Written ads are checked
// by checkAds(), which names the ad and the field.
std::optional<ExportProblem> checkAdTexts(const ads::ResponsiveAd& ad, const PlatformLimits& limits)
{
    const auto widthWithin = [&](const std::string& value, std::size_t limit, std::string_view what,
                                 std::string_view entity) -> std::optional<ExportProblem> {
        const std::size_t width = countWidth(value);
        if (width <= limit)
            return std::nullopt;
        return ExportProblem { ExportProblemKind::BeyondPlatformLimit,
            fillIn(text::kExportLimitWidth,
                { limits.platform, what, numberText(limit), fillQuoted(entity, { value }),
                    numberText(width) }) };
    };
    for (const ads::AdText& headline : ad.headlines) {
        if (auto problem = widthWithin(headline.text, ads::kHeadlineWidth,
                text::kExportWhatHeadlines, text::kExportEntityHeadline))
            return problem;
    }
    for (const ads::AdText& description : ad.descriptions) {
        if (auto problem = widthWithin(description.text, ads::kDescriptionWidth,
                text::kExportWhatDescriptions, text::kExportEntityDescription))
            return problem;
    }
    if (limits.finalUrlCharacters > 0) {
        const std::size_t length = countCharacters(ad.finalUrl);
        if (length > limits.finalUrlCharacters)
            return ExportProblem { ExportProblemKind::BeyondPlatformLimit,
                fillIn(text::kExportLimitLength,
                    { limits.platform, text::kExportWhatFinalUrls,
                        numberText(limits.finalUrlCharacters),
                        fillQuoted(text::kExportEntityFinalUrl, { ad.finalUrl }),
                        numberText(length) }) };
    }
    return std::nullopt;
}

std::string_view textAt(const ads::ResponsiveAd& ad, const ads::AdPlace& place)
{
    switch (place.field) {
    // Each branch returns a view of the ad's own text: a conditional mixing the text with ""
    // would make a temporary string, and the view would outlive it.
    case ads::AdField::Headline:
        if (place.index < ad.headlines.size())
            return ad.headlines[place.index].text;
        return {};
    case ads::AdField::Description:
        if (place.index < ad.descriptions.size())
            return ad.descriptions[place.index].text;
        return {};
    case ads::AdField::Path1:
        return ad.path1;
    case ads::AdField::Path2:
        return ad.path2;
    case ads::AdField::FinalUrl:
        break;
    }
    return ad.finalUrl;
}

// Numbered ad groups ("AdGroup-12") have no name an ad could speak of.
ads::AdGroupNaming adGroupNamingOf(const ListInput& input)
{
    const listwalk::PassPlan plan(input);
    return plan->grouping() == Grouping::Numbered ? ads::AdGroupNaming::Numbered
                                                  : ads::AdGroupNaming::Named;
}

bool writtenAdsGiven(const ExportOptions& options)
{
    return options.responsiveAds && !options.responsiveAds->empty();
}

// What the ads' cells must not be for this platform, ad by ad: a text the importer reads as a
// command, a display URL past its length (the ads as written: those that take an ad group's
// name are checked again, filled, for each ad group).
std::optional<ExportProblem> checkAdCells(
    const std::vector<ads::ResponsiveAd>& adsToWrite, const PlatformLimits& limits)
{
    const auto refused = [](std::string message) {
        return ExportProblem { ExportProblemKind::BeyondPlatformLimit, std::move(message) };
    };
    for (std::size_t a = 0; a < adsToWrite.size(); ++a) {
        const ads::ResponsiveAd& ad = adsToWrite[a];
        const auto cell = [&](ads::AdField field, std::size_t index,
                              std::string_view value) -> std::optional<std::string> {
            const std::string where
                = field == ads::AdField::Headline || field == ads::AdField::Description
                ? fillIn(text::kAdsPlaceNumbered,
                    { numberText(a + 1), ads::fieldName(field), numberText(index + 1) })
                : fillIn(text::kAdsPlace, { numberText(a + 1), ads::fieldName(field) });
            return exportpass::commandCellMessage(where, value, limits);
        };
        for (std::size_t i = 0; i < ad.headlines.size(); ++i) {
            if (auto message = cell(ads::AdField::Headline, i, ad.headlines[i].text))
                return refused(std::move(*message));
        }
        for (std::size_t i = 0; i < ad.descriptions.size(); ++i) {
            if (auto message = cell(ads::AdField::Description, i, ad.descriptions[i].text))
                return refused(std::move(*message));
        }
        if (auto message = cell(ads::AdField::Path1, 0, ad.path1))
            return refused(std::move(*message));
        if (auto message = cell(ads::AdField::Path2, 0, ad.path2))
            return refused(std::move(*message));
        if (auto message = exportpass::displayUrlMessage(
                limits.platform, limits.displayUrlCharacters, ad, a, std::nullopt))
            return refused(std::move(*message));
    }
    return std::nullopt;
}

// The ads the file holds, checked; a problem when they cannot be written.
std::optional<ExportProblem> prepareAds(const ListInput& input, const ExportOptions& options,
    const PlatformLimits& limits, std::vector<ads::ResponsiveAd>& out)
{
    const ads::AdGroupNaming naming = adGroupNamingOf(input);
    if (writtenAdsGiven(options)) {
        const std::vector<ads::AdProblem> problems = ads::checkAds(*options.responsiveAds, naming);
        if (!problems.empty())
            return ExportProblem { ExportProblemKind::BeyondPlatformLimit,
                problems.front().message };
        out = *options.responsiveAds;
        for (ads::ResponsiveAd& ad : out)
            ad.finalUrl = ads::finalUrlWithScheme(ad.finalUrl);
        if (auto problem = checkAdCells(out, limits))
            return problem;
        return std::nullopt;
    }
    // Every text of the ads list is text for the file, refused as a keyword would be.
    for (std::size_t i = 0; i < input.ads.size(); ++i) {
        for (std::size_t f = 0; f < kAdFieldCount; ++f) {
            const std::string& field = input.ads[i].texts[f];
            if (auto fault = exportpass::textFaultMessage(
                    fillIn(text::kExportTextAd,
                        { numberText(i + 1), text::kExportAdFieldNames[f], visibleText(field) }),
                    field))
                return ExportProblem { ExportProblemKind::BeyondPlatformLimit, std::move(*fault) };
        }
    }
    // Keyword insertion without a default, as in a written ad; named by the ad and its field.
    for (std::size_t i = 0; i < input.ads.size(); ++i) {
        for (std::size_t f = 0; f + 1 < kAdFieldCount; ++f) {
            if (const auto tag = ads::keywordTagWithoutDefault(input.ads[i].texts[f]))
                return ExportProblem { ExportProblemKind::BeyondPlatformLimit,
                    fillIn(text::kAdsKeywordNoDefault,
                        { fillIn(text::kAdsClassicAd,
                              { numberText(i + 1), text::kExportAdFieldNames[f] }),
                            quotedEntry(*tag) }) };
        }
    }
    // A destination URL the platforms cannot take is refused with its ad's number, before it
    // would become a final URL with "https://" put in front of it.
    for (std::size_t a = 0; a < input.ads.size(); ++a) {
        if (std::optional<std::string> problem = ads::destinationUrlProblem(input.ads[a]))
            return ExportProblem { ExportProblemKind::BeyondPlatformLimit,
                fillIn(text::kAdsClassicAd, { numberText(a + 1), *problem }) };
    }
    ads::ClassicAdsResult made = ads::responsiveAdsFromClassic(input.ads);
    if (made.ads.empty())
        made.ads.emplace_back();
    if (std::optional<std::string> shortfall = responsiveSearchAdShortfall(made.ads.front()))
        return ExportProblem { ExportProblemKind::AdsCannotMakeResponsiveSearchAd,
            std::move(*shortfall) };
    for (const ads::ResponsiveAd& ad : made.ads) {
        if (auto problem = checkAdTexts(ad, limits))
            return problem;
    }
    if (auto problem = checkAdCells(made.ads, limits))
        return problem;
    // A {group} typed into a classic ad is filled as in a written one, and refused where the
    // ad groups are numbered.
    if (naming == ads::AdGroupNaming::Numbered) {
        for (const ads::AdProblem& problem : ads::checkAds(made.ads, naming)) {
            if (ads::holdsGroupTag(textAt(made.ads[problem.place.ad], problem.place)))
                return ExportProblem { ExportProblemKind::BeyondPlatformLimit, problem.message };
        }
    }
    out = std::move(made.ads);
    return std::nullopt;
}

// The keywords by number: line n - 1 is the n-th line of the box that is not blank, the
// numbering of the plan's ad groups. Holds the line numbers only.
class KeywordsByNumber final : public KeywordLines {
public:
    explicit KeywordsByNumber(const KeywordLines& lines)
        : m_lines(lines)
    {
        std::string buffer;
        const std::int64_t count = lines.lineCount();
        for (std::int64_t i = 0; i < count; ++i) {
            if (!isBlankKeyword(lineAt(lines, i, buffer)))
                m_numbers.push_back(i);
        }
    }
    std::int64_t lineCount() const override { return static_cast<std::int64_t>(m_numbers.size()); }
    void readLine(std::int64_t index, std::string& out) const override
    {
        m_lines.readLine(m_numbers[static_cast<std::size_t>(index)], out);
    }
    std::optional<std::string_view> lineView(std::int64_t index) const override
    {
        return m_lines.lineView(m_numbers[static_cast<std::size_t>(index)]);
    }

private:
    const KeywordLines& m_lines;
    std::vector<std::int64_t> m_numbers;
};

NegativeMatch negativeMatchOf(MatchKind kind)
{
    switch (kind) {
    case MatchKind::Broad:
        return NegativeMatch::Broad;
    case MatchKind::Phrase:
        return NegativeMatch::Phrase;
    case MatchKind::Exact:
        return NegativeMatch::Exact;
    }
    return NegativeMatch::Exact;
}

// The run's campaigns and ad groups with their keyword entries, by the one walk the files are
// written by, named as the files name them: what the cross-group negatives and the limits on
// negatives are worked out from. Entries hold keyword numbers from 0.
NegativePlan negativePlanOf(
    const ListInput& input, const std::vector<MatchKind>& kinds, Progress& report)
{
    const listwalk::PassPlan plan(input);
    plan->requireCampaignSize();
    const bool numbered = plan->grouping() == Grouping::Numbered;
    const std::string name = sanitizeField(input.state.campaignName);
    report.setCaption(text::kExportingCaption);
    report.setRange(plan->keywordCount());
    NegativePlan negativePlan;
    PlanAdGroup* current = nullptr;
    // The entries the files write: those merged into another of their ad group are not there.
    exportpass::CaseMerge caseMerge(plan->grouping() != Grouping::PerKeyword);
    std::int64_t line = 0;
    const auto startAdGroup = [&](std::int64_t adGroup, std::string_view keyword) {
        caseMerge.startAdGroup();
        const auto c = static_cast<std::size_t>(plan->campaignOf(adGroup) - 1);
        while (negativePlan.size() <= c) {
            negativePlan.emplace_back();
            appendCampaignField(
                negativePlan.back().name, name, static_cast<std::int64_t>(negativePlan.size()));
        }
        PlanCampaign& campaign = negativePlan[c];
        const auto g = static_cast<std::size_t>((adGroup - 1) % plan->adGroupsPerCampaign());
        if (campaign.adGroups.size() <= g)
            campaign.adGroups.resize(g + 1);
        current = &campaign.adGroups[g];
        current->name.clear();
        if (numbered)
            appendAdGroupField(current->name, name, adGroup);
        else
            current->name.assign(keyword);
    };
    listwalk::walkPlan(input, *plan, report, true, startAdGroup,
        [&](std::int64_t k, std::string_view keyword, std::size_t type) {
            if (k != line) {
                line = k;
                caseMerge.startLine(keyword);
            }
            if (caseMerge.first(type))
                current->entries.push_back({ k - 1, negativeMatchOf(kinds[type]) });
        });
    return negativePlan;
}

// The negatives' part of prepare(): refuses what the format cannot take, works out the
// cross-group negatives, and checks the platform's limits on negatives.
std::optional<ExportProblem> prepareNegatives(const FormatDescriptor& descriptor,
    const ListInput& input, const ExportOptions& options, PreparedExport& prepared,
    Progress& report)
{
    const NegativeFacts& facts = descriptor.negatives;
    if (!options.broadNegativesAsPhrase) {
        if (auto refusal = broadNegativeRefusal(options.negatives, descriptor.format))
            return ExportProblem { ExportProblemKind::BroadNegativesNotTaken, std::move(*refusal) };
    }
    if (options.crossNegatives && !facts.holdsAdGroups)
        return ExportProblem { ExportProblemKind::NegativesNotTaken,
            std::string(text::kNegCrossWithoutAdGroups) };
    prepared.negatives = options.broadNegativesAsPhrase
        ? broadNegativesAsPhrase(options.negatives, descriptor.format)
        : options.negatives;
    for (NegativeKeyword& negative : prepared.negatives) {
        sanitizeFieldInPlace(negative.text);
        if (auto command = exportpass::commandCellMessage(
                fillIn(text::kExportCellNegative,
                    { numberText(static_cast<std::uint64_t>(negative.line)) }),
                negative.text, *descriptor.limits))
            return ExportProblem { ExportProblemKind::NegativesNotTaken, std::move(*command) };
        if (auto fault = exportpass::textFaultMessage(
                fillIn(text::kExportTextNegative,
                    { numberText(static_cast<std::uint64_t>(negative.line)),
                        visibleText(negative.text) }),
                negative.text))
            return ExportProblem { ExportProblemKind::NegativesNotTaken, std::move(*fault) };
    }
    if (!options.crossNegatives && (options.negatives.empty() || !facts.limits))
        return std::nullopt;
    // Without cross-group negatives an ad group holds no negatives, and its keywords are the
    // pass's own limit: the campaigns alone are checked, named as the files name them, with no
    // walk over the keywords.
    NegativePlan plan;
    if (options.crossNegatives) {
        plan = negativePlanOf(input, prepared.matchKinds, report);
    } else {
        const listwalk::PassPlan passPlan(input);
        const std::string name = sanitizeField(input.state.campaignName);
        plan.resize(static_cast<std::size_t>(std::max<std::int64_t>(passPlan->campaignCount(), 0)));
        for (std::size_t c = 0; c < plan.size(); ++c)
            appendCampaignField(plan[c].name, name, static_cast<std::int64_t>(c + 1));
    }
    if (options.crossNegatives) {
        auto keywords = std::make_shared<KeywordsByNumber>(input.keywords);
        prepared.cross = crossGroupNegatives(plan, *keywords);
        prepared.keywordsByNumber = std::move(keywords);
    }
    if (facts.limits) {
        if (auto beyond = checkNegativeLimits(plan, prepared.negatives.size(),
                options.crossNegatives ? &prepared.cross : nullptr, *facts.limits))
            return ExportProblem { ExportProblemKind::BeyondPlatformLimit, std::move(*beyond) };
    }
    return std::nullopt;
}

// Why an amount is refused, the text quoted as given.
std::string amountMessage(std::string_view what, std::string_view typed, AmountRule rule)
{
    const std::string shown = quotedEntry(typed);
    switch (rule) {
    case AmountRule::Ambiguous:
        return fillIn(text::kExportAmountAmbiguous, { what, shown });
    case AmountRule::TooManyDecimals:
        return fillIn(text::kExportAmountTooManyDecimals, { what, shown });
    case AmountRule::BelowMinimum:
        return fillIn(text::kExportAmountBelowMinimum, { what, shown, kAmountMinimum });
    case AmountRule::AboveCeiling:
        return fillIn(text::kExportAmountAboveCeiling, { what, shown, kAmountCeiling });
    case AmountRule::NotANumber:
    case AmountRule::Fits:
        break;
    }
    return fillIn(text::kExportAmountNotANumber, { what, shown });
}

// The checks that need no pass over the keywords (but the negatives' own), and what the pass
// needs.
std::optional<ExportProblem> prepare(ExportFormat format, const ListInput& input,
    const ExportOptions& options, PreparedExport& prepared, Progress& report)
{
    prepared.matchKinds = matchKindsOf(input.matchTypes);
    prepared.timeZone = sanitizeField(options.microsoftTimeZone);
    prepared.euPoliticalAds = options.euPoliticalAds;
    const FormatDescriptor& descriptor = formatDescriptor(format);
    const PlatformLimits& limits = *descriptor.limits;
    prepared.platform = limits.platform;
    prepared.displayUrlCharacters = limits.displayUrlCharacters;
    // A declaration the platform refuses outright: nothing else matters until it changes.
    if (!limits.takesPoliticalCampaigns && options.euPoliticalAds == EuPoliticalAds::Yes)
        return ExportProblem { ExportProblemKind::BeyondPlatformLimit,
            fillIn(text::kExportPoliticalRefused, { limits.platform }) };
    // The campaign name, in the files that name campaigns (those with ad groups).
    const std::string campaignName = sanitizeField(input.state.campaignName);
    if (descriptor.negatives.holdsAdGroups) {
        if (auto fault = exportpass::textFaultMessage(
                fillIn(text::kExportTextCampaign, { visibleText(campaignName) }), campaignName))
            return ExportProblem { ExportProblemKind::BeyondPlatformLimit, std::move(*fault) };
    }
    // The files that take a daily budget write each ad group's bid too; both are amounts as
    // written, never the classic lists' number format.
    if (descriptor.needsDailyBudget) {
        // A run made without the typed text (a program's own settings) gives the number.
        const std::string cpcText = input.state.maxCpcText.empty()
            ? plainDecimalText(input.state.maxCpc)
            : input.state.maxCpcText;
        const PlatformAmount bid = platformAmount(cpcText);
        if (bid.rule != AmountRule::Fits)
            return ExportProblem { ExportProblemKind::BidInvalid,
                amountMessage(text::kExportAmountMaxCpc, cpcText, bid.rule) };
        prepared.bid = bid.text;
        const std::string typed = options.dailyBudgetText.value_or(std::string());
        if (typed.find_first_not_of(' ') == std::string::npos)
            return ExportProblem { ExportProblemKind::DailyBudgetMissing,
                fillIn(text::kExportNeedsDailyBudget, { limits.platform }) };
        const PlatformAmount budget = platformAmount(typed);
        if (budget.rule != AmountRule::Fits)
            return ExportProblem { ExportProblemKind::DailyBudgetInvalid,
                amountMessage(text::kExportAmountDailyBudget, typed, budget.rule) };
        prepared.dailyBudget = budget.text;
    }
    if (descriptor.holdsAds && !options.withoutAds) {
        std::vector<ads::ResponsiveAd> adsToWrite;
        if (auto problem = prepareAds(input, options, limits, adsToWrite))
            return problem;
        prepared.ads.emplace(std::move(adsToWrite));
    }
    return prepareNegatives(descriptor, input, options, prepared, report);
}

} // namespace

ExportRefused::ExportRefused(ExportProblem problem)
    : std::runtime_error(problem.message)
    , m_problem(std::move(problem))
{
}

std::string_view exportFormatName(ExportFormat format)
{
    return formatDescriptor(format).name;
}

std::optional<ExportFormat> parseExportFormat(std::string_view name)
{
    for (const ExportFormat format : kExportFormats) {
        if (exportFormatName(format) == name)
            return format;
    }
    return std::nullopt;
}

std::string_view exportFilterName(ExportFormat format)
{
    return formatDescriptor(format).filter;
}

std::string_view exportSuffix(ExportFormat format)
{
    return formatDescriptor(format).suffix;
}

bool exportNeedsDailyBudget(ExportFormat format)
{
    return formatDescriptor(format).needsDailyBudget;
}

bool exportHoldsAds(ExportFormat format)
{
    return formatDescriptor(format).holdsAds;
}

std::optional<std::string> dailyBudgetAmount(std::string_view typed)
{
    PlatformAmount amount = platformAmount(typed);
    if (amount.rule != AmountRule::Fits)
        return std::nullopt;
    return std::move(amount.text);
}

std::optional<ExportProblem> checkExport(
    ExportFormat format, const ListInput& input, const ExportOptions& options, Progress& progress)
{
    const FormatDescriptor& descriptor = formatDescriptor(format);
    if (!descriptor.measure)
        return std::nullopt;
    PreparedExport prepared;
    if (std::optional<ExportProblem> problem = prepare(format, input, options, prepared, progress))
        return problem;
    try {
        descriptor.measure(input, prepared, progress);
    } catch (const ExportRefused& refused) {
        return refused.problem();
    }
    return std::nullopt;
}

std::optional<std::string> unusedUrlsNote(
    ExportFormat format, const std::vector<Ad>& ads, const ExportOptions& options)
{
    if (!exportHoldsAds(format) || options.withoutAds || writtenAdsGiven(options))
        return std::nullopt;
    const ads::ClassicAdsResult made = ads::responsiveAdsFromClassic(ads);
    if (made.unusedUrls.empty())
        return std::nullopt;
    std::string urls;
    for (const std::string& url : made.unusedUrls) {
        if (!urls.empty())
            urls += text::kExportUrlsJoin;
        urls += quotedEntry(url);
    }
    return fillIn(text::kExportUnusedUrls, { urls });
}

ExportSummary streamExport(ExportFormat format, const ListInput& input,
    const ExportOptions& options, Progress& progress, ListSink& sink, std::size_t bufferSize)
{
    const FormatDescriptor& descriptor = formatDescriptor(format);
    if (!descriptor.write)
        throw std::invalid_argument("the classic lists are not a one-file export");
    PreparedExport prepared;
    if (std::optional<ExportProblem> problem = prepare(format, input, options, prepared, progress))
        throw ExportRefused(std::move(*problem));
    listwalk::ChunkWriter writer(sink, bufferSize);
    ExportSummary summary;
    summary.caseMerged = descriptor.write(input, prepared, progress, writer);
    writer.finish();
    return summary;
}

} // namespace plovera
