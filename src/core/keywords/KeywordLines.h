#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plovera {

// Some whole lines as they are held in memory: their bytes with the breaks between them as they
// came (CR LF, LF or a lone CR), none after the last line.
struct LineRun {
    std::string_view text;
    std::int64_t count = 0;
};

// The lines of a multi-line text, one at a time, without copying the whole text. The window's
// keyword box implements it over its document; the command line and tests over a string.
//
// There is always at least one line: an empty text is one empty line, and a text that ends
// in a line break has an empty last line.
class KeywordLines {
public:
    virtual ~KeywordLines() = default;

    virtual std::int64_t lineCount() const = 0;
    // Replaces out with line `index` (zero-based, 0 <= index < lineCount()), without its break.
    virtual void readLine(std::int64_t index, std::string& out) const = 0;
    // The same line without a copy, where the lines are held as UTF-8 text in memory; nothing
    // where a line has to be converted first. Long passes use it to skip a copy per line.
    virtual std::optional<std::string_view> lineView(std::int64_t /*index*/) const
    {
        return std::nullopt;
    }
    // Lines from `first` on (0 <= first < lineCount()) as one run of at least one line, where
    // they are held as contiguous text; nothing otherwise. A pass over every line that treats
    // every break alike (the project file's keyword text) takes them a run at a time, without a
    // call per line.
    virtual std::optional<LineRun> lineRun(std::int64_t /*first*/) const { return std::nullopt; }
    // How many bytes all the lines take, where that is known at no cost; 0 otherwise.
    virtual std::size_t textSizeHint() const { return 0; }
    // How many lines are not blank, where that was learnt on the way in or is kept through the
    // edits (KeywordTally); nothing otherwise.
    virtual std::optional<std::int64_t> knownKeywordCount() const { return std::nullopt; }
};

// Line index of lines: a view of it where the lines hold it as UTF-8 text, else buffer filled
// with it. The view lives as long as lines, the buffer's as long as the next call.
inline std::string_view lineAt(const KeywordLines& lines, std::int64_t index, std::string& buffer)
{
    if (const auto view = lines.lineView(index))
        return *view;
    lines.readLine(index, buffer);
    return buffer;
}

// Lines of an in-memory UTF-8 text. CR LF, a lone LF and a lone CR each end a line, so text
// from any kind of system splits the way the keyword box splits a paste.
class StringKeywordLines final : public KeywordLines {
public:
    explicit StringKeywordLines(std::string text);

    std::int64_t lineCount() const override;
    void readLine(std::int64_t index, std::string& out) const override;
    std::optional<std::string_view> lineView(std::int64_t index) const override
    {
        return line(index);
    }
    // The rest of the text, from the start of line `first`.
    std::optional<LineRun> lineRun(std::int64_t first) const override;
    std::size_t textSizeHint() const override { return m_text.size(); }
    std::string_view line(std::int64_t index) const;

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
    // Start and end (exclusive, before the break) of every line.
    std::vector<std::pair<std::size_t, std::size_t>> m_lines;
};

} // namespace plovera
