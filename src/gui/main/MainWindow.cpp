#include "gui/main/MainWindow.h"

#include "assets/PictureLayout.h"
#include "assets/Pictures.h"
#include "core/Messages.h"
#include "core/Title.h"
#include "core/ads/AdPreview.h"
#include "core/keywords/Keywords.h"
#include "core/project/ProjectFile.h"
#include "core/run/CampaignRun.h"
#include "core/text.h"
#include "core/themes/ThemeGrouping.h"
#include "gui/campaign/CampaignPage.h"
#include "gui/generate/BackgroundRun.h"
#include "gui/generate/RunController.h"
#include "gui/keywords/KeywordsPage.h"
#include "gui/keywords/ThemesDialog.h"
#include "gui/main/HelpWindow.h"
#include "gui/main/RecoveryCopy.h"
#include "gui/main/StartPage.h"
#include "gui/main/controls/Controls.h"
#include "gui/main/controls/FileSink.h"
#include "gui/main/controls/FocusRing.h"
#include "gui/main/controls/ImageBox.h"
#include "gui/main/controls/OfferedNames.h"
#include "gui/results/ResultsPage.h"
#include "gui/searchterms/SearchTermsDialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plovera::gui {

namespace {
// Whether two texts hold the same keywords in the same order; blank lines are no keywords, so
// the kept text of a list without duplicates is no change.
bool sameKeywords(const KeywordLines& a, const KeywordLines& b)
{
    std::int64_t i = 1;
    std::int64_t j = 1;
    std::string x;
    std::string y;
    for (;;) {
        while (i <= a.lineCount() && isBlankKeyword(keywordLine(a, i)))
            ++i;
        while (j <= b.lineCount() && isBlankKeyword(keywordLine(b, j)))
            ++j;
        if (i > a.lineCount() || j > b.lineCount())
            return i > a.lineCount() && j > b.lineCount();
        keywordLine(a, i++, x);
        keywordLine(b, j++, y);
        if (x != y)
            return false;
    }
}
} // namespace

