#pragma once

// The ring that shows which control has the keyboard focus. Styles draw the focus in very
// different ways, from a full frame to a faint 1-pixel line in a pale colour, and some draw
// none on a text box at all; on the window's white pages that is too little to find the focus
// by. So the window draws its own: a ring of kWidth device-independent pixels just outside the
// focused control, over its neighbours, in a colour that stands out from the background it
// stands on. It goes with the focus into every control of the window and of its dialogs, at any
// scale factor, and changes no layout.

#include <QPointer>
#include <QWidget>

namespace plovera::gui {

class FocusRing : public QObject {
    Q_OBJECT
public:
    // The ring's width in device-independent pixels.
    static constexpr int kWidth = 2;

    // Follows the focus inside window and the dialogs it owns.
    explicit FocusRing(QWidget* window);
    ~FocusRing() override;

    // A control that draws a focus ring of its own (a round picture button) gets no second one.
    static void setDrawnByControl(QWidget* control);

    // The colour of a ring that stands on background.
    static QColor colourOn(const QColor& background);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);
    void place();
    bool inWindow(const QWidget* widget) const;

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_ring;
};

} // namespace plovera::gui
