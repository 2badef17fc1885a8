/*
 * A Qt Test suite for the results page shown at step 3 of the main window, driven through the
 * WindowFixture. It fills the three result boxes, clicks the option buttons, Copy and Save File,
 * then checks which box is shown, the copied text, the status line, the exact bytes written and
 * any error message. The fixture's dialogs object scripts each save-dialog answer through
 * saveAnswers and records the offered names, titles, filters, messages and copied text, so no real
 * dialog opens. Each test gets a fresh fake home and temporary folder in init, and cleanup closes
 * the window before removing both. Write failures are caused for real on the file system, and the
 * test checks that a failed save leaves nothing behind.
 */
#include "WindowFixture.h"

#include "gui/main/MainWindow.h"
#include "gui/results/ResultsPage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

// The whole error message is this prefix followed by the system's text for the errno of the failed
// save.
const QString kErrorPrefix = QStringLiteral("The list could not be saved: ");

// Indexed by option number 0 to 2; proposedName appends ".txt", so option 1 becomes "Keywords
// List.txt".
const char* const kCaptions[] = { "AdGroup List", "Keywords List", "Ads Text List" };

// Selects `length` characters from `start`, counted in the box's own characters (a line end is
// one character there).
void select(TextBox* box, int start, int length)
{
    box->setSelection(start, length);
}

// Returns a marker instead of empty bytes when the file cannot be opened, so a missing file can
// never match an expected empty file.
QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// True only when the open succeeds and every byte is written; a short write counts as a failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Hidden entries are included and "." and ".." are left out, sorted by name, so any stray
// temporary or partial file beside a saved one makes the comparison fail.
QStringList entries(const QString& dirPath)
{
    return QDir(dirPath).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Each way the save is made to fail, paired in the data rows with the errno the message must
// quote.
enum class Failure { MissingFolder, ParentIsAFile, ReadOnlyFolder, FileSizeLimit };

} // namespace

// Lets QTest::addColumn<Failure> and QFETCH carry the enum through the meta-type system.
Q_DECLARE_METATYPE(Failure)

class ResultsPageTest : public QObject, WindowFixture {
    Q_OBJECT

    ResultsPage* page = nullptr;
    // Made anew for each test, so entries() on it sees only what this test and the page created.
    std::unique_ptr<QTemporaryDir> dir;
    // Its constructor flag decides whether a documents folder exists: true in init, false in the
    // home-folder test, which changes where the dialog starts.
    std::unique_ptr<TestHome> home;

    // A name with a slash, such as "missing/list.txt", yields a nested path whose folder is not
    // created here.
    QString pathOf(const QString& name) const { return dir->filePath(name); }

    // Which boxes are shown, as their option indexes ("0", "1" or "2" when all is well).
    QString shownBoxes() const
    {
        // Digits are appended in index order, e.g. "02" when boxes 0 and 2 both show and "" when
        // none does; comparing with a single digit catches any extra box.
        QString s;
        for (int i = 0; i < 3; ++i)
            if (resultBox(i)->isVisible())
                s += QString::number(i);
        return s;
    }

    // Each box gets the text at its own index.
    void fillBoxes(const std::array<QString, 3>& lists)
    {
        for (int i = 0; i < 3; ++i)
            resultBox(i)->setText(lists[i]);
    }

    // The name the save dialog proposes before any file was saved, for a window that has made
    // no lists yet (so there is no campaign name to put first).
    QString proposedName(int option) const
    {
        // For example, option 2 gives the documents folder joined with "Ads Text List.txt".
        return QDir(home->documents())
            .filePath(QLatin1String(kCaptions[option]) + QStringLiteral(".txt"));
    }

