#include "gui/results/ResultsPage.h"

#include "gui/main/controls/TextContent.h"

#include "core/Messages.h"
#include "core/export/Export.h"
#include "core/export/ExportRefusal.h"
#include "core/negatives/ConflictIndex.h"
#include "core/negatives/Negatives.h"
#include "core/run/CampaignRun.h"
#include "core/text.h"
#include "gui/generate/BackgroundRun.h"
#include "gui/generate/RunController.h"
#include "gui/main/controls/Controls.h"
#include "gui/main/controls/FileSink.h"
#include "gui/main/controls/OfferedNames.h"
#include "gui/main/controls/TextBox.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace plovera::gui {

namespace {
// The options' captions, in list order.
constexpr std::array<std::string_view, ResultsPage::kListCount> kListCaptions {
    text::kAdGroupListOption, text::kKeywordListOption, text::kAdTextListOption
};
} // namespace

ResultsPage::ResultsPage(QWidget* parent, Dialogs& dialogs, RunController& runs)
    : QFrame(parent)
    , m_dialogs(dialogs)
    , m_runs(runs)
{
    setUpPage(this, "FrameStep", 2, 11655, 5775);

    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < kListCount; ++i) {
        m_options[i] = makeButton(this, "optResult", i, kListCaptions[static_cast<std::size_t>(i)],
            480 + 2040 * i, 240, 2055, 375);
        m_options[i]->setCheckable(true);
        // The chosen list must stand out at a glance, as a selected tab does.
        m_options[i]->setStyleSheet(QStringLiteral(
            "QPushButton { background-color: rgb(240, 243, 248); color: rgb(27, 42, 65);"
            " border: 1px solid rgb(170, 180, 196); padding: 2px; }"
            "QPushButton:hover { background-color: rgb(226, 234, 246); }"
            "QPushButton:checked { background-color: rgb(29, 95, 196); color: white;"
            " border-color: rgb(21, 66, 150); font-weight: bold; }"
            // The focus must show on white and on the chosen blue alike.
            "QPushButton:focus { border: 2px dotted rgb(0, 0, 128); }"
            "QPushButton:checked:focus { border: 2px dotted rgb(255, 255, 255); }"));
        group->addButton(m_options[i], i);
    }
    m_options[0]->setChecked(true);

    const std::array<const char*, kListCount> boxNames { "txtAdGroupList", "txtKeywordList",
        "txtAdTextList" };
    for (int i = 0; i < kListCount; ++i) {
        m_boxes[i] = named(new TextBox(this), boxNames[i]);
        placeTw(m_boxes[i], 480, 840, 10695, 4215);
        // What the lists say is what the run made: an edit here would reach the copy and the
        // classic file but never the platform files, and the files would disagree.
        m_boxes[i]->setReadOnly(true);
        m_boxes[i]->setVisible(i == 0);
    }

    m_export = makeButton(this, "cmdSaveFile", -1, text::kExport, 480, 5160, 1575, 375);
    m_copy = makeButton(this, "cmdCopy", -1, text::kCopy, 2160, 5160, 1575, 375);
    m_previous = makeButton(this, "cmdPrev", 1, text::kPrevious, 9600, 5160, 855, 375);
    m_close = makeButton(this, "cmdNext", 2, text::kClose, 10560, 5160, 855, 375);
    // Beside the list options, where step 2 shows the progress of Process.
    m_progress.emplace(this, "lblExportBar", "ExportProgressBar", 1, text::kExportingCaption, 6840,
        240, 4335, m_runs);

    // Toggled rather than clicked, so that choosing an option from code shows its list too.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            showList(id);
    });
    connect(m_copy, &QPushButton::clicked, this, [this] {
        if (TextBox* box = chosenBox())
            copyToClipboard(box);
    });
    connect(m_export, &QPushButton::clicked, this, [this] {
        if (TextBox* box = chosenBox())
            exportListToFile(box);
    });
    connect(m_previous, &QPushButton::clicked, this, &ResultsPage::previousClicked);
    connect(m_close, &QPushButton::clicked, this, &ResultsPage::closeClicked);
}