MainWindow::MainWindow(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_dialogs(dialogs)
    , m_banner(pictures::load(pictures::banner))
{
    setObjectName(QStringLiteral("frmMain"));
    setFont(defaultDesignFont());
    setWhiteBackground(this);
    setWindowIcon(pictures::windowIcon());
    setWindowTitle(qs(plovera::windowTitle()));
    setFixedSize(kClientWidth, kClientHeight);
    setStartupLimits(m_state);

    new FocusRing(this);
    m_runs = new RunController(this);
    buildStepDisplay();
    m_startPage = new StartPage(this);
    m_campaignPage = new CampaignPage(this, m_dialogs);
    m_keywordsPage = new KeywordsPage(this, m_state, m_dialogs, *m_runs);
    m_resultsPage = new ResultsPage(this, m_dialogs, *m_runs);
    m_pages = { m_campaignPage, m_keywordsPage, m_resultsPage };
    moveTw(m_startPage, 120, 1560);
    for (QWidget* page : m_pages) {
        moveTw(page, 120, 1560);
        page->hide();
    }
    // In the strip under the pages, so the wizard's layout stays as it is.
    m_status = named(new ElidedLabel({}, this, kClientWidth - 2 * tw(120)), "lblStatus");
    m_status->setFont(defaultDesignFont());
    moveTw(m_status, 120, 1560 + 5775);
    setTextColour(m_status, colours::black);
    // The digits lie over the markers.
    for (Label* digit : m_stepDigits)
        digit->raise();

    m_recountTimer = new QTimer(this);
    m_recountTimer->setSingleShot(true);
    m_recountTimer->setInterval(300);
    connect(m_recountTimer, &QTimer::timeout, this, &MainWindow::recount);
    m_campaignPage->setAdGroupNamesSource([this] { return adGroupNamesForAds(); });
    connectPages();
    setTabOrder();
    buildProjectMenu();
    m_fillingPages = true;
    writeModelTo(m_model);
    m_fillingPages = false;
    m_model.markSaved();
    // F1 anywhere in the window, whatever has the focus.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, &MainWindow::showHelp);
    // The start button is the one thing to do on the start page.
    m_startPage->setFocus();

    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow() = default;

void MainWindow::showHelp()
{
    if (!m_help)
        m_help = new HelpWindow(this);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void MainWindow::buildStepDisplay()
{
    using namespace pictures;
    const std::array<int, 3> digitLefts { 7400, 9075, 10760 };
    const QPixmap reached = pictures::load(pictures::stepReached);
    const QPixmap pending = pictures::load(pictures::stepPending);
    for (int k = 0; k < 3; ++k) {
        m_reachedMarkers[k] = named(new ImageBox(reached, this), "imgTrue", k);
        placeTw(m_reachedMarkers[k], kStepMarkerLefts[k], kStepMarkerTop, kStepMarkerSize,
            kStepMarkerSize);
    }
    // Created after the reached markers, so each lies above its partner.
    for (int k = 0; k < 3; ++k) {
        m_pendingMarkers[k] = named(new ImageBox(pending, this), "imgFalse", k);
        placeTw(m_pendingMarkers[k], kStepMarkerLefts[k], kStepMarkerTop, kStepMarkerSize,
            kStepMarkerSize);
    }
    for (int k = 0; k < 3; ++k) {
        m_stepDigits[k] = makeLabel(
            this, "lblStep", std::to_string(k + 1), digitLefts[k], 720, designFont(12, true));
        m_stepDigits[k]->setObjectName(controlName("lblStep", k));
        m_stepDigits[k]->setAlignment(Qt::AlignCenter);
        setTextColour(m_stepDigits[k], colours::stepPending);
        for (QWidget* marker :
            { static_cast<QWidget*>(m_stepDigits[k]), static_cast<QWidget*>(m_reachedMarkers[k]),
                static_cast<QWidget*>(m_pendingMarkers[k]) })
            marker->setToolTip(qs(text::kStepTips[static_cast<std::size_t>(k)]));
    }
    makeLabel(this, "Label1", text::kStepTitle1, 6960, 1200);
    makeLabel(this, "Label2", text::kStepTitle2, 8640, 1200);
    makeLabel(this, "Label3", text::kStepTitle3, 10560, 1200);
}

void MainWindow::connectPages()
{
    connect(m_startPage, &StartPage::startClicked, this, [this] {
        m_startPage->hide();
        showStep(1);
    });
    connect(m_campaignPage, &CampaignPage::nextClicked, this, [this] { onNextClicked(1); });
    connect(m_keywordsPage, &KeywordsPage::processClicked, this, [this] { onNextClicked(2); });
    connect(m_keywordsPage, &KeywordsPage::previousClicked, this, [this] { showStep(1); });
    connect(m_keywordsPage, &KeywordsPage::themesClicked, this, &MainWindow::editThemes);
    connect(m_resultsPage, &ResultsPage::closeClicked, this, [this] { onNextClicked(3); });
    connect(m_resultsPage, &ResultsPage::previousClicked, this, [this] { showStep(2); });
    connect(m_runs, &RunController::runningChanged, this,
        [this](bool running) { setNavigationEnabled(!running); });
    connect(m_resultsPage, &ResultsPage::statusChanged, this, &MainWindow::showStatus);
    connect(m_campaignPage, &CampaignPage::statusChanged, this, &MainWindow::showStatus);
    // What the line said was about keywords that are no longer there.
    connect(m_keywordsPage, &KeywordsPage::keywordsChanged, this, [this] {
        showStatus({});
        // Theme naming's ad groups follow from grouping the keywords, not from their count.
        if (m_keywordsPage->countsNeedGrouping())
            m_recountTimer->start();
    });
    connect(m_keywordsPage, &KeywordsPage::negativesChanged, this, [this] {
        m_resultsPage->setNegatives(
            m_keywordsPage->negativesText(), m_keywordsPage->crossNegatives());
    });
    connect(m_campaignPage, &CampaignPage::edited, this, &MainWindow::onEdited);
    connect(m_keywordsPage, &KeywordsPage::edited, this, &MainWindow::onEdited);
    connect(m_resultsPage, &ResultsPage::edited, this, &MainWindow::onEdited);
}

void MainWindow::setTabOrder()
{
    // Each page in the order of the screen; only the page in front is shown, so Tab never
    // leaves it.
    const std::vector<const char*> order { "txtCampaign", "optAdGroup(0)", "optAdGroup(1)",
        "optAdGroup(2)", "cboLanguage", "txtKeyAdGroup", "txtCPC", "chkType(0)", "chkType(1)",
        "chkType(2)", "txtHeadline", "txtDesc1", "txtDesc2", "txtDisplayURL", "txtDestinationURL",
        "cmdAdd", "lstAds(0)", "cmdRemove", "cmdResponsiveAds", "cmdNext(0)", "txtKeywords",
        "chkCleanUp", "cmdThemes", "cmdNegatives", "cmdPrev(0)", "cmdNext(1)", "optResult(0)",
        "optResult(1)", "optResult(2)", "txtAdGroupList", "txtKeywordList", "txtAdTextList",
        "cmdSaveFile", "cmdCopy", "cmdPrev(1)", "cmdNext(2)" };
    QWidget* previous = nullptr;
    for (const char* name : order) {
        auto* control = findChild<QWidget*>(QLatin1String(name));
        Q_ASSERT(control);
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_banner);
}

void MainWindow::showStep(int step)
{
    showStep(step, nullptr);
}

void MainWindow::showStep(int step, QWidget* focus)
{
    if (step < 1 || step > 3)
        return;
    const int i = step - 1;
    for (int k = 0; k < 3; ++k) {
        const bool reached = k <= i;
        m_pendingMarkers[k]->setVisible(!reached);
        m_reachedMarkers[k]->setVisible(reached);
        setTextColour(m_stepDigits[k], reached ? colours::stepReached : colours::stepPending);
    }
    // The pages behind are hidden, not just covered: a covered page's controls would still
    // take the focus, unseen.
    m_pages[i]->show();
    m_pages[i]->raise();
    for (int k = 0; k < 3; ++k)
        if (k != i)
            m_pages[k]->hide();
    if (!focus) {
        const std::array<QWidget*, 3> firstFocus { m_campaignPage->firstFocus(),
            m_keywordsPage->firstFocus(), m_resultsPage->firstFocus() };
        focus = firstFocus[i];
    }
    focus->setFocus(Qt::OtherFocusReason);
}

void MainWindow::setNavigationEnabled(bool enabled)
{
    if (!enabled && !std::exchange(m_waitCursor, true))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (!enabled)
        m_focusBeforeRun = focusWidget();
    m_campaignPage->setNavigationEnabled(enabled);
    m_keywordsPage->setNavigationEnabled(enabled);
    m_resultsPage->setNavigationEnabled(enabled);
    if (enabled && std::exchange(m_waitCursor, false))
        QGuiApplication::restoreOverrideCursor();
    // What follows the pass (a page change, a refusal) may still move the focus on. The
    // window's own focus widget, not the application's: a file dialog may have just closed,
    // and the window gets the focus back only when it is active again.
    if (enabled && m_focusBeforeRun && m_focusBeforeRun->isVisible())
        m_focusBeforeRun->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showStatus(const QString& status)
{
    m_status->setCaption(status);
}

void MainWindow::onNextClicked(int step)
{
    if (m_runs->running())
        return;
    const CampaignModel model = modelOfPages();
    m_keywordsPage->setThemesOffered(model.settings().naming == AdGroupNaming::Theme);
    // Responsive ads written in the editor are the campaign's ads: no classic one is needed.
    CampaignRun run(model, model.responsiveAdLines().empty());
    // Process groups the keywords itself, after duplicate removal.
    if (step == 1)
        takeCountsOf(run);
    else
        m_state = run.state();

    switch (step) {
    case 1:
        if (const auto refused = run.checkSettings()) {
            showRefusal(*refused);
            return;
        }
        showStep(2);
        return;
    case 2:
        process(run);
        return;
    default:
        // Leaves through the same question as the close box.
        close();
        return;
    }
}

const CampaignPlan* MainWindow::planOf(const CampaignRun& run)
{
    const WizardState& read = run.state();
    // Settings that Next refuses make no grouping; the counts then say no ad group.
    if (run.settings().themes
        && !(read.keywordCount <= run.keywordLineLimit() && read.keywordsPerAdGroup > 0
            && read.keywordsPerAdGroup <= read.keywordLimit && read.matchTypeCount > 0))
        return nullptr;
    try {
        return &run.plan();
    } catch (const std::exception&) {
        // No plan, no counts: Process says why.
        return nullptr;
    }
}

std::vector<std::string> MainWindow::adGroupNamesForAds() const
{
    const CampaignModel model = modelOfPages();
    const CampaignRun run(model, false);
    const CampaignPlan* plan = planOf(run);
    return plan ? ads::namesToMeasure(*plan, run.keywords()) : std::vector<std::string> {};
}

void MainWindow::recount()
{
    const CampaignModel model = modelOfPages();
    takeCountsOf(CampaignRun(model, model.responsiveAdLines().empty()));
}

void MainWindow::takeCountsOf(const CampaignRun& run)
{
    const bool grouped = run.settings().themes.has_value();
    m_keywordsPage->setCountsNeedGrouping(grouped);
    if (grouped)
        (void)planOf(run);
    m_state = run.state();
    m_keywordsPage->showCounts();
}

void MainWindow::editThemes()
{
    const CampaignSettings settings = runSettingsOf(modelOfPages());
    if (!settings.themes)
        return;
    // Window-modal and not waited for, so that the window's tests drive it as a person does.
    auto* dialog = new ThemesDialog(this, m_keywordsPage->keywordSnapshot(),
        settings.themes->language, m_chosenThemes, m_unthemedAutomatic);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        std::vector<std::string> chosen = dialog->themes();
        const bool automatic = dialog->unthemedAutomatic();
        const bool changed = chosen != m_chosenThemes || automatic != m_unthemedAutomatic;
        m_chosenThemes = std::move(chosen);
        m_unthemedAutomatic = automatic;
        if (changed) {
            onEdited();
            recount();
        }
    });
    dialog->open();
}

void MainWindow::process(CampaignRun& run)
{
    // The duplicates found so far, told by the worker; shown at screen pace.
    std::atomic<std::int64_t> duplicates { 0 };
    std::unique_ptr<RunController::Pass> pass
        = m_runs->begin([this, &duplicates](const RunProgress::Reading& reading) {
              m_keywordsPage->showProgress(reading);
              if (const std::int64_t found = duplicates.load(std::memory_order_relaxed); found > 0)
                  m_keywordsPage->showDuplicates(found);
          });
    if (!pass)
        return;
    BackgroundRun& background = pass->run();
    showStatus({});
    m_keywordsPage->setProgressVisible(true);

    std::optional<StepCheckFailure> refused;
    std::optional<DuplicateRemovalResult> cleanedUp;
    std::array<std::string, ResultsPage::kListCount> lists;
    BackgroundRun::Outcome outcome = background.runOnWorker([&](Progress& progress) {
        refused = run.prepare(progress, &cleanedUp, [&duplicates](std::int64_t found) {
            duplicates.store(found, std::memory_order_relaxed);
        });
        if (refused)
            return;
        for (std::size_t i = 0; i < lists.size(); ++i)
            lists[i] = run.buildList(kAllLists[i], progress);
    });
    // The kept keywords replace the box's once the removal has finished, even when the lists
    // could not be made after it.
    if (outcome != BackgroundRun::Outcome::Cancelled && run.keptText()) {
        const std::string& kept = *run.keptText();
        const std::shared_ptr<const KeywordLines> before = m_keywordsPage->keywordSnapshot();
        // Processing is no edit of the project: only keywords that actually went mark it.
        m_fillingPages = true;
        if (background.runHere(
                [&](Progress& progress) { m_keywordsPage->setKeywords(kept, &progress); })
            == BackgroundRun::Outcome::Cancelled)
            outcome = BackgroundRun::Outcome::Cancelled;
        m_fillingPages = false;
        if (!sameKeywords(*before, *m_keywordsPage->keywordSnapshot()))
            onEdited();
    }
    if (outcome == BackgroundRun::Outcome::Finished && !refused)
        outcome = background.runHere(
            [&](Progress& progress) { m_resultsPage->takeLists(lists, progress); });

    // The running count belonged to the pass; the result goes where the person looks next.
    m_keywordsPage->showDuplicates(0);
    m_keywordsPage->setProgressVisible(false);
    const std::exception_ptr failure = background.failure();
    // Ends the pass: the navigation unlocks before any message or page change.
    pass.reset();

    switch (outcome) {
    case BackgroundRun::Outcome::Cancelled:
        // Cancel had the focus; it goes back to the box.
        showStep(2);
        return;
    case BackgroundRun::Outcome::Failed:
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            showError(generationFailedMessage(error));
        }
        showStep(2);
        return;
    case BackgroundRun::Outcome::Finished:
        if (refused) {
            showRefusal(*refused);
            return;
        }
        // The run grouped the kept keywords already: its counts are step 2's, with no second
        // grouping for the kept keywords that just went into the box.
        m_recountTimer->stop();
        m_state = run.state();
        m_keywordsPage->showCounts();
        m_resultsPage->setCampaignName(qs(run.state().campaignName));
        // The platform exports write this run whole, whatever is later done to the boxes.
        m_resultsPage->setRun(std::make_shared<const CampaignRun>(std::move(run)));
        m_resultsPage->setResponsiveAds(m_campaignPage->responsiveAds());
        showStep(3);
        if (cleanedUp && cleanedUp->duplicates > 0)
            showStatus(qs(duplicateCaption(cleanedUp->duplicates)));
        return;
    }
}

void MainWindow::showRefusal(const StepCheckFailure& refused)
{
    showError(refused.message);
    // The message box says that something is missing; the status line says what.
    showStatus(qs(refusedFieldStatus(refused.field)));
    // The focus goes to what is to be fixed.
    showStep(
        refused.step, refused.step == 1 ? m_campaignPage->refusedControl(refused.field) : nullptr);
}

void MainWindow::showError(const std::string& message)
{
    m_dialogs.message(
        this, qs(message), qs(text::kErrorTitle), Dialogs::Icon::Critical, Dialogs::Buttons::Ok);
}

bool MainWindow::confirmQuit()
{
    return m_dialogs.message(this, qs(text::kQuitText), qs(text::kQuitTitle),
               Dialogs::Icon::Question, Dialogs::Buttons::YesNo)
        == Dialogs::Answer::Yes;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!confirmQuit() || !settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    // A run in progress stops at its next progress report; the window waits for it to end
    // before it goes.
    m_runs->cancel();
    event->accept();
}

void MainWindow::buildProjectMenu()
{
    // A menu button in the banner's top right corner, where the banner has nothing: the
    // wizard's layout stays as it is. Alt+P opens it; the shortcuts work from every page.
    m_projectButton = named(new QToolButton(this), "cmdProject");
    m_projectButton->setText(qs(text::kProjectMenu));
    m_projectButton->setPopupMode(QToolButton::InstantPopup);
    m_projectButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_projectButton->setAutoRaise(true);
    // Out of the pages' Tab order, as the step display is.
    m_projectButton->setFocusPolicy(Qt::NoFocus);
    auto* menu = new QMenu(m_projectButton);
    menu->setObjectName(QStringLiteral("mnuProject"));
    const auto add = [&](std::string_view caption, const char* name, const QKeySequence& keys,
                         std::function<void()> slot) {
        QAction* action = menu->addAction(qs(caption));
        action->setObjectName(QLatin1String(name));
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WindowShortcut);
            // A menu's shortcuts work while the menu is closed only where the window has them.
            addAction(action);
        }
        connect(action, &QAction::triggered, this, std::move(slot));
    };
    add(text::kProjectMenuNew, "mnuNew", QKeySequence(Qt::CTRL | Qt::Key_N),
        [this] { newProject(); });
    // Ctrl+O is the keyword box's, for a keyword file; Open is in the menu.
    add(text::kProjectMenuOpen, "mnuOpen", {}, [this] { chooseAndOpenProject(); });
    m_recentMenu = menu->addMenu(qs(text::kProjectMenuRecent));
    m_recentMenu->setObjectName(QStringLiteral("mnuRecent"));
    connect(m_recentMenu, &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);
    fillRecentMenu();
    menu->addSeparator();
    add(text::kProjectMenuSearchTerms, "mnuSearchTerms", {}, [this] { openSearchTerms(); });
    menu->addSeparator();
    add(text::kProjectMenuSave, "mnuSave", QKeySequence(Qt::CTRL | Qt::Key_S),
        [this] { saveProject(); });
    add(text::kProjectMenuSaveAs, "mnuSaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        [this] { saveProjectAs(); });
    m_projectButton->setMenu(menu);
    m_projectButton->adjustSize();
    m_projectButton->move(kClientWidth - m_projectButton->width() - 6, 4);
}

