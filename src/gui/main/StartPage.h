#pragma once

#include <QFrame>

#include <array>

namespace plovera::gui {

class ImageBox;

// The page the window opens on: the start picture and the round start button over it, which
// lights up under the mouse.
class StartPage : public QFrame {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent);

signals:
    void startClicked();

private:
    void lightUp();
    void dim();

    ImageBox* m_picture = nullptr;
    ImageBox* m_button = nullptr;
    // The same button lit up; only it takes the click.
    ImageBox* m_litButton = nullptr;
};

} // namespace plovera::gui
