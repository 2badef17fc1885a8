#pragma once

// MainWindow is the whole program on screen: one fixed window with a banner, three step markers, a
// start page and three step pages. It reads controls, asks the core for every number, message
// and list, and writes the answers back; nothing it shows is composed here.

#include "core/WizardState.h"
#include "gui/main/controls/Dialogs.h"
#include "gui/main/controls/ImageBox.h"
#include "gui/main/controls/Label.h"

#include <QFrame>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <string>

namespace plovera::gui {

class StartPage;
class CampaignPage;
class KeywordsPage;
class ResultsPage;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The window's client area: the banner's width, down to the foot of the start page.
    static constexpr int kClientWidth = 800;
    static constexpr int kClientHeight = 506;

    explicit MainWindow(Dialogs& dialogs, QWidget* parent = nullptr);

    WizardState& state() { return m_state; }
    const WizardState& state() const { return m_state; }

    // Steps are 1 to 3; anything else leaves the display as it is.
    void showStep(int step);
    // Locks (false) or unlocks (true) the navigation buttons and the keyword box around a run.
    void setNavigationEnabled(bool enabled);
    // Next (0), Process (1) and Close (2): re-read the settings, recount, check, go on.
    void cmdNext_Click(int Index);
    // The generation run: duplicate removal when asked for, then the three lists, shown in
    // the result boxes only once all three are built. Throws when the run fails; the boxes
    // then keep what they held.
    void ProcessResult();

    // The pages.
    StartPage* FrameStart;
    CampaignPage* step1;
    KeywordsPage* step2;
    ResultsPage* step3;
    std::array<QFrame*, 3> FrameStep;

    // The step display over the banner.
    std::array<ImageBox*, 3> imgTrue;
    std::array<ImageBox*, 3> imgFalse;
    std::array<Label*, 3> lblStep;
    Label* Label1;
    Label* Label2;
    Label* Label3;

    // The navigation buttons; they live on the step pages.
    std::array<QPushButton*, 3> cmdNext;
    std::array<QPushButton*, 2> cmdPrev;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
    // Asks whether to quit; sets Cancel to 1 to keep the window open.
    void Form_Unload(int& Cancel);
    void imgStart_MouseMove(int Index);
    void Image1_MouseMove();
    void imgStart_Click(int Index);
    void cmdPrev_Click(int Index);

    void buildStepDisplay();
    void connectHandlers();
    void setTabOrder();
    // Runs ProcessResult under the navigation lock. A failure has been reported by the time
    // this returns Failed; Abandoned means the person agreed to quit during the run.
    enum class RunOutcome { Done, Failed, Abandoned };
    RunOutcome runGeneration();
    // An "Error" message box with the critical icon and one OK button.
    void showError(const std::string& message);

    // Thrown out of a message-loop turn of a run once the person has agreed to quit.
    struct RunAbandoned { };

    WizardState m_state;
    Dialogs& m_dialogs;
    QPixmap m_banner;
    bool m_waitCursor = false;
    bool m_quitting = false;
};

} // namespace plovera::gui
