#include "core/keywords/KeywordStream.h"

#include "core/TextBytes.h"
#include "core/keywords/Keywords.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plovera {

namespace {

// Finds, in order, every byte of [from, to) that may end a line: LF, CR and E2 (the lead byte of
// U+2028/U+2029). Keyword lines are a couple of dozen bytes long, so looking at sixteen bytes at
// once and walking the bits of the matches beats a library search per line, and one pass finds
// all three kinds where separate searches would read the text three times.
class BreakCandidates {
public:
    BreakCandidates(const char* bytes, std::size_t from, std::size_t to)
        : m_bytes(bytes)
        , m_next(from)
        , m_to(to)
    {
    }

    // The next candidate, or the end of the range.
    std::size_t next()
    {
        while (m_mask == 0) {
            if (m_next >= m_to)
                return m_to;
            load();
        }
        const auto bit = static_cast<std::size_t>(std::countr_zero(m_mask));
        m_mask &= m_mask - 1;
        return m_base + bit;
    }

private:
    static constexpr bool isCandidate(char c) { return c == '\n' || c == '\r' || c == '\xE2'; }

    void load()
    {
        m_base = m_next;
#if defined(__SSE2__)
        if (m_to - m_next >= 16) {
            const __m128i block
                = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_bytes + m_next));
            const __m128i hits
                = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')),
                                   _mm_cmpeq_epi8(block, _mm_set1_epi8('\r'))),
                    _mm_cmpeq_epi8(block, _mm_set1_epi8('\xE2')));
            m_mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
            m_next += 16;
            return;
        }
#endif
        const std::size_t n = std::min<std::size_t>(16, m_to - m_next);
        for (std::size_t i = 0; i < n; ++i)
            if (isCandidate(m_bytes[m_next + i]))
                m_mask |= 1U << i;
        m_next += n;
    }

    const char* m_bytes;
    std::size_t m_next;
    std::size_t m_to;
    std::size_t m_base = 0;
    unsigned m_mask = 0;
};

} // namespace

StreamedKeywordLines::StreamedKeywordLines(PageBlock text, std::size_t size, std::int64_t lines,
    std::int64_t keywords, std::vector<Mark> marks)
    : m_text(std::move(text))
    , m_size(size)
    , m_lineCount(lines)
    , m_keywordCount(keywords)
    , m_marks(std::move(marks))
{
}

std::optional<std::string_view> StreamedKeywordLines::lineView(std::int64_t index) const
{
    const char* const text = m_text.data();
    const bool known = m_cursorEnd != kUnknown;
    if (known && index == m_cursor.index)
        return std::string_view(text + m_cursor.offset, m_cursorEnd - m_cursor.offset);
    if (known && index == m_cursor.index + 1 && m_cursorEnd < m_size) {
        m_cursor = { index, m_cursorEnd + 1 };
    } else {
        Mark from;
        if (m_cursor.index <= index)
            from = m_cursor;
        for (const Mark& mark : m_marks)
            if (mark.index <= index && mark.index > from.index)
                from = mark;
        for (; from.index < index; ++from.index) {
            const auto* lf = static_cast<const char*>(
                std::memchr(text + from.offset, '\n', m_size - from.offset));
            from.offset = static_cast<std::size_t>(lf - text) + 1;
        }
        m_cursor = from;
    }
    const auto* lf = static_cast<const char*>(
        std::memchr(text + m_cursor.offset, '\n', m_size - m_cursor.offset));
    m_cursorEnd = lf ? static_cast<std::size_t>(lf - text) : m_size;
    return std::string_view(text + m_cursor.offset, m_cursorEnd - m_cursor.offset);
}

void StreamedKeywordLines::readLine(std::int64_t index, std::string& out) const
{
    out.assign(*lineView(index));
}

KeywordStream::KeywordStream(bool cleanUp, std::int64_t maxLines, std::size_t maxInputBytes)
    : m_cleanUp(cleanUp)
    , m_maxLines(maxLines)
    // Kept lines are found by 32-bit offsets; decoding UTF-16 grows a text by half at most.
    , m_maxBytes(std::min<std::size_t>(maxInputBytes, std::size_t { 1 } << 31))
    , m_table(static_cast<std::size_t>(std::max<std::int64_t>(maxLines, 1)), 0)
{
}

