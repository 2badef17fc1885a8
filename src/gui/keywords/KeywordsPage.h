#pragma once

#include "gui/main/controls/Label.h"
#include "gui/main/controls/ProgressBar.h"
#include "gui/main/controls/TextBox.h"

#include "core/Progress.h"
#include "core/WizardState.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QPushButton>

namespace plovera::gui {

// Step 2, "Set Keywords": the keyword box, its live counts and the progress of a run.
class KeywordsPage : public QFrame {
    Q_OBJECT
public:
    // The page keeps the window's figures current as the keyword box changes.
    KeywordsPage(QWidget* parent, WizardState& state);

    // Recounts the keyword lines into the figures and shows them.
    void txtKeywords_Change();
    // Shows the three counts of the figures under the box.
    void showCounts();
    // Rewrites the keyword box with every keyword once, cleaned, in its first place, and
    // reports the duplicates it dropped. Progress may throw to abandon the pass, in which case
    // the box keeps its text.
    void removeDuplicateKeywords(Progress& progress);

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

private:
    WizardState& m_state;
    QElapsedTimer m_sinceDuplicateCaption;
};

} // namespace plovera::gui
