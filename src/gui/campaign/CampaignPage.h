#pragma once

#include "core/campaign/Ads.h"
#include "core/campaign/StepChecks.h"
#include "gui/main/controls/Label.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <string>
#include <vector>

namespace plovera::gui {

// Step 1, "Set Campaign": the campaign settings and the ad editor with its preview and list.
// The controls are the only store of these settings; the window reads them through
// stepInputs(), checkedMatchTypes() and ads() when a step button is pressed.
class CampaignPage : public QFrame {
    Q_OBJECT
public:
    explicit CampaignPage(QWidget* parent);

    // The step 1 controls as the step checks read them (texts in UTF-8).
    plovera::StepInputs stepInputs() const;
    // The captions of the checked match type boxes, in box order (UTF-8).
    std::vector<std::string> checkedMatchTypes() const;
    // Every ad of the list, entry k of each of the five lists making ad k.
    std::vector<plovera::Ad> ads() const;

    Label* lblCampaign;
    QLineEdit* txtCampaign;
    Label* lblAdGroup;
    std::array<QRadioButton*, 2> optAdGroup;
    Label* lblKeyAdGrup;
    QLineEdit* txtKeyAdGroup;
    Label* lblCPC;
    QLineEdit* txtCPC;
    Label* lblAdsType;
    std::array<QCheckBox*, 3> chkType;
    Label* lblAdsNumber;
    QFrame* Line1;

    Label* Label4;
    QLineEdit* txtHeadline;
    Label* Label5;
    QLineEdit* txtDesc1;
    Label* Label6;
    QLineEdit* txtDesc2;
    Label* Label7;
    QLineEdit* txtDisplayURL;
    Label* Label8;
    QLineEdit* txtDestinationURL;
    QPushButton* cmdAdd;
    QPushButton* cmdRemove;
    Label* Label9;
    // Entry k of each list belongs to ad k; only the headlines are shown.
    std::array<QListWidget*, 5> lstAds;

    QFrame* FrameAds;
    Label* lblHeadline;
    Label* lblDesc1;
    Label* lblDesc2;
    Label* lblDisplayURL;

    QPushButton* cmdNext;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectHandlers();

    // Ad group naming: naming by keyword means three keywords per ad group, fixed.
    void optAdGroup_Click(int Index);
    void optAdGroup_LostFocus(int Index);

    // The number boxes take digits, the full stop and Enter. A handler that sets KeyAscii to 0
    // cancels the character before the box sees it.
    void txtKeyAdGroup_KeyPress(int& KeyAscii);
    void txtCPC_KeyPress(int& KeyAscii);
    static bool isNumberKey(int KeyAscii);

    void txtHeadline_Change();
    void txtDesc1_Change();
    void txtDesc2_Change();
    void txtDisplayURL_Change();
    void txtHeadline_GotFocus();
    void updateAdPreview();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void lstAds_Click(int Index);

    // The row selected in the visible list, or -1.
    int selectedAd() const;
    std::array<QLineEdit*, kAdFieldCount> adEditors() const;
};

} // namespace plovera::gui
