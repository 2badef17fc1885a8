#pragma once

#include "core/Progress.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/Keywords.h"
#include "gui/main/controls/TextContent.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QTextCursor>

#include <map>
#include <memory>
#include <vector>

class QMimeData;

namespace plovera::gui {

struct LineLayout;

// The multi-line box of the keyword list and the three result lists: plain text, no wrapping,
// lines separated by CR LF whenever its text leaves the box.
//
// Made for millions of lines: the text stays UTF-8 in a LineStore (a piece table over
// immutable chunks with a line index), only the lines in view are converted and laid out, and
// an edit rewrites only the lines it touches. Cells between TABs are drawn as aligned columns;
// a column is as wide as the widest of its cells seen so far (a sample of the lines when the
// text goes in, then every line that comes into view), so installing millions of lines never
// measures them all.
//
// Positions inside a line count UTF-16 units of that line, as QString does.
class TextBox : public QAbstractScrollArea, public KeywordLines {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    ~TextBox() override;

    // The whole content, lines joined by CR LF, exactly as typed (no character is replaced).
    QString text() const;
    // The same with LF between lines.
    QString toPlainText() const;
    // Replaces the content at once. Any line end (CR LF, LF, CR, U+2028, U+2029) starts a new
    // line. textChanged has been emitted by the time this returns. Clears undo.
    void setText(const QString& text);
    void setPlainText(const QString& text) { setText(text); }
    // The same for UTF-8 text; invalid bytes become U+FFFD. With progress, the copy and the
    // line index are made a slice at a time with a message-loop turn between slices.
    void setUtf8Text(std::string_view text, Progress* progress = nullptr);
    // Installs text built elsewhere (on any thread) in O(1).
    void setContent(TextContent content);
    // The lines as they are now, readable from another thread while the box is edited.
    std::shared_ptr<const KeywordLines> snapshot() const;

    qsizetype selectionLength() const;
    // The selection with CR LF between its lines.
    QString selectedText() const;
    bool hasSelectedText() const { return m_anchor != m_caret; }
    // Selects `length` characters from `start`, counted over the whole text with a line end
    // as one character (as a QPlainTextEdit counts positions).
    void setSelection(qint64 start, qint64 length);
    void moveCursor(
        QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);
    // The selection, or with wholeText the whole content, as clipboard data: CR LF between
    // lines, taken from the lines as they are now. The text is made only when something reads
    // it, so handing millions of lines to the clipboard costs next to nothing.
    std::unique_ptr<QMimeData> clipboardData(bool wholeText) const;
    // The lines clipboardData(wholeText) holds, as a person counts them: an empty line after
    // the last line break is not one.
    qint64 textLineCount(bool wholeText) const;
    // Inserts at the caret in place of the selection, as a paste does.
    void insertPlainText(const QString& text);

    // Writes text() as UTF-8, atomically: an existing file is replaced only when the new one
    // is completely written. On failure returns false and fills errorString.
    bool saveToFile(const QString& path, QString* errorString = nullptr) const;

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    QString placeholderText() const { return m_placeholder; }
    void setPlaceholderText(const QString& text);
    // Lines drawn with a wavy underline in colour, as a spelling checker marks a word: lines the
    // person should see before they go out (negatives a platform will refuse). Line numbers from
    // 0; they stay until set again, so the owner sets them after each edit.
    void setMarkedLines(std::vector<qint64> lines, const QColor& colour);
    const std::vector<qint64>& markedLines() const { return m_markedLines; }
    bool isUndoAvailable() const { return !m_undo.empty(); }
    bool isRedoAvailable() const { return !m_redo.empty(); }

