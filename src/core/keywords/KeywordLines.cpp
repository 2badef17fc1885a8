#include "keywords/KeywordLines.h"

namespace plovera {

StringKeywordLines::StringKeywordLines(std::string text)
    : m_text(std::move(text))
{
    const std::size_t size = m_text.size();
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = m_text[i];
        if (c != '\n' && c != '\r')
            continue;
        m_lines.emplace_back(lineStart, i);
        if (c == '\r' && i + 1 < size && m_text[i + 1] == '\n')
            ++i;
        lineStart = i + 1;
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

void StringKeywordLines::readLine(std::int64_t index, std::string& out) const
{
    out.assign(line(index));
}

} // namespace plovera