KeywordStream::~KeywordStream() = default;

void KeywordStream::reserve(std::size_t total)
{
    if (total <= m_text.size())
        return;
    m_text.resize(std::max({ total, m_text.size() * 2, std::size_t { 1 } << 16 }));
    m_buf = m_text.data();
}

void KeywordStream::expectInput(std::size_t bytes)
{
    // Beyond the limit the input is refused anyway; the room for it would be wasted.
    m_expectedBytes = std::min(bytes, m_maxBytes + 1);
    reserve(m_size + m_expectedBytes);
}

char* KeywordStream::inputSpace(std::size_t want)
{
    m_inputDecoded = m_decoder.encoding() == TextEncoding::Utf16LittleEndian
        || m_decoder.encoding() == TextEncoding::Utf16BigEndian;
    if (m_inputDecoded) {
        if (m_raw.size() < want)
            m_raw.resize(want);
        return m_raw.data();
    }
    reserve(m_size + want);
    m_text.mapNow(m_size, want);
    return m_buf + m_size;
}

bool KeywordStream::feed(std::string_view bytes)
{
    char* const to = inputSpace(bytes.size());
    if (!bytes.empty())
        std::memcpy(to, bytes.data(), bytes.size());
    return commitInput(bytes.size());
}

void KeywordStream::append(std::string_view text)
{
    reserve(m_size + text.size());
    if (!text.empty())
        std::memcpy(m_buf + m_size, text.data(), text.size());
    m_size += text.size();
}

bool KeywordStream::commitInput(std::size_t got)
{
    if (m_refusal != Refusal::None)
        return false;
    m_bytesIn += got;
    if (m_bytesIn > m_maxBytes) {
        m_refusal = Refusal::TooLarge;
        return false;
    }
    if (m_inputDecoded) {
        m_decoded.clear();
        m_decoder.decode(std::string_view(m_raw.data(), got), m_decoded);
        append(m_decoded);
    } else {
        m_size += got;
    }
    if (m_decoder.encoding() == TextEncoding::Undecided) {
        if (!m_decoder.decide(std::string_view(m_buf + m_scan, m_size - m_scan), false))
            return true;
        settleEncoding();
    }
    process(false);
    return m_refusal == Refusal::None;
}

void KeywordStream::settleEncoding()
{
    // Only the first bytes are here yet; moving them is cheap.
    const std::size_t mark = m_decoder.byteOrderMarkLength();
    if (mark == 0 && m_decoder.passesThrough())
        return;
    std::string start(m_buf + mark, m_size - mark);
    m_size = 0;
    if (m_decoder.passesThrough()) {
        append(start);
    } else {
        m_decoded.clear();
        m_decoder.decode(start, m_decoded);
        append(m_decoded);
    }
}

bool KeywordStream::finish()
{
    if (m_refusal != Refusal::None)
        return false;
    // The last line may get its LF written just past the input.
    reserve(m_size + 1);
    if (m_decoder.encoding() == TextEncoding::Undecided) {
        m_decoder.decide(std::string_view(m_buf + m_scan, m_size - m_scan), true);
        settleEncoding();
    }
    m_decoded.clear();
    m_decoder.finish(m_decoded);
    append(m_decoded);
    reserve(m_size + 1);
    process(true);
    if (m_refusal != Refusal::None)
        return false;
    // Blank lines after the last keyword are not part of the list.
    if (!m_cleanUp)
        m_out = m_keptEnd;
    m_finished = true;
    return true;
}

void KeywordStream::process(bool atEnd)
{
    lineByLine(atEnd);
}