QString MainWindow::recentProjectsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/plovera/recent-projects.ini");
}

void MainWindow::fillRecentMenu()
{
    m_recentMenu->clear();
    const QSettings recent(recentProjectsFile(), QSettings::IniFormat);
    const QStringList paths = recent.value(QStringLiteral("projects")).toStringList();
    int k = 0;
    for (const QString& path : paths) {
        QAction* action = m_recentMenu->addAction(
            QStringLiteral("&%1 %2").arg(++k).arg(QDir::toNativeSeparators(path)));
        action->setObjectName(QStringLiteral("mnuRecent(%1)").arg(k - 1));
        connect(action, &QAction::triggered, this, [this, path] { openProject(path); });
    }
    if (paths.isEmpty())
        m_recentMenu->addAction(qs(text::kProjectMenuNoRecent))->setEnabled(false);
}

void MainWindow::rememberRecentProject(const QString& path)
{
    constexpr int kRecentCount = 8;
    QSettings recent(recentProjectsFile(), QSettings::IniFormat);
    QStringList paths = recent.value(QStringLiteral("projects")).toStringList();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    paths.removeAll(absolute);
    paths.prepend(absolute);
    while (paths.size() > kRecentCount)
        paths.removeLast();
    recent.setValue(QStringLiteral("projects"), paths);
}

