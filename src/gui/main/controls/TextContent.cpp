#include "gui/main/controls/TextContent.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <limits>

namespace plovera::gui {

namespace {

// Slices between two calls of a between-slices callback.
constexpr std::size_t kSlice = std::size_t(4) << 20;

// The longest chunk whose offsets fit the index's 32 bits.
constexpr std::size_t kMaxChunk = std::numeric_limits<std::uint32_t>::max() - 1;

const std::shared_ptr<const TextChunk>& emptyChunk()
{
    static const auto empty = std::make_shared<const TextChunk>(std::string());
    return empty;
}

// The kept keyword list is valid already; only text from outside needs the decoder's repair.
std::string repaired(std::string bytes)
{
    if (isValidUtf8(bytes))
        return bytes;
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
        .toUtf8()
        .toStdString();
}

} // namespace

TextChunk::TextChunk(std::string bytes)
    : m_bytes(std::move(bytes))
{
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data());
    const std::size_t n = m_bytes.size();
    m_starts.reserve(n / 24 + 2);
    m_starts.push_back(0);
    for (std::size_t i = 0; i < n; ++i) {
        // One compare for nearly every byte: both breaks sort below every printable byte.
        if (p[i] > '\r')
            continue;
        if (p[i] == '\n') {
            m_crLfOnly = false;
            m_starts.push_back(static_cast<std::uint32_t>(i + 1));
        } else if (p[i] == '\r') {
            if (i + 1 < n && p[i + 1] == '\n')
                ++i;
            else
                m_crLfOnly = false;
            m_starts.push_back(static_cast<std::uint32_t>(i + 1));
        }
    }
    m_starts.push_back(static_cast<std::uint32_t>(n));
    m_starts.shrink_to_fit();
}

std::string_view TextChunk::line(std::int64_t index) const
{
    const auto k = static_cast<std::size_t>(index);
    const std::size_t start = m_starts[k];
    std::size_t end = m_starts[k + 1];
    if (k + 2 < m_starts.size()) {
        // Every line but the last ends in its break: LF, CR LF or CR.
        if (m_bytes[end - 1] == '\n') {
            --end;
            if (end > start && m_bytes[end - 1] == '\r')
                --end;
        } else {
            --end;
        }
    }
    return std::string_view(m_bytes.data() + start, end - start);
}

TextContent::TextContent()
    : m_pieces { TextPiece { emptyChunk(), 0, 1 } }
{
}

TextContent TextContent::fromUtf8(std::string bytes)
{
    return fromUtf8(std::move(bytes), {});
}

TextContent TextContent::fromUtf8(std::string bytes, const std::function<void()>& betweenSlices)
{
    if (betweenSlices && bytes.size() > kSlice) {
        // The check for invalid bytes is the only whole pass besides the index; it goes a
        // slice at a time so that the window keeps answering.
        std::size_t from = 0;
        bool valid = true;
        while (valid && from < bytes.size()) {
            std::size_t to = std::min(bytes.size(), from + kSlice);
            // Never between the bytes of one character.
            while (to < bytes.size() && (static_cast<unsigned char>(bytes[to]) & 0xc0) == 0x80)
                ++to;
            valid = isValidUtf8(std::string_view(bytes).substr(from, to - from));
            from = to;
            betweenSlices();
        }
        if (!valid)
            bytes = repaired(std::move(bytes));
    } else {
        bytes = repaired(std::move(bytes));
    }

    TextContent content;
    content.m_pieces.clear();
    std::string_view rest(bytes);
    while (rest.size() > kMaxChunk) {
        // Longer texts than the index can address go into several chunks, cut at a line end.
        std::size_t cut = rest.substr(0, kMaxChunk).find_last_of("\r\n");
        if (cut == std::string_view::npos)
            cut = kMaxChunk;
        std::size_t next = cut + 1;
        if (rest[cut] == '\r' && next < rest.size() && rest[next] == '\n')
            ++next;
        auto chunk = std::make_shared<const TextChunk>(std::string(rest.substr(0, cut)));
        content.m_pieces.push_back({ chunk, 0, chunk->lineCount() });
        rest.remove_prefix(next);
        if (betweenSlices)
            betweenSlices();
    }
    std::shared_ptr<const TextChunk> last;
    if (content.m_pieces.empty())
        last = std::make_shared<const TextChunk>(std::move(bytes));
    else
        last = std::make_shared<const TextChunk>(std::string(rest));
    content.m_pieces.push_back({ last, 0, last->lineCount() });
    return content;
}

std::int64_t TextContent::lineCount() const
{
    std::int64_t n = 0;
    for (const TextPiece& piece : m_pieces)
        n += piece.count;
    return n;
}

