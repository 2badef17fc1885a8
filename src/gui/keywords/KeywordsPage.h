#pragma once

#include "main/controls/Label.h"
#include "main/controls/ProgressBar.h"
#include "main/controls/TextBox.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>

namespace plovera::gui {

// Step 2, "Set Keywords": the keyword box, its live counts and the progress of a run.
class KeywordsPage : public QFrame {
    Q_OBJECT
public:
    explicit KeywordsPage(QWidget* parent);

    Label* lblKeywords;
    Label* lblBar;
    ProgressBar* progressBar;
    TextBox* txtKeywords;
    Label* lblKeyCount;
    Label* lblAdGroupCount;
    Label* lblCampaignCount;
    QCheckBox* chkCleanUp;
    Label* lblDuplicate;
    QPushButton* cmdPrev;
    QPushButton* cmdNext;
};

} // namespace plovera::gui