void MainWindow::onEdited()
{
    if (m_fillingPages)
        return;
    const bool was = m_model.isModified();
    m_model.markModified();
    if (m_recovery)
        m_recovery->changed();
    if (!was)
        updateTitle();
}

void MainWindow::openSearchTerms()
{
    if (!m_searchTerms) {
        m_searchTerms = new SearchTermsDialog(this, m_dialogs);
        connect(m_searchTerms, &SearchTermsDialog::choicesChanged, this, [this] {
            m_model.setSearchTerms(m_searchTerms->choices());
            onEdited();
        });
        connect(m_searchTerms, &SearchTermsDialog::negativesAdded, this,
            [this](const std::string& lines) { addFromSearchTerms(lines, {}); });
        connect(m_searchTerms, &SearchTermsDialog::keywordsAdded, this,
            [this](const std::string& lines) { addFromSearchTerms({}, lines); });
    }
    m_searchTerms->openFor(m_model.searchTerms(), modelOfPages().keywords());
}

void MainWindow::addFromSearchTerms(const std::string& negatives, const std::string& keywords)
{
    // The lines go after what the boxes hold, on lines of their own, with no empty line after.
    const auto appended = [](std::string text, std::string lines) {
        if (!text.empty() && text.back() != '\n' && text.back() != '\r')
            text += "\r\n";
        if (!lines.empty() && lines.back() == '\n')
            lines.pop_back();
        return text + lines;
    };
    CampaignModel model = m_model;
    writeModelTo(model);
    if (!negatives.empty())
        model.setNegativesText(appended(model.negativesText(), negatives));
    if (!keywords.empty())
        model.setKeywordText(appended(model.keywordText(), keywords));
    m_model = std::move(model);
    m_fillingPages = true;
    fillFromModel();
    m_keywordsPage->showCounts();
    m_fillingPages = false;
    onEdited();
}

