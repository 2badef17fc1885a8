#include "gui/main/StartPage.h"

#include "assets/PictureLayout.h"
#include "assets/Pictures.h"
#include "gui/main/controls/Controls.h"
#include "gui/main/controls/FocusRing.h"
#include "gui/main/controls/ImageBox.h"

#include <QKeyEvent>

namespace plovera::gui {

StartPage::StartPage(QWidget* parent)
    : QFrame(parent)
{
    setUpPage(this, "FrameStart", -1, 11655, 6015);

    m_picture = named(new ImageBox(pictures::load(pictures::start), this), "Image1");
    placeTw(m_picture, 0, 0, 11250, 6045);

    m_button = named(new ImageBox(pictures::load(pictures::startButton), this), "imgStart", 0);
    placeTw(m_button, pictures::kStartButtonLeft, pictures::kStartButtonTop,
        pictures::kStartButtonSize, pictures::kStartButtonSize);
    m_litButton
        = named(new ImageBox(pictures::load(pictures::startButtonHover), this), "imgStart", 1);
    m_litButton->setGeometry(m_button->geometry());
    m_litButton->hide();
    for (ImageBox* button : { m_button, m_litButton })
        button->setCursor(Qt::PointingHandCursor);

    connect(m_button, &ImageBox::mouseMoved, this, &StartPage::lightUp);
    connect(m_picture, &ImageBox::mouseMoved, this, &StartPage::dim);
    connect(m_litButton, &ImageBox::clicked, this, &StartPage::startClicked);
    setFocusPolicy(Qt::StrongFocus);
    // The page takes the focus for its round start button, which draws the ring itself.
    FocusRing::setDrawnByControl(this);
}

void StartPage::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            emit startClicked();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

void StartPage::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    showFocusRing(true);
}

void StartPage::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    showFocusRing(false);
}

void StartPage::showFocusRing(bool shown)
{
    m_button->setFocusRingShown(shown);
    m_litButton->setFocusRingShown(shown);
}

void StartPage::lightUp()
{
    m_litButton->show();
    m_button->hide();
}

void StartPage::dim()
{
    m_button->show();
    m_litButton->hide();
}

} // namespace plovera::gui
