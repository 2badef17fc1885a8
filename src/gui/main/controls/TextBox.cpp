#include "gui/main/controls/TextBox.h"

#include "gui/main/controls/FileSink.h"

#include "core/Utf8.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStringDecoder>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace plovera::gui {

namespace {

// Space around the text inside the frame, as a plain text editor leaves it.
constexpr int kMargin = 4;
// Cells longer than this are laid out in segments of this many characters, so that a line of
// megabytes costs only the segments in view for each repaint.
constexpr int kSegment = 256;
// Lines of more runs than this keep the layouts of the runs in view only.
constexpr std::size_t kKeptRuns = 64;
// Longest piece of a line handed to a boundary finder or an input method.
constexpr int kWindow = 512;

const QChar kParagraphSeparator(0x2029);
const QChar kLineSeparator(0x2028);
const QString kCrLf = QStringLiteral("\r\n");

int utf16Length(std::string_view bytes)
{
    return static_cast<int>(plovera::utf16Length(bytes));
}

// The byte offset of UTF-16 column `col` (clamped to the line).
std::size_t byteOffset(std::string_view bytes, int col)
{
    return byteOffsetOfUtf16(bytes, static_cast<std::size_t>(std::max(col, 0)));
}

QString fromUtf8(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The box's text as the system clipboard and the X11 selection offer it: made only when
// another program (or this one) asks, so selecting or copying millions of lines costs nothing
// until someone pastes.
class LazyText final : public QMimeData {
public:
    explicit LazyText(std::function<QString()> make)
        : m_make(std::move(make))
    {
    }
    QStringList formats() const override
    {
        return { QStringLiteral("text/plain"), QStringLiteral("text/plain;charset=utf-8") };
    }
    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (!hasFormat(mimeType))
            return {};
        if (!m_made) {
            m_text = m_make();
            m_made = true;
        }
        if (type.id() == QMetaType::QByteArray)
            return m_text.toUtf8();
        return m_text;
    }

private:
    std::function<QString()> m_make;
    mutable QString m_text;
    mutable bool m_made = false;
};

// A boundary finder over a window of the line around `col`, so that it never reads megabytes;
// offset is where the window starts in the line.
QTextBoundaryFinder finderAround(
    const QString& line, int col, QTextBoundaryFinder::BoundaryType type, int& offset)
{
    offset = std::max(0, col - kWindow);
    QTextBoundaryFinder finder(type, line.mid(offset, 2 * kWindow));
    finder.setPosition(col - offset);
    return finder;
}

// Text a key press types into the box, as Qt's own text boxes decide it.
bool isTypedText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    // Joiners and direction marks, which some layouts type with Ctrl+Shift.
    if (c.category() == QChar::Other_Format)
        return true;
    // Ctrl and Ctrl+Shift are shortcuts; AltGr (Ctrl+Alt) types.
    if (event->modifiers() == Qt::ControlModifier
        || event->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
        || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

QString menuText(const char* text, QKeySequence::StandardKey key)
{
    // The captions and their translations are Qt's own, as every other text box shows them.
    QString caption = QCoreApplication::translate("QWidgetTextControl", text);
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    if (!shortcut.isEmpty())
        caption += QLatin1Char('\t') + shortcut;
    return caption;
}

// Lines from `from` to `to` with lineBreak between them. Whole lines in chunks that hold CR LF
// already are decoded in one go.
QString joinedText(
    const LineStore& store, TextBox::Pos from, TextBox::Pos to, const QString& lineBreak)
{
    if (!(from < to))
        return {};
    if (from.line == to.line)
        return fromUtf8(store.line(from.line)).mid(from.col, to.col - from.col);

    const bool crLf = lineBreak == kCrLf;
    std::size_t bound = 0;
    {
        // At most one UTF-16 unit per byte, plus the breaks.
        qint64 start = 0;
        for (const TextPiece& piece : store.pieces()) {
            const qint64 end = start + piece.count;
            const qint64 a = std::max(start, from.line);
            const qint64 b = std::min(end, to.line + 1);
            if (a < b)
                bound += piece.chunk->byteSize(piece.first + (a - start), b - a)
                    + std::size_t(b - a) * std::size_t(lineBreak.size());
            start = end;
        }
    }
    QString result(static_cast<qsizetype>(bound), Qt::Uninitialized);
    QChar* out = result.data();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const auto appendBytes = [&](std::string_view bytes) {
        out = decoder.appendToBuffer(out, QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    };
    const auto appendBreak = [&] {
        for (const QChar c : lineBreak)
            *out++ = c;
    };

    const std::string_view first = store.line(from.line);
    appendBytes(first.substr(byteOffset(first, from.col)));
    appendBreak();
    qint64 start = 0;
    for (const TextPiece& piece : store.pieces()) {
        const qint64 end = start + piece.count;
        const qint64 a = std::max(start, from.line + 1);
        const qint64 b = std::min(end, to.line);
        if (a < b) {
            const qint64 at = piece.first + (a - start);
            if (crLf && piece.chunk->crLfOnly()) {
                appendBytes(piece.chunk->joined(at, b - a));
                appendBreak();
            } else {
                for (qint64 k = 0; k < b - a; ++k) {
                    appendBytes(piece.chunk->line(at + k));
                    appendBreak();
                }
            }
        }
        if (end >= to.line)
            break;
        start = end;
    }
    const std::string_view last = store.line(to.line);
    appendBytes(last.substr(0, byteOffset(last, to.col)));
    result.truncate(out - result.constData());
    return result;
}

} // namespace

// The drawing of one line: its cells between TABs, each cut into segments when long, every
// segment with its own layout. x positions are relative to the segment's column.
struct LineLayout {
    struct Run {
        int start = 0;
        int length = 0;
        int column = 0;
        qreal offset = 0;
        qreal width = 0;
        bool tabAfter = false;
        bool rightToLeft = false;
        std::unique_ptr<QTextLayout> layout;
    };
    QString text;
    std::vector<Run> runs;
    // The run holding the preedit text of an input method, or -1.
    int preeditRun = -1;
};

TextBox::TextBox(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    resetLayouts();
    updateScrollBars();
}

TextBox::~TextBox() = default;

QString TextBox::normalizedLineEnds(QString text)
{
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(kParagraphSeparator, QLatin1Char('\n'));
    text.replace(kLineSeparator, QLatin1Char('\n'));
    return text;
}

// ---- content ----

void TextBox::install(TextContent content)
{
    m_store = LineStore(std::move(content));
    m_tally.reset();
    m_caret = m_anchor = Pos {};
    m_preferredX = -1;
    m_undo.clear();
    m_redo.clear();
    m_mergeOpen = false;
    m_preedit.clear();
    resetLayouts();
    m_sampled = false;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    restartBlink();
    viewport()->update();
    emit textChanged();
    emit cursorPositionChanged();
}

void TextBox::setContent(TextContent content)
{
    install(std::move(content));
}

void TextBox::setText(const QString& text)
{
    const QByteArray utf8 = normalizedLineEnds(text).toUtf8();
    install(TextContent::fromUtf8(std::string(utf8.constData(), std::size_t(utf8.size()))));
}

void TextBox::setUtf8Text(std::string_view text, Progress* progress)
{
    if (!progress) {
        install(TextContent::fromUtf8(std::string(text)));
        return;
    }
    progress->pump();
    install(TextContent::fromUtf8(std::string(text), [progress] { progress->pump(); }));
}

std::shared_ptr<const KeywordLines> TextBox::snapshot() const
{
    return m_store.snapshot();
}

qint64 TextBox::textLineCount(bool wholeText) const
{
    const Pos from = wholeText ? Pos {} : selectionStart();
    const Pos to = wholeText ? endPos() : selectionEnd();
    if (from == to)
        return 0;
    return to.line - from.line + (to.col > 0 ? 1 : 0);
}

std::int64_t TextBox::lineCount() const
{
    return m_store.lineCount();
}

void TextBox::readLine(std::int64_t index, std::string& out) const
{
    out.assign(m_store.line(index));
}

std::optional<std::string_view> TextBox::lineView(std::int64_t index) const
{
    return m_store.line(index);
}

std::size_t TextBox::textSizeHint() const
{
    return m_store.byteSize();
}

std::optional<std::int64_t> TextBox::knownKeywordCount() const
{
    return m_tally.count(*this);
}

QString TextBox::lineText(qint64 line) const
{
    return fromUtf8(m_store.line(line));
}

int TextBox::lineLength(qint64 line) const
{
    return utf16Length(m_store.line(line));
}

TextBox::Pos TextBox::endPos() const
{
    const qint64 last = lineCount() - 1;
    return { last, lineLength(last) };
}

QString TextBox::textBetween(Pos from, Pos to, const QString& lineBreak) const
{
    return joinedText(m_store, from, to, lineBreak);
}

QString TextBox::text() const
{
    return textBetween(Pos {}, endPos(), kCrLf);
}

QString TextBox::toPlainText() const
{
    return textBetween(Pos {}, endPos(), QStringLiteral("\n"));
}

QString TextBox::selectedText() const
{
    return textBetween(selectionStart(), selectionEnd(), kCrLf);
}

qsizetype TextBox::selectionLength() const
{
    const Pos from = selectionStart();
    const Pos to = selectionEnd();
    if (from.line == to.line)
        return to.col - from.col;
    qsizetype n = lineLength(from.line) - from.col + to.col;
    for (qint64 line = from.line + 1; line < to.line; ++line)
        n += utf16Length(m_store.line(line));
    return n + 2 * (to.line - from.line);
}

bool TextBox::saveToFile(const QString& path, QString* errorString) const
{
    FileSink file(path);
    bool ok = true;
    const auto write = [&](std::string_view bytes) { ok = file.append(bytes); };
    std::string buffer;
    constexpr std::size_t kBuffer = std::size_t(1) << 20;
    const auto flush = [&] {
        write(buffer);
        buffer.clear();
    };
    const qint64 lines = lineCount();
    qint64 start = 0;
    for (const TextPiece& piece : m_store.pieces()) {
        if (!ok)
            break;
        const bool lastPiece = start + piece.count == lines;
        if (piece.chunk->crLfOnly()) {
            flush();
            write(piece.chunk->joined(piece.first, piece.count));
            if (!lastPiece)
                write("\r\n");
        } else {
            for (qint64 k = 0; k < piece.count && ok; ++k) {
                buffer += piece.chunk->line(piece.first + k);
                if (!lastPiece || k + 1 < piece.count)
                    buffer += "\r\n";
                if (buffer.size() >= kBuffer)
                    flush();
            }
        }
        start += piece.count;
    }
    flush();
    return file.commit(errorString);
}

// ---- editing ----

void TextBox::replace(Pos from, Pos to, const QString& text, EditKind kind)
{
    const std::string_view a = m_store.line(from.line);
    const std::string_view b = m_store.line(to.line);
    const QByteArray inserted = text.toUtf8();
    std::string bytes;
    const std::size_t head = byteOffset(a, from.col);
    const std::size_t tail = byteOffset(b, to.col);
    bytes.reserve(head + std::size_t(inserted.size()) + (b.size() - tail));
    bytes.append(a.substr(0, head));
    bytes.append(inserted.constData(), std::size_t(inserted.size()));
    bytes.append(b.substr(tail));
    TextContent lines = TextContent::fromUtf8(std::move(bytes));

    const qint64 removed = to.line - from.line + 1;
    const qint64 added = lines.lineCount();
    const bool merge = m_mergeOpen && kind != EditKind::Other && !m_undo.empty()
        && m_undo.back().kind == kind && removed == 1 && added == 1
        && m_undo.back().first == from.line && m_undo.back().afterCount == 1;
    if (!merge)
        m_undo.push_back({ from.line, m_store.slice(from.line, removed), added, m_caret, m_anchor,
            Pos {}, kind });
    m_redo.clear();
    const bool hadSelection = hasSelectedText();
    m_tally.beforeReplace(*this, from.line, removed);
    m_store.replaceLines(from.line, removed, lines);
    m_tally.afterReplace(*this, from.line, added);

    const qsizetype lastBreak = text.lastIndexOf(QLatin1Char('\n'));
    Pos caret;
    if (lastBreak < 0)
        caret = { from.line, from.col + int(text.size()) };
    else
        caret = { from.line + added - 1, int(text.size() - lastBreak - 1) };
    m_undo.back().caretAfter = caret;

    linesReplaced(from.line, removed, added);
    m_caret = m_anchor = caret;
    m_preferredX = -1;
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    m_mergeOpen = kind != EditKind::Other;
    emit textChanged();
    emit cursorPositionChanged();
    if (hadSelection)
        emit selectionChanged();
}

void TextBox::linesReplaced(qint64 first, qint64 removed, qint64 added)
{
    std::map<qint64, std::unique_ptr<LineLayout>> kept;
    for (auto& [line, layout] : m_layouts) {
        if (line < first)
            kept.emplace(line, std::move(layout));
        else if (line >= first + removed)
            kept.emplace(line - removed + added, std::move(layout));
    }
    m_layouts.swap(kept);
    updateScrollBars();
}

void TextBox::applyUndoStep(std::vector<Edit>& from, std::vector<Edit>& to)
{
    if (from.empty())
        return;
    Edit step = std::move(from.back());
    from.pop_back();
    Edit back { step.first, m_store.slice(step.first, step.afterCount), step.before.lineCount(),
        step.caretAfter, step.caretAfter, step.caretBefore, step.kind };
    m_tally.beforeReplace(*this, step.first, step.afterCount);
    m_store.replaceLines(step.first, step.afterCount, step.before);
    m_tally.afterReplace(*this, step.first, back.afterCount);
    linesReplaced(step.first, step.afterCount, back.afterCount);
    to.push_back(std::move(back));
    m_mergeOpen = false;
    m_caret = step.caretBefore;
    m_anchor = step.anchorBefore;
    m_preferredX = -1;
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    emit textChanged();
    emit cursorPositionChanged();
    emit selectionChanged();
}

void TextBox::undo()
{
    applyUndoStep(m_undo, m_redo);
}

void TextBox::redo()
{
    applyUndoStep(m_redo, m_undo);
}

void TextBox::deleteSelection()
{
    if (hasSelectedText())
        replace(selectionStart(), selectionEnd(), QString());
}

void TextBox::insertTyped(const QString& text, EditKind kind)
{
    replace(selectionStart(), selectionEnd(), text, hasSelectedText() ? EditKind::Other : kind);
}

void TextBox::insertPlainText(const QString& text)
{
    QString lines = normalizedLineEnds(text);
    // A NUL would end the line early for every program the list goes to.
    lines.remove(QChar(0));
    replace(selectionStart(), selectionEnd(), lines);
}

void TextBox::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText())
        insertPlainText(source->text());
}

