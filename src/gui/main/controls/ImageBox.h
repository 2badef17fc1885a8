#pragma once

#include <QLabel>
#include <QMouseEvent>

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

signals:
    void mouseMoved();
    void clicked();

protected:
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
};

} // namespace plovera::gui
