#pragma once

#include <QFrame>

#include <array>

namespace plovera::gui {

class ImageBox;

// The page the window opens on: the start picture and the round start button over it, which
// lights up under the mouse. The page takes the keyboard focus for the button (whose picture
// changes under the mouse): a ring shows it, and Enter or Space start as a click does.
class StartPage : public QFrame {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent);

signals:
    void startClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showFocusRing(bool shown);
    void lightUp();
    void dim();

    ImageBox* m_picture = nullptr;
    ImageBox* m_button = nullptr;
    // The same button lit up; only it takes the click.
    ImageBox* m_litButton = nullptr;
};

} // namespace plovera::gui