void TextBox::paste()
{
    if (!m_readOnly)
        insertFromMimeData(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
}

std::unique_ptr<QMimeData> TextBox::lazyText(Pos from, Pos to) const
{
    // The copy keeps the lines as they are now (sharing their chunks), whatever is typed next.
    const LineStore store = m_store;
    return std::make_unique<LazyText>(
        [store, from, to] { return joinedText(store, from, to, kCrLf); });
}

std::unique_ptr<QMimeData> TextBox::clipboardData(bool wholeText) const
{
    return wholeText ? lazyText(Pos {}, endPos()) : lazyText(selectionStart(), selectionEnd());
}

void TextBox::copy() const
{
    if (!hasSelectedText())
        return;
    QGuiApplication::clipboard()->setMimeData(
        clipboardData(false).release(), QClipboard::Clipboard);
}

void TextBox::cut()
{
    if (m_readOnly || !hasSelectedText())
        return;
    copy();
    deleteSelection();
}

void TextBox::clear()
{
    install(TextContent());
}

void TextBox::selectAll()
{
    m_anchor = Pos {};
    setCaret(endPos(), true);
    updatePrimarySelection();
}

void TextBox::setSelection(qint64 start, qint64 length)
{
    const auto posOf = [this](qint64 offset) {
        const qint64 lines = lineCount();
        for (qint64 line = 0; line < lines; ++line) {
            const int n = lineLength(line);
            if (offset <= n || line + 1 == lines)
                return Pos { line, int(std::min<qint64>(offset, n)) };
            offset -= n + 1;
        }
        return Pos {};
    };
    m_anchor = posOf(start);
    setCaret(posOf(start + length), true);
}

void TextBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
    restartBlink();
    viewport()->update();
}