void ResultsPage::takeLists(std::array<std::string, kListCount>& lists, Progress& progress)
{
    std::int64_t total = 0;
    for (const std::string& list : lists)
        total += static_cast<std::int64_t>(list.size());
    progress.setRange(total);
    std::int64_t done = 0;
    std::array<TextContent, kListCount> contents;
    for (int i = 0; i < kListCount; ++i) {
        std::string& list = lists[static_cast<std::size_t>(i)];
        done += static_cast<std::int64_t>(list.size());
        // The core's bytes move into the content; no second copy of a list is ever made.
        contents[static_cast<std::size_t>(i)]
            = TextContent::fromUtf8(std::move(list), [&progress] { progress.pump(); });
        std::string().swap(list);
        progress.setValue(done);
        progress.pump();
    }
    // All three at once, after the last report: a pass cancelled on the way leaves the boxes
    // with the earlier lists, never some of each.
    for (int i = 0; i < kListCount; ++i)
        m_boxes[i]->setContent(std::move(contents[static_cast<std::size_t>(i)]));
}

void ResultsPage::showList(int index)
{
    if (index < 0 || index >= kListCount)
        return;
    for (int i = 0; i < kListCount; ++i)
        m_boxes[i]->setVisible(i == index);
}

int ResultsPage::chosenList() const
{
    for (int i = 0; i < kListCount; ++i)
        if (m_options[i]->isChecked())
            return i;
    return -1;
}

TextBox* ResultsPage::chosenBox() const
{
    const int i = chosenList();
    return i < 0 ? nullptr : m_boxes[i];
}

QWidget* ResultsPage::firstFocus() const
{
    const int i = chosenList();
    return m_options[i < 0 ? 0 : i];
}

void ResultsPage::fillFrom(const CampaignModel& model)
{
    m_lastFileName = qs(model.lastExportFileName());
    const auto at
        = std::find(kExportFormats.begin(), kExportFormats.end(), model.exportChoices().format);
    m_lastFilter = at == kExportFormats.end() ? 0 : static_cast<int>(at - kExportFormats.begin());
    m_euPoliticalAds = model.exportChoices().euPoliticalAds;
    m_dailyBudget = model.exportChoices().dailyBudgetText;
    m_broadNegativesAsPhrase = model.exportChoices().broadNegativesAsPhrase;
}

void ResultsPage::writeTo(CampaignModel& model) const
{
    model.setLastExportFileName(m_lastFileName.toStdString());
    ExportChoices choices = model.exportChoices();
    choices.format = kExportFormats[static_cast<std::size_t>(m_lastFilter)];
    choices.euPoliticalAds = m_euPoliticalAds;
    choices.dailyBudgetText = m_dailyBudget;
    choices.broadNegativesAsPhrase = m_broadNegativesAsPhrase;
    model.setExportChoices(std::move(choices));
}

void ResultsPage::copyToClipboard(TextBox* box)
{
    const bool wholeText = !box->hasSelectedText();
    m_dialogs.setClipboardData(box->clipboardData(wholeText));
    emit statusChanged(qs(copiedLinesMessage(box->textLineCount(wholeText))));
}

void ResultsPage::exportListToFile(TextBox* box)
{
    // Whatever the line said is over; it says next what this export did.
    emit statusChanged({});
    const int index
        = static_cast<int>(std::find(m_boxes.begin(), m_boxes.end(), box) - m_boxes.begin());
    QStringList filters;
    for (const ExportFormat format : kExportFormats)
        filters << qs(exportFilterName(format));
    // The dialog opens on the type of the last save, with that save's name: a second export
    // of the same file must not quietly turn it into another format.
    const std::optional<Dialogs::SaveChoice> choice = m_dialogs.saveFileName(
        this, qs(text::kSaveTitle), filters, offeredFileNames(index), m_lastFilter);
    if (!choice)
        return;
    const int filter = std::clamp(choice->filter, 0, static_cast<int>(kExportFormats.size()) - 1);
    const ExportFormat format = kExportFormats[static_cast<std::size_t>(filter)];
    const QString fileName = withTypeSuffix(choice->fileName, format);
    m_lastFileName = fileName;
    m_lastFilter = filter;
    emit edited();

    if (format != ExportFormat::Classic) {
        // Before any question: an answer given for a file that cannot be written is wasted.
        const QString folder = QFileInfo(fileName).absolutePath();
        if (!QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable()) {
            showError(folderNotWritableMessage(QDir::toNativeSeparators(folder).toStdString()));
            return;
        }
        exportRun(format, fileName);
        return;
    }

    QString reason;
    if (!box->saveToFile(fileName, &reason)) {
        showError(exportFailedMessage(reason.toStdString()));
        return;
    }
    std::string status = savedLinesMessage(
        box->textLineCount(true), QDir::toNativeSeparators(fileName).toStdString());
    // The classic lists have no column for negatives: said, not dropped silently.
    if (!parseNegatives(StringKeywordLines(m_negativesText)).negatives.empty()) {
        status += ' ';
        status += text::kNegClassicNoPlace;
    }
    emit statusChanged(qs(status));
}

