#include "gui/main/controls/PassProgress.h"

#include "core/text.h"
#include "gui/generate/RunController.h"
#include "gui/main/controls/Controls.h"
#include "gui/main/controls/FontsAndColours.h"
#include "gui/main/controls/Label.h"

namespace plovera::gui {

namespace {
constexpr int kCancelWidth = 855;
constexpr int kCancelGap = 90;
} // namespace

PassProgress::PassProgress(QWidget* page, const char* captionName, const char* barName,
    int cancelIndex, std::string_view caption, int left, int top, int width, RunController& runs)
    : m_caption(makeLabel(page, captionName, caption, left, top))
    , m_bar(named(new ProgressBar(page), barName))
    , m_cancel(makeButton(page, "cmdCancel", cancelIndex, text::kCancel,
          left + width - kCancelWidth, top + 60, kCancelWidth, 375))
{
    setTextColour(m_caption, colours::red);
    placeTw(m_bar, left, top + 240, width - kCancelWidth - kCancelGap, 255);
    QObject::connect(m_cancel, &QPushButton::clicked, &runs, &RunController::cancel);
    setVisible(false);
}

void PassProgress::setVisible(bool visible)
{
    m_cancel->setVisible(visible);
    m_caption->setVisible(visible);
    m_bar->setVisible(visible);
    if (visible)
        m_cancel->setFocus(Qt::OtherFocusReason);
}

void PassProgress::show(const RunProgress::Reading& reading)
{
    if (reading.captionChanged)
        m_caption->setCaption(qs(reading.caption));
    m_bar->setMax(reading.max);
    m_bar->setCurrent(reading.value);
}

} // namespace plovera::gui
