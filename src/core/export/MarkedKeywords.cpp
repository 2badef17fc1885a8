// The marked keyword lines for the platforms' keyword boxes: their facts, limits and row writer.

#include "core/export/CsvRows.h"
#include "core/export/ExportPass.h"
#include "core/export/FormatDescriptor.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plovera {

namespace {

// Keywords for either platform's box: the stricter keyword rules of the two.
constexpr PlatformLimits kKeywordBoxLimits { text::kPlatformKeywordBoxes, 80, 10, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, {}, true };

class Writer {
public:
    // The match type is marked around the keyword's own text, so the pass refuses a keyword
    // whose text holds a mark (exportpass::markConflict).
    static constexpr bool kWritesMarks = true;

    explicit Writer(const PreparedExport& prepared)
        : m_kinds(prepared.matchKinds)
    {
    }

    template <class Out> void begin(Out&) { }
    template <class Out> void campaign(Out&, std::string_view) { }
    template <class Out> void adGroup(Out&, std::string_view, std::string_view) { }

    // The lines hold no campaigns: the campaign negatives, which every campaign gets alike, are
    // written once, with the first campaign's.
    template <class Out>
    void campaignNegative(Out& out, std::string_view campaign, const NegativeKeyword& negative)
    {
        if (m_negativesCampaign.empty())
            m_negativesCampaign.assign(campaign);
        else if (campaign != m_negativesCampaign)
            return;
        m_line.clear(); // not assign(): see keywordLine()
        m_line += text::kMarkedNegativeSign;
        m_line += markedNegative(negative);
        m_line.append(kCrLf);
        out.endRow(m_line);
    }

    // Nor ad groups: prepare() refuses cross-group negatives for these lines.
    template <class Out>
    void adGroupNegative(Out&, std::string_view, std::string_view, std::string_view)
    {
        throw std::logic_error("ad group negatives reached the marked keyword lines");
    }

    void keywordLine(std::string_view keyword)
    {
        m_broad.assign(keyword);
        m_broad.append(kCrLf);
        // Cleared and appended to, not assign()ed a mark first: g++ 12 at -O3 takes that for
        // an overlapping copy (-Wrestrict).
        m_exact.clear();
        m_exact += '[';
        m_exact += keyword;
        m_exact += "]\r\n";
        m_phrase.clear();
        m_phrase += '"';
        m_phrase += keyword;
        m_phrase += "\"\r\n";
    }

    template <class Out> void keyword(Out& out, std::size_t type)
    {
        switch (m_kinds[type]) {
        case MatchKind::Broad:
            out.endRow(m_broad);
            break;
        case MatchKind::Exact:
            out.endRow(m_exact);
            break;
        case MatchKind::Phrase:
            out.endRow(m_phrase);
            break;
        }
    }

private:
    const std::vector<MatchKind>& m_kinds;
    std::string m_broad;
    std::string m_exact;
    std::string m_phrase;
    std::string m_negativesCampaign;
    std::string m_line;
};

static_assert(exportpass::RowWriter<Writer>);

} // namespace

constinit const FormatDescriptor kMarkedKeywordsFormat
    = exportpass::describeFormat<Writer, kKeywordBoxLimits>(ExportFormat::MarkedKeywords,
        text::kFormatMarkedKeywords, text::kFilterMarkedKeywords, text::kSuffixTxt, false, false,
        { nullptr, false });

} // namespace plovera
