#include "gui/main/controls/PassProgress.h"

#include "gui/main/controls/Controls.h"
#include "gui/main/controls/FontsAndColours.h"
#include "gui/main/controls/Label.h"

namespace plovera::gui {

PassProgress::PassProgress(QWidget* page, const char* captionName, const char* barName,
    std::string_view caption, int left, int top, int width)
    : m_caption(makeLabel(page, captionName, caption, left, top))
    , m_bar(named(new ProgressBar(page), barName))
{
    setTextColour(m_caption, colours::red);
    placeTw(m_bar, left, top + 240, width, 255);
    setVisible(false);
}

void PassProgress::setVisible(bool visible)
{
    m_caption->setVisible(visible);
    m_bar->setVisible(visible);
}

void PassProgress::show(const RunProgress::Reading& reading)
{
    if (reading.captionChanged)
        m_caption->setCaption(qs(reading.caption));
    m_bar->setMax(reading.max);
    m_bar->setCurrent(reading.value);
}

} // namespace plovera::gui
