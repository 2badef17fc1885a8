#include "gui/main/MainWindow.h"

#include "assets/Pictures.h"
#include "core/Messages.h"
#include "core/Title.h"
#include "core/campaign/StepChecks.h"
#include "core/text.h"
#include "gui/campaign/CampaignPage.h"
#include "gui/keywords/KeywordsPage.h"
#include "gui/main/StartPage.h"
#include "gui/main/controls/Controls.h"
#include "gui/results/ResultsPage.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QScreen>

#include <algorithm>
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

    buildStepDisplay();
    FrameStart = new StartPage(this);
    step1 = new CampaignPage(this);
    step2 = new KeywordsPage(this, m_state);
    step3 = new ResultsPage(this, m_dialogs);
    FrameStep = { step1, step2, step3 };
    cmdNext = { step1->cmdNext, step2->cmdNext, step3->cmdNext };
    cmdPrev = { step2->cmdPrev, step3->cmdPrev };
    // The digits lie over the markers.
    for (Label* digit : lblStep)
        digit->raise();

    connectHandlers();
    setTabOrder();
    Form_Load();
}

void MainWindow::buildStepDisplay()
{
    const std::array<int, 3> markerLefts { 7080, 8760, 10440 };
    const std::array<int, 3> digitLefts { 7400, 9075, 10760 };
    const QPixmap reached = pictures::load(pictures::stepReached);
    const QPixmap pending = pictures::load(pictures::stepPending);
    for (int k = 0; k < 3; ++k) {
        imgTrue[k] = named(new ImageBox(reached, this), "imgTrue", k);
        placeTw(imgTrue[k], markerLefts[k], 480, 750, 750);
    }
    // Created after imgTrue, so each lies above its partner.
    for (int k = 0; k < 3; ++k) {
        imgFalse[k] = named(new ImageBox(pending, this), "imgFalse", k);
        placeTw(imgFalse[k], markerLefts[k], 480, 750, 750);
    }
    for (int k = 0; k < 3; ++k) {
        lblStep[k] = makeLabel(
            this, "lblStep", std::to_string(k + 1), digitLefts[k], 720, designFont(12, true));
        lblStep[k]->setObjectName(controlName("lblStep", k));
        lblStep[k]->setAlignment(Qt::AlignCenter);
        setTextColour(lblStep[k], colours::stepPending);
    }
    Label1 = makeLabel(this, "Label1", text::kStepTitle1, 6960, 1200);
    Label2 = makeLabel(this, "Label2", text::kStepTitle2, 8640, 1200);
    Label3 = makeLabel(this, "Label3", text::kStepTitle3, 10560, 1200);
}

void MainWindow::connectHandlers()
{
    for (int i = 0; i < 2; ++i) {
        connect(FrameStart->imgStart[i], &ImageBox::mouseMoved, this,
            [this, i] { imgStart_MouseMove(i); });
        connect(
            FrameStart->imgStart[i], &ImageBox::clicked, this, [this, i] { imgStart_Click(i); });
        connect(cmdPrev[i], &QPushButton::clicked, this, [this, i] { cmdPrev_Click(i); });
    }
    for (int i = 0; i < 3; ++i)
        connect(cmdNext[i], &QPushButton::clicked, this, [this, i] { cmdNext_Click(i); });
    connect(FrameStart->Image1, &ImageBox::mouseMoved, this, [this] { Image1_MouseMove(); });
}

void MainWindow::setTabOrder()
{
    // The design's tab indexes of the controls that take the focus.
    const std::vector<std::pair<int, QWidget*>> order {
        { 0, step1->txtCampaign },
        { 1, step1->optAdGroup[0] },
        { 2, step1->optAdGroup[1] },
        { 3, step1->txtKeyAdGroup },
        { 4, step1->txtCPC },
        { 5, step1->chkType[0] },
        { 6, step1->chkType[1] },
        { 7, step1->chkType[2] },
        { 8, step1->txtHeadline },
        { 9, step1->txtDesc1 },
        { 10, step1->txtDesc2 },
        { 11, step1->txtDisplayURL },
        { 12, step1->txtDestinationURL },
        { 13, step1->cmdAdd },
        { 14, step1->lstAds[0] },
        { 15, step1->cmdRemove },
        { 16, cmdNext[0] },
        { 17, step2->txtKeywords },
        { 18, cmdNext[1] },
        { 19, cmdPrev[0] },
        { 20, step3->optResult[0] },
        { 21, step3->optResult[1] },
        { 22, step3->optResult[2] },
        { 23, step3->cmdSaveFile },
        { 24, step3->cmdCopy },
        { 25, cmdNext[2] },
        { 26, cmdPrev[1] },
        { 63, step3->txtAdTextList },
        { 64, step3->txtKeywordList },
        { 65, step3->txtAdGroupList },
        { 69, step2->chkCleanUp },
    };
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
}