void TextBox::setPlaceholderText(const QString& text)
{
    m_placeholder = text;
    viewport()->update();
}

// ---- caret and selection ----

void TextBox::setCaret(Pos caret, bool keepAnchor, bool keepColumnX)
{
    const Pos oldCaret = m_caret;
    const Pos oldAnchor = m_anchor;
    m_caret = caret;
    if (!keepAnchor)
        m_anchor = caret;
    if (!keepColumnX)
        m_preferredX = -1;
    m_mergeOpen = false;
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    if (oldCaret != m_caret)
        emit cursorPositionChanged();
    if ((oldAnchor != oldCaret || m_anchor != m_caret)
        && (oldAnchor != m_anchor || oldCaret != m_caret))
        emit selectionChanged();
}

TextBox::Pos TextBox::movedBy(QTextCursor::MoveOperation operation, Pos from, int count) const
{
    const qint64 last = lineCount() - 1;
    const auto finder = [this](Pos at, QTextBoundaryFinder::BoundaryType type, int& offset) {
        return finderAround(lineText(at.line), at.col, type, offset);
    };
    Pos pos = from;
    for (int i = 0; i < count; ++i) {
        switch (operation) {
        case QTextCursor::Start:
            return Pos {};
        case QTextCursor::End:
            return endPos();
        case QTextCursor::StartOfLine:
        case QTextCursor::StartOfBlock:
            return { pos.line, 0 };
        case QTextCursor::EndOfLine:
        case QTextCursor::EndOfBlock:
            return { pos.line, lineLength(pos.line) };
        case QTextCursor::PreviousBlock:
            pos = { std::max<qint64>(0, pos.line - 1), 0 };
            break;
        case QTextCursor::NextBlock:
            if (pos.line < last)
                pos = { pos.line + 1, 0 };
            break;
        case QTextCursor::Up:
        case QTextCursor::Down: {
            const qint64 line = operation == QTextCursor::Up ? std::max<qint64>(0, pos.line - count)
                                                             : std::min(last, pos.line + count);
            const qreal x = m_preferredX >= 0 ? m_preferredX : xOf(pos);
            return { line, colAtX(line, x) };
        }
        case QTextCursor::Left:
        case QTextCursor::PreviousCharacter:
            if (pos.col > 0) {
                int offset = 0;
                QTextBoundaryFinder graphemes = finder(pos, QTextBoundaryFinder::Grapheme, offset);
                pos.col = std::max(0, int(graphemes.toPreviousBoundary())) + offset;
            } else if (pos.line > 0) {
                pos = { pos.line - 1, lineLength(pos.line - 1) };
            }
            break;
        case QTextCursor::Right:
        case QTextCursor::NextCharacter:
            if (pos.col < lineLength(pos.line)) {
                int offset = 0;
                QTextBoundaryFinder graphemes = finder(pos, QTextBoundaryFinder::Grapheme, offset);
                const qsizetype next = graphemes.toNextBoundary();
                pos.col = next < 0 ? lineLength(pos.line) : int(next) + offset;
            } else if (pos.line < last) {
                pos = { pos.line + 1, 0 };
            }
            break;
        case QTextCursor::WordLeft:
        case QTextCursor::PreviousWord:
        case QTextCursor::StartOfWord:
            if (pos.col == 0 && operation != QTextCursor::StartOfWord) {
                if (pos.line > 0)
                    pos = { pos.line - 1, lineLength(pos.line - 1) };
            } else {
                int offset = 0;
                QTextBoundaryFinder words = finder(pos, QTextBoundaryFinder::Word, offset);
                qsizetype at;
                while ((at = words.toPreviousBoundary()) > 0
                    && !(words.boundaryReasons() & QTextBoundaryFinder::StartOfItem)) { }
                pos.col = int(std::max<qsizetype>(at, 0)) + offset;
            }
            break;
        case QTextCursor::WordRight:
        case QTextCursor::NextWord:
        case QTextCursor::EndOfWord: {
            const int length = lineLength(pos.line);
            if (pos.col >= length && operation != QTextCursor::EndOfWord) {
                if (pos.line < last)
                    pos = { pos.line + 1, 0 };
            } else {
                int offset = 0;
                QTextBoundaryFinder words = finder(pos, QTextBoundaryFinder::Word, offset);
                const qsizetype windowEnd = std::min(length - offset, 2 * kWindow);
                const auto wanted = operation == QTextCursor::EndOfWord
                    ? QTextBoundaryFinder::EndOfItem
                    : QTextBoundaryFinder::StartOfItem;
                qsizetype at;
                while ((at = words.toNextBoundary()) >= 0 && at < windowEnd
                    && !(words.boundaryReasons() & wanted)) { }
                pos.col = at < 0 ? std::min(length, offset + int(windowEnd)) : int(at) + offset;
            }
            break;
        }
        default:
            break;
        }
    }
    return pos;
}

