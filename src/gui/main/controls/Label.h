#pragma once

#include <QEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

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

// A label that grows with its caption up to a width, and past it shows the caption cut with
// "…" at its end. text() stays the whole caption.
class ElidedLabel : public Label {
    Q_OBJECT
public:
    ElidedLabel(const QString& caption, QWidget* parent, int maxWidth)
        : Label(caption, parent)
        , m_maxWidth(maxWidth)
    {
        adjustSize();
    }

    QSize sizeHint() const override
    {
        const QSize whole = Label::sizeHint();
        return { std::min(whole.width(), m_maxWidth), whole.height() };
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The caption as it is drawn.
    QString shownText() const
    {
        return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(contentsRect(), static_cast<int>(alignment()), shownText());
    }

private:
    int m_maxWidth;
};

} // namespace plovera::gui
