#pragma once

// The text of a TextBox, made for lists of millions of lines: UTF-8 bytes with the start of
// every line, in immutable chunks that a piece table strings together. An edit replaces whole
// lines by a new small chunk and never copies the rest, and a snapshot for another thread
// shares the chunks. Nothing here touches a widget, so the lists can be built on any thread.

#include "core/Utf8.h"
#include "core/keywords/KeywordLines.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plovera::gui {

// A run of lines held as one UTF-8 string. CR LF, a lone LF and a lone CR each end a line;
// the last line has no break, so a text ending in a break has an empty last line.
class TextChunk {
public:
    // The bytes must be valid UTF-8 and shorter than 4 GiB (TextContent splits longer ones).
    explicit TextChunk(std::string bytes);

    std::int64_t lineCount() const { return static_cast<std::int64_t>(m_starts.size()) - 1; }
    std::string_view line(std::int64_t index) const;
    // The bytes of lines [first, first + count), breaks included.
    std::size_t byteSize(std::int64_t first, std::int64_t count) const
    {
        return m_starts[static_cast<std::size_t>(first + count)]
            - m_starts[static_cast<std::size_t>(first)];
    }

    // Lines [first, first + count) as they are held, with their breaks between them.
    std::string_view joined(std::int64_t first, std::int64_t count) const
    {
        const std::string_view last = line(first + count - 1);
        const char* start = m_bytes.data() + m_starts[static_cast<std::size_t>(first)];
        return std::string_view(start, static_cast<std::size_t>(last.data() + last.size() - start));
    }
    // Every break is CR LF (as the core writes its lists), so joined() is already the text as
    // it leaves the box.
    bool crLfOnly() const { return m_crLfOnly; }

private:
    std::string m_bytes;
    bool m_crLfOnly = true;
    // Start of every line, then the end of the text.
    std::vector<std::uint32_t> m_starts;
};

// Lines [first, first + count) of a chunk.
struct TextPiece {
    std::shared_ptr<const TextChunk> chunk;
    std::int64_t first = 0;
    std::int64_t count = 0;
};

// A whole text, ready to go into a box in O(1). Built on any thread.
class TextContent {
public:
    TextContent();

    // Takes the bytes over and indexes their lines. Invalid UTF-8 becomes U+FFFD (one per bad
    // byte sequence, as the box's decoding of a paste does), which costs a copy; valid bytes
    // are kept as they are.
    static TextContent fromUtf8(std::string bytes);
    // With a callback between slices of a long text (the window's message-loop turn).
    static TextContent fromUtf8(std::string bytes, const std::function<void()>& betweenSlices);

    std::int64_t lineCount() const;

private:
    friend class LineStore;
    std::vector<TextPiece> m_pieces;
};

// The lines of a text as a piece table: a list of pieces, each some lines of a chunk.
class LineStore {
public:
    // One empty line, as an empty text is.
    LineStore()
        : LineStore(TextContent())
    {
    }
    explicit LineStore(TextContent content);
    LineStore(const LineStore& other);
    LineStore& operator=(const LineStore& other);

    std::int64_t lineCount() const { return m_ends.empty() ? 0 : m_ends.back(); }
    std::string_view line(std::int64_t index) const;
    // Lines from `first` to the end of its piece, which hold them as one text.
    LineRun run(std::int64_t first) const;
    // The bytes of the lines, breaks included as they were given.
    std::size_t byteSize() const { return m_bytes; }

    // Lines [first, first + count) replaced by the lines of `lines` (count may be 0: an
    // insertion before `first`).
    void replaceLines(std::int64_t first, std::int64_t count, const TextContent& lines);

    // Lines [first, first + count), sharing the chunks.
    TextContent slice(std::int64_t first, std::int64_t count) const;
    const std::vector<TextPiece>& pieces() const { return m_pieces; }

    // An immutable copy that shares the chunks: O(pieces).
    std::shared_ptr<const KeywordLines> snapshot() const;

    std::size_t pieceCount() const { return m_pieces.size(); }

private:
    void reindex();
    std::size_t pieceOf(std::int64_t line) const;

    std::vector<TextPiece> m_pieces;
    // Lines up to the end of every piece.
    std::vector<std::int64_t> m_ends;
    // Bytes of the pieces, breaks included.
    std::size_t m_bytes = 0;
    // The piece of the last line read: reading neighbouring lines skips the search.
    mutable std::atomic<std::size_t> m_lastPiece { 0 };
};

} // namespace plovera::gui
