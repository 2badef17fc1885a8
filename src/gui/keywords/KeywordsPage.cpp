#include "gui/keywords/KeywordsPage.h"

#include "core/TextBytes.h"
#include "core/keywords/KeywordFile.h"
#include "core/keywords/Keywords.h"
#include "core/negatives/Negatives.h"
#include "core/plan/PlanCounts.h"
#include "core/text.h"
#include "gui/keywords/EncodingQuestion.h"
#include "gui/keywords/NegativesDialog.h"
#include "gui/main/controls/Controls.h"
#include "gui/main/controls/TextBox.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <string>

namespace plovera::gui {

KeywordsPage::KeywordsPage(
    QWidget* parent, WizardState& state, Dialogs& dialogs, RunController& runs)
    : QFrame(parent)
    , m_state(state)
    , m_dialogs(dialogs)
{
    setUpPage(this, "FrameStep", 1, 11655, 5775);

    makeLabel(this, "lblKeywords", text::kKeywordsLabel, 480, 480, designFont(12, true));

    m_progress.emplace(
        this, "lblBar", "ProgressBar", 0, text::kProgressLabel, 6240, 240, 4935, runs);

    m_keywords = named(new TextBox(this), "txtKeywords");
    placeTw(m_keywords, 480, 840, 10695, 4215);

    m_keywordCount = makeLabel(this, "lblKeyCount", {}, 480, 5160);
    m_adGroupCount = makeLabel(this, "lblAdGroupCount", {}, 3120, 5160);
    m_campaignCount = makeLabel(this, "lblCampaignCount", {}, 6480, 5160);
    for (Label* count : { m_keywordCount, m_adGroupCount, m_campaignCount })
        setTextColour(count, colours::red);

    m_cleanUp = named(new QCheckBox(qs(text::kCleanUp), this), "chkCleanUp");
    m_cleanUp->setChecked(true);
    placeTw(m_cleanUp, 480, 5400, 3255, 255);
    // The caption must never be clipped, whatever the font renders it as.
    m_cleanUp->resize(
        std::max(m_cleanUp->width(), m_cleanUp->sizeHint().width()), m_cleanUp->height());

    m_duplicates = makeLabel(this, "lblDuplicate", {}, 3720, 5400);
    m_duplicates->move(
        std::max(m_duplicates->x(), m_cleanUp->geometry().right() + 8), m_duplicates->y());
    setTextColour(m_duplicates, colours::red);

    // The negatives open in a dialog of their own, so that the step keeps its one large box.
    m_negatives = new NegativesDialog(this, dialogs);
    m_negativesButton
        = makeButton(this, "cmdNegatives", -1, text::kNegativesButton, 6480, 5400, 2880, 330);
    connect(m_negativesButton, &QPushButton::clicked, m_negatives, &NegativesDialog::openWithKept);
    connect(m_negatives, &QDialog::accepted, this, &KeywordsPage::showNegatives);
    connect(m_negatives, &NegativesDialog::keptChanged, this, &KeywordsPage::edited);

    m_previous = makeButton(this, "cmdPrev", 0, text::kPrevious, 9600, 5160, 855, 375);
    m_process = makeButton(this, "cmdNext", 1, text::kProcess, 10560, 5160, 855, 375);
    m_themes = makeButton(this, "cmdThemes", -1, text::kThemesButton, 4560, 5400, 1800, 330);
    m_themes->hide();
    connect(m_themes, &QPushButton::clicked, this, &KeywordsPage::themesClicked);

    // Keys reach the box itself, drops its viewport.
    m_keywords->installEventFilter(this);
    m_keywords->viewport()->setAcceptDrops(true);
    m_keywords->viewport()->installEventFilter(this);

    connect(m_keywords, &TextBox::textChanged, this, &KeywordsPage::onKeywordsChanged);
    connect(m_previous, &QPushButton::clicked, this, &KeywordsPage::previousClicked);
    connect(m_process, &QPushButton::clicked, this, &KeywordsPage::processClicked);
    connect(this, &KeywordsPage::keywordsChanged, this, &KeywordsPage::edited);
    connect(m_cleanUp, &QCheckBox::toggled, this, &KeywordsPage::edited);
    showCounts();
}

void KeywordsPage::onKeywordsChanged()
{
    if (m_countsNeedGrouping)
        m_state.keywordCount = countKeywords(*m_keywords);
    else
        updateKeywordCounts(m_state, *m_keywords);
    showCounts();
    emit keywordsChanged();
}

void KeywordsPage::setThemesOffered(bool offered)
{
    m_themes->setVisible(offered);
}

std::shared_ptr<const KeywordLines> KeywordsPage::keywordSnapshot() const
{
    // Shares the box's pieces: the box may be edited while a run reads them.
    return m_keywords->snapshot();
}

void KeywordsPage::showNegatives()
{
    const StringKeywordLines lines(m_negatives->negativesText());
    const std::size_t count = parseNegatives(lines).negatives.size();
    m_negativesButton->setText(qs(negativesButtonCaption(count)));
    emit negativesChanged();
}

void KeywordsPage::fillFrom(const CampaignModel& model)
{
    setKeywords(model.keywordText());
    m_cleanUp->setChecked(model.settings().cleanUp);
    m_negatives->setKept(model.negativesText(), model.crossNegatives());
    showNegatives();
}

void KeywordsPage::writeTo(CampaignModel& model) const
{
    model.setKeywords(keywordSnapshot());
    model.setNegativesText(m_negatives->negativesText());
    model.setCrossNegatives(m_negatives->crossNegatives());
    StepSettings settings = model.settings();
    settings.cleanUp = m_cleanUp->isChecked();
    model.setSettings(std::move(settings));
}

void KeywordsPage::setKeywords(std::string_view utf8, Progress* progress)
{
    // Writing the box recounts through onKeywordsChanged.
    m_keywords->setUtf8Text(utf8, progress);
}

void KeywordsPage::showCounts()
{
    m_keywordCount->setCaption(qs(keywordCountCaption(m_state.keywordCount)));
    m_adGroupCount->setCaption(qs(adGroupCountCaption(m_state.adGroupCount)));
    m_campaignCount->setCaption(qs(campaignCountCaption(m_state.campaignCount)));
}

void KeywordsPage::setProgressVisible(bool visible)
{
    m_progress->setVisible(visible);
}

void KeywordsPage::showProgress(const RunProgress::Reading& reading)
{
    m_progress->show(reading);
}

void KeywordsPage::showDuplicates(std::int64_t duplicates)
{
    const QString caption = duplicates > 0 ? qs(duplicateCaption(duplicates)) : QString();
    if (m_duplicates->text() != caption)
        m_duplicates->setCaption(caption);
}

std::string KeywordsPage::negativesText() const
{
    return m_negatives->negativesText();
}

bool KeywordsPage::crossNegatives() const
{
    return m_negatives->crossNegatives();
}

QWidget* KeywordsPage::firstFocus() const
{
    return m_keywords;
}

void KeywordsPage::setNavigationEnabled(bool enabled)
{
    for (QWidget* control :
        std::initializer_list<QWidget*> { m_previous, m_process, m_keywords, m_negativesButton })
        control->setEnabled(enabled);
}

namespace {
// The one local file a drag carries, or an empty string.
QString droppedFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return {};
    const QUrl url = mime->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}
} // namespace