    void choose(int option)
    {
        // A real mouse click, so the page's own click handling runs, unlike the bare setChecked
        // used in theFirstChosenOptionGivesTheList.
        QTest::mouseClick(control<QPushButton>("optResult", option), Qt::LeftButton);
    }

private slots:
    // The fake home exists before the window opens; the test stops early if step 3 does not show
    // the results page or the temporary folder cannot be made.
    void init()
    {
        home = std::make_unique<TestHome>(true);
        QVERIFY(openWindow());
        w->showStep(3);
        page = &WindowFixture::page<ResultsPage>();
        QVERIFY(page->isVisible());
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    // Teardown runs in reverse order of setup: the window is closed first, then the folder and the
    // home are removed.
    void cleanup()
    {
        closeWindow();
        dir.reset();
        home.reset();
    }

    // Without a documents folder the name is offered in the home folder, where it can be saved
    // as it stands.
    void withoutADocumentsFolderTheHomeFolderIsOffered()
    {
        home.reset(); // before the next one takes its place
        home = std::make_unique<TestHome>(false);
        resultBox(0)->setText(QStringLiteral("AdGroup-1"));
        // A single cancel answer: nothing is written and only the offered name is checked.
        dialogs.saveAnswers = { std::nullopt };
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
        QCOMPARE(dialogs.offeredNames,
            QStringList { QDir(home->path()).filePath(QStringLiteral("AdGroup List.txt")) });
    }

    // Each row lists the options clicked in order and the one box expected to show; the empty row
    // checks the start state.
    void choosingAListShowsOnlyItsBox_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("shown");
        QTest::newRow("at start") << QList<int> {} << 0;
        QTest::newRow("keywords") << QList<int> { 1 } << 1;
        QTest::newRow("ad texts") << QList<int> { 2 } << 2;
        QTest::newRow("keywords, then ad texts") << QList<int> { 1, 2 } << 2;
        QTest::newRow("ad texts, back to ad groups") << QList<int> { 2, 0 } << 0;
        QTest::newRow("the shown one again") << QList<int> { 1, 1 } << 1;
    }
    void choosingAListShowsOnlyItsBox()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(int, shown);
        // The texts hold tabs, CR LF, non-ASCII characters and a blank line, so switching boxes
        // must leave every text unchanged.
        const std::array<QString, 3> lists { QStringLiteral("AdGroup-1\tCafé\r\nAdGroup-2\tx"),
            QStringLiteral("alpha\tBroad\r\n"), QStringLiteral("Headline\r\n\r\nLast") };
        fillBoxes(lists);

        for (int option : clicks)
            choose(option);

