#pragma once

#include <QEvent>
#include <QLabel>

namespace plovera::gui {

// A label that sizes itself to its caption, whenever the caption changes.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& caption, QWidget* parent)
        : QLabel(caption, parent)
    {
        setTextFormat(Qt::PlainText);
        adjustSize();
    }

    void setCaption(const QString& caption)
    {
        setText(caption);
        adjustSize();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            adjustSize();
    }
};

} // namespace plovera::gui
