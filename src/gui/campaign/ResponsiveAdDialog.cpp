#include "gui/campaign/ResponsiveAdDialog.h"

#include "core/MessageFill.h"
#include "core/ads/AdPreview.h"
#include "core/text.h"
#include "gui/main/controls/Controls.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace plovera::gui {

namespace {

std::string number(std::size_t n)
{
    return std::to_string(n);
}

QString filled(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    return qs(fillMessage(pattern, values));
}

std::string utf8(const QLineEdit* edit)
{
    return edit->text().trimmed().toStdString();
}

bool isEmptyAd(const ads::ResponsiveAd& ad)
{
    return ad.headlines.empty() && ad.descriptions.empty() && ad.path1.empty() && ad.path2.empty()
        && ad.finalUrl.empty();
}

// Room for a text of `characters` average characters in the edit's font.
int widthFor(const QWidget* edit, int characters)
{
    return edit->fontMetrics().averageCharWidth() * characters + 12;
}

} // namespace

ResponsiveAdDialog::ResponsiveAdDialog(QWidget* parent, Dialogs& dialogs,
    const std::vector<ads::ResponsiveAd>& ads, ads::AdGroupNaming naming,
    std::vector<std::string> adGroupNames)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_naming(naming)
    , m_adGroupNames(std::move(adGroupNames))
    , m_ads(ads)
{
    setObjectName(QStringLiteral("dlgResponsiveAds"));
    setWindowTitle(qs(text::kRsaEditorTitle));

    auto* layout = new QVBoxLayout(this);
    m_tabs = named(new QTabWidget(this), "tabRsaAds");
    named(m_tabs->tabBar(), "tabRsaAdsBar");
    QSize pageSize;
    for (std::size_t a = 0; a < m_editors.size(); ++a) {
        // A small screen (or a large scale factor) scrolls the tab instead of cutting it.
        auto* scroll = new QScrollArea(m_tabs);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        QWidget* page = buildAdTab(m_editors[a], static_cast<int>(a));
        pageSize = page->sizeHint();
        scroll->setWidget(page);
        m_tabs->addTab(scroll, filled(text::kRsaEditorAdTab, { number(a + 1) }));
    }
    layout->addWidget(m_tabs, 1);

    auto* hint = named(new QLabel(qs(text::kRsaEditorHint), this), "lblRsaHint");
    hint->setWordWrap(true);
    layout->addWidget(hint);

    m_problems = named(new QLabel(this), "lblRsaProblems");
    m_problems->setWordWrap(true);
    m_problems->setTextFormat(Qt::PlainText);
    setTextColour(m_problems, warningRed(palette()));
    m_problems->setVisible(false);
    layout->addWidget(m_problems);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    named(buttons->button(QDialogButtonBox::Ok), "cmdRsaOK");
    named(buttons->button(QDialogButtonBox::Cancel), "cmdRsaCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &ResponsiveAdDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ResponsiveAdDialog::reject);
    layout->addWidget(buttons);

    for (std::size_t a = 0; a < m_editors.size(); ++a)
        showAd(m_editors[a], a < ads.size() ? ads[a] : ads::ResponsiveAd {});
    m_editors[0].headlines[0].edit->setFocus();

    // Large enough to show a whole ad where the screen has room (a scroll area alone asks for
    // a small corner of it), never larger than the screen.
    const QSize around = sizeHint() - m_tabs->currentWidget()->sizeHint();
    QSize wanted = pageSize + around + QSize(4, 4);
    if (const QScreen* screen = parent ? parent->screen() : this->screen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(wanted);
}

ResponsiveAdDialog::TextRow ResponsiveAdDialog::makeRow(
    QWidget* parent, const char* name, int index, ads::AdField field)
{
    TextRow row;
    const std::string base(name);
    row.edit = named(new QLineEdit(parent), ("txtRsa" + base).c_str(), index);
    row.counter = named(new QLabel(parent), ("lblRsa" + base + "Count").c_str(), index);
    row.counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.counter->setMinimumWidth(
        row.counter->fontMetrics().horizontalAdvance(QStringLiteral("000/00")));
    const int positions = ads::fieldPositions(field);
    if (positions > 0) {
        row.pin = named(new QComboBox(parent), ("cboRsa" + base + "Pin").c_str(), index);
        row.pin->addItem(qs(text::kRsaEditorNoPin));
        for (int p = 1; p <= positions; ++p)
            row.pin->addItem(filled(text::kRsaEditorPin, { number(static_cast<std::size_t>(p)) }));
    }
    return row;
}

QWidget* ResponsiveAdDialog::buildAdTab(AdEditor& editor, int ad)
{
    auto* page = named(new QWidget, "pageRsaAd", ad);
    auto* columns = new QHBoxLayout(page);

    // Each row: its number, the text, the counter, the pin; Tab goes text, pin, next text.
    const auto addRow = [](QGridLayout* grid, int r, QLabel* label, const TextRow& row) {
        label->setBuddy(row.edit);
        grid->addWidget(label, r, 0);
        grid->addWidget(row.edit, r, 1);
        grid->addWidget(row.counter, r, 2);
        if (row.pin)
            grid->addWidget(row.pin, r, 3);
    };

    auto* headlineBox = new QGroupBox(qs(text::kRsaEditorHeadlines), page);
    auto* headlines = new QGridLayout(headlineBox);
    for (std::size_t i = 0; i < editor.headlines.size(); ++i) {
        const int row = static_cast<int>(i);
        editor.headlines[i] = makeRow(headlineBox, "Headline", row, ads::AdField::Headline);
        // 30 wide is 15 wide characters, each about two average ones.
        editor.headlines[i].edit->setMinimumWidth(widthFor(editor.headlines[i].edit, 38));
        addRow(
            headlines, row, new QLabel(QString::number(row + 1), headlineBox), editor.headlines[i]);
    }
    columns->addWidget(headlineBox);

    auto* right = new QVBoxLayout;
    auto* descriptionBox = new QGroupBox(qs(text::kRsaEditorDescriptions), page);
    auto* descriptions = new QGridLayout(descriptionBox);
    for (std::size_t i = 0; i < editor.descriptions.size(); ++i) {
        const int row = static_cast<int>(i);
        editor.descriptions[i]
            = makeRow(descriptionBox, "Description", row, ads::AdField::Description);
        editor.descriptions[i].edit->setMinimumWidth(widthFor(editor.descriptions[i].edit, 50));
        addRow(descriptions, row, new QLabel(QString::number(row + 1), descriptionBox),
            editor.descriptions[i]);
    }
    right->addWidget(descriptionBox);

    auto* pathBox = new QGroupBox(qs(text::kRsaEditorPathsAndUrl), page);
    auto* paths = new QGridLayout(pathBox);
    editor.path1 = makeRow(pathBox, "Path1", -1, ads::AdField::Path1);
    editor.path2 = makeRow(pathBox, "Path2", -1, ads::AdField::Path2);
    addRow(paths, 0, new QLabel(qs(text::kRsaEditorPath1), pathBox), editor.path1);
    addRow(paths, 1, new QLabel(qs(text::kRsaEditorPath2), pathBox), editor.path2);
    editor.finalUrl = named(new QLineEdit(pathBox), "txtRsaFinalURL");
    auto* urlLabel = new QLabel(qs(text::kRsaEditorFinalUrl), pathBox);
    urlLabel->setBuddy(editor.finalUrl);
    paths->addWidget(urlLabel, 2, 0);
    paths->addWidget(editor.finalUrl, 2, 1, 1, 3);
    right->addWidget(pathBox);

    // The preview as a search result: headlines in blue, the display URL in green, the
    // descriptions under them.
    auto* previewBox = new QGroupBox(qs(text::kRsaEditorPreview), page);
    auto* previewFrame = named(new QFrame(previewBox), "FrameRsaPreview");
    previewFrame->setFrameShape(QFrame::StyledPanel);
    previewFrame->setFrameShadow(QFrame::Sunken);
    setWhiteBackground(previewFrame);
    (new QVBoxLayout(previewBox))->addWidget(previewFrame);
    auto* preview = new QVBoxLayout(previewFrame);
    editor.previewUrl = named(new QLabel(previewFrame), "lblRsaPreviewURL");
    editor.previewHeadline = named(new QLabel(previewFrame), "lblRsaPreviewHeadline");
    editor.previewDescription = named(new QLabel(previewFrame), "lblRsaPreviewDescription");
    QFont headlineFont = editor.previewHeadline->font();
    headlineFont.setPointSizeF(headlineFont.pointSizeF() * 1.25);
    editor.previewHeadline->setFont(headlineFont);
    setTextColour(editor.previewUrl, colours::green);
    setTextColour(editor.previewHeadline, colours::blue);
    setTextColour(editor.previewDescription, colours::black);
    for (QLabel* line : { editor.previewUrl, editor.previewHeadline, editor.previewDescription }) {
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        preview->addWidget(line);
    }
    preview->addStretch(1);
    right->addWidget(previewBox, 1);
    columns->addLayout(right, 1);

    const auto watch = [this, &editor](const TextRow& row, ads::AdField field) {
        connect(row.edit, &QLineEdit::textChanged, this, [this, &editor, &row, field] {
            updateCounter(row, field);
            updatePreview(editor);
        });
        if (row.pin)
            connect(row.pin, &QComboBox::currentIndexChanged, this,
                [this, &editor] { updatePreview(editor); });
    };
    for (const TextRow& row : editor.headlines)
        watch(row, ads::AdField::Headline);
    for (const TextRow& row : editor.descriptions)
        watch(row, ads::AdField::Description);
    watch(editor.path1, ads::AdField::Path1);
    watch(editor.path2, ads::AdField::Path2);
    connect(
        editor.finalUrl, &QLineEdit::textChanged, this, [this, &editor] { updatePreview(editor); });
    return page;
}

void ResponsiveAdDialog::updateCounter(const TextRow& row, ads::AdField field)
{
    // {group} counts as the widest ad group name it will take.
    const std::size_t width
        = ads::adTextWidthForNames(field, row.edit->text().toStdString(), m_adGroupNames);
    const std::size_t limit = ads::fieldLimit(field);
    row.counter->setText(filled(text::kRsaEditorCounter, { number(width), number(limit) }));
    // The dialog's own text colour, which reads on its background under any scheme.
    setTextColour(
        row.counter, width > limit ? warningRed(palette()) : palette().color(QPalette::WindowText));
    // Bold as well as red, for those who do not tell red from black.
    QFont font = row.counter->font();
    font.setBold(width > limit);
    row.counter->setFont(font);
}

void ResponsiveAdDialog::updatePreview(const AdEditor& editor)
{
    // {group} as the first ad group will have it.
    const ads::AdPreview preview = m_adGroupNames.empty()
        ? ads::previewAd(adOf(editor))
        : ads::previewAd(adOf(editor), m_adGroupNames.front());
    std::string headline;
    for (const std::string& text : preview.headlines)
        headline += (headline.empty() ? "" : std::string(text::kRsaEditorPreviewJoint)) + text;
    std::string description;
    for (const std::string& text : preview.descriptions)
        description += (description.empty() ? "" : " ") + text;
    editor.previewHeadline->setText(qs(headline));
    editor.previewUrl->setText(qs(preview.displayUrl));
    editor.previewDescription->setText(qs(description));
}

ads::ResponsiveAd ResponsiveAdDialog::adOf(const AdEditor& editor) const
{
    ads::ResponsiveAd ad;
    const auto take = [](const auto& rows, std::vector<ads::AdText>& out) {
        for (const TextRow& row : rows) {
            std::string text = utf8(row.edit);
            if (!text.empty())
                out.push_back(ads::AdText { std::move(text), row.pin->currentIndex() });
        }
    };
    take(editor.headlines, ad.headlines);
    take(editor.descriptions, ad.descriptions);
    ad.path1 = utf8(editor.path1.edit);
    ad.path2 = utf8(editor.path2.edit);
    ad.finalUrl = utf8(editor.finalUrl);
    return ad;
}

void ResponsiveAdDialog::showAd(AdEditor& editor, const ads::ResponsiveAd& ad)
{
    const auto put = [](auto& rows, const std::vector<ads::AdText>& texts) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].edit->setText(i < texts.size() ? qs(texts[i].text) : QString());
            rows[i].pin->setCurrentIndex(i < texts.size() ? texts[i].pin : 0);
        }
    };
    put(editor.headlines, ad.headlines);
    put(editor.descriptions, ad.descriptions);
    editor.path1.edit->setText(qs(ad.path1));
    editor.path2.edit->setText(qs(ad.path2));
    editor.finalUrl->setText(qs(ad.finalUrl));
    // setText does not signal when the text stays the same (an empty row stays empty).
    for (const TextRow& row : editor.headlines)
        updateCounter(row, ads::AdField::Headline);
    for (const TextRow& row : editor.descriptions)
        updateCounter(row, ads::AdField::Description);
    updateCounter(editor.path1, ads::AdField::Path1);
    updateCounter(editor.path2, ads::AdField::Path2);
    updatePreview(editor);
}

