#include "gui/main/controls/TextBox.h"

#include <QMimeData>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace plovera::gui {

namespace {
const QChar kParagraphSeparator(0x2029);
const QChar kLineSeparator(0x2028);
const QString kCrLf = QStringLiteral("\r\n");

QString joinedWithCrLf(QString raw)
{
    raw.replace(kParagraphSeparator, kCrLf);
    return raw;
}
} // namespace

TextBox::TextBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    connect(document(), &QTextDocument::contentsChange, this,
        [this](int, int, int) { m_lastBlock = QTextBlock(); });
}

QString TextBox::normalizedLineEnds(QString text)
{
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(kParagraphSeparator, QLatin1Char('\n'));
    text.replace(kLineSeparator, QLatin1Char('\n'));
    return text;
}

QString TextBox::text() const
{
    return joinedWithCrLf(document()->toRawText());
}

void TextBox::setText(const QString& text)
{
    setPlainText(normalizedLineEnds(text));
}

void TextBox::setUtf8Text(std::string_view text, Progress* progress)
{
    const auto toQString = [](std::string_view bytes) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    };
    constexpr std::size_t kSlice = std::size_t(1) << 20;
    if (!progress || text.size() <= kSlice) {
        setText(toQString(text));
        return;
    }

    clear();
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    std::size_t from = 0;
    while (from < text.size()) {
        // Slices end after a line break, so no CR LF is ever cut in two.
        std::size_t to = std::min(text.size(), from + kSlice);
        if (to < text.size()) {
            const std::size_t lf = text.find('\n', to);
            to = lf == std::string_view::npos ? text.size() : lf + 1;
        }
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(normalizedLineEnds(toQString(text.substr(from, to - from))));
        from = to;
        progress->pump();
    }
    document()->setUndoRedoEnabled(undo);
    moveCursor(QTextCursor::Start);
}

QString TextBox::selectedText() const
{
    return joinedWithCrLf(textCursor().selectedText());
}

bool TextBox::saveToFile(const QString& path, QString* errorString) const
{
    QSaveFile file(path);
    const QByteArray bytes = text().toUtf8();
    // Unbuffered, so that a full disk or a size limit fails the write itself: a buffered error
    // would only surface in commit(), which does not report it, and the cut-off file would
    // replace the old one.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qint64 done = 0; ok && done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        ok = n > 0;
        done += n;
    }
    ok = ok && file.commit();
    if (!ok && errorString)
        *errorString = file.errorString();
    return ok;
}

std::int64_t TextBox::lineCount() const
{
    return document()->blockCount();
}

void TextBox::readLine(std::int64_t index, std::string& out) const
{
    const int n = static_cast<int>(index);
    QTextBlock block;
    if (m_lastBlock.isValid()) {
        if (m_lastBlockNumber == n)
            block = m_lastBlock;
        else if (m_lastBlockNumber + 1 == n)
            block = m_lastBlock.next();
        else if (m_lastBlockNumber - 1 == n)
            block = m_lastBlock.previous();
    }
    if (!block.isValid())
        block = document()->findBlockByNumber(n);
    m_lastBlock = block;
    m_lastBlockNumber = n;
    const QByteArray utf8 = block.text().toUtf8();
    out.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

void TextBox::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText()) {
        textCursor().insertText(normalizedLineEnds(source->text()));
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

} // namespace plovera::gui
