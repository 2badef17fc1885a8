#pragma once

#include <QPixmap>
#include <QString>

namespace plovera::gui::pictures {

// The window's pictures, compiled in as resources.
inline QPixmap load(const char* name) { return QPixmap(QStringLiteral(":/pictures/") + QLatin1String(name)); }

inline QPixmap banner() { return load("banner.jpg"); }
inline QPixmap start() { return load("start.jpg"); }
inline QPixmap startButton() { return load("start_button.jpg"); }
inline QPixmap startButtonHover() { return load("start_button_hover.jpg"); }
inline QPixmap stepPending() { return load("step_pending.jpg"); }
inline QPixmap stepReached() { return load("step_reached.jpg"); }

} // namespace plovera::gui::pictures
