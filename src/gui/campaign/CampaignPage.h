#pragma once

#include "main/controls/Label.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace plovera::gui {

// Step 1, "Set Campaign": the campaign settings and the ad editor with its preview and list.
class CampaignPage : public QFrame {
    Q_OBJECT
public:
    explicit CampaignPage(QWidget* parent);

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
};

} // namespace plovera::gui
