#include "KeptKeywordLines.h"

#include <cstring>
#include <stdexcept>

namespace plovera::cli {

KeptKeywordLines::KeptKeywordLines(std::string keptText)
    : m_text(std::move(keptText))
{
    const char* const begin = m_text.data();
    const char* const end = begin + m_text.size();
    m_starts.push_back(0);
    for (const char* p = begin;;) {
        const auto* lf
            = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!lf)
            break;
        if (lf == begin || lf[-1] != '\r')
            throw std::logic_error("kept keywords must each end in CR LF");
        p = lf + 1;
        m_starts.push_back(static_cast<std::size_t>(p - begin));
    }
}

std::int64_t KeptKeywordLines::lineCount() const
{
    return static_cast<std::int64_t>(m_starts.size());
}

void KeptKeywordLines::readLine(std::int64_t index, std::string& out) const
{
    const auto i = static_cast<std::size_t>(index);
    const std::size_t start = m_starts[i];
    const std::size_t end = i + 1 < m_starts.size() ? m_starts[i + 1] - 2 : m_text.size();
    out.assign(m_text, start, end - start);
}

} // namespace plovera::cli
