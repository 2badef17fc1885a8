// The Microsoft Advertising bulk file: its facts, its limits and its row writer.

#include "core/export/CsvRows.h"
#include "core/export/ExportPass.h"
#include "core/export/FormatDescriptor.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plovera {

namespace {

// Keyword text of at most 100 characters (bulk-service/keyword); campaign names of 128 and ad
// group names of 256 characters, 10,000 campaigns per account, 20,000 ad groups per campaign,
// 20,000 keywords per ad group and 5,000,000 per account (guides/entity-hierarchy-limits);
// uploads of at most 100MB and 4 million rows (guides/bulk-download-upload), counted here as
// 100,000,000 bytes and every row of the file; final URLs of 2,048 characters
// (bulk-service/responsive-search-ad), whose "domain portion ... in combination with the path 1
// and path 2 strings cannot exceed 67 characters" (the same page, Final Url). Political
// campaigns are not taken (PoliticalCampaignsAreNotSupported). All under
// https://learn.microsoft.com/en-us/advertising/.
constexpr PlatformLimits kMicrosoftLimits { text::kPlatformMicrosoftAdvertising, 100, 0, 128, 256,
    5'000'000, 20'000, 10'000, 20'000, 4'000'000, 100'000'000, 2048, 67, {}, false };

enum Column : std::size_t {
    kType,
    kStatus,
    kId,
    kParentId,
    kCampaign,
    kAdGroup,
    kName,
    kTimeZone,
    kBudget,
    kBudgetType,
    kCampaignType,
    kLanguage,
    kBidStrategy,
    kCpcBid,
    kKeyword,
    kMatchType,
    kBid,
    kFinalUrl,
    kPath1,
    kPath2,
    kHeadline,
    kDescription,
    kIsPolitical,
    kColumns,
};

// [{"text":"..."},{"text":"...","pinnedField":"Headline1"},...]: the asset list a Headline or
// Description cell holds.
void appendAssetList(std::string& json, const std::vector<ads::AdText>& texts, std::string_view pin)
{
    json.push_back('[');
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            json.push_back(',');
        json.push_back('{');
        appendJsonString(json, text::kMsJsonText);
        json.push_back(':');
        appendJsonString(json, texts[i].text);
        if (texts[i].pin > 0) {
            json.push_back(',');
            appendJsonString(json, text::kMsJsonPinnedField);
            json.push_back(':');
            std::string field(pin);
            field.push_back(static_cast<char>('0' + texts[i].pin));
            appendJsonString(json, field);
        }
        json.push_back('}');
    }
    json.push_back(']');
}

// The two asset lists of one ad.
struct AssetCells {
    std::string headlines;
    std::string descriptions;
};

void makeAssetCells(const std::vector<ads::ResponsiveAd>& ads, std::vector<AssetCells>& cells)
{
    cells.resize(ads.size());
    for (std::size_t a = 0; a < ads.size(); ++a) {
        cells[a].headlines.clear();
        cells[a].descriptions.clear();
        appendAssetList(cells[a].headlines, ads[a].headlines, text::kMsPinHeadline);
        appendAssetList(cells[a].descriptions, ads[a].descriptions, text::kMsPinDescription);
    }
}

class Writer {
public:
    explicit Writer(const PreparedExport& prepared)
        : m_prepared(prepared)
        , m_ads(prepared)
        , m_negativeRows(negativeRows())
    {
        // Ads without {group} are the same in every ad group: their lists are made once.
        if (m_ads.any() && !m_ads.perAdGroup())
            makeAssetCells(m_ads.written(), m_cells);
        CsvRow keywordRow(kColumns);
        keywordRow.set(kType, text::kMsTypeKeyword).set(kStatus, text::kMsActive);
        m_keywordRows.setTails(keywordTails(keywordRow, kKeyword, kMatchType, prepared.matchKinds));
    }

    template <class Out> void begin(Out& out)
    {
        CsvRow header(kColumns);
        header.set(kType, text::kMsColType)
            .set(kStatus, text::kMsColStatus)
            .set(kId, text::kMsColId)
            .set(kParentId, text::kMsColParentId)
            .set(kCampaign, text::kMsColCampaign)
            .set(kAdGroup, text::kMsColAdGroup)
            .set(kName, text::kMsColName)
            .set(kTimeZone, text::kMsColTimeZone)
            .set(kBudget, text::kMsColBudget)
            .set(kBudgetType, text::kMsColBudgetType)
            .set(kCampaignType, text::kMsColCampaignType)
            .set(kLanguage, text::kMsColLanguage)
            .set(kBidStrategy, text::kMsColBidStrategy)
            .set(kCpcBid, text::kMsColCpcBid)
            .set(kKeyword, text::kMsColKeyword)
            .set(kMatchType, text::kMsColMatchType)
            .set(kBid, text::kMsColBid)
            .set(kFinalUrl, text::kMsColFinalUrl)
            .set(kPath1, text::kMsColPath1)
            .set(kPath2, text::kMsColPath2)
            .set(kHeadline, text::kMsColHeadline)
            .set(kDescription, text::kMsColDescription)
            .set(kIsPolitical, text::kMsColIsPolitical);
        CsvRow version(kColumns);
        version.set(kType, text::kMsTypeFormatVersion).set(kName, text::kMsFormatVersion);
        out.put(kUtf8Bom);
        out.endRow(header.line());
        out.endRow(version.line());
    }