LineStore::LineStore(TextContent content)
    : m_pieces(std::move(content.m_pieces))
{
    reindex();
}

LineStore::LineStore(const LineStore& other)
    : m_pieces(other.m_pieces)
    , m_ends(other.m_ends)
    , m_bytes(other.m_bytes)
{
}

LineStore& LineStore::operator=(const LineStore& other)
{
    m_pieces = other.m_pieces;
    m_ends = other.m_ends;
    m_bytes = other.m_bytes;
    m_lastPiece.store(0, std::memory_order_relaxed);
    return *this;
}

void LineStore::reindex()
{
    m_ends.clear();
    m_ends.reserve(m_pieces.size());
    m_bytes = 0;
    std::int64_t end = 0;
    for (const TextPiece& piece : m_pieces) {
        end += piece.count;
        m_ends.push_back(end);
        m_bytes += piece.chunk->byteSize(piece.first, piece.count);
    }
    m_lastPiece.store(0, std::memory_order_relaxed);
}

std::size_t LineStore::pieceOf(std::int64_t line) const
{
    std::size_t hint = m_lastPiece.load(std::memory_order_relaxed);
    for (std::size_t p : { hint, hint + 1, hint - 1 }) {
        if (p < m_ends.size() && line < m_ends[p] && (p == 0 || line >= m_ends[p - 1])) {
            if (p != hint)
                m_lastPiece.store(p, std::memory_order_relaxed);
            return p;
        }
    }
    const auto it = std::upper_bound(m_ends.begin(), m_ends.end(), line);
    const auto p = static_cast<std::size_t>(it - m_ends.begin());
    m_lastPiece.store(p, std::memory_order_relaxed);
    return p;
}

std::string_view LineStore::line(std::int64_t index) const
{
    const std::size_t p = pieceOf(index);
    const TextPiece& piece = m_pieces[p];
    const std::int64_t start = p == 0 ? 0 : m_ends[p - 1];
    return piece.chunk->line(piece.first + index - start);
}

LineRun LineStore::run(std::int64_t first) const
{
    const std::size_t p = pieceOf(first);
    const TextPiece& piece = m_pieces[p];
    const std::int64_t start = p == 0 ? 0 : m_ends[p - 1];
    const std::int64_t count = m_ends[p] - first;
    return { piece.chunk->joined(piece.first + first - start, count), count };
}

void LineStore::replaceLines(std::int64_t first, std::int64_t count, const TextContent& lines)
{
    std::vector<TextPiece> pieces;
    pieces.reserve(m_pieces.size() + lines.m_pieces.size() + 1);
    const std::int64_t last = first + count;
    bool inserted = false;
    std::int64_t start = 0;
    const auto insert = [&] {
        if (!inserted)
            pieces.insert(pieces.end(), lines.m_pieces.begin(), lines.m_pieces.end());
        inserted = true;
    };
    for (const TextPiece& piece : m_pieces) {
        const std::int64_t end = start + piece.count;
        if (start < first) {
            const std::int64_t keep = std::min(end, first) - start;
            pieces.push_back({ piece.chunk, piece.first, keep });
        }
        if (end > last) {
            insert();
            const std::int64_t from = std::max(start, last);
            pieces.push_back({ piece.chunk, piece.first + (from - start), end - from });
        }
        start = end;
    }
    insert();
    m_pieces = std::move(pieces);
    reindex();
}

TextContent LineStore::slice(std::int64_t first, std::int64_t count) const
{
    TextContent content;
    content.m_pieces.clear();
    const std::int64_t last = first + count;
    std::int64_t start = 0;
    for (const TextPiece& piece : m_pieces) {
        const std::int64_t end = start + piece.count;
        const std::int64_t from = std::max(start, first);
        const std::int64_t to = std::min(end, last);
        if (from < to)
            content.m_pieces.push_back({ piece.chunk, piece.first + (from - start), to - from });
        if (end >= last)
            break;
        start = end;
    }
    return content;
}

namespace {

class StoreSnapshot final : public KeywordLines {
public:
    explicit StoreSnapshot(const LineStore& store)
        : m_store(store)
    {
    }
    std::int64_t lineCount() const override { return m_store.lineCount(); }
    void readLine(std::int64_t index, std::string& out) const override
    {
        out.assign(m_store.line(index));
    }
    std::optional<std::string_view> lineView(std::int64_t index) const override
    {
        return m_store.line(index);
    }
    std::optional<LineRun> lineRun(std::int64_t first) const override { return m_store.run(first); }
    std::size_t textSizeHint() const override { return m_store.byteSize(); }

private:
    LineStore m_store;
};

} // namespace

std::shared_ptr<const KeywordLines> LineStore::snapshot() const
{
    return std::make_shared<const StoreSnapshot>(*this);
}

} // namespace plovera::gui
