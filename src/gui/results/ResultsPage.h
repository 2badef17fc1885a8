#pragma once

#include "core/Progress.h"
#include "core/ads/ResponsiveAd.h"
#include "core/campaign/CampaignModel.h"
#include "core/export/Export.h"
#include "core/generate/ListBuilders.h"
#include "gui/generate/BackgroundRun.h"
#include "gui/main/controls/Dialogs.h"
#include "gui/main/controls/PassProgress.h"

#include <QFrame>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPushButton;

namespace plovera {
class CampaignRun;
} // namespace plovera

namespace plovera::gui {

class RunController;
class TextBox;

// Step 3, "Finish !": the three lists, one shown at a time, to copy or export. The export
// also writes the whole run in the ad platforms' formats, from the run the lists came from.
class ResultsPage : public QFrame {
    Q_OBJECT
public:
    // The lists in the order of their options, which is kAllLists'.
    static constexpr int kListCount = static_cast<int>(kAllLists.size());

    // The exports run as passes of `runs`, one at a time with every other long pass.
    ResultsPage(QWidget* parent, Dialogs& dialogs, RunController& runs);

    // Puts a run's lists (UTF-8) into their boxes, in option order. Each string is let go as
    // soon as its box holds it, so a large run never keeps two copies of all three. Progress
    // is told the bytes that went in.
    void takeLists(std::array<std::string, kListCount>& lists, Progress& progress);

    // Shows the box of list `index` and hides the other two; any other index is ignored.
    void showList(int index);

    // The campaign name the lists were made for (as written in them), for the file name the
    // save dialog proposes.
    void setCampaignName(const QString& name) { m_campaignName = name; }

    // The prepared run the lists were made from, for the platform exports. It must not change
    // any more: an export reads it on a worker thread.
    void setRun(std::shared_ptr<const CampaignRun> run) { m_run = std::move(run); }
    // The responsive search ads written for the run (step 1's editor), for the platform
    // exports; none: the ads list makes them.
    void setResponsiveAds(std::vector<ads::ResponsiveAd> ads) { m_responsiveAds = std::move(ads); }

    // The negative keywords (the lines of the negatives dialog, UTF-8) and whether cross-group
    // negatives are asked for, for the platform exports.
    void setNegatives(std::string text, bool cross)
    {
        m_negativesText = std::move(text);
        m_crossNegatives = cross;
    }

    // Where the focus goes when the page comes to the front: the chosen list's button.
    QWidget* firstFocus() const;

    // Locks or unlocks "Previous", "Close", "Export" and "Copy" around a run.
    void setNavigationEnabled(bool enabled);

    // The page's part of a project: the file and the format of the last export.
    void fillFrom(const CampaignModel& model);
    void writeTo(CampaignModel& model) const;

signals:
    void previousClicked();
    void closeClicked();
    // What a copy or an export did, for the window's status line.
    void statusChanged(const QString& status);
    // An export was asked for: its file and format are the project's now.
    void edited();

private:
    // The index of the first chosen option, or -1.
    int chosenList() const;
    // The box of the first chosen option, or none when no option is chosen.
    TextBox* chosenBox() const;
    // The selection when there is one, else the whole list, as plain text.
    void copyToClipboard(TextBox* box);
    // Asks for a file name and writes the whole list there. A failed write is reported and
    // leaves any file of that name as it was.
    void exportListToFile(TextBox* box);
    // Writes the whole run in a platform format: asks what the format needs, checks, then
    // streams the file on a worker thread. A refusal or a failed write is reported and leaves
    // any file of that name as it was.
    void exportRun(ExportFormat format, const QString& fileName);
    // Runs work on a worker thread as a part of the export's pass; false when it was
    // cancelled or failed (a failure is reported).
    bool runExportPart(BackgroundRun& pass, const std::function<void(Progress&)>& work);
    void showError(const std::string& message);
    // The names the save dialog offers for list `index`, one per entry of kExportFormats: the
    // last save's name for its type, a name for each other type in the same folder.
    QStringList offeredFileNames(int index) const;
    // "<campaign> - <list caption>.txt", or "<campaign> - <format>.<suffix>" for a platform
    // file, within the file systems' 255 bytes.
    QString defaultFileName(int index, ExportFormat format) const;
    // The name with the format's suffix when it was typed without one.
    static QString withTypeSuffix(const QString& fileName, ExportFormat format);

    Dialogs& m_dialogs;
    RunController& m_runs;
    std::array<QPushButton*, kListCount> m_options {};
    std::array<TextBox*, kListCount> m_boxes {};
    QPushButton* m_export = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_close = nullptr;
    std::optional<PassProgress> m_progress;
    QString m_campaignName;
    // The name the save dialog returned last, with its suffix, and the file type chosen with
    // it (an index into kExportFormats); never cleared.
    QString m_lastFileName;
    int m_lastFilter = 0;
    std::shared_ptr<const CampaignRun> m_run;
    std::string m_negativesText;
    bool m_crossNegatives = false;
    // The EU political advertising declaration, asked before the first Google Ads Editor
    // export and kept with the project.
    EuPoliticalAds m_euPoliticalAds = EuPoliticalAds::Unknown;
    // The campaign's daily budget as typed, asked before the first file that needs one and
    // kept with the project; nothing before.
    std::optional<std::string> m_dailyBudget;
    // Whether the broad negatives a platform refuses are written as phrase ones: asked at the
    // first export that has some, and kept with the project.
    bool m_broadNegativesAsPhrase = false;
    std::vector<ads::ResponsiveAd> m_responsiveAds;
};

} // namespace plovera::gui
