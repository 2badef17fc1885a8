#include "gui/campaign/CampaignPage.h"

#include "core/text.h"
#include "gui/main/controls/Controls.h"

#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace plovera::gui {

namespace {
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
    QWidget* parent, const char* name, std::string_view text, int maxLength, int top, int width)
{
    auto* edit = makeLineEdit(parent, name, text, maxLength, 1920, top, width, 285);
    setTextColour(edit, colours::blue);
    return edit;
}

QPushButton* arrowButton(QWidget* parent, const char* name, std::string_view caption, int top)
{
    auto* button = makeButton(parent, name, -1, caption, 4920, top, 495, 435);
    button->setFont(designFont(12, true));
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(192, 192, 255); border: 1px solid rgb(96, 96, 176);"
        " border-radius: 3px; }"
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

// Focus that moves because another window or a context menu took it is not the user moving
// about in the page.
bool movesWithinWindow(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
} // namespace

CampaignPage::CampaignPage(QWidget* parent)
    : QFrame(parent)
{
    setUpPage(this, "FrameStep", 0, 11655, 5775);

    lblCampaign = makeLabel(this, "lblCampaign", text::kCampaignLabel, 480, 480, bold12());
    txtCampaign = settingsBox(this, "txtCampaign", text::kDefaultCampaign, 256, 480);

    lblAdGroup = makeLabel(this, "lblAdGroup", text::kAdGroupLabel, 480, 1080, bold12());
    const std::array<std::string_view, 2> namings { text::kAdGroupFromCampaign,
        text::kAdGroupFromKeyword };
    for (int i = 0; i < 2; ++i) {
        optAdGroup[i] = named(new QRadioButton(qs(namings[i]), this), "optAdGroup", i);
        optAdGroup[i]->setFont(bold12());
        placeTw(optAdGroup[i], 6360, 1080 + 360 * i, 4935, 375);
    }
    optAdGroup[0]->setChecked(true);

    lblKeyAdGrup = makeLabel(this, "lblKeyAdGrup", text::kKeyAdGroupLabel, 480, 1920, bold12());
    txtKeyAdGroup
        = settingsBox(this, "txtKeyAdGroup", text::kDefaultKeyAdGroup, kNoTypingLimit, 1920);
    lblCPC = makeLabel(this, "lblCPC", text::kCpcLabel, 480, 2400, bold12());
    txtCPC = settingsBox(this, "txtCPC", text::kDefaultCpc, kNoTypingLimit, 2400);

    lblAdsType = makeLabel(this, "lblAdsType", text::kAdsTypeLabel, 480, 2880, bold12());
    const std::array<std::string_view, 3> types { text::kMatchBroad, text::kMatchExact,
        text::kMatchPhrase };
    const std::array<int, 3> typeLefts { 6360, 7800, 9120 };
    for (int i = 0; i < 3; ++i) {
        chkType[i] = named(new QCheckBox(qs(types[i]), this), "chkType", i);
        chkType[i]->setFont(bold12());
        chkType[i]->setChecked(true);
        placeTw(chkType[i], typeLefts[i], 3000, 1215, 255);
    }

    lblAdsNumber = makeLabel(this, "lblAdsNumber", text::kAdsNumberLabel, 480, 3360, bold12());
    Line1 = named(new QFrame(this), "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(tw(3360), tw(3480) - 1, tw(11400) - tw(3360), 2);

    Label4 = makeLabel(this, "Label4", text::kHeadlineLabel, 600, 3840);
    txtHeadline = adBox(this, "txtHeadline", text::kDefaultHeadline, 25, 3840, 2175);
    Label5 = makeLabel(this, "Label5", text::kDesc1Label, 600, 4200);
    txtDesc1 = adBox(this, "txtDesc1", text::kDefaultDesc1, 35, 4200, 2895);
    Label6 = makeLabel(this, "Label6", text::kDesc2Label, 600, 4560);
    txtDesc2 = adBox(this, "txtDesc2", text::kDefaultDesc2, 35, 4560, 2895);
    Label7 = makeLabel(this, "Label7", text::kDisplayUrlLabel, 600, 4920);
    txtDisplayURL = adBox(this, "txtDisplayURL", text::kDefaultDisplayUrl, 256, 4920, 2895);
    Label8 = makeLabel(this, "Label8", text::kDestinationUrlLabel, 600, 5280);
    txtDestinationURL
        = adBox(this, "txtDestinationURL", text::kDefaultDestinationUrl, 1024, 5280, 5895);

    cmdAdd = arrowButton(this, "cmdAdd", text::kAddAd, 4080);
    cmdRemove = arrowButton(this, "cmdRemove", text::kRemoveAd, 4560);

    Label9 = makeLabel(this, "Label9", text::kAdsListLabel, 5520, 3840);
    for (int i = 0; i < 5; ++i) {
        lstAds[i] = named(new QListWidget(this), "lstAds", i);
        lstAds[i]->setSortingEnabled(false);
        if (i == 0) {
            placeTw(lstAds[i], 5520, 4080, 2295, 1005);
        } else {
            lstAds[i]->resize(tw(2655), tw(1005));
            lstAds[i]->hide();
        }
    }

    FrameAds = named(new QFrame(this), "FrameAds");
    FrameAds->setFrameShape(QFrame::StyledPanel);
    FrameAds->setFrameShadow(QFrame::Sunken);
    setWhiteBackground(FrameAds);
    placeTw(FrameAds, 7920, 3720, 3495, 1335);
    const QFont previewFont = designFont(9.75);
    lblHeadline = makeLabel(
        FrameAds, "lblHeadline", text::kDefaultHeadline, 120, 240, designFont(9.75, true));
    setTextColour(lblHeadline, colours::blue);
    lblDesc1 = makeLabel(FrameAds, "lblDesc1", text::kDefaultDesc1, 120, 480, previewFont);
    setTextColour(lblDesc1, colours::black);
    lblDesc2 = makeLabel(FrameAds, "lblDesc2", text::kDefaultDesc2, 120, 720, previewFont);
    setTextColour(lblDesc2, colours::black);
    lblDisplayURL
        = makeLabel(FrameAds, "lblDisplayURL", text::kDefaultDisplayUrl, 120, 960, previewFont);
    setTextColour(lblDisplayURL, colours::green);

    cmdNext = makeButton(this, "cmdNext", 0, text::kNext, 10560, 5160, 855, 375);

    // Digits and full stops need no input method, and one would commit composed characters
    // past the key filter.
    txtKeyAdGroup->setAttribute(Qt::WA_InputMethodEnabled, false);
    txtCPC->setAttribute(Qt::WA_InputMethodEnabled, false);

    connectHandlers();
}

void CampaignPage::connectHandlers()
{
    for (int i = 0; i < 2; ++i) {
        connect(optAdGroup[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                optAdGroup_Click(i);
        });
        optAdGroup[i]->installEventFilter(this);
    }
    txtKeyAdGroup->installEventFilter(this);
    txtCPC->installEventFilter(this);

    connect(txtHeadline, &QLineEdit::textChanged, this, [this] { txtHeadline_Change(); });
    connect(txtDesc1, &QLineEdit::textChanged, this, [this] { txtDesc1_Change(); });
    connect(txtDesc2, &QLineEdit::textChanged, this, [this] { txtDesc2_Change(); });
    connect(txtDisplayURL, &QLineEdit::textChanged, this, [this] { txtDisplayURL_Change(); });
    txtHeadline->installEventFilter(this);

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    // Only the user changes the selection: the add and remove handlers block these signals.
    connect(lstAds[0], &QListWidget::itemSelectionChanged, this, [this] { lstAds_Click(0); });
}

bool CampaignPage::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == txtKeyAdGroup || watched == txtCPC) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (!typesText(*key))
                return false;
            // One KeyPress per character typed; any refusal drops the whole key.
            for (const uint code : key->text().toUcs4()) {
                int KeyAscii = static_cast<int>(code);
                if (watched == txtKeyAdGroup)
                    txtKeyAdGroup_KeyPress(KeyAscii);
                else
                    txtCPC_KeyPress(KeyAscii);
                if (KeyAscii == 0)
                    return true;
            }
        }
        return false;
    case QEvent::FocusOut:
        for (int i = 0; i < 2; ++i)
            if (watched == optAdGroup[i] && movesWithinWindow(event))
                optAdGroup_LostFocus(i);
        return false;
    case QEvent::FocusIn:
        if (watched == txtHeadline && movesWithinWindow(event))
            txtHeadline_GotFocus();
        return false;
    default:
        return false;
    }
}

