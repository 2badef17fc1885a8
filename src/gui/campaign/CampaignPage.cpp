#include "gui/campaign/CampaignPage.h"

#include "core/MessageFill.h"
#include "core/ads/RsaText.h"
#include "core/plan/StepChecks.h"
#include "core/text.h"
#include "core/themes/ThemeGrouping.h"
#include "gui/campaign/ResponsiveAdDialog.h"
#include "gui/main/controls/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

namespace plovera::gui {

namespace {
// The sample texts the ad boxes start with, in field order.
constexpr std::array<std::string_view, kAdFieldCount> kAdSamples { text::kDefaultHeadline,
    text::kDefaultDesc1, text::kDefaultDesc2, text::kDefaultDisplayUrl,
    text::kDefaultDestinationUrl };

QFont bold12()
{
    return designFont(12, true);
}

QLineEdit* settingsBox(
    QWidget* parent, const char* name, std::string_view text, int maxLength, int top)
{
    auto* edit = makeLineEdit(parent, name, text, maxLength, 6360, top, 3255, 375);
    edit->setFont(bold12());
    setTextColour(edit, colours::blue);
    return edit;
}

QLineEdit* adBox(
    QWidget* parent, const char* name, std::string_view text, std::size_t field, int top, int width)
{
    auto* edit = makeLineEdit(
        parent, name, text, static_cast<int>(kAdTypingLimits[field]), 1920, top, width, 285);
    setTextColour(edit, colours::blue);
    return edit;
}

QPushButton* arrowButton(QWidget* parent, const char* name, std::string_view caption, int top)
{
    auto* button = makeButton(parent, name, -1, caption, 4920, top, 495, 435);
    button->setFont(designFont(12, true));
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(192, 192, 255); border: 1px solid rgb(96, 96, 176);"
        " border-radius: 3px; color: rgb(0, 0, 64); }"
        "QPushButton:hover { background-color: rgb(208, 208, 255); }"
        "QPushButton:pressed { background-color: rgb(160, 160, 240); }"
        "QPushButton:focus { border: 2px solid rgb(64, 64, 160); }"));
    return button;
}

// Whether a line edit would type the key's text into itself. This is the line edit's own
// test, so the number boxes turn away exactly the keys that would add a character and no
// other: Backspace, Delete, the arrows and the Ctrl shortcuts carry no printable text.
bool typesText(const QKeyEvent& key)
{
    const QList<uint> codes = key.text().toUcs4();
    if (codes.isEmpty())
        return false;
    const char32_t first = codes.front();
    // Joiners and direction marks: some layouts type them with Ctrl+Shift.
    if (QChar::category(first) == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers mods = key.modifiers();
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return QChar::isPrint(first) || QChar::category(first) == QChar::Other_PrivateUse;
}

// The ads list draws a focus frame of its own: the style marks only the current entry, so an
// empty list would show no focus at all.
class AdsList : public QListWidget {
public:
    explicit AdsList(QWidget* parent)
        : QListWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QListWidget::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(viewport());
        painter.setPen(QPen(colours::focusFrame, 1, Qt::DotLine));
        painter.drawRect(viewport()->rect().adjusted(1, 1, -2, -2));
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QListWidget::focusInEvent(event);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QListWidget::focusOutEvent(event);
        viewport()->update();
    }
};

// Focus that moves because another window or a context menu took it is not the user moving
// about in the page.
bool movesWithinWindow(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
} // namespace

CampaignPage::CampaignPage(QWidget* parent, Dialogs& dialogs)
    : QFrame(parent)
    , m_dialogs(dialogs)
{
    setUpPage(this, "FrameStep", 0, 11655, 5775);
    buildSettings();
    buildAdEditor();
    m_next = makeButton(this, "cmdNext", 0, text::kNext, 10560, 5160, 855, 375);
    connectHandlers();
}

