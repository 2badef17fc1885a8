#include "core/keywords/KeywordStream.h"

#include "core/keywords/Keywords.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

namespace plovera {

namespace {

// A 64-bit hash of a short text: multiply-xorshift rounds over eight bytes at a time and a
// final avalanche, so that the top bits (the table's slot) depend on every input bit.
std::uint64_t hashBytes(const char* p, std::size_t n)
{
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ULL;
    std::uint64_t h = 0xD6E8FEB86659FD93ULL ^ (n * kMul);
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        h = (h ^ word) * kMul;
        h ^= h >> 29;
    }
    if (n > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, n);
        h = (h ^ word) * kMul;
        h ^= h >> 29;
    }
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    return h;
}

constexpr std::uint64_t kTagBits = 0xFFFFFFFF00000000ULL;

struct Break {
    bool found = false;
    std::size_t at = 0; // where the break starts
    std::size_t end = 0; // where the next line starts
    std::size_t searchedTo = 0; // without a break: bytes before this hold none
};

// The first line break in [from, to): LF, CR LF, a lone CR, or U+2028/U+2029 (which the keyword
// box also starts a new line at). A CR or the start of U+2028 at the very end is only decided
// once more bytes come, or at the end of the input. lfOnly: the range holds no CR and no E2.
Break findBreak(const char* b, std::size_t from, std::size_t to, bool atEnd, bool lfOnly)
{
    const auto* lf = static_cast<const char*>(std::memchr(b + from, '\n', to - from));
    std::size_t limit = lf ? static_cast<std::size_t>(lf - b) : to;
    if (lfOnly)
        return lf ? Break { true, limit, limit + 1, 0 } : Break { false, 0, 0, to };
    Break crBreak;
    std::size_t searchedTo = to;
    if (const auto* cr = static_cast<const char*>(std::memchr(b + from, '\r', limit - from))) {
        const auto at = static_cast<std::size_t>(cr - b);
        limit = at;
        if (at + 1 < to || atEnd) {
            crBreak = { true, at, at + 1 < to && b[at + 1] == '\n' ? at + 2 : at + 1, 0 };
        } else {
            // A CR at the end may be the first half of a CR LF.
            lf = nullptr;
            searchedTo = at;
        }
    }
    for (std::size_t q = from; q < limit;) {
        const auto* e2 = static_cast<const char*>(std::memchr(b + q, '\xE2', limit - q));
        if (!e2)
            break;
        const auto at = static_cast<std::size_t>(e2 - b);
        if (at + 3 <= to && b[at + 1] == '\x80' && (b[at + 2] == '\xA8' || b[at + 2] == '\xA9'))
            return Break { true, at, at + 3, 0 };
        if (!atEnd && at + 3 > to && (at + 1 >= to || b[at + 1] == '\x80'))
            return Break { false, 0, 0, at };
        q = at + 1;
    }
    if (crBreak.found)
        return crBreak;
    if (!lf)
        return Break { false, 0, 0, searchedTo };
    return Break { true, limit, limit + 1, 0 };
}

} // namespace

