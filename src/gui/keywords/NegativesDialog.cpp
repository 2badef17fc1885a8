#include "gui/keywords/NegativesDialog.h"

#include "core/export/Export.h"
#include "core/keywords/KeywordFile.h"
#include "core/negatives/Negatives.h"
#include "core/text.h"
#include "gui/keywords/EncodingQuestion.h"
#include "gui/main/controls/Controls.h"
#include "gui/main/controls/TextBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <optional>
#include <utility>
#include <vector>

namespace plovera::gui {

namespace {
// A negatives file is small; more than this is no list of negatives.
constexpr qint64 kMaxNegativesFileBytes = qint64 { 16 } << 20;
} // namespace

NegativesDialog::NegativesDialog(QWidget* parent, Dialogs& dialogs)
    : QDialog(parent)
    , m_dialogs(dialogs)
{
    named(this, "dlgNegatives");
    setWindowTitle(qs(text::kNegativesTitle));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = makeLabel(this, "lblNegativesPrompt", text::kNegativesPrompt, 0, 0);
    layout->addWidget(prompt);
    m_box = named(new TextBox(this), "txtNegatives");
    m_box->setMinimumSize(tw(7200), tw(3600));
    layout->addWidget(m_box, 1);
    // A plain label that wraps: a line to mend can be longer than the dialog is wide.
    m_counts = named(new QLabel(this), "lblNegativeCount");
    m_counts->setTextFormat(Qt::PlainText);
    m_counts->setFont(defaultDesignFont());
    setTextColour(m_counts, warningRed(palette()));
    m_counts->setWordWrap(true);
    // Room for the counts and a line to mend, so that the box keeps its place as they change.
    m_counts->setMinimumHeight(m_counts->fontMetrics().lineSpacing() * 3 + 4);
    m_counts->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_counts);
    m_cross = named(new QCheckBox(qs(text::kCrossNegatives), this), "chkCrossNegatives");
    layout->addWidget(m_cross);
    m_buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this),
        "btnsNegatives");
    layout->addWidget(m_buttons);

    m_box->installEventFilter(this);
    connect(m_box, &TextBox::textChanged, this, &NegativesDialog::showCounts);
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        keep();
        accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showCounts();
}

void NegativesDialog::openWithKept()
{
    m_box->setUtf8Text(m_keptText);
    m_cross->setChecked(m_keptCross);
    showCounts();
    open();
    m_box->setFocus(Qt::OtherFocusReason);
}

void NegativesDialog::showCounts()
{
    const ParsedNegatives parsed = parseNegatives(*m_box);
    std::string caption = negativeCountCaption(parsed);
    // What a platform's file will refuse is said as it is typed, not first at the export: the
    // lines are marked in the box and the note under it names the platform and the count.
    std::vector<qint64> marked;
    for (const ExportFormat format : kExportFormats) {
        const std::string note = refusedNegativesNote(parsed.negatives, format);
        if (note.empty())
            continue;
        caption += '\n';
        caption += note;
        for (const NegativeKeyword& negative : refusedNegatives(parsed.negatives, format))
            marked.push_back(negative.line - 1);
    }
    m_box->setMarkedLines(std::move(marked), warningRed(m_box->palette()));
    m_counts->setText(qs(caption));
}

void NegativesDialog::setKept(std::string text, bool cross)
{
    m_keptText = std::move(text);
    m_keptCross = cross;
}

void NegativesDialog::keep()
{
    std::string text = m_box->text().toStdString();
    const bool cross = m_cross->isChecked();
    const bool changed = text != m_keptText || cross != m_keptCross;
    m_keptText = std::move(text);
    m_keptCross = cross;
    if (changed)
        emit keptChanged();
}

bool NegativesDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Open)) {
        if (const std::optional<QString> path = m_dialogs.openFileName(
                this, qs(text::kOpenNegativesTitle), qs(text::kOpenKeywordsFilter)))
            insertFile(*path);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void NegativesDialog::insertFile(const QString& path)
{
    const auto refuse = [this](std::string_view message, const QString& detail) {
        m_dialogs.message(this, qs(message) + detail, qs(text::kErrorTitle),
            Dialogs::Icon::Critical, Dialogs::Buttons::Ok);
    };
    // Only a regular file is read, as for the keywords: a device or a pipe could block.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxNegativesFileBytes) {
        refuse(text::kMsgKeywordFileNotText, path);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(text::kMsgKeywordFileUnreadable, file.errorString());
        return;
    }
    const QByteArray bytes = file.read(kMaxNegativesFileBytes + 1);
    const KeywordFileText read
        = readKeywordFile(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (read.kind == KeywordFileText::Kind::NotText || bytes.size() > kMaxNegativesFileBytes) {
        refuse(text::kMsgKeywordFileNotText, path);
        return;
    }
    // Bytes that are not UTF-8: the same question as for a keyword file.
    const std::string& text = chosenFileText(this, m_dialogs, read);
    m_box->insertPlainText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    m_box->setFocus(Qt::OtherFocusReason);
}

} // namespace plovera::gui