void CampaignPage::buildSettings()
{
    makeLabel(this, "lblCampaign", text::kCampaignLabel, 480, 480, bold12());
    // The limit is kept by onCampaignEdited, which can say when a paste was cut.
    m_campaign = settingsBox(this, "txtCampaign", text::kDefaultCampaign, kNoTypingLimit, 480);

    makeLabel(this, "lblAdGroup", text::kAdGroupLabel, 480, 1080, bold12());
    const std::array<std::string_view, 3> namings { text::kAdGroupFromCampaign,
        text::kAdGroupFromKeyword, text::kAdGroupFromTheme };
    // Three choices in the room of the two the page was drawn for: closer together.
    const std::array<int, 3> widths { 4935, 4935, 2880 };
    for (int i = 0; i < 3; ++i) {
        m_naming[i] = named(new QRadioButton(qs(namings[i]), this), "optAdGroup", i);
        m_naming[i]->setFont(bold12());
        placeTw(m_naming[i], 6360, 990 + 285 * i, widths[static_cast<std::size_t>(i)], 285);
    }
    m_naming[0]->setChecked(true);
    m_language = named(new QComboBox(this), "cboLanguage");
    m_language->setFont(bold12());
    for (const std::string& language : themes::languages())
        m_language->addItem(qs(themes::languageDisplayName(language)), qs(language));
    m_language->setCurrentText(qs(text::kDefaultThemeLanguage));
    m_language->setEnabled(false);
    placeTw(m_language, 9300, 1560, 1980, 300);

    makeLabel(this, "lblKeyAdGrup", text::kKeyAdGroupLabel, 480, 1920, bold12());
    m_keywordsPerAdGroup
        = settingsBox(this, "txtKeyAdGroup", text::kDefaultKeyAdGroup, kNoTypingLimit, 1920);
    m_typedKeywordsPerAdGroup = m_keywordsPerAdGroup->text();
    makeLabel(this, "lblCPC", text::kCpcLabel, 480, 2400, bold12());
    m_cpc = settingsBox(this, "txtCPC", text::kDefaultCpc, kNoTypingLimit, 2400);
    // Digits and full stops need no input method, and one would commit composed characters
    // past the key filter.
    m_keywordsPerAdGroup->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_cpc->setAttribute(Qt::WA_InputMethodEnabled, false);

    makeLabel(this, "lblAdsType", text::kAdsTypeLabel, 480, 2880, bold12());
    const std::array<int, kMatchTypeCount> typeLefts { 6360, 7800, 9120 };
    for (std::size_t i = 0; i < kMatchTypeCount; ++i) {
        m_matchTypes[i]
            = named(new QCheckBox(qs(kMatchTypeCaptions[i]), this), "chkType", static_cast<int>(i));
        m_matchTypes[i]->setFont(bold12());
        m_matchTypes[i]->setChecked(true);
        m_matchTypes[i]->setToolTip(qs(text::kMatchTypeTips[i]));
        placeTw(m_matchTypes[i], typeLefts[i], 3000, 1215, 255);
    }
}

void CampaignPage::buildAdEditor()
{
    makeLabel(this, "lblAdsNumber", text::kAdsNumberLabel, 480, 3360, bold12());
    auto* rule = named(new QFrame(this), "Line1");
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(tw(3360), tw(3480) - 1, tw(11400) - tw(3360), 2);

    makeLabel(this, "Label4", text::kHeadlineLabel, 600, 3840);
    m_headline = adBox(this, "txtHeadline", text::kDefaultHeadline, kAdHeadline, 3840, 2175);
    makeLabel(this, "Label5", text::kDesc1Label, 600, 4200);
    m_desc1 = adBox(this, "txtDesc1", text::kDefaultDesc1, kAdDesc1, 4200, 2895);
    makeLabel(this, "Label6", text::kDesc2Label, 600, 4560);
    m_desc2 = adBox(this, "txtDesc2", text::kDefaultDesc2, kAdDesc2, 4560, 2895);
    makeLabel(this, "Label7", text::kDisplayUrlLabel, 600, 4920);
    m_displayUrl
        = adBox(this, "txtDisplayURL", text::kDefaultDisplayUrl, kAdDisplayUrl, 4920, 2895);
    makeLabel(this, "Label8", text::kDestinationUrlLabel, 600, 5280);
    m_destinationUrl = adBox(
        this, "txtDestinationURL", text::kDefaultDestinationUrl, kAdDestinationUrl, 5280, 5895);

    m_add = arrowButton(this, "cmdAdd", text::kAddAd, 4080);
    m_remove = arrowButton(this, "cmdRemove", text::kRemoveAd, 4560);
    m_add->setToolTip(qs(text::kAddAdTip));
    m_remove->setToolTip(qs(text::kRemoveAdTip));

    makeLabel(this, "Label9", text::kAdsListLabel, 5520, 3840);
    m_adsList = named(new AdsList(this), "lstAds", 0);
    m_adsList->setSortingEnabled(false);
    placeTw(m_adsList, 5520, 4080, 2295, 1005);

    m_preview = named(new QFrame(this), "FrameAds");
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setFrameShadow(QFrame::Sunken);
    setWhiteBackground(m_preview);
    placeTw(m_preview, 7920, 3720, 3495, 1335);
    // A long line ends in "…" before the preview's border instead of running over it.
    const auto previewLine
        = [this](const char* name, std::string_view caption, int top, bool bold) {
              constexpr int left = 120;
              const int room = m_preview->contentsRect().right() - tw(left) - tw(60);
              auto* line = named(new ElidedLabel(qs(caption), m_preview, room), name);
              line->setFont(designFont(9.75, bold));
              moveTw(line, left, top);
              line->adjustSize();
              return line;
          };
    m_previewLines[kAdHeadline] = previewLine("lblHeadline", text::kDefaultHeadline, 240, true);
    m_previewLines[kAdDesc1] = previewLine("lblDesc1", text::kDefaultDesc1, 480, false);
    m_previewLines[kAdDesc2] = previewLine("lblDesc2", text::kDefaultDesc2, 720, false);
    m_previewLines[kAdDisplayUrl]
        = previewLine("lblDisplayURL", text::kDefaultDisplayUrl, 960, false);
    setTextColour(m_previewLines[kAdHeadline], colours::blue);
    setTextColour(m_previewLines[kAdDesc1], colours::black);
    setTextColour(m_previewLines[kAdDesc2], colours::black);
    setTextColour(m_previewLines[kAdDisplayUrl], colours::green);

    // Under the preview, beside "Next": the classic ad fields keep their places.
    m_responsiveAdsButton
        = makeButton(this, "cmdResponsiveAds", -1, text::kRsaEditorButton, 7920, 5160, 2535, 375);
}