QString ResultsPage::withTypeSuffix(const QString& fileName, ExportFormat format)
{
    // The file dialog's own rule: a name with no dot in it gets the type's suffix.
    if (QFileInfo(fileName).fileName().contains(QLatin1Char('.')))
        return fileName;
    return fileName + QLatin1Char('.') + qs(exportSuffix(format));
}

void ResultsPage::exportRun(ExportFormat format, const QString& fileName)
{
    if (!m_run) {
        showError(std::string(text::kExportNoRun));
        return;
    }
    // One pass from the first check to the file's commit: Cancel stops it wherever it is.
    const std::unique_ptr<RunController::Pass> pass
        = m_runs.begin([this](const RunProgress::Reading& reading) { m_progress->show(reading); });
    if (!pass)
        return;
    // Held by the passes too, so that nothing they read goes away under them.
    const std::shared_ptr<const CampaignRun> run = m_run;
    ExportOptions options;
    // The negatives as the dialog kept them; a line that breaks the rules stops the export.
    ParsedNegatives negatives = parseNegatives(StringKeywordLines(m_negativesText));
    if (!negatives.errors.empty()) {
        showError(negatives.errors.front().message);
        return;
    }
    options.negatives = std::move(negatives.negatives);
    options.crossNegatives = m_crossNegatives;
    // Before the budget: the broad negatives the platform refuses, all in one question with
    // their count. Enter writes nothing: a phrase negative blocks fewer searches than the
    // person wrote, so the change is theirs to make.
    if (const std::size_t refused = refusedNegatives(options.negatives, format).size();
        refused > 0 && !m_broadNegativesAsPhrase) {
        if (m_dialogs.message(this, qs(broadAsPhraseQuestion(format, refused)),
                qs(text::kBroadAsPhraseTitle), Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                Dialogs::Answer::No)
            != Dialogs::Answer::Yes)
            return;
        m_broadNegativesAsPhrase = true;
        emit edited();
    }
    options.broadNegativesAsPhrase = m_broadNegativesAsPhrase;
    if (!m_responsiveAds.empty())
        options.responsiveAds = m_responsiveAds;
    // The budget is the campaign's: asked the first time a file needs it, kept with the project,
    // and asked again only when refused, starting from what was typed.
    const auto askBudget = [&] {
        const std::optional<QString> budget = m_dialogs.askText(this, qs(text::kDailyBudgetTitle),
            qs(text::kDailyBudgetPrompt), qs(m_dailyBudget.value_or(std::string())));
        if (!budget)
            return false;
        m_dailyBudget = budget->toStdString();
        options.dailyBudgetText = m_dailyBudget;
        emit edited();
        return true;
    };
    if (exportNeedsDailyBudget(format)) {
        if (m_dailyBudget)
            options.dailyBudgetText = m_dailyBudget;
        else if (!askBudget())
            return;
    }

    for (;;) {
        std::optional<ExportProblem> problem;
        if (!runExportPart(pass->run(), [&](Progress& progress) {
                problem = checkExport(format, run->listInput(), options, progress);
            }))
            return;
        if (!problem)
            break;
        const std::string words = exportRefusalText(*problem, ExportFrontEnd::Window);
        switch (exportRemedy(problem->kind)) {
        case ExportRemedy::DailyBudget:
            showError(words);
            if (!askBudget())
                return;
            continue;
        case ExportRemedy::WithoutAds:
            // Enter writes nothing: a file without its ads is the person's choice to make.
            if (m_dialogs.message(this, qs(words), qs(text::kExportWithoutAdsTitle),
                    Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::No)
                != Dialogs::Answer::Yes)
                return;
            options.withoutAds = true;
            continue;
        case ExportRemedy::BroadNegativesAsPhrase:
        case ExportRemedy::Bid:
        case ExportRemedy::None:
            showError(words);
            return;
        }
    }

    // Negatives that block the run's own keywords: listed with their count, and the question.
    if (!options.negatives.empty()) {
        NegativeConflicts conflicts;
        if (!runExportPart(pass->run(), [&](Progress& progress) {
                conflicts = findNegativeConflicts(options.negatives, run->keywords(), progress);
            }))
            return;
        if (conflicts.total > 0) {
            std::string question;
            for (const std::string& line : conflictReportLines(conflicts)) {
                question += line;
                question += '\n';
            }
            question += '\n';
            question += text::kNegConflictQuestion;
            // Enter writes nothing: blocked keywords cost the traffic they were bought for.
            if (m_dialogs.message(this, qs(question), qs(text::kNegativesTitle),
                    Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::No)
                != Dialogs::Answer::Yes)
                return;
        }
    }

    // Last of the questions: asked only when the file is about to be written, and only once.
    if (format == ExportFormat::GoogleAdsEditor && m_euPoliticalAds == EuPoliticalAds::Unknown) {
        // A declaration: Enter neither makes it nor denies it, and writes nothing.
        const Dialogs::Answer answer
            = m_dialogs.message(this, qs(text::kEuPoliticalQuestion), qs(text::kEuPoliticalTitle),
                Dialogs::Icon::Question, Dialogs::Buttons::YesNoCancel, Dialogs::Answer::Cancel);
        if (answer == Dialogs::Answer::Cancel)
            return;
        m_euPoliticalAds
            = answer == Dialogs::Answer::Yes ? EuPoliticalAds::Yes : EuPoliticalAds::No;
        emit edited();
    }
    options.euPoliticalAds = m_euPoliticalAds;

    FileSink file(fileName);
    ExportSummary summary;
    if (!runExportPart(pass->run(), [&](Progress& progress) {
            summary = streamExport(format, run->listInput(), options, progress, file);
        }))
        return;
    QString reason;
    if (!file.commit(&reason)) {
        showError(fileNotSavedMessage(reason.toStdString()));
        return;
    }
    std::string status
        = savedLinesMessage(file.lines(), QDir::toNativeSeparators(fileName).toStdString());
    // The ads list's destination URLs that lead to no ad in the file are named beside it.
    if (const std::optional<std::string> note = unusedUrlsNote(format, run->ads(), options)) {
        status += ' ';
        status += *note;
    }
    // Keywords the platforms take as one are written once; the person hears how many.
    if (summary.caseMerged > 0) {
        status += ' ';
        status += caseMergedMessage(summary.caseMerged);
    }
    emit statusChanged(qs(status));
}