TextBox::Pos TextBox::wordStart(Pos at) const
{
    if (at.col >= lineLength(at.line))
        return at;
    int offset = 0;
    QTextBoundaryFinder finder
        = finderAround(lineText(at.line), at.col, QTextBoundaryFinder::Word, offset);
    if (finder.isAtBoundary())
        return at;
    return { at.line, int(std::max<qsizetype>(finder.toPreviousBoundary(), 0)) + offset };
}

TextBox::Pos TextBox::wordEnd(Pos at) const
{
    const int length = lineLength(at.line);
    if (at.col >= length)
        return at;
    int offset = 0;
    QTextBoundaryFinder finder
        = finderAround(lineText(at.line), at.col, QTextBoundaryFinder::Word, offset);
    const qsizetype end = finder.toNextBoundary();
    return { at.line, end < 0 ? length : int(end) + offset };
}

void TextBox::moveCursor(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode)
{
    setCaret(movedBy(operation, m_caret), mode == QTextCursor::KeepAnchor);
}

void TextBox::ensureCaretVisible()
{
    QScrollBar* v = verticalScrollBar();
    const int visible = visibleLines();
    if (m_caret.line < v->value())
        v->setValue(int(m_caret.line));
    else if (m_caret.line >= v->value() + visible)
        v->setValue(int(m_caret.line - visible + 1));

    measureColumns(layoutFor(m_caret.line));
    if (m_columnsGrew)
        updateScrollBars();
    QScrollBar* h = horizontalScrollBar();
    const qreal x = xOf(m_caret);
    const int room = viewport()->width() - 2 * kMargin - 1;
    if (x < h->value())
        h->setValue(int(std::floor(x)));
    else if (x > h->value() + room)
        h->setValue(int(std::ceil(x)) - room);
}

void TextBox::updatePrimarySelection()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection() || !hasSelectedText())
        return;
    clipboard->setMimeData(clipboardData(false).release(), QClipboard::Selection);
}

// ---- layout ----

void TextBox::resetLayouts()
{
    const QFontMetricsF metrics(font());
    m_lineHeight = std::max(1, int(std::ceil(metrics.height())));
    m_ascent = int(std::ceil(metrics.ascent()));
    m_gap = std::max<qreal>(12, metrics.horizontalAdvance(QLatin1Char(' ')) * 3);
    m_layouts.clear();
    m_columnWidths.clear();
    m_columnStarts.assign(1, 0);
    m_widestLine = 0;
    m_columnsGrew = false;
}

int TextBox::visibleLines() const
{
    return std::max(1, (viewport()->height() - kMargin) / m_lineHeight);
}

qreal TextBox::columnX(int column) const
{
    if (column < int(m_columnStarts.size()))
        return m_columnStarts[std::size_t(column)];
    return m_columnStarts.back() + (column - int(m_columnStarts.size()) + 1) * m_gap;
}

