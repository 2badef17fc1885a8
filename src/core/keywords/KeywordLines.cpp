#include "core/keywords/KeywordLines.h"

#include <algorithm>
#include <cstring>

namespace plovera {

StringKeywordLines::StringKeywordLines(std::string text)
    : m_text(std::move(text))
{
    // Lines end at LF, CR LF or a lone CR. LF is found with memchr and the rare CR is looked for
    // only between two LFs, so a long list is scanned at memory speed.
    const char* const data = m_text.data();
    const std::size_t size = m_text.size();
    m_lines.reserve(static_cast<std::size_t>(std::count(m_text.begin(), m_text.end(), '\n')) + 1);
    std::size_t lineStart = 0;
    while (lineStart < size) {
        const auto* lf
            = static_cast<const char*>(std::memchr(data + lineStart, '\n', size - lineStart));
        const std::size_t lfAt = lf ? static_cast<std::size_t>(lf - data) : size;
        bool crLf = false;
        while (const auto* cr
            = static_cast<const char*>(std::memchr(data + lineStart, '\r', lfAt - lineStart))) {
            const auto crAt = static_cast<std::size_t>(cr - data);
            m_lines.emplace_back(lineStart, crAt);
            lineStart = crAt + 1;
            if (lf && crAt + 1 == lfAt) {
                crLf = true;
                break;
            }
        }
        if (!lf)
            break;
        if (!crLf)
            m_lines.emplace_back(lineStart, lfAt);
        lineStart = lfAt + 1;
    }
    m_lines.emplace_back(lineStart, size);
}

std::int64_t StringKeywordLines::lineCount() const
{
    return static_cast<std::int64_t>(m_lines.size());
}

std::string_view StringKeywordLines::line(std::int64_t index) const
{
    const auto& [from, to] = m_lines[static_cast<std::size_t>(index)];
    return std::string_view(m_text).substr(from, to - from);
}

std::optional<LineRun> StringKeywordLines::lineRun(std::int64_t first) const
{
    const std::size_t from = m_lines[static_cast<std::size_t>(first)].first;
    return LineRun { std::string_view(m_text).substr(from, m_lines.back().second - from),
        lineCount() - first };
}

void StringKeywordLines::readLine(std::int64_t index, std::string& out) const
{
    out.assign(line(index));
}

} // namespace plovera