bool ResultsPage::runExportPart(BackgroundRun& pass, const std::function<void(Progress&)>& work)
{
    QWidget* focus = focusWidget();
    m_progress->setVisible(true);
    const BackgroundRun::Outcome outcome = pass.runOnWorker(work);
    m_progress->setVisible(false);
    // Cancel had the focus while the part ran.
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    if (outcome != BackgroundRun::Outcome::Failed)
        return outcome == BackgroundRun::Outcome::Finished;
    try {
        std::rethrow_exception(pass.failure());
    } catch (const ExportRefused& refused) {
        showError(refused.problem().message);
    } catch (const std::exception& error) {
        showError(fileNotSavedMessage(error.what()));
    }
    return false;
}

void ResultsPage::showError(const std::string& message)
{
    m_dialogs.message(
        this, qs(message), qs(text::kErrorTitle), Dialogs::Icon::Critical, Dialogs::Buttons::Ok);
}

QStringList ResultsPage::offeredFileNames(int index) const
{
    // The folder of the last save while it can take another, else the documents folder, or
    // the home folder where there is none: a name in a folder that is not there could not be
    // saved as offered.
    const bool lastUsable
        = !m_lastFileName.isEmpty() && isOrdinaryWritableFolder(QFileInfo(m_lastFileName).path());
    const QString folder = lastUsable ? QFileInfo(m_lastFileName).path() : documentsOrHomeFolder();
    QStringList names;
    for (std::size_t f = 0; f < kExportFormats.size(); ++f) {
        if (lastUsable && static_cast<int>(f) == m_lastFilter)
            names << m_lastFileName;
        else
            names << QDir(folder).filePath(defaultFileName(index, kExportFormats[f]));
    }
    return names;
}

QString ResultsPage::defaultFileName(int index, ExportFormat format) const
{
    // A classic file holds the list on screen; a platform file holds the whole campaign and is
    // named after its format ("Google Ads Editor Import").
    QString what;
    if (format == ExportFormat::Classic) {
        what = qs(kListCaptions[static_cast<std::size_t>(std::clamp(index, 0, kListCount - 1))]);
    } else {
        what = qs(exportFilterName(format));
        what.truncate(what.lastIndexOf(QLatin1String(" (")));
    }
    const QString tail = what + QLatin1Char('.') + qs(exportSuffix(format));
    if (m_campaignName.isEmpty())
        return tail;
    return fileNameWithin(m_campaignName, qs(text::kSaveNameJoint) + tail);
}

void ResultsPage::setNavigationEnabled(bool enabled)
{
    for (QPushButton* button : { m_previous, m_close, m_export, m_copy })
        button->setEnabled(enabled);
}

} // namespace plovera::gui