        QCOMPARE(shownBoxes(), QString::number(shown));
        // The shown box's button stays checked, even when the already shown option is clicked
        // twice.
        QVERIFY(control<QPushButton>("optResult", shown)->isChecked());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(resultBox(i)->text(), lists[i]);
    }

    // showList is called directly with -1, 3 and 100; box 1 stays the only one shown each time, so
    // out-of-range indexes are ignored.
    void anIndexBeyondTheOptionsChangesNothing()
    {
        choose(1);
        for (int index : { -1, 3, 100 }) {
            page->showList(index);
            QCOMPARE(shownBoxes(), QStringLiteral("1"));
        }
    }

    void copyTakesTheSelectionOrTheWholeList_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("expected");
        // What the status line says after the copy.
        QTest::addColumn<QString>("status");
        // A selection length of 0 means no selection, so the whole list is copied. A trailing line
        // end adds no line to the count, so two CR LF-ended lines report "Copied 2 lines".
        QTest::newRow("whole ad group list") << 0 << "AdGroup-1\t0.01\r\nAdGroup-2\t0.01\r\n"
                                             << 0 << 0 << "AdGroup-1\t0.01\r\nAdGroup-2\t0.01\r\n"
                                             << "Copied 2 lines";
        QTest::newRow("whole keyword list, not ASCII")
            << 1 << "Zürich café\tBroad" << 0 << 0 << "Zürich café\tBroad"
            << "Copied 1 line";
        QTest::newRow("selection inside a line")
            << 1 << "alpha\tBroad\r\nbeta\tExact" << 6 << 5 << "Broad"
            << "Copied 1 line";
        // In "one\ntwo\nthree" as the box counts it, start 2 is the 'e' and six characters run
        // through the second line end; the copy gives them back with CR LF: "e\r\ntwo\r\n",
        // counted as 2 lines.
        QTest::newRow("selection over line ends")
            << 2 << "one\r\ntwo\r\nthree" << 2 << 6 << "e\r\ntwo\r\n"
            << "Copied 2 lines";
        // An empty list still sets the copied text, to an empty string, and the status uses the
        // plural "0 lines".
        QTest::newRow("empty list") << 2 << "" << 0 << 0 << ""
                                    << "Copied 0 lines";
    }
    void copyTakesTheSelectionOrTheWholeList()
    {
        QFETCH(int, option);
        QFETCH(QString, list);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, expected);
        QFETCH(QString, status);
        // The other boxes hold different text, so a copy taken from the wrong box would show.
        fillBoxes(
            { QStringLiteral("other 0"), QStringLiteral("other 1"), QStringLiteral("other 2") });
        TextBox* box = resultBox(option);
        box->setText(list);
        choose(option);
        if (selLength != 0)
            select(box, selStart, selLength);

        QTest::mouseClick(control<QPushButton>("cmdCopy"), Qt::LeftButton);

        // The copy lands in the fixture's recorded clipboard; no message appears and the box keeps
        // its text.
        QVERIFY(dialogs.clipboard.has_value());
        QCOMPARE(*dialogs.clipboard, expected);
        QVERIFY(dialogs.messages.empty());
        QCOMPARE(box->text(), list);
        QCOMPARE(control<Label>("lblStatus")->text(), status);
    }

    // The lists are what the run made: no key, paste or drop changes them, so the copy, the
    // classic file and the platform files always agree. Selecting and copying still work.
    void aResultListTakesNoEdit_data()
    {
        // Each row is a comma-separated series: either a key sequence or "text:" followed by
        // characters to type.
        QTest::addColumn<QString>("keys");
        // Keys as QTest names them, one click each; "text:..." types the text.
        QTest::newRow("typing") << "text:x";
        QTest::newRow("Return") << "Return";
        QTest::newRow("Backspace") << "Backspace";
        QTest::newRow("Delete") << "Delete";
        QTest::newRow("paste") << "Ctrl+V";
        QTest::newRow("cut") << "Ctrl+A,Ctrl+X";
        QTest::newRow("type over a selection") << "Ctrl+A,text:y";
        QTest::newRow("undo") << "Ctrl+Z";
    }
    void aResultListTakesNoEdit()
    {
        QFETCH(QString, keys);
        const QString list = QStringLiteral("AdGroup-1\t0.01\r\nAdGroup-2\t0.01\r\n");
        TextBox* box = resultBox(0);
        box->setText(list);
        // The system clipboard holds multi-line text, so a paste, if it got through, would visibly
        // change the list.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted\n50,000 lines"));
        // The person clicks into the list, as into any box.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        // The keys below go to the box only if it holds the focus.
        QCOMPARE(QApplication::focusWidget(), box);
        for (const QString& key : keys.split(QLatin1Char(','))) {
            if (key.startsWith(QLatin1String("text:"))) {
                // mid(5) strips the five-character "text:" prefix.
                QTest::keyClicks(box, key.mid(5));
                continue;
            }
            // Portable text such as "Ctrl+A" is parsed into the platform's key sequence.
            const QKeySequence sequence(key);
            QTest::keySequence(box, sequence);
        }
        QCOMPARE(box->text(), list);
        QVERIFY(box->isReadOnly());

        // The keyboard still selects and the list is copied as the run made it.
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
        QTest::mouseClick(control<QPushButton>("cmdCopy"), Qt::LeftButton);
        QCOMPARE(dialogs.clipboard.value_or(QStringLiteral("<none>")),
            QStringLiteral("AdGroup-1\t0.01\r\n"));
    }

    // checked lists the option digits set at once; a null copied means neither Copy nor Save File
    // acts.
    void theFirstChosenOptionGivesTheList_data()
    {
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("copied");
        QTest::newRow("none chosen") << "" << QString();
        QTest::newRow("keywords and ad texts") << "12"
                                               << "list 1";
        QTest::newRow("ad groups and ad texts") << "02"
                                                << "list 0";
    }
    void theFirstChosenOptionGivesTheList()
    {
        QFETCH(QString, checked);
        QFETCH(QString, copied);
        fillBoxes({ QStringLiteral("list 0"), QStringLiteral("list 1"), QStringLiteral("list 2") });
        // Only code can leave the options in such a state.
        auto* group = page->findChild<QButtonGroup*>();
        QVERIFY(group);
        group->setExclusive(false);
        for (int i = 0; i < 3; ++i)
            control<QPushButton>("optResult", i)->setChecked(checked.contains(QString::number(i)));

        const QString path = pathOf(QStringLiteral("list.txt"));
        dialogs.saveAnswers = { path };
        QTest::mouseClick(control<QPushButton>("cmdCopy"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);

        // With nothing checked, nothing is copied, no save dialog opens and no file is made.
        if (copied.isNull()) {
            QVERIFY(!dialogs.clipboard.has_value());
            QVERIFY(dialogs.saveTitles.isEmpty());
            QVERIFY(entries(dir->path()).isEmpty());
        } else {
            // Copy and Save both take the lowest checked index: "12" gives list 1 and "02" gives
            // list 0; the file holds the same text as UTF-8.
            QCOMPARE(dialogs.clipboard.value_or(QStringLiteral("<none>")), copied);
            QCOMPARE(contents(path), copied.toUtf8());
        }
        QVERIFY(dialogs.messages.empty());
    }

    void exportWritesTheWholeListExactly_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<QByteArray>("expected");
        // What the status line says was saved.
        QTest::addColumn<QString>("status");
        // The expected bytes are UTF-8 with the CR LF pairs unchanged and nothing added before the
        // text.
        QTest::newRow("CR LF and UTF-8")
            << 0 << "Café\t0.01\r\nZürich\t0.01\r\n"
            << 0 << "adgroups.txt" << QByteArray()
            << QByteArray("Caf\xc3\xa9\t0.01\r\nZ\xc3\xbcrich\t0.01\r\n") << "2 lines";
        // Five characters are selected from the start, yet the whole list is written.
        QTest::newRow("a selection still exports the whole list")
            << 1 << "alpha\tBroad\r\nbeta\tBroad" << 5 << "keywords.txt" << QByteArray()
            << QByteArray("alpha\tBroad\r\nbeta\tBroad") << "2 lines";
        QTest::newRow("empty list, empty file")
            << 2 << "" << 0 << "ads.txt" << QByteArray() << QByteArray("") << "0 lines";
        // A bare name gets ".txt" (tested with the other types beside the platform formats).
        QTest::newRow("a name with a suffix of its own kept as typed")
            << 2 << "x\r\ny" << 0 << "ads.list" << QByteArray() << QByteArray("x\r\ny")
            << "2 lines";
        // The existing file is longer than the new text, so leftover old bytes would show: the
        // file must hold exactly "new".
        QTest::newRow("an existing file is replaced")
            << 0 << "new" << 0 << "old.txt" << QByteArray("an older and longer list\r\n")
            << QByteArray("new") << "1 line";
    }
    void exportWritesTheWholeListExactly()
    {
        QFETCH(int, option);
        QFETCH(QString, list);
        QFETCH(int, selLength);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, existing);
        QFETCH(QByteArray, expected);
        QFETCH(QString, status);
        const QString path = pathOf(fileName);
        // A null existing value means no file is there beforehand.
        if (!existing.isNull())
            QVERIFY(writeFile(path, existing));
        fillBoxes(
            { QStringLiteral("other 0"), QStringLiteral("other 1"), QStringLiteral("other 2") });
        TextBox* box = resultBox(option);
        box->setText(list);
        choose(option);
        if (selLength != 0)
            select(box, 0, selLength);
        dialogs.saveAnswers = { path };

        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);

        // The save dialog opened exactly once, and its first filter is the plain-text one.
        QCOMPARE(dialogs.saveTitles, QStringList { QStringLiteral("Save File") });
        QCOMPARE(dialogs.saveFilters.size(), 1);
        QCOMPARE(dialogs.saveFilters[0].value(0), QStringLiteral("Text Document (*.txt)"));
        // No save has happened yet, so the default name is offered.
        QCOMPARE(dialogs.offeredNames, QStringList { proposedName(option) });
        QCOMPARE(contents(path), expected);
        // Nothing else is left beside it, such as a half-written copy.
        QCOMPARE(entries(dir->path()), QStringList { fileName });
        QVERIFY(dialogs.messages.empty());
        // For example, "Saved 2 lines to " followed by the full path.
        QCOMPARE(control<Label>("lblStatus")->text(),
            QStringLiteral("Saved %1 to %2").arg(status, path));
    }

    // The four clicks are: save to first, cancel, save to second, cancel. A cancel keeps the last
    // returned name, so the offers are the default, first, first, second.
    void theDialogOffersTheNameItReturnedLast()
    {
        control<TextBox>("txtAdGroupList")->setText(QStringLiteral("AdGroup-1"));
        const QString first = pathOf(QStringLiteral("first.txt"));
        const QString second = pathOf(QStringLiteral("second.txt"));
        dialogs.saveAnswers = { first, std::nullopt, second, std::nullopt };

        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);

        QCOMPARE(dialogs.offeredNames, (QStringList { proposedName(0), first, first, second }));
        // The text is written as it stands, with no line end added.
        QCOMPARE(contents(first), QByteArray("AdGroup-1"));
        QCOMPARE(contents(second), QByteArray("AdGroup-1"));
        QVERIFY(dialogs.messages.empty());
    }

    // After a try to save into a folder of the kernel's (where a file dialog listing the
    // files can hang), the dialog starts from the documents folder again.
    void aSystemFolderIsNotOfferedAgain_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("/proc") << "/proc/plovera-list.txt";
        QTest::newRow("/sys") << "/sys/plovera-list.txt";
    }
    void aSystemFolderIsNotOfferedAgain()
    {
        QFETCH(QString, path);
        resultBox(0)->setText(QStringLiteral("AdGroup-1"));
        // The second answer is a cancel, so the second dialog only records its offered name.
        dialogs.saveAnswers = { path, std::nullopt };
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
        // Both offers are the default name, and no file appears at the system path.
        QCOMPARE(dialogs.offeredNames, (QStringList { proposedName(0), proposedName(0) }));
        QVERIFY(!QFileInfo::exists(path));
    }

    // Three saves in a row: a cancel, a real save, then a cancel after the list changed.
    void cancellingWritesNothing()
    {
        TextBox* box = control<TextBox>("txtKeywordList");
        choose(1);
        box->setText(QStringLiteral("first\tBroad\r\n"));
        dialogs.saveAnswers = { std::nullopt };
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
        QVERIFY(entries(dir->path()).isEmpty());

        const QString path = pathOf(QStringLiteral("keywords.txt"));
        dialogs.saveAnswers = { path };
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
        QCOMPARE(contents(path), QByteArray("first\tBroad\r\n"));

        // The list changes, then the person thinks better of saving it over the earlier file.
        box->setText(QStringLiteral("second\tExact"));
        dialogs.saveAnswers = { std::nullopt };
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);

        // All three openings of the dialog are recorded; the file still holds the first text and
        // is the only entry.
        QCOMPARE(dialogs.saveTitles.size(), 3);
        QCOMPARE(contents(path), QByteArray("first\tBroad\r\n"));
        QCOMPARE(entries(dir->path()), QStringList { QStringLiteral("keywords.txt") });
        QVERIFY(dialogs.messages.empty());
    }

    void aFileThatCannotBeWrittenIsReported_data()
    {
        // The reason shown is the system's own.
        QTest::addColumn<Failure>("failure");
        // The errno whose system text must appear in the message.
        QTest::addColumn<int>("error");
        QTest::newRow("missing folder") << Failure::MissingFolder << ENOENT;
        QTest::newRow("parent is a file") << Failure::ParentIsAFile << ENOTDIR;
        QTest::newRow("read-only folder") << Failure::ReadOnlyFolder << EACCES;
        QTest::newRow("file size limit, as on a full disk") << Failure::FileSizeLimit << EFBIG;
    }
    void aFileThatCannotBeWrittenIsReported()
    {
        QFETCH(Failure, failure);
        QFETCH(int, error);
        const QByteArray old("the earlier list\r\n");
        QString path;
        QString keptFile; // a file that must come through as it was
        switch (failure) {
        case Failure::MissingFolder:
            // The "missing" folder is never created, so the save fails with ENOENT.
            path = pathOf(QStringLiteral("missing/list.txt"));
            break;
        case Failure::ParentIsAFile:
            keptFile = pathOf(QStringLiteral("plain"));
            QVERIFY(writeFile(keptFile, old));
            // A path that runs through a regular file fails with ENOTDIR.
            path = keptFile + QStringLiteral("/list.txt");
            break;
        case Failure::ReadOnlyFolder:
            if (geteuid() == 0)
                QSKIP("running as root, where a folder's permission bits do not stop a write");
            QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("locked")));
            keptFile = pathOf(QStringLiteral("locked/list.txt"));
            QVERIFY(writeFile(keptFile, old));
            // The owner can list and enter the folder but cannot create or remove entries in it.
            QVERIFY(QFile::setPermissions(
                pathOf(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner));
            path = keptFile;
            break;
        case Failure::FileSizeLimit:
            // The earlier list is already longer than the 8-byte limit set below; it must still be
            // intact after the failed save.
            keptFile = pathOf(QStringLiteral("list.txt"));
            QVERIFY(writeFile(keptFile, old));
            path = keptFile;
            break;
        }
        control<TextBox>("txtAdGroupList")
            ->setText(
                QStringLiteral("AdGroup-1\tCampaign #1\t0.01\r\nAdGroup-2\tCampaign #1\t0.01\r\n"));
        dialogs.saveAnswers = { path };

        if (failure == Failure::FileSizeLimit) {
            // Files may grow to 8 bytes only; a write beyond fails as on a full disk.
            rlimit saved {};
            // The current limits are kept so they can be restored.
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
            rlimit small = saved;
            // Only the soft limit is lowered; the hard limit stays, so the process can raise the
            // soft limit back.
            small.rlim_cur = 8;
            // By default SIGXFSZ ends the process; while it is ignored, a write past the limit
            // fails with EFBIG.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
            // Restored straight after the click, so the checks and the test log are not limited.
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
        } else {
            QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
        }
        // Write permission is given back so the folder and its file can be removed at cleanup.
        if (failure == Failure::ReadOnlyFolder)
            QFile::setPermissions(pathOf(QStringLiteral("locked")),
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Exactly one message: titled "Error", with a critical icon, an OK button and the prefixed
        // system text.
        QCOMPARE(dialogs.messages.size(), std::size_t { 1 });
        const FakeDialogs::Message& m = dialogs.messages.front();
        QCOMPARE(m.title, QStringLiteral("Error"));
        QCOMPARE(m.icon, Dialogs::Icon::Critical);
        QCOMPARE(m.buttons, Dialogs::Buttons::Ok);
        QCOMPARE(m.text, kErrorPrefix + QString::fromLocal8Bit(std::strerror(error)));

        // The file that was there before must be unchanged, byte for byte.
        if (!keptFile.isEmpty())
            QCOMPARE(contents(keptFile), old);
        // Nothing is left behind: no folder made on the way, no half-written copy.
        if (keptFile.isEmpty())
            QCOMPARE(entries(dir->path()), QStringList {});
        else
            QCOMPARE(entries(QFileInfo(keptFile).absolutePath()),
                QStringList { QFileInfo(keptFile).fileName() });

        // The name is offered again where its folder can be written to; otherwise the dialog
        // starts from the documents folder.
        dialogs.saveAnswers = { std::nullopt };
        // A cancel answer, so this click only records which name is offered next.
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
        // Only in the size-limit case is the folder writable, so only there is the failed path
        // offered again.
        QCOMPARE(dialogs.offeredNames.constLast(),
            failure == Failure::FileSizeLimit ? path : proposedName(0));
        // Still one message: the cancel adds none.
        QCOMPARE(dialogs.messages.size(), std::size_t { 1 });
    }
};

// QTEST_MAIN builds main with a QApplication and runs each private slot. The .moc include is
// needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ResultsPageTest)
#include "ResultsPageTest.moc"