bool KeywordsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_keywords && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Open)) {
        if (const std::optional<QString> path = m_dialogs.openFileName(
                this, qs(text::kOpenKeywordsTitle), qs(text::kOpenKeywordsFilter)))
            insertKeywordFile(*path);
        return true;
    }
    if (watched == m_keywords->viewport() && m_keywords->isEnabled()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Only a file is taken here; dragged text goes on to the box as before.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (droppedFile(drag->mimeData()).isEmpty())
                break;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = droppedFile(drop->mimeData());
            if (path.isEmpty())
                break;
            drop->acceptProposedAction();
            insertKeywordFile(path);
            return true;
        }
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void KeywordsPage::insertKeywordFile(const QString& path)
{
    const auto refuse = [this](std::string_view message, const QString& detail) {
        m_dialogs.message(this, qs(message) + detail, qs(text::kErrorTitle),
            Dialogs::Icon::Critical, Dialogs::Buttons::Ok);
    };
    const auto tooLarge = [&] {
        std::string message(text::kMsgKeywordFileTooLargeA);
        appendNumber(message, static_cast<std::int64_t>(kMaxKeywordInputBytes >> 20));
        message += text::kMsgKeywordFileTooLargeB;
        refuse(message, path);
    };
    // Only a file is read: a device or a pipe could block the window or never end. (A folder
    // goes on to the read, whose error says what it is.)
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        refuse(text::kMsgKeywordFileNotText, path);
        return;
    }
    constexpr auto kMax = static_cast<qint64>(kMaxKeywordInputBytes);
    if (info.size() > kMax) {
        tooLarge();
        return;
    }
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        bytes.reserve(static_cast<qsizetype>(info.size()));
        // Up to a byte past the limit, in case the file grew since it was looked at.
        while (bytes.size() <= kMax) {
            const QByteArray piece = file.read(qint64 { 1 } << 20);
            if (piece.isEmpty())
                break;
            bytes += piece;
        }
    }
    if (file.error() != QFileDevice::NoError) {
        refuse(text::kMsgKeywordFileUnreadable, file.errorString());
        return;
    }
    if (bytes.size() > kMax) {
        tooLarge();
        return;
    }
    KeywordFileText read
        = readKeywordFile(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    bytes = QByteArray();
    if (read.kind == KeywordFileText::Kind::NotText) {
        refuse(text::kMsgKeywordFileNotText, path);
        return;
    }
    const std::string& text = chosenFileText(this, m_dialogs, read);
    // The paste path: invalid UTF-8 becomes U+FFFD, any line end starts a line, and the
    // counts follow through textChanged.
    m_keywords->insertPlainText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    m_keywords->setFocus(Qt::OtherFocusReason);
}

} // namespace plovera::gui