    template <class Out> void campaign(Out& out, std::string_view name)
    {
        CsvRow row(kColumns);
        row.set(kType, text::kMsTypeCampaign)
            .set(kStatus, text::kMsPaused)
            .set(kCampaign, name)
            .set(kTimeZone, m_prepared.timeZone)
            .set(kBudget, m_prepared.dailyBudget)
            .set(kBudgetType, text::kMsDailyBudgetStandard)
            .set(kCampaignType, text::kMsSearch)
            .set(kLanguage, text::kMsAllLanguages)
            .set(kBidStrategy, text::kMsEnhancedCpc);
        // A declared political campaign never gets here (prepare() refuses it); without a
        // declaration the platform's own default stands.
        if (m_prepared.euPoliticalAds == EuPoliticalAds::No)
            row.set(kIsPolitical, text::kMsFalse);
        out.endRow(row.line());
    }

    // Campaign Negative Keyword: phrase and exact only; prepare() refuses broad negatives for
    // this format before any row is written.
    template <class Out>
    void campaignNegative(Out& out, std::string_view campaign, const NegativeKeyword& negative)
    {
        if (negative.match == NegativeMatch::Broad)
            throw std::logic_error("a broad negative reached the Microsoft Advertising file");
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
        CsvRow keywordRow(kColumns);
        keywordRow.set(kType, text::kMsTypeKeyword)
            .set(kStatus, text::kMsActive)
            .set(kCampaign, campaign)
            .set(kAdGroup, name);
        m_keywordRows.startAdGroup(keywordRow, kKeyword);
        CsvRow row(kColumns);
        row.set(kType, text::kMsTypeAdGroup)
            .set(kStatus, text::kMsActive)
            .set(kCampaign, campaign)
            .set(kAdGroup, name)
            .set(kCpcBid, m_prepared.bid);
        out.endRow(row.line());
        if (!m_ads.any())
            return;
        const std::vector<ads::ResponsiveAd>& ads = m_ads.of(name);
        if (m_ads.perAdGroup())
            makeAssetCells(ads, m_cells);
        for (std::size_t a = 0; a < ads.size(); ++a) {
            const ads::ResponsiveAd& ad = ads[a];
            CsvRow adRow(kColumns);
            adRow.set(kType, text::kMsTypeResponsiveSearchAd)
                .set(kStatus, text::kMsActive)
                .set(kCampaign, campaign)
                .set(kAdGroup, name)
                .set(kFinalUrl, ad.finalUrl)
                .set(kPath1, ad.path1)
                .set(kPath2, ad.path2)
                .set(kHeadline, m_cells[a].headlines)
                .set(kDescription, m_cells[a].descriptions);
            out.endRow(adRow.line());
        }
    }

    void keywordLine(std::string_view keyword) { m_keywordRows.startLine(keyword); }
    template <class Out> void keyword(Out& out, std::size_t type) { m_keywordRows.put(out, type); }

private:
    // Campaign Negative Keyword and Ad Group Negative Keyword records: Active, the campaign (and
    // ad group), the keyword and its match type.
    static NegativeRows negativeRows()
    {
        CsvRow adGroupRow(kColumns);
        adGroupRow.set(kType, text::kMsTypeAdGroupNegativeKeyword)
            .set(kStatus, text::kMsActive)
            .set(kMatchType, negativeMatchName(NegativeMatch::Exact));
        return NegativeRows(
            { kCampaign, kAdGroup, kKeyword },
            [](NegativeMatch match) {
                CsvRow row(kColumns);
                row.set(kType, text::kMsTypeCampaignNegativeKeyword)
                    .set(kStatus, text::kMsActive)
                    .set(kMatchType, negativeMatchName(match));
                return row;
            },
            adGroupRow);
    }

    const PreparedExport& m_prepared;
    exportpass::AdGroupAdsOut m_ads;
    std::vector<AssetCells> m_cells;
    KeywordRows m_keywordRows;
    NegativeRows m_negativeRows;
};

static_assert(exportpass::RowWriter<Writer>);

} // namespace

constinit const FormatDescriptor kMicrosoftAdvertisingFormat
    = exportpass::describeFormat<Writer, kMicrosoftLimits>(ExportFormat::MicrosoftAdvertising,
        text::kFormatMicrosoftAdvertising, text::kFilterMicrosoftAdvertising, text::kSuffixCsv,
        true, true, { &kMicrosoftNegativeLimits, true });

} // namespace plovera
