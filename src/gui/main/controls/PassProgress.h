#pragma once

// A long pass's caption over its bar, shown only while the pass runs: what step 2 shows while
// Process runs and step 3 while an export is written.

#include "gui/main/controls/ProgressBar.h"

#include <string_view>

class QWidget;

namespace plovera::gui {

class Label;

class PassProgress {
public:
    // The caption (red, as the classic window has it) at left, top (twips) and the bar under
    // it, width twips wide; both hidden until the pass starts.
    PassProgress(QWidget* page, const char* captionName, const char* barName,
        std::string_view caption, int left, int top, int width);

    void setVisible(bool visible);
    // What the pass reported last.
    void show(const RunProgress::Reading& reading);

private:
    Label* m_caption;
    ProgressBar* m_bar;
};

} // namespace plovera::gui
