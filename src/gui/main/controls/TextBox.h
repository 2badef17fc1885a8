#pragma once

#include "core/Progress.h"
#include "core/keywords/KeywordLines.h"

#include <QPlainTextEdit>
#include <QTextBlock>

namespace plovera::gui {

// The multi-line box of the keyword list and the three result lists: plain text, no wrapping,
// lines separated by CR LF whenever its text leaves the box. Line access goes straight to the
// document's blocks, so reading line k never copies the whole text.
class TextBox : public QPlainTextEdit, public KeywordLines {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // The whole content, lines joined by CR LF, exactly as typed (no character is replaced).
    QString text() const;
    // Replaces the content at once. Any line end (CR LF, LF, CR) starts a new line. textChanged
    // has been emitted by the time this returns.
    void setText(const QString& text);
    // The same for UTF-8 text, which is how the lists come out of the core. With progress,
    // a long text goes in a slice at a time with a message-loop turn between slices, so the
    // window keeps painting and answering while millions of lines go in (a throwing turn
    // leaves the box holding part of the text).
    void setUtf8Text(std::string_view text, Progress* progress = nullptr);

    qsizetype selectionLength() const { return selectedText().size(); }
    // The selection with CR LF between its lines.
    QString selectedText() const;

    // Writes text() as UTF-8, atomically: an existing file is replaced only when the new one
    // is completely written. On failure returns false and fills errorString.
    bool saveToFile(const QString& path, QString* errorString = nullptr) const;

    // KeywordLines
    std::int64_t lineCount() const override;
    void readLine(std::int64_t index, std::string& out) const override;

    // Line ends of every kind become the document's own line separator.
    static QString normalizedLineEnds(QString text);

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Walking the lines forwards or backwards stays O(1) per line. The block's number is kept
    // beside it, since asking a block for its number walks the document's tree.
    mutable QTextBlock m_lastBlock;
    mutable int m_lastBlockNumber = -1;
};

} // namespace plovera::gui
