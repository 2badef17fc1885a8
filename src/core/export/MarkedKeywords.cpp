// The marked keyword lines for the platforms' keyword boxes: their facts, limits and row writer.

#include "core/export/CsvRows.h"
#include "core/export/ExportPass.h"
#include "core/export/FormatDescriptor.h"

#include <string>
#include <string_view>
#include <vector>

namespace plovera {

namespace {

// Keywords for either platform's box: the stricter keyword rules of the two.
constexpr PlatformLimits kKeywordBoxLimits { text::kPlatformKeywordBoxes, 80, 10, 0, 0, 0, 0, 0, 0,
    0, 0, 0 };

class Writer {
public:
    explicit Writer(const PreparedExport& prepared)
        : m_kinds(prepared.matchKinds)
    {
    }

    template <class Out> void begin(Out&) { }
    template <class Out> void campaign(Out&, std::string_view) { }
    template <class Out> void adGroup(Out&, std::string_view, std::string_view) { }

    void keywordLine(std::string_view keyword)
    {
        m_broad.assign(keyword);
        m_broad.append(kCrLf);
        m_exact.assign("[");
        m_exact.append(keyword);
        m_exact.append("]\r\n");
        m_phrase.assign("\"");
        m_phrase.append(keyword);
        m_phrase.append("\"\r\n");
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
};

static_assert(exportpass::RowWriter<Writer>);

} // namespace

constinit const FormatDescriptor kMarkedKeywordsFormat
    = exportpass::describeFormat<Writer, kKeywordBoxLimits>(ExportFormat::MarkedKeywords,
        text::kFormatMarkedKeywords, text::kFilterMarkedKeywords, text::kSuffixTxt, false, false);

} // namespace plovera