std::int64_t maxKeywordLines(const WizardState& state)
{
    const auto fits = [&](std::int64_t keywords) {
        return campaignCountFor(state, adGroupCountFor(state, keywords)) <= state.campaignLimit;
    };
    constexpr std::int64_t kBeyond = std::int64_t { 1 } << 50;
    if (fits(kBeyond))
        return kUnlimitedKeywordLines;
    std::int64_t low = 0;
    std::int64_t high = kBeyond;
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

void StreamedKeywordLines::FreeBytes::operator()(char* bytes) const
{
    std::free(bytes);
}

StreamedKeywordLines::StreamedKeywordLines(
    Bytes text, std::size_t size, std::int64_t lines, std::vector<Mark> marks)
    : m_text(std::move(text))
    , m_size(size)
    , m_lineCount(lines)
    , m_marks(std::move(marks))
{
}

std::optional<std::string_view> StreamedKeywordLines::lineView(std::int64_t index) const
{
    const char* const text = m_text.get();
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
{
}

KeywordStream::~KeywordStream()
{
    std::free(m_buf);
}

void KeywordStream::reserve(std::size_t total)
{
    if (total <= m_capacity)
        return;
    // Large blocks are moved by the system's page tables, not copied, when they grow.
    const std::size_t capacity = std::max({ total, m_capacity * 2, std::size_t { 1 } << 16 });
    char* const grown = static_cast<char*>(std::realloc(m_buf, capacity));
    if (!grown)
        throw std::bad_alloc();
    m_buf = grown;
    m_capacity = capacity;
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
    if (!m_cleanUp && m_out == m_scan && fastAsGiven() && !atEnd)
        return;
    lineByLine(atEnd);
}

// Lines kept as given and ending in LF alone need no copy: each line is only looked at for
// whether it holds a keyword.
bool KeywordStream::fastAsGiven()
{
    const char* const b = m_buf;
    const std::size_t from = m_searched;
    const std::size_t n = m_size - from;
    if (std::memchr(b + from, '\r', n) || std::memchr(b + from, '\xE2', n))
        return false;
    const auto* lastLf = static_cast<const char*>(::memrchr(b + from, '\n', n));
    if (!lastLf) {
        m_searched = m_size;
        return true;
    }
    const auto lf = static_cast<std::size_t>(lastLf - b);
    // The keywords among the block's lines: a blank line is not one. Nearly every line shows
    // a keyword at its first byte, so this costs a look for each line's break.
    std::int64_t line = m_lines;
    for (const char* p = b + m_scan; p <= lastLf;) {
        const auto* end = static_cast<const char*>(std::memchr(p, '\n', lastLf + 1 - p));
        ++line;
        if (!isBlankKeyword(std::string_view(p, static_cast<std::size_t>(end - p)))) {
            if (++m_keywords > m_maxLines) {
                m_refusal = Refusal::TooManyKeywords;
                return true;
            }
            m_lastKeyword = line;
            m_lastKeywordStart = static_cast<std::size_t>(p - b);
            m_keptEnd = static_cast<std::size_t>(end - b) + 1;
        }
        p = end + 1;
    }
    m_lines = line;
    m_out = m_scan = m_searched = lf + 1;
    // Past the limit only a refusal can follow, so the blank lines there need not be held.
    const std::size_t waste = m_out - m_keptEnd;
    const std::size_t tail = m_size - m_scan;
    if (m_keywords >= m_maxLines && waste >= std::max<std::size_t>(tail, std::size_t { 1 } << 20)) {
        std::memmove(m_buf + m_keptEnd, m_buf + m_scan, tail);
        m_out = m_scan = m_searched = m_keptEnd;
        m_size = m_keptEnd + tail;
    }
    return true;
}

void KeywordStream::lineByLine(bool atEnd)
{
    if (m_refusal != Refusal::None)
        return;
    const char* const b = m_buf;
    const bool lfOnly = !std::memchr(b + m_searched, '\r', m_size - m_searched)
        && !std::memchr(b + m_searched, '\xE2', m_size - m_searched);
    std::size_t lineStart = m_scan;
    std::size_t from = m_searched;
    for (;;) {
        const Break br = findBreak(b, from, m_size, atEnd, lfOnly);
        if (!br.found) {
            from = br.searchedTo;
            break;
        }
        if (m_cleanUp)
            keepCleaned(lineStart, br.at);
        else
            keepAsGiven(lineStart, br.at);
        if (m_refusal != Refusal::None)
            return;
        lineStart = from = br.end;
    }
    if (atEnd && lineStart < m_size) {
        if (m_cleanUp)
            keepCleaned(lineStart, m_size);
        else
            keepAsGiven(lineStart, m_size);
        lineStart = from = m_size;
    }
    m_scan = lineStart;
    m_searched = from;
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

void KeywordStream::keepCleaned(std::size_t start, std::size_t end)
{
    ++m_lines;
    m_cleaned.clear();
    appendCleanKeyword(m_cleaned, std::string_view(m_buf + start, end - start));
    // A blank line is not a keyword: dropped, and not a duplicate either.
    if (m_cleaned.empty())
        return;
    if ((m_keptStarts.size() + 1) * 2 > m_slots.size())
        growTable();
    const std::uint64_t hash = hashBytes(m_cleaned.data(), m_cleaned.size());
    const std::uint64_t tag = hash & kTagBits;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t s = hash >> m_shift;; s = (s + 1) & mask) {
        const std::uint64_t slot = m_slots[s];
        if (slot == 0) {
            m_slots[s] = tag | (m_keptStarts.size() + 1);
            break;
        }
        if ((slot & kTagBits) == tag) {
            const std::size_t k = (slot & ~kTagBits) - 1;
            const std::size_t from = m_keptStarts[k];
            const std::size_t to = k + 1 < m_keptStarts.size() ? m_keptStarts[k + 1] : m_out;
            if (std::string_view(m_buf + from, to - 1 - from) == m_cleaned) {
                ++m_duplicates;
                return;
            }
        }
    }
    // The limits hold for the keywords that remain once the repeats are gone.
    if (static_cast<std::int64_t>(m_keptStarts.size()) >= m_maxLines) {
        m_refusal = Refusal::TooManyKeywords;
        return;
    }
    m_keptStarts.push_back(static_cast<std::uint32_t>(m_out));
    std::memcpy(m_buf + m_out, m_cleaned.data(), m_cleaned.size());
    m_out += m_cleaned.size();
    m_buf[m_out++] = '\n';
}

void KeywordStream::growTable()
{
    const std::size_t size = std::max<std::size_t>(m_slots.size() * 2, 1024);
    std::vector<std::uint64_t> slots(size, 0);
    // The tag holds the hash's top 32 bits, all a table of up to 2^32 slots needs.
    const auto shift = static_cast<unsigned>(64 - std::countr_zero(size));
    for (const std::uint64_t slot : m_slots) {
        if (slot == 0)
            continue;
        for (std::size_t s = slot >> shift;; s = (s + 1) & (size - 1)) {
            if (slots[s] == 0) {
                slots[s] = slot;
                break;
            }
        }
    }
    m_slots.swap(slots);
    m_shift = shift;
}

std::shared_ptr<const StreamedKeywordLines> KeywordStream::takeLines()
{
    if (!m_finished)
        return nullptr;
    std::vector<StreamedKeywordLines::Mark> marks;
    std::int64_t lines = 0;
    if (m_cleanUp) {
        lines = static_cast<std::int64_t>(m_keptStarts.size());
        for (std::size_t k = m_keptStarts.size() >= 2 ? m_keptStarts.size() - 2 : 0;
             k < m_keptStarts.size(); ++k)
            marks.push_back({ static_cast<std::int64_t>(k), m_keptStarts[k] });
    } else {
        lines = m_lastKeyword;
        if (lines > 0)
            marks.push_back({ lines - 1, m_lastKeywordStart });
    }
    marks.push_back({ lines, m_out });
    // Hand over no more memory than the lines take.
    const std::size_t size = m_out;
    if (char* const shrunk
        = static_cast<char*>(std::realloc(m_buf, std::max<std::size_t>(size, 1))))
        m_buf = shrunk;
    StreamedKeywordLines::Bytes text(m_buf);
    m_buf = nullptr;
    m_capacity = m_size = m_out = m_scan = m_searched = 0;
    m_finished = false;
    return std::make_shared<const StreamedKeywordLines>(
        std::move(text), size, lines + 1, std::move(marks));
}

} // namespace plovera