void CampaignPage::connectHandlers()
{
    for (QRadioButton* naming : m_naming) {
        connect(naming, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                onNamingChosen();
        });
        naming->installEventFilter(this);
    }
    connect(m_campaign, &QLineEdit::textEdited, this, &CampaignPage::onCampaignEdited);
    m_keywordsPerAdGroup->installEventFilter(this);
    m_cpc->installEventFilter(this);

    const auto editors = adEditors();
    for (std::size_t f = 0; f < m_previewLines.size(); ++f)
        connect(editors[f], &QLineEdit::textChanged, m_previewLines[f], &Label::setCaption);
    for (QLineEdit* box : editors)
        box->installEventFilter(this);

    connect(m_add, &QPushButton::clicked, this, &CampaignPage::onAddClicked);
    connect(m_remove, &QPushButton::clicked, this, &CampaignPage::onRemoveClicked);
    // Only the user changes the selection: adding and removing block this signal.
    connect(m_adsList, &QListWidget::itemSelectionChanged, this, &CampaignPage::onAdSelected);
    connect(
        m_responsiveAdsButton, &QPushButton::clicked, this, &CampaignPage::onResponsiveAdsClicked);
    connect(m_next, &QPushButton::clicked, this, &CampaignPage::nextClicked);

    for (QLineEdit* box : { m_campaign, m_keywordsPerAdGroup, m_cpc })
        connect(box, &QLineEdit::textChanged, this, &CampaignPage::edited);
    for (QRadioButton* naming : m_naming)
        connect(naming, &QRadioButton::toggled, this, &CampaignPage::edited);
    for (QCheckBox* type : m_matchTypes)
        connect(type, &QCheckBox::toggled, this, &CampaignPage::edited);
    connect(m_add, &QPushButton::clicked, this, &CampaignPage::edited);
    connect(m_language, &QComboBox::currentIndexChanged, this, &CampaignPage::edited);
    connect(m_remove, &QPushButton::clicked, this, &CampaignPage::edited);
}

bool CampaignPage::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == m_keywordsPerAdGroup || watched == m_cpc) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (!typesText(*key))
                return false;
            auto* box = static_cast<QLineEdit*>(watched);
            const QString input = numberBoxInput(box, key->text());
            if (input == key->text())
                return false;
            if (!input.isNull())
                box->insert(input);
            return true;
        }
        return false;
    case QEvent::FocusOut:
        // Leaving either option applies the naming rule again, whatever happened to the box
        // in between.
        for (QRadioButton* naming : m_naming)
            if (watched == naming && movesWithinWindow(event))
                onNamingChosen();
        return false;
    case QEvent::FocusIn:
        if (watched == m_headline && movesWithinWindow(event))
            updateAdPreview();
        return false;
    case QEvent::MouseButtonRelease: {
        // A box still holding its sample text reads as a hint: a click selects the sample,
        // so that what is typed next replaces it instead of joining it.
        const auto editors = adEditors();
        for (std::size_t f = 0; f < kAdFieldCount; ++f)
            if (watched == editors[f] && !editors[f]->hasSelectedText()
                && editors[f]->text() == qs(kAdSamples[f]))
                editors[f]->selectAll();
        return false;
    }
    default:
        return false;
    }
}

