#pragma once

#include <QDialog>

class QTextBrowser;

namespace plovera::gui {

// The help page F1 opens beside the window: what each step does and how to use it from the
// keyboard. It does not block the wizard; Esc or Close hides it.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent);

private:
    QTextBrowser* m_text = nullptr;
};

} // namespace plovera::gui