void MainWindow::enableRecovery(const QString& folder, int delayMs)
{
    m_recoveryFolder = folder;
    delete m_recovery;
    m_recovery = new RecoveryCopy(
        folder,
        [this] {
            CampaignModel gathered = m_model;
            writeModelTo(gathered);
            return gathered;
        },
        delayMs, this);
    m_recovery->setObjectName(QStringLiteral("recoveryCopy"));
    m_recovery->setProjectPath(m_projectPath);
}

bool MainWindow::offerRecovery()
{
    if (m_recoveryFolder.isEmpty())
        return false;
    const std::optional<RecoveryCopy::Orphan> left = RecoveryCopy::leftBehind(m_recoveryFolder);
    if (!left)
        return false;
    // Read first, so that the question can say which project and campaign it is about.
    QFile file(left->path);
    CampaignModel recovered;
    std::optional<std::string> refused;
    if (!file.open(QIODevice::ReadOnly)) {
        refused = std::string(text::kProjectNotRead) + file.errorString().toStdString();
    } else {
        const QByteArray bytes = file.readAll();
        if (const auto damaged = readProject(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                recovered))
            refused = damaged->message;
    }
    bool restored = false;
    if (refused) {
        showError(*refused);
    } else if (m_dialogs.message(this,
                   qs(recoveryQuestion(QFileInfo(left->projectPath).fileName().toStdString(),
                       cleanKeyword(recovered.settings().campaignText),
                       left->changed.toSecsSinceEpoch())),
                   qs(text::kRecoveryTitle), Dialogs::Icon::Question, Dialogs::Buttons::YesNo)
        == Dialogs::Answer::Yes) {
        m_model = std::move(recovered);
        m_projectPath.clear();
        showModel();
        // Not saved anywhere yet: the person decides where it goes.
        m_model.markModified();
        updateTitle();
        if (m_recovery)
            m_recovery->changed();
        restored = true;
    }
    RecoveryCopy::removeOrphan(*left);
    return restored;
}