void CampaignPage::onNamingChosen()
{
    m_language->setEnabled(m_naming[2]->isChecked());
    if (m_naming[1]->isChecked()) {
        // The person's own value comes back when they choose another naming.
        if (m_keywordsPerAdGroup->isEnabled())
            m_typedKeywordsPerAdGroup = m_keywordsPerAdGroup->text();
        m_keywordsPerAdGroup->setText(qs(text::kKeywordNamingKeyAdGroup));
        m_keywordsPerAdGroup->setEnabled(false);
    } else if (!m_keywordsPerAdGroup->isEnabled()) {
        m_keywordsPerAdGroup->setText(m_typedKeywordsPerAdGroup);
        m_keywordsPerAdGroup->setEnabled(true);
    }
}

void CampaignPage::onCampaignEdited(const QString& name)
{
    constexpr auto limit = static_cast<qsizetype>(kCampaignNameLimit);
    qsizetype over = name.size() - limit;
    if (over <= 0)
        return;
    // What went past the limit is the end of what was just put in, before the cursor: the
    // same part the box's own length limit would have dropped. A character typed at the limit
    // is simply refused; a paste that was cut says so.
    const qsizetype cursor = m_campaign->cursorPosition();
    if (over < cursor && name.at(cursor - over).isLowSurrogate())
        ++over;
    const qsizetype start = std::max<qsizetype>(0, cursor - over);
    m_campaign->setSelection(static_cast<int>(start), static_cast<int>(cursor - start));
    m_campaign->del();
    if (QStringView(name).mid(start, cursor - start).toUcs4().size() > 1)
        emit statusChanged(qs(text::kStatusCampaignNameCut));
}

bool CampaignPage::isNumberKey(char32_t key)
{
    constexpr char32_t enter = 13;
    return (key >= '0' && key <= '9') || key == enter || key == '.';
}

QString CampaignPage::numberBoxInput(const QLineEdit* box, const QString& typed) const
{
    QString input;
    // One KeyPress may carry several characters; any refusal drops the whole key.
    for (char32_t code : typed.toUcs4()) {
        // Where the decimal mark is a comma, "0,35" is typed meaning 0.35; dropping the comma
        // would make it 35. A count ("1,000") keeps dropping it.
        if (box == m_cpc && code == U',')
            code = U'.';
        if (!isNumberKey(code))
            return {};
        // A bid has one decimal mark: "1.000,50" stops at "1.000" instead of becoming a bid
        // nobody meant. A mark in the text the key replaces does not count.
        if (box == m_cpc && code == U'.') {
            QString kept = box->text();
            if (box->hasSelectedText())
                kept.remove(box->selectionStart(), box->selectedText().size());
            if (kept.contains(QLatin1Char('.')) || input.contains(QLatin1Char('.')))
                return {};
        }
        input += QChar(static_cast<char16_t>(code));
    }
    return input;
}

void CampaignPage::showAdInPreview(const std::array<QString, kAdFieldCount>& texts)
{
    for (std::size_t f = 0; f < m_previewLines.size(); ++f)
        m_previewLines[f]->setCaption(texts[f]);
}

void CampaignPage::updateAdPreview()
{
    std::array<QString, kAdFieldCount> texts;
    const auto editors = adEditors();
    for (std::size_t f = 0; f < kAdFieldCount; ++f)
        texts[f] = editors[f]->text();
    showAdInPreview(texts);
}

std::array<QLineEdit*, kAdFieldCount> CampaignPage::adEditors() const
{
    return { m_headline, m_desc1, m_desc2, m_displayUrl, m_destinationUrl };
}

