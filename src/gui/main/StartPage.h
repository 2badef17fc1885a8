#pragma once

#include "gui/main/controls/ImageBox.h"

#include <QFrame>

#include <array>

namespace plovera::gui {

// The page the window opens on: the start picture and the start button over it.
class StartPage : public QFrame {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent);

    ImageBox* Image1;
    // 0 is the start button, 1 the same button lit up while the mouse is over it.
    std::array<ImageBox*, 2> imgStart;
};

} // namespace plovera::gui