void MainWindow::updateTitle()
{
    // Every change of the project's file comes by here: the recovery copy names it.
    if (m_recovery)
        m_recovery->setProjectPath(m_projectPath);
    setWindowTitle(qs(projectWindowTitle(
        QFileInfo(m_projectPath).fileName().toStdString(), m_model.isModified())));
}

void MainWindow::showModel()
{
    m_fillingPages = true;
    fillFromModel();
    m_fillingPages = false;
    recount();
    if (m_recovery)
        m_recovery->discard();
    showStatus({});
    // What is shown starts again at step 1, away from lists of another campaign.
    m_startPage->hide();
    showStep(1);
    updateTitle();
}

void MainWindow::writeModelTo(CampaignModel& model) const
{
    m_campaignPage->writeTo(model);
    m_keywordsPage->writeTo(model);
    m_resultsPage->writeTo(model);
    ThemeSettings themes = model.themes();
    themes.themesText.clear();
    for (std::size_t i = 0; i < m_chosenThemes.size(); ++i)
        themes.themesText += (i > 0 ? "\n" : "") + m_chosenThemes[i];
    themes.unthemed
        = m_unthemedAutomatic ? UnthemedKeywords::AutomaticThemes : UnthemedKeywords::OwnAdGroup;
    model.setThemes(std::move(themes));
}