QWidget* ResponsiveAdDialog::controlOf(const ads::AdPlace& place) const
{
    const std::size_t a = std::min(place.ad, m_editors.size() - 1);
    const AdEditor& editor = m_editors[a];
    switch (place.field) {
    case ads::AdField::Headline:
        return editor.headlines[std::min(place.index, editor.headlines.size() - 1)].edit;
    case ads::AdField::Description:
        return editor.descriptions[std::min(place.index, editor.descriptions.size() - 1)].edit;
    case ads::AdField::Path1:
        return editor.path1.edit;
    case ads::AdField::Path2:
        return editor.path2.edit;
    case ads::AdField::FinalUrl:
        break;
    }
    return editor.finalUrl;
}

std::vector<ads::ResponsiveAd> ResponsiveAdDialog::writtenAds() const
{
    std::vector<ads::ResponsiveAd> written;
    for (const AdEditor& editor : m_editors) {
        ads::ResponsiveAd ad = adOf(editor);
        if (!isEmptyAd(ad))
            written.push_back(std::move(ad));
    }
    return written;
}

void ResponsiveAdDialog::reject()
{
    // m_ads holds what the editor opened with until OK takes the new ads.
    if (writtenAds() != m_ads
        && m_dialogs.message(this, qs(text::kRsaEditorDiscardQuestion), qs(text::kRsaEditorTitle),
               Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::No)
            != Dialogs::Answer::Yes)
        return;
    QDialog::reject();
}

void ResponsiveAdDialog::accept()
{
    std::vector<ads::ResponsiveAd> written = writtenAds();
    // The gaps closed, so that "headline 4" is the fourth row.
    for (std::size_t a = 0; a < m_editors.size(); ++a)
        showAd(m_editors[a], a < written.size() ? written[a] : ads::ResponsiveAd {});

    const std::vector<ads::AdProblem> problems = ads::checkAds(written, m_naming);
    if (problems.empty()) {
        m_ads = std::move(written);
        QDialog::accept();
        return;
    }
    QStringList lines;
    for (const ads::AdProblem& problem : problems)
        lines << qs(problem.message);
    m_problems->setText(lines.join(QLatin1Char('\n')));
    m_problems->setVisible(true);
    const ads::AdPlace& first = problems.front().place;
    m_tabs->setCurrentIndex(static_cast<int>(std::min(first.ad, m_editors.size() - 1)));
    QWidget* control = controlOf(first);
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

} // namespace plovera::gui
