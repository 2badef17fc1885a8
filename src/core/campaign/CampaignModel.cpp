#include "core/campaign/CampaignModel.h"

#include "core/TextBytes.h"

#include <utility>

namespace plovera {

namespace {

// The names of an enumeration's values, in the order of its values.
template <typename Enum, std::size_t N>
std::optional<Enum> parseName(const std::array<std::string_view, N>& names, std::string_view name)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name)
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}

constexpr std::array<std::string_view, 3> kNamingNames { "campaign", "keyword", "theme" };
constexpr std::array<std::string_view, 2> kUnthemedNames { "own-ad-group", "automatic-themes" };
constexpr std::array<std::string_view, 5> kPartNames { "headline", "description", "path1", "path2",
    "final-url" };
constexpr std::array<std::string_view, 3> kEuPoliticalNames { "unknown", "yes", "no" };

} // namespace

std::string_view adGroupNamingName(AdGroupNaming naming)
{
    return kNamingNames.at(static_cast<std::size_t>(naming));
}

std::optional<AdGroupNaming> parseAdGroupNaming(std::string_view name)
{
    return parseName<AdGroupNaming>(kNamingNames, name);
}

std::string_view unthemedKeywordsName(UnthemedKeywords choice)
{
    return kUnthemedNames.at(static_cast<std::size_t>(choice));
}

std::optional<UnthemedKeywords> parseUnthemedKeywords(std::string_view name)
{
    return parseName<UnthemedKeywords>(kUnthemedNames, name);
}

std::string_view responsiveAdPartName(ResponsiveAdPart part)
{
    return kPartNames.at(static_cast<std::size_t>(part));
}

std::optional<ResponsiveAdPart> parseResponsiveAdPart(std::string_view name)
{
    return parseName<ResponsiveAdPart>(kPartNames, name);
}

std::string_view euPoliticalAdsName(EuPoliticalAds declaration)
{
    return kEuPoliticalNames.at(static_cast<std::size_t>(declaration));
}

std::optional<EuPoliticalAds> parseEuPoliticalAds(std::string_view name)
{
    return parseName<EuPoliticalAds>(kEuPoliticalNames, name);
}

CampaignModel::CampaignModel()
    : m_keywords(std::make_shared<StringKeywordLines>(std::string()))
{
}

void CampaignModel::setSettings(StepSettings settings)
{
    m_settings = std::move(settings);
    m_modified = true;
}

void CampaignModel::setAds(std::vector<Ad> ads)
{
    m_ads = std::move(ads);
    m_modified = true;
}

void CampaignModel::setKeywords(std::shared_ptr<const KeywordLines> keywords)
{
    m_keywords
        = keywords ? std::move(keywords) : std::make_shared<StringKeywordLines>(std::string());
    m_modified = true;
}

void CampaignModel::setKeywordText(std::string text)
{
    setKeywords(std::make_shared<StringKeywordLines>(std::move(text)));
}

void CampaignModel::setNegativesText(std::string text)
{
    m_negativesText = std::move(text);
    m_modified = true;
}

void CampaignModel::setSearchTerms(SearchTermsChoices choices)
{
    m_searchTerms = std::move(choices);
    m_modified = true;
}

void CampaignModel::setCrossNegatives(bool on)
{
    m_crossNegatives = on;
    m_modified = true;
}

void CampaignModel::setThemes(ThemeSettings themes)
{
    m_themes = std::move(themes);
    m_modified = true;
}

void CampaignModel::setMixer(MixerLists mixer)
{
    m_mixer = std::move(mixer);
    m_modified = true;
}

void CampaignModel::setResponsiveAdLines(std::vector<ResponsiveAdLine> lines)
{
    m_responsiveAdLines = std::move(lines);
    m_modified = true;
}

void CampaignModel::setExportChoices(ExportChoices choices)
{
    m_exportChoices = std::move(choices);
    m_modified = true;
}

void CampaignModel::setLastExportFileName(std::string fileName)
{
    m_lastExportFileName = std::move(fileName);
    m_modified = true;
}

std::string CampaignModel::keywordText() const
{
    std::string text;
    text.reserve(
        m_keywords->textSizeHint() + 2 * static_cast<std::size_t>(m_keywords->lineCount()));
    std::string line;
    for (std::int64_t i = 0; i < m_keywords->lineCount(); ++i) {
        if (i > 0)
            text += "\r\n";
        if (const auto view = m_keywords->lineView(i)) {
            text += *view;
        } else {
            m_keywords->readLine(i, line);
            text += line;
        }
    }
    return text;
}

bool sameLines(const KeywordLines& a, const KeywordLines& b)
{
    if (a.lineCount() != b.lineCount())
        return false;
    std::string lineA;
    std::string lineB;
    for (std::int64_t i = 0; i < a.lineCount(); ++i) {
        a.readLine(i, lineA);
        b.readLine(i, lineB);
        if (lineA != lineB)
            return false;
    }
    return true;
}

std::string responsiveAdText(const std::vector<ResponsiveAdLine>& lines)
{
    std::string out;
    for (const ResponsiveAdLine& line : lines) {
        out += responsiveAdPartName(line.part);
        out += '\t';
        out += line.text;
        if (line.pin > 0) {
            out += '\t';
            appendNumber(out, line.pin);
        }
        out += '\n';
    }
    return out;
}

} // namespace plovera