void KeywordStream::lineByLine(bool atEnd)
{
    if (m_refusal != Refusal::None)
        return;
    const char* const b = m_buf;
    const std::size_t size = m_size;
    std::size_t lineStart = m_scan;
    std::size_t from = size;
    // A line ends at LF, CR LF, a lone CR, or U+2028/U+2029 (which the keyword box also starts
    // a new line at). A CR or the start of U+2028 at the very end is only decided once more
    // bytes come, or at the end of the input.
    BreakCandidates candidates(b, m_searched, size);
    for (;;) {
        const std::size_t at = candidates.next();
        if (at == size)
            break;
        if (at < lineStart)
            continue; // the LF of a CR LF
        std::size_t end = at + 1;
        if (b[at] == '\r') {
            if (at + 1 < size) {
                end = b[at + 1] == '\n' ? at + 2 : at + 1;
            } else if (!atEnd) {
                from = at;
                break;
            }
        } else if (b[at] == '\xE2') {
            if (at + 3 <= size) {
                if (b[at + 1] != '\x80' || (b[at + 2] != '\xA8' && b[at + 2] != '\xA9'))
                    continue;
                end = at + 3;
            } else if (!atEnd && (at + 1 >= size || b[at + 1] == '\x80')) {
                from = at;
                break;
            } else {
                continue;
            }
        }
        if (m_cleanUp) {
            cleanLine(lineStart, at);
            if (m_pendingCount == kPendingLines)
                keepCleanedLines();
        } else {
            keepAsGiven(lineStart, at);
        }
        if (m_refusal != Refusal::None)
            return;
        lineStart = end;
    }
    if (atEnd && lineStart < size) {
        if (m_cleanUp)
            cleanLine(lineStart, size);
        else
            keepAsGiven(lineStart, size);
        lineStart = from = size;
    }
    if (m_cleanUp)
        keepCleanedLines();
    if (m_refusal != Refusal::None)
        return;
    m_scan = lineStart;
    m_searched = std::max(from, lineStart);
    // Close the gap the kept lines left behind them once it is as large as what would move,
    // so the buffer holds the kept lines and little more, at a linear cost.
    const std::size_t gap = m_scan - m_out;
    const std::size_t tail = m_size - m_scan;
    if (gap > 0 && gap >= tail) {
        std::memmove(m_buf + m_out, m_buf + m_scan, tail);
        m_searched -= gap;
        m_scan = m_out;
        m_size = m_out + tail;
    }
}

void KeywordStream::keepAsGiven(std::size_t start, std::size_t end)
{
    ++m_lines;
    const std::string_view line(m_buf + start, end - start);
    const bool blank = isBlankKeyword(line);
    // Once the keywords fill the limits, only a refusal can follow: a later keyword is one too
    // many, and the blank lines after the last keyword are dropped at the end.
    if (m_keywords >= m_maxLines) {
        if (!blank)
            m_refusal = Refusal::TooManyKeywords;
        return;
    }
    if (m_out != start)
        std::memmove(m_buf + m_out, m_buf + start, line.size());
    const std::size_t keptStart = m_out;
    m_out += line.size();
    m_buf[m_out++] = '\n';
    if (!blank) {
        ++m_keywords;
        m_lastKeyword = m_lines;
        m_lastKeywordStart = keptStart;
        m_keptEnd = m_out;
    }
}

// Cleans line [start, end) where it stands (cleaning only ever drops bytes) and queues it.
void KeywordStream::cleanLine(std::size_t start, std::size_t end)
{
    ++m_lines;
    m_splitBytes += end - start + 1;
    const char* const first = m_buf + start;
    const char* const last = m_buf + end;
    const auto edgeIsClean = [](char c) { return c != ' ' && !isStrippedControl(c); };
    std::size_t size = end - start;
    // Nearly every line is clean already: only the others are rewritten.
    if (size == 0 || !edgeIsClean(*first) || !edgeIsClean(last[-1])
        || findStrippedControl(first, last) != last) {
        m_cleaned.clear();
        appendCleanKeyword(m_cleaned, std::string_view(first, size));
        // A blank line is not a keyword: dropped, and not a duplicate either.
        if (m_cleaned.empty())
            return;
        size = m_cleaned.size();
        std::memcpy(m_buf + start, m_cleaned.data(), size);
    }
    if ((m_keptStarts.size() + m_pendingCount + 1) * 4 > m_table.slotCount() * 3)
        growTable();
    const std::uint64_t hash = hashText(std::string_view(m_buf + start, size), m_hashKey);
    m_table.prefetch(hash);
    m_pending[m_pendingCount++] = { start, size, hash };
}