    // KeywordLines
    std::int64_t lineCount() const override;
    void readLine(std::int64_t index, std::string& out) const override;
    std::optional<std::string_view> lineView(std::int64_t index) const override;
    std::size_t textSizeHint() const override;
    // Kept through the edits: the first call after the text is replaced as a whole counts every
    // line, later ones only what was edited since.
    std::optional<std::int64_t> knownKeywordCount() const override;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Line ends of every kind become LF.
    static QString normalizedLineEnds(QString text);

public slots:
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();
    void clear();
    void selectAll();

signals:
    void textChanged();
    void selectionChanged();
    void cursorPositionChanged();

protected:
    // The paste path of Ctrl+V, the middle button and the context menu.
    virtual void insertFromMimeData(const QMimeData* source);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

public:
    // A place in the text: line and UTF-16 column.
    struct Pos {
        qint64 line = 0;
        int col = 0;
        friend bool operator==(const Pos& a, const Pos& b)
        {
            return a.line == b.line && a.col == b.col;
        }
        friend bool operator!=(const Pos& a, const Pos& b) { return !(a == b); }
        friend bool operator<(const Pos& a, const Pos& b)
        {
            return a.line < b.line || (a.line == b.line && a.col < b.col);
        }
    };

private:
    enum class EditKind { Other, Typing, Deleting };
    struct Edit {
        qint64 first = 0;
        TextContent before;
        qint64 afterCount = 0;
        Pos caretBefore, anchorBefore, caretAfter;
        EditKind kind = EditKind::Other;
    };

    QString lineText(qint64 line) const;
    int lineLength(qint64 line) const;
    Pos selectionStart() const { return std::min(m_anchor, m_caret); }
    Pos selectionEnd() const { return std::max(m_anchor, m_caret); }
    Pos endPos() const;
    QString textBetween(Pos from, Pos to, const QString& lineBreak) const;
    std::unique_ptr<QMimeData> lazyText(Pos from, Pos to) const;

    // Replaces [from, to) by text (LF between its lines) and puts the caret after it.
    void replace(Pos from, Pos to, const QString& text, EditKind kind = EditKind::Other);
    void applyUndoStep(std::vector<Edit>& from, std::vector<Edit>& to);
    void install(TextContent content);
    void linesReplaced(qint64 first, qint64 removed, qint64 added);
    void deleteSelection();
    void insertTyped(const QString& text, EditKind kind = EditKind::Typing);

    // Moves the caret; with keepAnchor the selection grows or shrinks from the anchor.
    void setCaret(Pos caret, bool keepAnchor, bool keepColumnX = false);
    Pos movedBy(QTextCursor::MoveOperation operation, Pos from, int count = 1) const;
    Pos wordStart(Pos at) const;
    Pos wordEnd(Pos at) const;
    void ensureCaretVisible();
    void updatePrimarySelection();

    // Layout: columns, runs and hit tests.
    int lineHeight() const { return m_lineHeight; }
    int visibleLines() const;
    qreal columnX(int column) const;
    LineLayout& layoutFor(qint64 line) const;
    void measureColumns(const LineLayout& layout) const;
    void sampleColumns();
    void placeColumns() const;
    void layOut(LineLayout& layout, std::size_t run) const;
    qreal xOf(Pos pos) const;
    int colAtX(qint64 line, qreal x) const;
    Pos posAt(const QPoint& viewportPoint) const;
    QRect caretRect() const;
    void updateScrollBars();
    void resetLayouts();
    void restartBlink();
    void showContextMenu(const QPoint& globalPos);

    LineStore m_store;
    // The keyword count of m_store, told of every edit.
    mutable KeywordTally m_tally;
    Pos m_caret;
    Pos m_anchor;
    qreal m_preferredX = -1;
    bool m_readOnly = false;
    bool m_caretOn = true;
    bool m_mouseSelecting = false;
    bool m_wordSelecting = false;
    Pos m_wordAnchorStart, m_wordAnchorEnd;
    QString m_placeholder;
    std::vector<qint64> m_markedLines;
    QColor m_markColour;
    QString m_preedit;
    int m_preeditCursor = 0;
    QBasicTimer m_blink;
    QBasicTimer m_autoScroll;
    QPoint m_lastMouse;
    std::vector<Edit> m_undo;
    std::vector<Edit> m_redo;
    bool m_mergeOpen = false;

    int m_lineHeight = 16;
    int m_ascent = 12;
    qreal m_gap = 12;
    mutable std::vector<qreal> m_columnWidths;
    mutable std::vector<qreal> m_columnStarts;
    mutable qreal m_widestLine = 0;
    mutable bool m_columnsGrew = false;
    bool m_sampled = false;
    mutable std::map<qint64, std::unique_ptr<LineLayout>> m_layouts;
};

} // namespace plovera::gui
