#pragma once

// Small builders for the window's controls, so that each page reads like its layout table.

#include "gui/main/controls/FontsAndColours.h"
#include "gui/main/controls/Label.h"
#include "gui/main/controls/Twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <limits>
#include <string_view>

namespace plovera::gui {

inline QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "name" or "name(index)": how tests and the screenshots find a control.
inline QString controlName(const char* name, int index = -1)
{
    return index < 0 ? QString::fromLatin1(name)
                     : QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

template <typename W> W* named(W* widget, const char* name, int index = -1)
{
    widget->setObjectName(controlName(name, index));
    return widget;
}

inline Label* makeLabel(QWidget* parent, const char* name, std::string_view caption, int left,
    int top, const QFont& font = defaultDesignFont())
{
    auto* label = named(new Label(qs(caption), parent), name);
    label->setFont(font);
    moveTw(label, left, top);
    label->adjustSize();
    return label;
}

// A page of the wizard: a borderless white frame of the given size (twips).
inline void setUpPage(QFrame* page, const char* name, int index, int width, int height)
{
    named(page, name, index);
    page->setFrameShape(QFrame::NoFrame);
    setWhiteBackground(page);
    page->resize(tw(width), tw(height));
}

inline QPushButton* makeButton(QWidget* parent, const char* name, int index,
    std::string_view caption, int left, int top, int width, int height)
{
    auto* button = named(new QPushButton(qs(caption), parent), name, index);
    placeTw(button, left, top, width, height);
    // Enter presses the focused button, as Space does; outside a dialog Qt leaves that off.
    button->setAutoDefault(true);
    return button;
}

inline QLineEdit* makeLineEdit(QWidget* parent, const char* name, std::string_view text,
    int maxLength, int left, int top, int width, int height)
{
    auto* edit = named(new QLineEdit(qs(text), parent), name);
    edit->setMaxLength(maxLength);
    placeTw(edit, left, top, width, height);
    edit->setCursorPosition(0);
    return edit;
}

inline constexpr int kNoTypingLimit = std::numeric_limits<int>::max();

} // namespace plovera::gui