void MainWindow::Form_Load()
{
    setStartupLimits(m_state);

    setFixedSize(kClientWidth, kClientHeight);
    moveTw(FrameStart, 120, 1560);
    for (QFrame* page : FrameStep) {
        moveTw(page, 120, 1560);
        page->hide();
    }
    setWindowTitle(qs(plovera::windowTitle()));

    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_banner);
}

void MainWindow::imgStart_MouseMove(int Index)
{
    if (Index != 0)
        return;
    FrameStart->imgStart[1]->show();
    FrameStart->imgStart[0]->hide();
    FrameStart->imgStart[1]->move(FrameStart->imgStart[0]->pos());
}

void MainWindow::Image1_MouseMove()
{
    FrameStart->imgStart[0]->show();
    FrameStart->imgStart[1]->hide();
}

void MainWindow::imgStart_Click(int Index)
{
    if (Index != 1)
        return;
    FrameStart->hide();
    showStep(1);
}

void MainWindow::showStep(int step)
{
    if (step < 1 || step > 3)
        return;
    const int i = step - 1;
    for (int k = 0; k < 3; ++k) {
        const bool reached = k <= i;
        imgFalse[k]->setVisible(!reached);
        imgTrue[k]->setVisible(reached);
        setTextColour(lblStep[k], reached ? colours::stepReached : colours::stepPending);
    }
    FrameStep[i]->show();
    FrameStep[i]->raise();
}

void MainWindow::setNavigationEnabled(bool enabled)
{
    const std::array<QWidget*, 6> locked { cmdNext[0], cmdNext[1], cmdNext[2], cmdPrev[0],
        cmdPrev[1], step2->txtKeywords };
    if (enabled) {
        for (QWidget* w : locked)
            w->setEnabled(true);
        if (std::exchange(m_waitCursor, false))
            QGuiApplication::restoreOverrideCursor();
    } else {
        if (!std::exchange(m_waitCursor, true))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        for (QWidget* w : locked)
            w->setEnabled(false);
    }
}

void MainWindow::cmdPrev_Click(int Index)
{
    showStep(Index + 1);
}

void MainWindow::cmdNext_Click(int Index)
{
    const StepInputs inputs = step1->stepInputs();
    readStepSettings(m_state, inputs, *step2->txtKeywords);
    step2->showCounts();

    if (const auto failure = stepCheckMessage(m_state, Index, inputs.adsCount)) {
        showError(failure->message);
        showStep(failure->step);
        return;
    }

    switch (Index) {
    case kButtonProcess:
        switch (runGeneration()) {
        case RunOutcome::Done:
            showStep(3);
            return;
        case RunOutcome::Failed:
            showStep(2);
            return;
        case RunOutcome::Abandoned:
            return;
        }
        return;
    case kButtonClose:
        // Leaves through the same question as the close box.
        close();
        return;
    default:
        showStep(Index + 2);
        return;
    }
}

MainWindow::RunOutcome MainWindow::runGeneration()
{
    setNavigationEnabled(false);
    try {
        ProcessResult();
    } catch (const RunAbandoned&) {
        setNavigationEnabled(true);
        return RunOutcome::Abandoned;
    } catch (const std::exception& error) {
        setNavigationEnabled(true);
        showError(generationFailedMessage(error));
        return RunOutcome::Failed;
    }
    setNavigationEnabled(true);
    return RunOutcome::Done;
}

void MainWindow::showError(const std::string& message)
{
    m_dialogs.message(
        this, qs(message), qs(text::kErrorTitle), Dialogs::Icon::Critical, Dialogs::Buttons::Ok);
}

void MainWindow::Form_Unload(int& Cancel)
{
    const auto answer = m_dialogs.message(this, qs(text::kQuitText), qs(text::kQuitTitle),
        Dialogs::Icon::Question, Dialogs::Buttons::YesNo);
    if (answer != Dialogs::Answer::Yes)
        Cancel = 1;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    int Cancel = 0;
    Form_Unload(Cancel);
    if (Cancel != 0) {
        event->ignore();
        return;
    }
    // A run in progress stops at its next message-loop turn.
    m_quitting = true;
    event->accept();
}

} // namespace plovera::gui
