#pragma once

#include "gui/main/controls/FontsAndColours.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace plovera::gui {

// A picture that reports the mouse moving over it and clicks on it.
class ImageBox : public QLabel {
    Q_OBJECT
public:
    explicit ImageBox(const QPixmap& picture, QWidget* parent)
        : QLabel(parent)
    {
        setPixmap(picture);
        setMouseTracking(true);
        setScaledContents(false);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    // A dotted ring inside the picture's edge, for a round button that has the keyboard
    // focus.
    void setFocusRingShown(bool shown)
    {
        m_focusRing = shown;
        update();
    }

signals:
    void mouseMoved();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (!m_focusRing)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colours::focusFrame, 2, Qt::DotLine));
        painter.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        emit mouseMoved();
        QLabel::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
        QLabel::mouseReleaseEvent(event);
    }

private:
    bool m_focusRing = false;
};

} // namespace plovera::gui
