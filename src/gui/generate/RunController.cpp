#include "gui/generate/RunController.h"

#include <utility>

namespace plovera::gui {

RunController::~RunController()
{
    cancel();
}

RunController::Pass::Pass(RunController& controller, BackgroundRun::FrameHandler onFrame)
    : m_controller(controller)
    , m_run(std::make_unique<BackgroundRun>(std::move(onFrame)))
{
    m_controller.m_current = m_run.get();
}

RunController::Pass::~Pass()
{
    m_controller.m_current = nullptr;
    emit m_controller.runningChanged(false);
}

std::unique_ptr<RunController::Pass> RunController::begin(BackgroundRun::FrameHandler onFrame)
{
    if (running())
        return nullptr;
    std::unique_ptr<Pass> pass(new Pass(*this, std::move(onFrame)));
    emit runningChanged(true);
    return pass;
}

void RunController::cancel()
{
    if (m_current)
        m_current->cancel();
}

} // namespace plovera::gui