int CampaignPage::selectedAd() const
{
    const QModelIndexList rows = m_adsList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void CampaignPage::onAddClicked()
{
    const auto editors = adEditors();
    std::array<std::string, kAdFieldCount> texts;
    std::array<std::string_view, kAdFieldCount> views;
    for (std::size_t f = 0; f < kAdFieldCount; ++f) {
        texts[f] = editors[f]->text().toStdString();
        views[f] = texts[f];
    }
    Ad ad = makeAd(views);
    // An ad without any text would add an invisible entry and rows of nothing to the list.
    if (isEmptyAd(ad))
        return;
    m_ads.push_back(std::move(ad));
    const QSignalBlocker quiet(m_adsList);
    m_adsList->addItem(qs(m_ads.back().headline()));
}

void CampaignPage::onRemoveClicked()
{
    const int k = selectedAd();
    if (k < 0)
        return;
    const QSignalBlocker quiet(m_adsList);
    m_ads.erase(m_ads.begin() + k);
    delete m_adsList->takeItem(k);
    // The list would otherwise select the ad that moved up into the removed place.
    m_adsList->selectionModel()->clear();
}

void CampaignPage::onAdSelected()
{
    const int k = selectedAd();
    if (k < 0 || k >= static_cast<int>(m_ads.size()))
        return;
    const Ad& ad = m_ads[static_cast<std::size_t>(k)];
    std::array<QString, kAdFieldCount> texts;
    for (std::size_t f = 0; f < kAdFieldCount; ++f)
        texts[f] = qs(ad.texts[f]);
    const auto editors = adEditors();
    for (std::size_t f = 0; f < kAdFieldCount; ++f)
        editors[f]->setText(texts[f]);
    showAdInPreview(texts);
}

void CampaignPage::onResponsiveAdsClicked()
{
    // Numbered ad groups have no name a {group} tag could take.
    const auto naming
        = m_naming[0]->isChecked() ? ads::AdGroupNaming::Numbered : ads::AdGroupNaming::Named;
    auto* dialog = new ResponsiveAdDialog(this, m_dialogs, m_responsiveAds, naming,
        m_adGroupNames ? m_adGroupNames() : std::vector<std::string> {});
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        m_responsiveAds = dialog->ads();
        emit edited();
        showResponsiveAdCount();
    });
    dialog->open();
}

void CampaignPage::showResponsiveAdCount()
{
    m_responsiveAdsButton->setText(m_responsiveAds.empty()
            ? qs(text::kRsaEditorButton)
            : qs(fillMessage(
                text::kRsaEditorButtonCount, { std::to_string(m_responsiveAds.size()) })));
}

void CampaignPage::fillFrom(const CampaignModel& model)
{
    const StepSettings& settings = model.settings();
    // The naming first: choosing keyword naming fills the ad group size box.
    m_naming[static_cast<std::size_t>(settings.naming)]->setChecked(true);
    if (const int language = m_language->findData(qs(themes::languageOf(model.themes().language)));
        language >= 0)
        m_language->setCurrentIndex(language);
    m_campaign->setText(qs(settings.campaignText));
    m_keywordsPerAdGroup->setText(qs(settings.keywordsPerAdGroupText));
    m_cpc->setText(qs(settings.cpcText));
    for (std::size_t i = 0; i < kMatchTypeCount; ++i)
        m_matchTypes[i]->setChecked(settings.matchTypeChecked[i]);
    m_ads = model.ads();
    const QSignalBlocker quiet(m_adsList);
    m_adsList->clear();
    for (const Ad& ad : m_ads)
        m_adsList->addItem(qs(ad.headline()));
    m_adsList->selectionModel()->clear();
    // The lines were checked when the project was read; a text no longer in the form leaves
    // the ads it could read.
    m_responsiveAds = ads::parseRsaText(responsiveAdText(model.responsiveAdLines())).text.ads;
    showResponsiveAdCount();
}

void CampaignPage::writeTo(CampaignModel& model) const
{
    StepSettings step = model.settings();
    step.campaignText = m_campaign->text().toStdString();
    for (std::size_t i = 0; i < m_naming.size(); ++i) {
        if (m_naming[i]->isChecked())
            step.naming = static_cast<AdGroupNaming>(i);
    }
    step.keywordsPerAdGroupText = m_keywordsPerAdGroup->text().toStdString();
    step.cpcText = m_cpc->text().toStdString();
    for (std::size_t i = 0; i < kMatchTypeCount; ++i)
        step.matchTypeChecked[i] = m_matchTypes[i]->isChecked();
    model.setSettings(std::move(step));
    ThemeSettings themes = model.themes();
    // Written from the language the box holds rather than the text it shows, so that the run
    // reads back the very language that was chosen.
    themes.language
        = themes::languageDisplayName(m_language->currentData().toString().toStdString());
    model.setThemes(std::move(themes));
    model.setAds(m_ads);
    model.setResponsiveAdLines(responsiveAdLinesOf(m_responsiveAds));
}

QWidget* CampaignPage::firstFocus() const
{
    return m_campaign;
}

QWidget* CampaignPage::refusedControl(StepField field) const
{
    switch (field) {
    case StepField::CampaignName:
        return m_campaign;
    case StepField::KeywordsPerAdGroup:
        return m_keywordsPerAdGroup;
    case StepField::MaxCpc:
        return m_cpc;
    case StepField::MatchTypes:
        return m_matchTypes[0];
    case StepField::Ads:
        return m_headline;
    case StepField::Keywords:
        break;
    }
    return nullptr;
}

void CampaignPage::setNavigationEnabled(bool enabled)
{
    m_next->setEnabled(enabled);
}

} // namespace plovera::gui