LineLayout& TextBox::layoutFor(qint64 line) const
{
    auto it = m_layouts.find(line);
    if (it != m_layouts.end())
        return *it->second;

    auto layout = std::make_unique<LineLayout>();
    layout->text = lineText(line);
    const QString& text = layout->text;
    const QFontMetricsF metrics(font());
    int column = 0;
    qsizetype cellStart = 0;
    std::size_t runCount = 0;
    while (true) {
        qsizetype cellEnd = text.indexOf(QLatin1Char('\t'), cellStart);
        const bool tab = cellEnd >= 0;
        if (!tab)
            cellEnd = text.size();
        runCount += std::size_t((cellEnd - cellStart) / kSegment + 1);
        cellStart = cellEnd + 1;
        if (!tab)
            break;
    }
    const bool many = runCount > kKeptRuns;
    layout->runs.reserve(runCount);

    cellStart = 0;
    while (true) {
        qsizetype cellEnd = text.indexOf(QLatin1Char('\t'), cellStart);
        const bool tab = cellEnd >= 0;
        if (!tab)
            cellEnd = text.size();
        const bool rightToLeft
            = QStringView(text).mid(cellStart, cellEnd - cellStart).isRightToLeft();
        qreal offset = 0;
        qsizetype start = cellStart;
        do {
            qsizetype end = std::min<qsizetype>(cellEnd, start + kSegment);
            // A segment never splits a surrogate pair or a character from its marks.
            while (end < cellEnd
                && (text[end].isLowSurrogate() || text[end].isMark()
                    || text[end].unicode() == 0x200d || text[end - 1].unicode() == 0x200d))
                ++end;
            LineLayout::Run run;
            run.start = int(start);
            run.length = int(end - start);
            run.column = column;
            run.offset = offset;
            run.tabAfter = tab && end == cellEnd;
            run.rightToLeft = rightToLeft;
            if (many)
                run.width = metrics.horizontalAdvance(text.mid(start, end - start));
            offset += run.width;
            layout->runs.push_back(std::move(run));
            start = end;
        } while (start < cellEnd);
        ++column;
        cellStart = cellEnd + 1;
        if (!tab)
            break;
    }
    if (line == m_caret.line && !m_preedit.isEmpty()) {
        for (std::size_t i = 0; i < layout->runs.size(); ++i) {
            const LineLayout::Run& run = layout->runs[i];
            if (m_caret.col >= run.start && m_caret.col <= run.start + run.length) {
                layout->preeditRun = int(i);
                break;
            }
        }
    }
    // Short lines are laid out at once: their widths come from the same layouts that draw.
    for (std::size_t i = 0; i < layout->runs.size(); ++i)
        if (!many || int(i) == layout->preeditRun)
            layOut(*layout, i);
    LineLayout& result = *layout;
    m_layouts.emplace(line, std::move(layout));
    return result;
}

void TextBox::measureColumns(const LineLayout& layout) const
{
    qreal cell = 0;
    for (const LineLayout::Run& run : layout.runs) {
        cell = run.offset + run.width;
        if (!run.tabAfter)
            continue;
        const auto column = std::size_t(run.column);
        if (m_columnWidths.size() <= column)
            m_columnWidths.resize(column + 1, 0);
        if (cell > m_columnWidths[column]) {
            m_columnWidths[column] = cell;
            m_columnsGrew = true;
        }
    }
    if (m_columnsGrew)
        placeColumns();
    if (!layout.runs.empty()) {
        const LineLayout::Run& last = layout.runs.back();
        const qreal width = columnX(last.column) + last.offset + last.width;
        if (width > m_widestLine) {
            m_widestLine = width;
            m_columnsGrew = true;
        }
    }
}

// The columns and the widest line from a sample of the lines, so that the first screen of a
// list of millions of lines is drawn in its columns at once without measuring every line.
void TextBox::sampleColumns()
{
    const qint64 lines = lineCount();
    const QFontMetricsF metrics(font());
    const auto measure = [&](qint64 line) {
        const std::string_view bytes = m_store.line(line);
        if (bytes.size() > std::size_t(16) * kSegment) {
            // A very long line is measured when it comes into view.
            m_widestLine = std::max(m_widestLine, qreal(bytes.size()) * metrics.averageCharWidth());
            return;
        }
        const QString text = fromUtf8(bytes);
        int column = 0;
        qsizetype cellStart = 0;
        qreal x = 0;
        while (true) {
            const qsizetype cellEnd = text.indexOf(QLatin1Char('\t'), cellStart);
            const qreal width = metrics.horizontalAdvance(
                QStringView(text)
                    .mid(cellStart, (cellEnd < 0 ? text.size() : cellEnd) - cellStart)
                    .toString());
            if (cellEnd < 0) {
                m_widestLine = std::max(m_widestLine, x + width);
                break;
            }
            if (m_columnWidths.size() <= std::size_t(column))
                m_columnWidths.resize(std::size_t(column) + 1, 0);
            m_columnWidths[std::size_t(column)]
                = std::max(m_columnWidths[std::size_t(column)], width);
            x += m_columnWidths[std::size_t(column)] + m_gap;
            ++column;
            cellStart = cellEnd + 1;
        }
    };
    m_sampled = true;
    constexpr qint64 kEnds = 100;
    constexpr qint64 kSpread = 200;
    if (lines <= 2 * kEnds + kSpread) {
        for (qint64 line = 0; line < lines; ++line)
            measure(line);
    } else {
        for (qint64 line = 0; line < kEnds; ++line)
            measure(line);
        for (qint64 k = 1; k <= kSpread; ++k)
            measure(kEnds + (lines - 2 * kEnds) * k / (kSpread + 1));
        for (qint64 line = lines - kEnds; line < lines; ++line)
            measure(line);
    }
    placeColumns();
    updateScrollBars();
}

void TextBox::placeColumns() const
{
    m_columnStarts.assign(1, 0);
    for (const qreal width : m_columnWidths)
        m_columnStarts.push_back(m_columnStarts.back() + width + m_gap);
}

