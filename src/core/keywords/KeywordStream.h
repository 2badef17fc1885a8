#pragma once

// Reading a keyword list as it arrives, for inputs of any size: the lines are split, decoded,
// cleaned and (with clean-up) freed of duplicates a block at a time, so what is held is what
// the lists will use, never the whole input. A list the account limits cannot take is refused
// at the first line that proves it, however much input would follow.

#include "core/PageBlock.h"
#include "core/TextBytes.h"
#include "core/WizardState.h"
#include "core/keywords/KeptLineTable.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/TextDecoding.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plovera {

inline constexpr std::int64_t kUnlimitedKeywordLines = std::numeric_limits<std::int64_t>::max();

// Keyword lines held as one UTF-8 text, every line followed by LF, without a line index: a
// cursor walks the lines in order, which is how every pass reads them, and a few marks near
// the end serve the keyword count's walk back. Any other line is found by a scan from the
// nearest mark. Not for concurrent use: readLine moves the cursor.
class StreamedKeywordLines final : public KeywordLines {
public:
    struct Mark {
        std::int64_t index = 0;
        std::size_t offset = 0;
    };

    // The first size bytes of text hold lines - 1 lines, each followed by LF (the last line is
    // the empty one after the last LF); marks name where some lines start.
    StreamedKeywordLines(PageBlock text, std::size_t size, std::int64_t lines,
        std::int64_t keywords, std::vector<Mark> marks);

    std::int64_t lineCount() const override { return m_lineCount; }
    void readLine(std::int64_t index, std::string& out) const override;
    std::optional<std::string_view> lineView(std::int64_t index) const override;
    std::size_t textSizeHint() const override { return m_size; }
    std::optional<std::int64_t> knownKeywordCount() const override { return m_keywordCount; }

    std::string_view text() const { return { m_text.data(), m_size }; }

private:
    PageBlock m_text;
    std::size_t m_size;
    std::int64_t m_lineCount;
    std::int64_t m_keywordCount;
    std::vector<Mark> m_marks;
    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
    // The line read last, and where it ends.
    mutable Mark m_cursor;
    mutable std::size_t m_cursorEnd = kUnknown;
};

class KeywordStream {
public:
    enum class Refusal {
        None,
        // A non-blank line beyond the longest list the campaign limit allows (maxKeywordLines).
        TooManyKeywords,
        // More input bytes than maxInputBytes.
        TooLarge,
    };

    // cleanUp: keep each cleaned keyword once (as duplicate removal does); otherwise every
    // line is kept as given. Lines after the last non-blank one are never kept.
    KeywordStream(bool cleanUp, std::int64_t maxKeywordLines, std::size_t maxInputBytes);
    KeywordStream(const KeywordStream&) = delete;
    KeywordStream& operator=(const KeywordStream&) = delete;
    ~KeywordStream();

    // Makes room for about `bytes` of input at once, where the size is known beforehand.
    void expectInput(std::size_t bytes);
    // Room for at least `want` more input bytes, to be filled and handed in with
    // commitInput(); reading straight into it spares a copy.
    char* inputSpace(std::size_t want);
    // Takes the `got` bytes just put into inputSpace(). False once the input is refused.
    bool commitInput(std::size_t got);
    // The same for bytes from elsewhere.
    bool feed(std::string_view bytes);
    // The end of the input. False when it is refused.
    bool finish();

    Refusal refusal() const { return m_refusal; }
    // Input bytes taken so far.
    std::size_t bytesRead() const { return m_bytesIn; }
    // With clean-up: the lines dropped because an equal cleaned line came earlier, the later
    // empty lines among them (those after the last keyword are not counted).
    std::int64_t duplicates() const { return m_duplicates; }

    // The lines kept so far, each followed by LF. They stand as they are: more input only adds
    // lines after them (as-given, the blank lines at the end are dropped by finish()). Valid
    // until the next call that takes input.
    std::string_view keptText() const { return { m_buf, m_out }; }

    // The kept lines, once finish() returned true.
    std::shared_ptr<const StreamedKeywordLines> takeLines();

private:
    void reserve(std::size_t total);
    void append(std::string_view text);
    void settleEncoding();
    void process(bool atEnd);
    void lineByLine(bool atEnd);
    void keepAsGiven(std::size_t start, std::size_t end);
    void cleanLine(std::size_t start, std::size_t end);
    void keepCleanedLines();
    void growTable();

    bool m_cleanUp;
    std::int64_t m_maxLines;
    std::size_t m_maxBytes;
    Refusal m_refusal = Refusal::None;
    TextDecoder m_decoder;
    // Input bytes that need decoding land here first.
    std::string m_raw;
    std::string m_decoded;
    bool m_inputDecoded = false;
    bool m_finished = false;
    std::size_t m_bytesIn = 0;

    // [0, m_out) the kept lines, each followed by LF; [m_scan, m_size) input not yet split
    // into lines, of which [m_scan, m_searched) holds no line break. m_buf is m_text's start.
    PageBlock m_text;
    char* m_buf = nullptr;
    std::size_t m_size = 0;
    std::size_t m_out = 0;
    std::size_t m_scan = 0;
    std::size_t m_searched = 0;

    // Lines split so far, and the number and place of the last non-blank one.
    std::int64_t m_lines = 0;
    // Lines that are not blank, among those read.
    std::int64_t m_keywords = 0;
    std::int64_t m_lastKeyword = 0;
    std::size_t m_lastKeywordStart = 0;
    std::size_t m_keptEnd = 0;

    // Clean-up: where each kept line starts, the table of kept lines, blank lines waiting
    // for a keyword after them, and whether the one empty line is kept.
    std::vector<std::uint32_t> m_keptStarts;
    KeptLineTable m_table;
    // The run's hash key, held here so the hash of each line is inlined without a call.
    HashKey m_hashKey = runHashKey();
    // The input size foretold by expectInput, and the bytes of the lines split so far: the
    // table is sized once for the lines still to come rather than doubled again and again.
    std::size_t m_expectedBytes = 0;
    std::size_t m_splitBytes = 0;
    std::int64_t m_duplicates = 0;
    std::string m_cleaned;
    // Lines cleaned in place whose turn in the table has not come yet: each one's slot is
    // fetched from memory while the lines before it are dealt with.
    struct Pending {
        std::size_t start;
        std::size_t size;
        std::uint64_t hash;
    };
    static constexpr std::size_t kPendingLines = 16;
    Pending m_pending[kPendingLines] {};
    std::size_t m_pendingCount = 0;
};

} // namespace plovera