void CampaignPage::optAdGroup_Click(int)
{
    if (optAdGroup[0]->isChecked()) {
        txtKeyAdGroup->setEnabled(true);
    } else {
        txtKeyAdGroup->setText(qs(text::kKeywordNamingKeyAdGroup));
        txtKeyAdGroup->setEnabled(false);
    }
}

void CampaignPage::optAdGroup_LostFocus(int Index)
{
    optAdGroup_Click(Index);
}

void CampaignPage::txtKeyAdGroup_KeyPress(int& KeyAscii)
{
    if (!isNumberKey(KeyAscii))
        KeyAscii = 0;
}

void CampaignPage::txtCPC_KeyPress(int& KeyAscii)
{
    if (!isNumberKey(KeyAscii))
        KeyAscii = 0;
}

bool CampaignPage::isNumberKey(int KeyAscii)
{
    constexpr int enter = 13;
    constexpr int fullStop = 46;
    return (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == enter || KeyAscii == fullStop;
}

void CampaignPage::txtHeadline_Change()
{
    lblHeadline->setCaption(txtHeadline->text());
}
void CampaignPage::txtDesc1_Change()
{
    lblDesc1->setCaption(txtDesc1->text());
}
void CampaignPage::txtDesc2_Change()
{
    lblDesc2->setCaption(txtDesc2->text());
}
void CampaignPage::txtDisplayURL_Change()
{
    lblDisplayURL->setCaption(txtDisplayURL->text());
}

void CampaignPage::txtHeadline_GotFocus()
{
    updateAdPreview();
}

void CampaignPage::updateAdPreview()
{
    lblHeadline->setCaption(txtHeadline->text());
    lblDesc1->setCaption(txtDesc1->text());
    lblDesc2->setCaption(txtDesc2->text());
    lblDisplayURL->setCaption(txtDisplayURL->text());
}

std::array<QLineEdit*, kAdFieldCount> CampaignPage::adEditors() const
{
    return { txtHeadline, txtDesc1, txtDesc2, txtDisplayURL, txtDestinationURL };
}

int CampaignPage::selectedAd() const
{
    const QModelIndexList rows = lstAds[0]->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void CampaignPage::cmdAdd_Click()
{
    const auto editors = adEditors();
    std::array<std::string, kAdFieldCount> texts;
    std::array<std::string_view, kAdFieldCount> views;
    for (std::size_t f = 0; f < kAdFieldCount; ++f) {
        texts[f] = editors[f]->text().toStdString();
        views[f] = texts[f];
    }
    const Ad ad = makeAd(views);
    const QSignalBlocker quiet(lstAds[0]);
    for (std::size_t f = 0; f < kAdFieldCount; ++f)
        lstAds[f]->addItem(qs(ad.texts[f]));
}

void CampaignPage::cmdRemove_Click()
{
    const int k = selectedAd();
    if (k < 0)
        return;
    const QSignalBlocker quiet(lstAds[0]);
    // The visible list goes last, so that its selection still names the ad while the hidden
    // lists are trimmed.
    for (const int i : { 1, 2, 3, 4, 0 })
        delete lstAds[i]->takeItem(k);
    // The list would otherwise select the ad that moved up into the removed place.
    lstAds[0]->selectionModel()->clear();
}

void CampaignPage::lstAds_Click(int)
{
    const int k = selectedAd();
    if (k < 0)
        return;
    std::array<QString, kAdFieldCount> entry;
    for (std::size_t f = 0; f < kAdFieldCount; ++f)
        if (const QListWidgetItem* item = lstAds[f]->item(k))
            entry[f] = item->text();
    const auto editors = adEditors();
    for (std::size_t f = 0; f < kAdFieldCount; ++f)
        editors[f]->setText(entry[f]);
    lblHeadline->setCaption(entry[kAdHeadline]);
    lblDesc1->setCaption(entry[kAdDesc1]);
    lblDesc2->setCaption(entry[kAdDesc2]);
    lblDisplayURL->setCaption(entry[kAdDisplayUrl]);
}

plovera::StepInputs CampaignPage::stepInputs() const
{
    plovera::StepInputs inputs;
    inputs.campaignText = txtCampaign->text().toStdString();
    inputs.keyAdGroupText = txtKeyAdGroup->text().toStdString();
    inputs.cpcText = txtCPC->text().toStdString();
    inputs.adGroupFromCampaign = optAdGroup[0]->isChecked();
    for (std::size_t i = 0; i < chkType.size(); ++i)
        inputs.matchTypeChecked[i] = chkType[i]->isChecked();
    inputs.adsCount = lstAds[0]->count();
    return inputs;
}

std::vector<std::string> CampaignPage::checkedMatchTypes() const
{
    std::vector<std::string> types;
    for (const QCheckBox* box : chkType)
        if (box->isChecked())
            types.push_back(box->text().toStdString());
    return types;
}

std::vector<plovera::Ad> CampaignPage::ads() const
{
    const int count = lstAds[0]->count();
    std::vector<plovera::Ad> list(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        for (std::size_t f = 0; f < kAdFieldCount; ++f)
            if (const QListWidgetItem* item = lstAds[f]->item(k))
                list[static_cast<std::size_t>(k)].texts[f] = item->text().toStdString();
    return list;
}

} // namespace plovera::gui