CampaignModel MainWindow::modelOfPages() const
{
    CampaignModel model = m_model;
    writeModelTo(model);
    // A run reads the bid with the system's separator, whatever a project was saved with.
    StepSettings settings = model.settings();
    settings.decimalSeparator = QLocale::system().decimalPoint().toStdString();
    model.setSettings(std::move(settings));
    return model;
}

void MainWindow::fillFromModel()
{
    m_campaignPage->fillFrom(m_model);
    m_keywordsPage->fillFrom(m_model);
    m_resultsPage->fillFrom(m_model);
    m_chosenThemes = themes::themeLines(m_model.themes().themesText);
    m_unthemedAutomatic = m_model.themes().unthemed == UnthemedKeywords::AutomaticThemes;
}

void MainWindow::newProject()
{
    if (m_runs->running() || !settleUnsavedChanges())
        return;
    m_model = CampaignModel();
    m_projectPath.clear();
    showModel();
}

void MainWindow::chooseAndOpenProject()
{
    if (m_runs->running() || !settleUnsavedChanges())
        return;
    const std::optional<QString> path
        = m_dialogs.openFileName(this, qs(text::kProjectOpenTitle), qs(text::kProjectFilterName));
    if (path)
        openProject(*path);
}

bool MainWindow::openProject(const QString& path)
{
    if (m_runs->running() || !settleUnsavedChanges())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showError(std::string(text::kProjectNotRead) + file.errorString().toStdString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        showError(std::string(text::kProjectNotRead) + file.errorString().toStdString());
        return false;
    }
    CampaignModel opened;
    if (const auto refused = readProject(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), opened)) {
        showError(refused->message);
        return false;
    }
    m_model = std::move(opened);
    m_projectPath = QFileInfo(path).absoluteFilePath();
    showModel();
    rememberRecentProject(m_projectPath);
    return true;
}