void TextBox::layOut(LineLayout& layout, std::size_t index) const
{
    LineLayout::Run& run = layout.runs[index];
    if (run.layout)
        return;
    run.layout = std::make_unique<QTextLayout>(layout.text.mid(run.start, run.length), font());
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(run.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    run.layout->setTextOption(option);
    run.layout->setCacheEnabled(true);
    if (layout.preeditRun == int(index))
        run.layout->setPreeditArea(m_caret.col - run.start, m_preedit);
    run.layout->beginLayout();
    QTextLine line = run.layout->createLine();
    line.setLineWidth(16e6);
    line.setPosition(QPointF(0, 0));
    run.layout->endLayout();
    const qreal width = line.naturalTextWidth();
    if (width == run.width)
        return;
    // The laid-out width replaces the estimate: later segments of the cell move with it.
    const qreal shift = width - run.width;
    run.width = width;
    for (std::size_t next = index + 1;
         next < layout.runs.size() && layout.runs[next].column == run.column; ++next)
        layout.runs[next].offset += shift;
}

qreal TextBox::xOf(Pos pos) const
{
    LineLayout& layout = layoutFor(pos.line);
    std::size_t index = layout.runs.size() - 1;
    for (std::size_t i = 0; i < layout.runs.size(); ++i) {
        if (pos.col <= layout.runs[i].start + layout.runs[i].length) {
            index = i;
            break;
        }
    }
    layOut(layout, index);
    const LineLayout::Run& run = layout.runs[index];
    int col = pos.col - run.start;
    if (layout.preeditRun == int(index) && pos == m_caret)
        col += m_preeditCursor;
    return columnX(run.column) + run.offset + run.layout->lineAt(0).cursorToX(col);
}

TextBox::Pos TextBox::posAt(const QPoint& point) const
{
    const qint64 last = lineCount() - 1;
    const qint64 line = std::clamp<qint64>(verticalScrollBar()->value()
            + qint64(std::floor(double(point.y() - kMargin) / m_lineHeight)),
        0, last);
    return { line, colAtX(line, point.x() - kMargin + horizontalScrollBar()->value()) };
}

int TextBox::colAtX(qint64 line, qreal x) const
{
    LineLayout& layout = layoutFor(line);
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < layout.runs.size(); ++i) {
        if (columnX(layout.runs[i].column) + layout.runs[i].offset <= x)
            chosen = i;
        else
            break;
    }
    layOut(layout, chosen);
    const LineLayout::Run& run = layout.runs[chosen];
    const qreal runX = columnX(run.column) + run.offset;
    return run.start + run.layout->lineAt(0).xToCursor(x - runX);
}

QRect TextBox::caretRect() const
{
    const qint64 top = verticalScrollBar()->value();
    const int y = kMargin + int(m_caret.line - top) * m_lineHeight;
    const int x = kMargin + int(std::floor(xOf(m_caret))) - horizontalScrollBar()->value();
    return QRect(x, y, 1, m_lineHeight);
}

void TextBox::updateScrollBars()
{
    m_columnsGrew = false;
    const int visible = visibleLines();
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, int(std::max<qint64>(0, lineCount() - visible)));
    v->setPageStep(visible);
    v->setSingleStep(1);
    QScrollBar* h = horizontalScrollBar();
    const int content = int(std::ceil(m_widestLine)) + 2 * kMargin + 1;
    h->setRange(0, std::max(0, content - viewport()->width()));
    h->setPageStep(viewport()->width());
    h->setSingleStep(20);
}

