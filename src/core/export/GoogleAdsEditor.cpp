// The Google Ads Editor import file: its facts, its limits and its row writer.

#include "core/export/CsvRows.h"
#include "core/export/ExportPass.h"
#include "core/export/FormatDescriptor.h"

#include <string>
#include <string_view>
#include <vector>

namespace plovera {

namespace {

// Keywords of at most 80 characters and 10 words (Google Ads' keyword rules as
// https://experienceleague.adobe.com/en/docs/advertising/search-social-commerce/campaign-management/management/campaigns/keywords/keyword-settings-by-network/keyword-settings-google
// sums them up); 10,000 campaigns, 20,000 ad groups per campaign, 20,000 ad group targeting
// items per ad group and 5 million per account
// (https://support.google.com/google-ads/answer/6372658). Ad group names "must contain fewer than
// 255 UTF-8 full-width characters" (the Google Ads API's AdGroup.name,
// https://developers.google.com/google-ads/api/reference/rpc/latest/AdGroup); the API states no
// length for Campaign.name, and 128 characters is the campaign name length of the AdWords API's
// published limits (https://groups.google.com/g/adwords-api/c/ToE94ke7jTI quotes them). A cell
// of "[]" tells the editor to "erase any values that already exist for that item"
// (https://support.google.com/google-ads/editor/answer/57747). The editor publishes no file size
// or row limit.
constexpr PlatformLimits kGoogleLimits { text::kPlatformGoogleAds, 80, 10, 128, 254, 5'000'000,
    20'000, 10'000, 20'000, 0, 0, 0, 0, "[]", true };

// Each headline and description is followed by its position column.
enum Column : std::size_t {
    kCampaign,
    kCampaignType,
    kCampaignStatus,
    kDailyBudget,
    kBidStrategy,
    kEuPoliticalAds,
    kAdGroup,
    kMaxCpc,
    kKeyword,
    kCriterionType,
    kAdType,
    kHeadline1,
    kDescription1 = kHeadline1 + 2 * ads::kMaxHeadlines,
    kFinalUrl = kDescription1 + 2 * ads::kMaxDescriptions,
    kPath1,
    kPath2,
    kColumns,
};

// "1".."3" for a pinned text, "" for one that is not.
std::string_view positionText(int pin)
{
    static constexpr std::string_view kPositions[] = { "", "1", "2", "3" };
    return pin > 0 && pin < 4 ? kPositions[pin] : std::string_view();
}

std::string_view declarationText(EuPoliticalAds declaration)
{
    switch (declaration) {
    case EuPoliticalAds::Yes:
        return text::kGoogleYes;
    case EuPoliticalAds::No:
        return text::kGoogleNo;
    case EuPoliticalAds::Unknown:
        break;
    }
    return {};
}

class Writer {
public:
    explicit Writer(const PreparedExport& prepared)
        : m_prepared(prepared)
        , m_ads(prepared)
        , m_negativeRows(negativeRows())
    {
        const auto name = [&](std::string_view column, std::size_t i) {
            m_names.push_back(std::string(column) + std::to_string(i));
            m_names.push_back(m_names.back() + std::string(text::kGoogleColPositionSuffix));
        };
        for (std::size_t i = 1; i <= ads::kMaxHeadlines; ++i)
            name(text::kGoogleColHeadline, i);
        for (std::size_t i = 1; i <= ads::kMaxDescriptions; ++i)
            name(text::kGoogleColDescription, i);
        m_keywordRows.setTails(
            keywordTails(CsvRow(kColumns), kKeyword, kCriterionType, prepared.matchKinds));
    }

    template <class Out> void begin(Out& out)
    {
        CsvRow header(kColumns);
        header.set(kCampaign, text::kGoogleColCampaign)
            .set(kCampaignType, text::kGoogleColCampaignType)
            .set(kCampaignStatus, text::kGoogleColCampaignStatus)
            .set(kDailyBudget, text::kGoogleColDailyBudget)
            .set(kBidStrategy, text::kGoogleColBidStrategy)
            .set(kEuPoliticalAds, text::kGoogleColEuPoliticalAds)
            .set(kAdGroup, text::kGoogleColAdGroup)
            .set(kMaxCpc, text::kGoogleColMaxCpc)
            .set(kKeyword, text::kGoogleColKeyword)
            .set(kCriterionType, text::kGoogleColCriterionType)
            .set(kAdType, text::kGoogleColAdType)
            .set(kFinalUrl, text::kGoogleColFinalUrl)
            .set(kPath1, text::kGoogleColPath1)
            .set(kPath2, text::kGoogleColPath2);
        for (std::size_t i = 0; i < m_names.size(); ++i)
            header.set(kHeadline1 + i, m_names[i]);
        out.put(kUtf8Bom);
        out.endRow(header.line());
    }

    template <class Out> void campaign(Out& out, std::string_view name)
    {
        CsvRow row(kColumns);
        row.set(kCampaign, name)
            .set(kCampaignType, text::kGoogleSearch)
            .set(kCampaignStatus, text::kGooglePaused)
            .set(kDailyBudget, m_prepared.dailyBudget)
            .set(kBidStrategy, text::kGoogleManualCpc)
            .set(kEuPoliticalAds, declarationText(m_prepared.euPoliticalAds));
        out.endRow(row.line());
    }

    template <class Out>
    void campaignNegative(Out& out, std::string_view campaign, const NegativeKeyword& negative)
    {
        m_negativeRows.campaignNegative(out, campaign, negative);
    }

    template <class Out>
    void adGroupNegative(
        Out& out, std::string_view campaign, std::string_view adGroup, std::string_view keyword)
    {
        m_negativeRows.adGroupNegative(out, campaign, adGroup, keyword);
    }

    template <class Out> void adGroup(Out& out, std::string_view campaign, std::string_view name)
    {
        CsvRow row(kColumns);
        row.set(kCampaign, campaign).set(kAdGroup, name);
        m_keywordRows.startAdGroup(row, kKeyword);
        row.set(kMaxCpc, m_prepared.bid);
        out.endRow(row.line());
        if (!m_ads.any())
            return;
        for (const ads::ResponsiveAd& ad : m_ads.of(name)) {
            CsvRow adRow(kColumns);
            adRow.set(kCampaign, campaign)
                .set(kAdGroup, name)
                .set(kAdType, text::kGoogleResponsiveSearchAd)
                .set(kFinalUrl, ad.finalUrl)
                .set(kPath1, ad.path1)
                .set(kPath2, ad.path2);
            for (std::size_t i = 0; i < ad.headlines.size(); ++i)
                adRow.set(kHeadline1 + 2 * i, ad.headlines[i].text)
                    .set(kHeadline1 + 2 * i + 1, positionText(ad.headlines[i].pin));
            for (std::size_t i = 0; i < ad.descriptions.size(); ++i)
                adRow.set(kDescription1 + 2 * i, ad.descriptions[i].text)
                    .set(kDescription1 + 2 * i + 1, positionText(ad.descriptions[i].pin));
            out.endRow(adRow.line());
        }
    }

    void keywordLine(std::string_view keyword) { m_keywordRows.startLine(keyword); }
    template <class Out> void keyword(Out& out, std::size_t type) { m_keywordRows.put(out, type); }

private:
    // Campaign negatives: Campaign, Keyword and "Campaign Negative Broad", "... Phrase" or
    // "... Exact"; ad group negatives: Campaign, Ad Group, Keyword and "Negative Exact".
    static NegativeRows negativeRows()
    {
        const std::string adGroupType
            = std::string(text::kGoogleNegative).append(negativeMatchName(NegativeMatch::Exact));
        CsvRow adGroupRow(kColumns);
        adGroupRow.set(kCriterionType, adGroupType);
        std::string campaignType;
        return NegativeRows(
            { kCampaign, kAdGroup, kKeyword },
            [&](NegativeMatch match) {
                campaignType
                    = std::string(text::kGoogleCampaignNegative).append(negativeMatchName(match));
                CsvRow row(kColumns);
                row.set(kCriterionType, campaignType);
                return row;
            },
            adGroupRow);
    }

    const PreparedExport& m_prepared;
    exportpass::AdGroupAdsOut m_ads;
    std::vector<std::string> m_names;
    KeywordRows m_keywordRows;
    NegativeRows m_negativeRows;
};

static_assert(exportpass::RowWriter<Writer>);

} // namespace

constinit const FormatDescriptor kGoogleAdsEditorFormat
    = exportpass::describeFormat<Writer, kGoogleLimits>(ExportFormat::GoogleAdsEditor,
        text::kFormatGoogleAdsEditor, text::kFilterGoogleAdsEditor, text::kSuffixCsv, true, true,
        { &kGoogleNegativeLimits, true });

} // namespace plovera
