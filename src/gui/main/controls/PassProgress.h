#pragma once

// A long pass's caption over its bar, with the Cancel button beside them, shown only while
// the pass runs: what step 2 shows while Process runs and step 3 while an export is written.

#include "gui/main/controls/ProgressBar.h"

#include <string_view>

class QPushButton;
class QWidget;

namespace plovera::gui {

class Label;
class RunController;

class PassProgress {
public:
    // The caption (red, as the classic window has it) at left, top (twips), the bar under it
    // and Cancel at their right, all within width twips; hidden until the pass starts. Cancel
    // ("cmdCancel(cancelIndex)") stops whatever pass `runs` has running.
    PassProgress(QWidget* page, const char* captionName, const char* barName, int cancelIndex,
        std::string_view caption, int left, int top, int width, RunController& runs);

    // Shown, Cancel takes the focus from the buttons the pass has locked, so that Space or
    // Enter can stop it as the mouse can.
    void setVisible(bool visible);
    // What the pass reported last.
    void show(const RunProgress::Reading& reading);

private:
    Label* m_caption;
    ProgressBar* m_bar;
    QPushButton* m_cancel;
};

} // namespace plovera::gui