bool MainWindow::saveProject()
{
    if (m_projectPath.isEmpty())
        return saveProjectAs();
    return writeProjectFile(m_projectPath);
}

bool MainWindow::saveProjectAs()
{
    QString offered = m_projectPath;
    if (offered.isEmpty()) {
        // Named after the campaign, where an export of it would go too.
        CampaignModel gathered = m_model;
        m_campaignPage->writeTo(gathered);
        QString stem = qs(cleanKeyword(gathered.settings().campaignText)).trimmed();
        if (stem.isEmpty())
            stem = qs(text::kProjectUntitled);
        offered = QDir(documentsOrHomeFolder())
                      .filePath(fileNameWithin(stem, QLatin1Char('.') + qs(text::kProjectSuffix)));
    }
    const std::optional<Dialogs::SaveChoice> choice = m_dialogs.saveFileName(
        this, qs(text::kProjectSaveTitle), { qs(text::kProjectFilterName) }, { offered }, 0);
    if (!choice)
        return false;
    QString path = choice->fileName;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + qs(text::kProjectSuffix);
    return writeProjectFile(path);
}

bool MainWindow::writeProjectFile(const QString& path)
{
    CampaignModel gathered = m_model;
    writeModelTo(gathered);
    // Streamed into a file beside the old one, a buffer at a time rather than made whole first,
    // and renamed over it once complete and on the disk. A failed write leaves the old file.
    FileSink file(path, FileSink::Lines::NotCounted);
    try {
        writeProject(gathered, file);
    } catch (const FileSink::WriteFailed&) {
        // commit() below gives the reason.
    }
    QString error;
    if (!file.commit(&error)) {
        showError(std::string(text::kProjectNotSaved) + error.toStdString());
        return false;
    }
    m_model = std::move(gathered);
    m_model.markSaved();
    if (m_recovery)
        m_recovery->discard();
    m_projectPath = QFileInfo(path).absoluteFilePath();
    updateTitle();
    rememberRecentProject(m_projectPath);
    return true;
}

bool MainWindow::settleUnsavedChanges()
{
    if (!m_model.isModified())
        return true;
    const QString name = m_projectPath.isEmpty() ? qs(text::kProjectUntitled)
                                                 : QFileInfo(m_projectPath).fileName();
    const Dialogs::Answer answer = m_dialogs.message(this,
        qs(text::kProjectSaveChangesText).replace(QStringLiteral("{1}"), name),
        qs(text::kProjectSaveChangesTitle), Dialogs::Icon::Question,
        Dialogs::Buttons::SaveDiscardCancel);
    switch (answer) {
    case Dialogs::Answer::Save:
        return saveProject();
    case Dialogs::Answer::Discard:
        return true;
    default:
        return false;
    }
}

} // namespace plovera::gui
