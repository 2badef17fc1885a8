#pragma once

#include "core/generate/ListBuilders.h"

#include <QSaveFile>
#include <QString>

#include <stdexcept>
#include <string_view>

namespace plovera::gui {

// A file written whole or not at all: the bytes go to a temporary file beside it, which
// replaces the file only on commit(). Unbuffered, so that a full disk or a size limit fails the
// write itself: a buffered error would only surface in commit(), which does not report it, and
// the cut-off file would replace the old one.
class FileSink final : public ListSink {
public:
    // Thrown by write() when the bytes could not be written; what() is the file's error.
    class WriteFailed : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Whether lines() is kept: counting the line feeds is a pass over every byte, which a file
    // nobody counts (a project) goes without.
    enum class Lines { Counted, NotCounted };
    // Who may read the file: as the umask says, or its owner alone (a copy of someone's work
    // kept where others may look).
    enum class Access { Default, OwnerOnly };

    explicit FileSink(
        const QString& path, Lines lines = Lines::Counted, Access access = Access::Default);

    // False once a write failed (or the file could not be opened); later bytes are dropped.
    bool append(std::string_view bytes);
    // As append(), for a streaming pass: a failure abandons the pass.
    void write(std::string_view bytes) override;
    // Puts the file in place. False (with the reason) when anything failed on the way; the old
    // file of that name is then left as it was.
    bool commit(QString* errorString = nullptr);
    // The lines written so far: line feeds, and a last line without one (Lines::Counted).
    std::int64_t lines() const { return m_lineFeeds + (m_openLine ? 1 : 0); }

private:
    QSaveFile m_file;
    bool m_ok;
    bool m_countLines;
    std::int64_t m_lineFeeds = 0;
    bool m_openLine = false;
};

} // namespace plovera::gui
