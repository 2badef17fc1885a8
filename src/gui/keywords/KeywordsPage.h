#pragma once

#include "core/Progress.h"
#include "core/WizardState.h"
#include "core/campaign/CampaignModel.h"
#include "core/keywords/KeywordLines.h"
#include "gui/main/controls/Dialogs.h"
#include "gui/main/controls/PassProgress.h"
#include "gui/main/controls/ProgressBar.h"

#include <QFrame>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QPushButton;

namespace plovera::gui {

class Label;
class NegativesDialog;
class RunController;
class TextBox;

// Step 2, "Set Keywords": the keyword box, its live counts and the progress of a run. A text
// file dropped on the box or opened there with Ctrl+O goes in as a paste of its lines.
class KeywordsPage : public QFrame {
    Q_OBJECT
public:
    // The page keeps the window's figures current as the keyword box changes.
    // Its Cancel stops the pass that `runs` has running.
    KeywordsPage(QWidget* parent, WizardState& state, Dialogs& dialogs, RunController& runs);

    // The keyword lines as they are now, for a run on another thread; later edits of the box
    // do not reach it.
    std::shared_ptr<const KeywordLines> keywordSnapshot() const;
    // Replaces the keywords (UTF-8, e.g. the kept ones after duplicate removal) and recounts.
    // With progress, a long text goes in a slice at a time.
    void setKeywords(std::string_view utf8, Progress* progress = nullptr);

    // Shows the three counts of the figures under the box.
    void showCounts();
    // Shows or hides the progress caption and bar of a run.
    void setProgressVisible(bool visible);
    // Shows what a run reported (the caption only when it changed).
    void showProgress(const RunProgress::Reading& reading);
    // Shows the number of duplicates found so far by a running Process; 0 clears it.
    void showDuplicates(std::int64_t duplicates);

    // Where the focus goes when the page comes to the front.
    QWidget* firstFocus() const;

    // Whether the ad group and campaign counts follow from the keyword count alone (numbered
    // and per-keyword naming), or only from a grouping of the keywords, which the window makes
    // (theme naming): the page then keeps the keyword count current and leaves the other two
    // to the window.
    void setCountsNeedGrouping(bool needed) { m_countsNeedGrouping = needed; }
    bool countsNeedGrouping() const { return m_countsNeedGrouping; }

    // Shows "Themes…" (theme naming) or hides it.
    void setThemesOffered(bool offered);

    // Locks or unlocks "Previous", "Process" and the keyword box around a run.
    void setNavigationEnabled(bool enabled);

    // Puts the lines of a keyword file into the box at the caret, as a paste does; a file that
    // is not text or cannot be read is reported and the box keeps what it held.
    void insertKeywordFile(const QString& path);

    // The campaign's negative keywords as the "Negative keywords" dialog kept them (UTF-8 lines)
    // and whether cross-group negatives are asked for.
    std::string negativesText() const;
    bool crossNegatives() const;
    // The page's part of a project: the keyword lines and the clean-up choice.
    void fillFrom(const CampaignModel& model);
    void writeTo(CampaignModel& model) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void previousClicked();
    void processClicked();
    void themesClicked();
    // The keyword box changed, by an edit, a paste, a file or a run's kept keywords.
    void keywordsChanged();
    // OK in the negative keywords dialog.
    void negativesChanged();
    // The keywords or the clean-up choice changed.
    void edited();

private:
    void onKeywordsChanged();
    // The kept negatives' count on their button, and told to the window.
    void showNegatives();

    WizardState& m_state;
    Dialogs& m_dialogs;
    std::optional<PassProgress> m_progress;
    TextBox* m_keywords = nullptr;
    Label* m_keywordCount = nullptr;
    Label* m_adGroupCount = nullptr;
    Label* m_campaignCount = nullptr;
    QCheckBox* m_cleanUp = nullptr;
    Label* m_duplicates = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_process = nullptr;
    QPushButton* m_negativesButton = nullptr;
    NegativesDialog* m_negatives = nullptr;
    QPushButton* m_themes = nullptr;
    bool m_countsNeedGrouping = false;
};

} // namespace plovera::gui
