#include "campaign/CampaignPage.h"

#include "main/controls/Controls.h"
#include "text.h"

namespace plovera::gui {

namespace {
    QFont bold12() { return designFont(12, true); }

    QLineEdit* settingsBox(QWidget* parent, const char* name, std::string_view text, int maxLength,
        int top)
    {
        auto* edit = makeLineEdit(parent, name, text, maxLength, 6360, top, 3255, 375);
        edit->setFont(bold12());
        setTextColour(edit, colours::blue);
        return edit;
    }

    QLineEdit* adBox(QWidget* parent, const char* name, std::string_view text, int maxLength,
        int top, int width)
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
    txtKeyAdGroup = settingsBox(this, "txtKeyAdGroup", text::kDefaultKeyAdGroup, kNoTypingLimit, 1920);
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
    lblHeadline
        = makeLabel(FrameAds, "lblHeadline", text::kDefaultHeadline, 120, 240, designFont(9.75, true));
    setTextColour(lblHeadline, colours::blue);
    lblDesc1 = makeLabel(FrameAds, "lblDesc1", text::kDefaultDesc1, 120, 480, previewFont);
    setTextColour(lblDesc1, colours::black);
    lblDesc2 = makeLabel(FrameAds, "lblDesc2", text::kDefaultDesc2, 120, 720, previewFont);
    setTextColour(lblDesc2, colours::black);
    lblDisplayURL
        = makeLabel(FrameAds, "lblDisplayURL", text::kDefaultDisplayUrl, 120, 960, previewFont);
    setTextColour(lblDisplayURL, colours::green);

    cmdNext = makeButton(this, "cmdNext", 0, text::kNext, 10560, 5160, 855, 375);
}

} // namespace plovera::gui
