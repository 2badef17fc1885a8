#include "gui/main/StartPage.h"

#include "assets/Pictures.h"
#include "gui/main/controls/Controls.h"

namespace plovera::gui {

StartPage::StartPage(QWidget* parent)
    : QFrame(parent)
{
    setUpPage(this, "FrameStart", -1, 11655, 6015);

    Image1 = named(new ImageBox(pictures::load(pictures::start), this), "Image1");
    placeTw(Image1, 0, 0, 11250, 6045);

    imgStart[0] = named(new ImageBox(pictures::load(pictures::startButton), this), "imgStart", 0);
    placeTw(imgStart[0], 10200, 1440, 1200, 1200);
    imgStart[1]
        = named(new ImageBox(pictures::load(pictures::startButtonHover), this), "imgStart", 1);
    imgStart[1]->resize(tw(1200), tw(1200));
    imgStart[1]->hide();
    for (ImageBox* button : imgStart)
        button->setCursor(Qt::PointingHandCursor);
}

} // namespace plovera::gui