// Keeps each queued line unless an equal one was kept before. Kept lines move down to the
// end of the kept text, which never reaches a queued line: each line gave up its break.
void KeywordStream::keepCleanedLines()
{
    const std::size_t count = m_pendingCount;
    m_pendingCount = 0;
    for (std::size_t i = 0; i < count && m_refusal == Refusal::None; ++i) {
        const Pending line = m_pending[i];
        const std::string_view cleaned(m_buf + line.start, line.size);
        const auto place = m_table.find(line.hash, [&](std::size_t k) {
            const std::size_t from = m_keptStarts[k];
            const std::size_t to = k + 1 < m_keptStarts.size() ? m_keptStarts[k + 1] : m_out;
            return std::string_view(m_buf + from, to - 1 - from) == cleaned;
        });
        if (place.found) {
            ++m_duplicates;
            continue;
        }
        // The limits hold for the keywords that remain once the repeats are gone.
        if (static_cast<std::int64_t>(m_keptStarts.size()) >= m_maxLines) {
            m_refusal = Refusal::TooManyKeywords;
            return;
        }
        m_table.put(place, line.hash, m_keptStarts.size());
        m_keptStarts.push_back(static_cast<std::uint32_t>(m_out));
        std::memmove(m_buf + m_out, cleaned.data(), cleaned.size());
        m_out += cleaned.size();
        m_buf[m_out++] = '\n';
    }
}

void KeywordStream::growTable()
{
    // At most three slots in four are taken, which keeps the runs of taken slots short.
    std::size_t want = std::max<std::size_t>(m_table.slotCount() * 2, 1024);
    // Past the first few thousand lines of an input of known size, the lines still to come
    // are foreseen from the average length so far (with a tenth more for safety), so that
    // the table is rebuilt once rather than at every doubling.
    if (m_expectedBytes > m_splitBytes && m_lines >= 512) {
        const double perLine = static_cast<double>(m_splitBytes) / static_cast<double>(m_lines);
        const double expected = static_cast<double>(m_keptStarts.size())
            + 1.1 * static_cast<double>(m_expectedBytes - m_splitBytes) / perLine;
        const double cap = std::min(static_cast<double>(m_maxLines), 1e9);
        want = std::max(
            want, std::bit_ceil(static_cast<std::size_t>(std::min(expected, cap) * 4 / 3) + 1));
        // The kept lines' starts get their room now too, on huge pages: grown by doubling they
        // would be copied again and again, into fresh pages faulted in one by one.
        const auto lines = static_cast<std::size_t>(std::min(expected, cap));
        if (lines > m_keptStarts.capacity()) {
            m_keptStarts.reserve(lines);
            adviseHugePages(m_keptStarts.data(), m_keptStarts.capacity() * sizeof(std::uint32_t));
        }
    }
    m_table.resize(want);
}

std::shared_ptr<const StreamedKeywordLines> KeywordStream::takeLines()
{
    if (!m_finished)
        return nullptr;
    std::vector<StreamedKeywordLines::Mark> marks;
    std::int64_t lines = 0;
    std::int64_t keywords = 0;
    if (m_cleanUp) {
        lines = static_cast<std::int64_t>(m_keptStarts.size());
        keywords = lines;
        for (std::size_t k = m_keptStarts.size() >= 2 ? m_keptStarts.size() - 2 : 0;
             k < m_keptStarts.size(); ++k)
            marks.push_back({ static_cast<std::int64_t>(k), m_keptStarts[k] });
    } else {
        lines = m_lastKeyword;
        keywords = m_keywords;
        if (lines > 0)
            marks.push_back({ lines - 1, m_lastKeywordStart });
    }
    marks.push_back({ lines, m_out });
    // The table that found the repeats is done with; what comes after (grouping by theme, the
    // lists) should not have to share the memory with it.
    m_table.release();
    std::vector<std::uint32_t>().swap(m_keptStarts);
    // Hand over no more memory than the lines take.
    const std::size_t size = m_out;
    m_text.resize(size);
    PageBlock text = std::move(m_text);
    m_buf = nullptr;
    m_size = m_out = m_scan = m_searched = 0;
    m_finished = false;
    return std::make_shared<const StreamedKeywordLines>(
        std::move(text), size, lines + 1, keywords, std::move(marks));
}

} // namespace plovera