void TextBox::restartBlink()
{
    m_caretOn = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && !m_readOnly && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

// ---- events ----

void TextBox::setMarkedLines(std::vector<qint64> lines, const QColor& colour)
{
    std::sort(lines.begin(), lines.end());
    if (lines == m_markedLines && colour == m_markColour)
        return;
    m_markedLines = std::move(lines);
    m_markColour = colour;
    viewport()->update();
}

void TextBox::paintEvent(QPaintEvent* event)
{
    const QRect area = event->rect();
    const qint64 top = verticalScrollBar()->value();
    const int hx = horizontalScrollBar()->value();
    const qint64 lines = lineCount();
    const int visible = visibleLines();

    // Layouts far from the view go, so that scrolling through millions of lines keeps a
    // screenful or two of them.
    if (m_layouts.size() > std::size_t(4 * visible + 64)) {
        for (auto it = m_layouts.begin(); it != m_layouts.end();) {
            if (it->first < top - visible || it->first > top + 2 * visible)
                it = m_layouts.erase(it);
            else
                ++it;
        }
    }

    // A box that is never shown (a result list nobody chose) never measures its sample.
    if (!m_sampled)
        sampleColumns();

    const qint64 first = top + std::max(0, (area.top() - kMargin) / m_lineHeight);
    const qint64 last
        = std::min(lines - 1, top + std::max(0, (area.bottom() - kMargin) / m_lineHeight));
    // Measure before drawing, so that every line of this paint stands in the same columns.
    for (qint64 line = first; line <= last; ++line)
        measureColumns(layoutFor(line));
    if (m_columnsGrew) {
        updateScrollBars();
        if (area != viewport()->rect())
            viewport()->update();
    }

    QPainter painter(viewport());
    const QPalette& pal = palette();
    painter.setPen(pal.color(QPalette::Text));
    const Pos selFrom = selectionStart();
    const Pos selTo = selectionEnd();
    const bool selection = selFrom != selTo;
    const QBrush highlight = pal.brush(QPalette::Highlight);
    QTextCharFormat selectedFormat;
    selectedFormat.setBackground(highlight);
    selectedFormat.setForeground(pal.brush(QPalette::HighlightedText));
    const qreal left = hx - viewport()->width();
    const qreal right = hx + 2.0 * viewport()->width();
    QTextCharFormat markFormat;
    markFormat.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    markFormat.setUnderlineColor(m_markColour);

    for (qint64 line = first; line <= last; ++line) {
        LineLayout& layout = layoutFor(line);
        const int y = kMargin + int(line - top) * m_lineHeight;
        const qreal x0 = kMargin - hx;
        int from = -1;
        int to = -1;
        if (selection && line >= selFrom.line && line <= selTo.line) {
            from = line == selFrom.line ? selFrom.col : 0;
            to = line == selTo.line ? selTo.col : int(layout.text.size());
        }
        const bool many = layout.runs.size() > kKeptRuns;
        const bool marked = std::binary_search(m_markedLines.begin(), m_markedLines.end(), line);
        for (std::size_t i = 0; i < layout.runs.size(); ++i) {
            LineLayout::Run& run = layout.runs[i];
            const qreal runX = columnX(run.column) + run.offset;
            if (runX > right || runX + run.width < left) {
                if (many)
                    run.layout.reset();
                continue;
            }
            const qreal screenX = x0 + runX;
            if (screenX > area.right() + 1 || screenX + run.width < area.left() - 1)
                continue;
            layOut(layout, i);
            QList<QTextLayout::FormatRange> selections;
            if (marked)
                selections.append({ 0, run.length, markFormat });
            if (from >= 0) {
                const int a = std::max(from, run.start);
                const int b = std::min(to, run.start + run.length);
                if (a < b)
                    selections.append({ a - run.start, b - a, selectedFormat });
                const int tab = run.start + run.length;
                if (run.tabAfter && tab >= from && tab < to) {
                    const qreal gapFrom = screenX + run.width;
                    const qreal gapTo = x0 + columnX(run.column + 1);
                    painter.fillRect(QRectF(gapFrom, y, gapTo - gapFrom, m_lineHeight), highlight);
                }
            }
            run.layout->draw(&painter, QPointF(screenX, y), selections);
        }
        if (from >= 0 && line < selTo.line) {
            // The selected line break.
            const LineLayout::Run& run = layout.runs.back();
            const qreal end = x0 + columnX(run.column) + run.offset + run.width;
            painter.fillRect(QRectF(end, y, m_gap / 3, m_lineHeight), highlight);
        }
    }

    if (!m_placeholder.isEmpty() && lines == 1 && m_store.line(0).empty() && m_preedit.isEmpty()) {
        painter.setPen(pal.color(QPalette::PlaceholderText));
        painter.drawText(QRect(kMargin - hx, kMargin, viewport()->width(), m_lineHeight),
            Qt::AlignLeft | Qt::AlignVCenter, m_placeholder);
    }

    if (hasFocus() && m_caretOn && !m_readOnly && isEnabled()) {
        const QRect caret = caretRect();
        if (caret.intersects(area))
            painter.fillRect(caret, pal.brush(QPalette::Text));
    }
}

void TextBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TextBox::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    // Tab and Shift+Tab move the focus on (QWidget::event saw them first); a TAB reaches the
    // text only by paste.
    struct Move {
        QKeySequence::StandardKey key;
        QTextCursor::MoveOperation operation;
        bool select;
    };
    static const Move moves[] = {
        { QKeySequence::MoveToNextChar, QTextCursor::Right, false },
        { QKeySequence::MoveToPreviousChar, QTextCursor::Left, false },
        { QKeySequence::MoveToNextWord, QTextCursor::NextWord, false },
        { QKeySequence::MoveToPreviousWord, QTextCursor::PreviousWord, false },
        { QKeySequence::MoveToNextLine, QTextCursor::Down, false },
        { QKeySequence::MoveToPreviousLine, QTextCursor::Up, false },
        { QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, false },
        { QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, false },
        { QKeySequence::MoveToStartOfBlock, QTextCursor::StartOfBlock, false },
        { QKeySequence::MoveToEndOfBlock, QTextCursor::EndOfBlock, false },
        { QKeySequence::MoveToStartOfDocument, QTextCursor::Start, false },
        { QKeySequence::MoveToEndOfDocument, QTextCursor::End, false },
        { QKeySequence::SelectNextChar, QTextCursor::Right, true },
        { QKeySequence::SelectPreviousChar, QTextCursor::Left, true },
        { QKeySequence::SelectNextWord, QTextCursor::NextWord, true },
        { QKeySequence::SelectPreviousWord, QTextCursor::PreviousWord, true },
        { QKeySequence::SelectNextLine, QTextCursor::Down, true },
        { QKeySequence::SelectPreviousLine, QTextCursor::Up, true },
        { QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, true },
        { QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, true },
        { QKeySequence::SelectStartOfBlock, QTextCursor::StartOfBlock, true },
        { QKeySequence::SelectEndOfBlock, QTextCursor::EndOfBlock, true },
        { QKeySequence::SelectStartOfDocument, QTextCursor::Start, true },
        { QKeySequence::SelectEndOfDocument, QTextCursor::End, true },
    };
    for (const Move& move : moves) {
        if (event->matches(move.key)) {
            const bool vertical
                = move.operation == QTextCursor::Up || move.operation == QTextCursor::Down;
            if (vertical && m_preferredX < 0)
                m_preferredX = xOf(m_caret);
            Pos to = movedBy(move.operation, m_caret);
            if (!move.select && hasSelectedText()
                && (move.operation == QTextCursor::Left || move.operation == QTextCursor::Right))
                to = move.operation == QTextCursor::Left ? selectionStart() : selectionEnd();
            setCaret(to, move.select, vertical);
            if (move.select)
                updatePrimarySelection();
            return;
        }
    }
    const bool pageDown = event->matches(QKeySequence::MoveToNextPage)
        || event->matches(QKeySequence::SelectNextPage);
    const bool pageUp = event->matches(QKeySequence::MoveToPreviousPage)
        || event->matches(QKeySequence::SelectPreviousPage);
    if (pageDown || pageUp) {
        const bool select = event->matches(QKeySequence::SelectNextPage)
            || event->matches(QKeySequence::SelectPreviousPage);
        if (m_preferredX < 0)
            m_preferredX = xOf(m_caret);
        const int page = visibleLines();
        QScrollBar* v = verticalScrollBar();
        v->setValue(v->value() + (pageDown ? page : -page));
        setCaret(
            movedBy(pageDown ? QTextCursor::Down : QTextCursor::Up, m_caret, page), select, true);
        if (select)
            updatePrimarySelection();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (m_readOnly) {
        event->ignore();
        return;
    }
    if (event == QKeySequence::Cut) {
        cut();
        return;
    }
    if (event == QKeySequence::Paste) {
        paste();
        return;
    }
    if (event == QKeySequence::Undo) {
        undo();
        return;
    }
    if (event == QKeySequence::Redo) {
        redo();
        return;
    }
    if (event == QKeySequence::DeleteStartOfWord || event == QKeySequence::DeleteEndOfWord) {
        if (!hasSelectedText()) {
            const bool back = event == QKeySequence::DeleteStartOfWord;
            const Pos to
                = movedBy(back ? QTextCursor::PreviousWord : QTextCursor::NextWord, m_caret);
            m_anchor = to;
        }
        deleteSelection();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (hasSelectedText()) {
            deleteSelection();
        } else if (m_caret.col > 0) {
            // One character back, not the whole cluster, so that a mistyped mark can go alone.
            Pos from = m_caret;
            const QString part = lineText(m_caret.line).mid(std::max(0, m_caret.col - 2), 2);
            from.col -= part.size() == 2 && part[1].isLowSurrogate() && part[0].isHighSurrogate()
                ? 2
                : 1;
            replace(from, m_caret, QString(), EditKind::Deleting);
        } else if (m_caret.line > 0) {
            replace({ m_caret.line - 1, lineLength(m_caret.line - 1) }, m_caret, QString());
        }
        return;
    case Qt::Key_Delete:
        if (hasSelectedText())
            deleteSelection();
        else if (m_caret != endPos())
            replace(m_caret, movedBy(QTextCursor::NextCharacter, m_caret), QString(),
                EditKind::Deleting);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        insertTyped(QStringLiteral("\n"), EditKind::Other);
        return;
    default:
        break;
    }
    if (isTypedText(event)) {
        insertTyped(event->text());
        return;
    }
    event->ignore();
}

void TextBox::mousePressEvent(QMouseEvent* event)
{
    const Pos at = posAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        m_mouseSelecting = true;
        m_wordSelecting = false;
        setCaret(at, event->modifiers() & Qt::ShiftModifier);
    } else if (event->button() == Qt::MiddleButton) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!m_readOnly && clipboard->supportsSelection()) {
            setCaret(at, false);
            insertFromMimeData(clipboard->mimeData(QClipboard::Selection));
        }
    } else if (event->button() == Qt::RightButton && !hasSelectedText()) {
        setCaret(at, false);
    }
}

void TextBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_mouseSelecting || !(event->buttons() & Qt::LeftButton))
        return;
    m_lastMouse = event->position().toPoint();
    if (viewport()->rect().contains(m_lastMouse))
        m_autoScroll.stop();
    else if (!m_autoScroll.isActive())
        m_autoScroll.start(50, this);
    const Pos at = posAt(m_lastMouse);
    if (m_wordSelecting) {
        // A double-click and drag selects whole words.
        if (at < m_wordAnchorStart) {
            m_anchor = m_wordAnchorEnd;
            setCaret(wordStart(at), true);
        } else {
            m_anchor = m_wordAnchorStart;
            setCaret(std::max(wordEnd(at), m_wordAnchorEnd), true);
        }
    } else {
        setCaret(at, true);
    }
}

void TextBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_autoScroll.stop();
    m_mouseSelecting = false;
    updatePrimarySelection();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Pos at = posAt(event->position().toPoint());
    m_wordAnchorStart = wordStart(at);
    m_wordAnchorEnd = wordEnd(at);
    m_anchor = m_wordAnchorStart;
    setCaret(m_wordAnchorEnd, true);
    m_mouseSelecting = true;
    m_wordSelecting = true;
    updatePrimarySelection();
}

void TextBox::contextMenuEvent(QContextMenuEvent* event)
{
    showContextMenu(event->globalPos());
}

void TextBox::showContextMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    const bool selected = hasSelectedText();
    const bool editable = !m_readOnly;
    const auto add
        = [&](const char* caption, QKeySequence::StandardKey key, bool enabled, auto slot) {
              QAction* action = menu.addAction(menuText(caption, key));
              action->setEnabled(enabled);
              connect(action, &QAction::triggered, this, slot);
          };
    if (editable) {
        add("&Undo", QKeySequence::Undo, isUndoAvailable(), [this] { undo(); });
        add("&Redo", QKeySequence::Redo, isRedoAvailable(), [this] { redo(); });
        menu.addSeparator();
        add("Cu&t", QKeySequence::Cut, selected, [this] { cut(); });
    }
    add("&Copy", QKeySequence::Copy, selected, [this] { copy(); });
    if (editable) {
        const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
        add("&Paste", QKeySequence::Paste, clip && clip->hasText(), [this] { paste(); });
        add("Delete", QKeySequence::UnknownKey, selected, [this] { deleteSelection(); });
    }
    menu.addSeparator();
    add("Select All", QKeySequence::SelectAll,
        !(m_store.lineCount() == 1 && m_store.line(0).empty()), [this] { selectAll(); });
    menu.exec(globalPos);
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    viewport()->update();
}

void TextBox::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretOn = !m_caretOn;
        viewport()->update(caretRect());
    } else if (event->timerId() == m_autoScroll.timerId()) {
        QScrollBar* v = verticalScrollBar();
        if (m_lastMouse.y() < 0)
            v->setValue(v->value() - 1);
        else if (m_lastMouse.y() > viewport()->height())
            v->setValue(v->value() + 1);
        setCaret(posAt(m_lastMouse), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void TextBox::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        resetLayouts();
        m_sampled = false;
        updateScrollBars();
    }
    viewport()->update();
}

void TextBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        Pos from = selectionStart();
        Pos to = selectionEnd();
        if (from == to && event->replacementLength() > 0) {
            const int length = lineLength(m_caret.line);
            from.col = std::clamp(m_caret.col + event->replacementStart(), 0, length);
            to.col = std::clamp(from.col + event->replacementLength(), 0, length);
        }
        QString committed = normalizedLineEnds(event->commitString());
        committed.remove(QChar(0));
        replace(from, to, committed, EditKind::Typing);
    }
    m_preedit = event->preeditString();
    m_preeditCursor = int(m_preedit.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor)
            m_preeditCursor = attribute.start;
        else if (attribute.type == QInputMethodEvent::Selection && m_preedit.isEmpty()) {
            m_anchor = { m_caret.line, std::clamp(attribute.start, 0, lineLength(m_caret.line)) };
            setCaret(
                { m_caret.line,
                    std::clamp(attribute.start + attribute.length, 0, lineLength(m_caret.line)) },
                true);
        }
    }
    m_layouts.erase(m_caret.line);
    ensureCaretVisible();
    viewport()->update();
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Input methods see a window of the caret's line, never megabytes of it.
    const int offset = std::max(0, m_caret.col - kWindow);
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly;
    case Qt::ImCursorRectangle:
        return QRectF(caretRect().translated(viewport()->pos()));
    case Qt::ImAnchorRectangle:
        return QRectF(caretRect().translated(viewport()->pos()));
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
    case Qt::ImAbsolutePosition:
        return m_caret.col - offset;
    case Qt::ImAnchorPosition:
        return (m_anchor.line == m_caret.line ? m_anchor.col : m_caret.col) - offset;
    case Qt::ImSurroundingText:
        return lineText(m_caret.line).mid(offset, 2 * kWindow);
    case Qt::ImCurrentSelection:
        return m_anchor.line == m_caret.line ? selectedText() : QString();
    case Qt::ImTextBeforeCursor:
        return lineText(m_caret.line).mid(offset, m_caret.col - offset);
    case Qt::ImTextAfterCursor:
        return lineText(m_caret.line).mid(m_caret.col, kWindow);
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImReadOnly:
        return m_readOnly;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace plovera::gui
