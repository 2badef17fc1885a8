#pragma once

// MainWindow is the whole program on screen: one fixed window with a banner, three step markers,
// a start page and three step pages. The pages gather the person's input and show results;
// the window hands that input to the core's CampaignRun, runs it on a worker thread when it is
// long, and gives what comes back to the pages. No count, message or list byte is composed
// here.
//
// The window also keeps the person's work as a project (core/project/): the campaign model it
// holds is what was last opened or saved; each page fills itself from it and writes its own
// part of it back when the project is saved, and the window marks it modified as soon as a
// page says it was edited. The project menu in the banner opens, saves and starts projects.

#include "core/WizardState.h"
#include "core/campaign/CampaignModel.h"
#include "core/plan/StepChecks.h"
#include "gui/main/controls/Dialogs.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

namespace plovera {
class CampaignPlan;
class CampaignRun;
} // namespace plovera

class QAction;
class QMenu;
class QTimer;
class QToolButton;

namespace plovera::gui {

class CampaignPage;
class ElidedLabel;
class HelpWindow;
class ImageBox;
class KeywordsPage;
class Label;
class RecoveryCopy;
class ResultsPage;
class RunController;
class SearchTermsDialog;
class StartPage;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The window's client area: the banner's width, down to the foot of the start page.
    static constexpr int kClientWidth = 800;
    static constexpr int kClientHeight = 506;

    explicit MainWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The settings as last read by a step button, and the live keyword counts.
    const WizardState& state() const { return m_state; }

    // Brings step 1, 2 or 3 to the front with the focus on its first control; anything else
    // leaves the display as it is.
    void showStep(int step);
    // Locks (false) or unlocks (true) the navigation buttons and the keyword box around a run.
    void setNavigationEnabled(bool enabled);

    // The status line under the pages: what just happened ("Copied 84 lines"), until the next
    // thing happens or the keywords change. Empty hides nothing: the line keeps its place.
    void showStatus(const QString& status);

    // Opens the project at path in place of the open one, once unsaved changes were saved or
    // let go; a project that cannot be read is reported. True when it was opened.
    bool openProject(const QString& path);
    // The open project's file; empty for a project never saved.
    const QString& projectPath() const { return m_projectPath; }
    // Whether the project has changes that are not saved.
    bool hasUnsavedChanges() const { return m_model.isModified(); }
    // The file that keeps the list of recent projects.
    static QString recentProjectsFile();

    // Keeps a recovery copy of unsaved changes in folder, written delayMs after the last change
    // (gui/main/RecoveryCopy.h).
    void enableRecovery(const QString& folder, int delayMs = 3000);
    // Offers to restore the copy a crashed or killed window left in the recovery folder. True
    // when it was restored; either way the old copy is gone afterwards.
    bool offerRecovery();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Opens the help page beside the window (F1).
    void showHelp();
    void buildStepDisplay();
    void connectPages();
    void setTabOrder();

    // Next (step 1), Process (step 2) and Close (step 3): read the settings, recount, check,
    // go on.
    void onNextClicked(int step);
    // Step 2's counts from the plan of what the pages hold now (in theme naming, once the
    // keywords are grouped), after every open, restore and change of the settings or themes.
    void recount();
    // The counts of a run of what the pages hold, grouped where the naming needs it.
    void takeCountsOf(const CampaignRun& run);
    // The run's plan, grouping the keywords where the naming needs it; none where the settings
    // make no grouping.
    static const CampaignPlan* planOf(const CampaignRun& run);
    // The ad group names the responsive ad editor counts and previews {group} with.
    std::vector<std::string> adGroupNamesForAds() const;
    // Duplicate removal when asked for and the three lists, on a worker thread; the lists
    // reach the result boxes only once all three are built.
    void process(CampaignRun& run);
    // Step 2's "Themes…": the chosen themes edited in their dialog.
    void editThemes();
    // The same with the focus on `focus` (the page's first control when null).
    void showStep(int step, QWidget* focus);
    // A refused step button: the message, then the page with the focus on what it is about.
    void showRefusal(const StepCheckFailure& refused);
    // Asks whether to quit; true to close.
    bool confirmQuit();
    // An "Error" message box with the critical icon and one OK button.
    void showError(const std::string& message);

    void buildProjectMenu();
    void newProject();
    void chooseAndOpenProject();
    // Save and Save As: false when nothing was saved (cancelled, or the write failed).
    bool saveProject();
    bool saveProjectAs();
    // The pages' parts gathered into the model, written to path in one go (the old file stays
    // whole until the new one is complete).
    bool writeProjectFile(const QString& path);
    // Before the project is closed: Save, Discard or Cancel while there are unsaved changes.
    // True to go on.
    bool settleUnsavedChanges();
    // Puts the model into the pages and shows step 1 if a step was shown.
    void showModel();
    // The pages' parts and the chosen themes into model, and back.
    void writeModelTo(CampaignModel& model) const;
    // The window's model with what the pages hold now written into it, as a run reads it.
    CampaignModel modelOfPages() const;
    void fillFromModel();
    void onEdited();
    void updateTitle();
    void rememberRecentProject(const QString& path);
    void fillRecentMenu();
    // "Search Terms…": the dialog for the project's report, thresholds and keywords; what it
    // adds goes into the negatives or the keyword box and marks the project unsaved.
    void openSearchTerms();
    void addFromSearchTerms(const std::string& negatives, const std::string& keywords);

    WizardState m_state;
    Dialogs& m_dialogs;
    QPixmap m_banner;

    StartPage* m_startPage = nullptr;
    CampaignPage* m_campaignPage = nullptr;
    KeywordsPage* m_keywordsPage = nullptr;
    ResultsPage* m_resultsPage = nullptr;
    HelpWindow* m_help = nullptr;
    std::array<QWidget*, 3> m_pages {};

    // The step display over the banner: a marker for each step, reached or pending, with its
    // digit over it and its title under it.
    std::array<ImageBox*, 3> m_reachedMarkers {};
    std::array<ImageBox*, 3> m_pendingMarkers {};
    std::array<Label*, 3> m_stepDigits {};

    // The one long pass at a time; the quit question cancels it.
    RunController* m_runs = nullptr;
    // Theme naming groups the keywords for the counts a moment after the typing stops.
    QTimer* m_recountTimer = nullptr;
    ElidedLabel* m_status = nullptr;
    bool m_waitCursor = false;
    // Where the focus was when a pass locked the navigation: a locked button gives its focus
    // away, and it comes back there when the pass ends.
    QPointer<QWidget> m_focusBeforeRun;
    // Theme naming's chosen themes from the Themes dialog, and where the rest goes.
    std::vector<std::string> m_chosenThemes;
    bool m_unthemedAutomatic = false;

    CampaignModel m_model;
    QString m_projectPath;
    // While the pages are filled from the model, their edits are not the person's.
    bool m_fillingPages = false;
    QToolButton* m_projectButton = nullptr;
    QMenu* m_recentMenu = nullptr;
    SearchTermsDialog* m_searchTerms = nullptr;
    RecoveryCopy* m_recovery = nullptr;
    QString m_recoveryFolder;
};

} // namespace plovera::gui
