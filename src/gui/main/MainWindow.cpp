#include "gui/main/MainWindow.h"

#include "assets/PictureLayout.h"
#include "assets/Pictures.h"
#include "core/Messages.h"
#include "core/Title.h"
#include "core/keywords/Keywords.h"
#include "core/run/CampaignRun.h"
#include "core/text.h"
#include "gui/campaign/CampaignPage.h"
#include "gui/generate/BackgroundRun.h"
#include "gui/generate/RunController.h"
#include "gui/keywords/KeywordsPage.h"
#include "gui/main/StartPage.h"
#include "gui/main/controls/Controls.h"
#include "gui/main/controls/ImageBox.h"
#include "gui/results/ResultsPage.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plovera::gui {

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

    m_runs = new RunController(this);
    buildStepDisplay();
    m_startPage = new StartPage(this);
    m_campaignPage = new CampaignPage(this);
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

    connectPages();
    setTabOrder();
    // The start button is the one thing to do on the start page.
    m_startPage->setFocus();

    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow() = default;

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
    connect(m_resultsPage, &ResultsPage::closeClicked, this, [this] { onNextClicked(3); });
    connect(m_resultsPage, &ResultsPage::previousClicked, this, [this] { showStep(2); });
    connect(m_runs, &RunController::runningChanged, this,
        [this](bool running) { setNavigationEnabled(!running); });
    connect(m_resultsPage, &ResultsPage::statusChanged, this, &MainWindow::showStatus);
    connect(m_campaignPage, &CampaignPage::statusChanged, this, &MainWindow::showStatus);
    // What the line said was about keywords that are no longer there.
    connect(m_keywordsPage, &KeywordsPage::keywordsChanged, this, [this] { showStatus({}); });
}

void MainWindow::setTabOrder()
{
    // Each page in the order of the screen; only the page in front is shown, so Tab never
    // leaves it.
    const std::vector<const char*> order { "txtCampaign", "optAdGroup(0)", "optAdGroup(1)",
        "txtKeyAdGroup", "txtCPC", "chkType(0)", "chkType(1)", "chkType(2)", "txtHeadline",
        "txtDesc1", "txtDesc2", "txtDisplayURL", "txtDestinationURL", "cmdAdd", "lstAds(0)",
        "cmdRemove", "cmdResponsiveAds", "cmdNext(0)", "txtKeywords", "chkCleanUp", "cmdPrev(0)",
        "cmdNext(1)", "optResult(0)", "optResult(1)", "optResult(2)", "txtAdGroupList",
        "txtKeywordList", "txtAdTextList", "cmdSaveFile", "cmdCopy", "cmdPrev(1)", "cmdNext(2)" };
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
    m_campaignPage->setNavigationEnabled(enabled);
    m_keywordsPage->setNavigationEnabled(enabled);
    m_resultsPage->setNavigationEnabled(enabled);
    if (enabled && std::exchange(m_waitCursor, false))
        QGuiApplication::restoreOverrideCursor();
}

void MainWindow::showStatus(const QString& status)
{
    m_status->setCaption(status);
}

void MainWindow::onNextClicked(int step)
{
    if (m_runs->running())
        return;
    CampaignSettings settings = m_campaignPage->settings();
    settings.cleanUp = m_keywordsPage->cleanUpChecked();
    settings.decimalSeparator = QLocale::system().decimalPoint().toStdString();
    CampaignRun run(std::move(settings), m_campaignPage->ads(), m_keywordsPage->keywordSnapshot());
    m_state = run.state();
    m_keywordsPage->showCounts();

    switch (step) {
    case 1:
        if (const auto refused = run.checkSettings()) {
            showRefusal(*refused, run.state());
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
        if (background.runHere(
                [&](Progress& progress) { m_keywordsPage->setKeywords(kept, &progress); })
            == BackgroundRun::Outcome::Cancelled)
            outcome = BackgroundRun::Outcome::Cancelled;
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
            showRefusal(*refused, run.state());
            return;
        }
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

void MainWindow::showRefusal(const StepCheckFailure& refused, const WizardState& read)
{
    showError(refused.message);
    // The focus goes to what is to be fixed.
    showStep(refused.step, refused.step == 1 ? m_campaignPage->refusedControl(read) : nullptr);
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
    if (!confirmQuit()) {
        event->ignore();
        return;
    }
    // A run in progress stops at its next progress report; the window waits for it to end
    // before it goes.
    m_runs->cancel();
    event->accept();
}

} // namespace plovera::gui
