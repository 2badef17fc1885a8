#include "gui/main/controls/Dialogs.h"
#include "gui/main/controls/ProgressBar.h"
#include "gui/main/controls/TextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <optional>
#include <string>
#include <vector>

using namespace plovera::gui;

namespace {

QStringList linesOf(const TextBox& box)
{
    QStringList lines;
    std::string line;
    for (std::int64_t i = 0; i < box.lineCount(); ++i) {
        box.readLine(i, line);
        lines << QString::fromStdString(line);
    }
    return lines;
}

// Pastes through the box's own paste path, as Ctrl+V does.
class PastingBox : public TextBox {
public:
    void pasteText(const QString& text)
    {
        QMimeData mime;
        mime.setText(text);
        insertFromMimeData(&mime);
    }
};

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    void textBoxLines_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << ""
                               << "" << QStringList { "" };
        QTest::newRow("two lines") << "a\r\nbc"
                                   << "a\r\nbc" << QStringList { "a", "bc" };
        QTest::newRow("final break") << "a\r\n"
                                     << "a\r\n"
                                     << QStringList { "a", "" };
        QTest::newRow("lf only") << "a\nb"
                                 << "a\r\nb" << QStringList { "a", "b" };
        QTest::newRow("cr only") << "a\rb\r"
                                 << "a\r\nb\r\n"
                                 << QStringList { "a", "b", "" };
        QTest::newRow("spaces and tabs kept")
            << "  red shoes\t \r\nx"
            << "  red shoes\t \r\nx" << QStringList { "  red shoes\t ", "x" };
        QTest::newRow("no-break space kept")
            << QString::fromUtf8("a\u00a0b") << QString::fromUtf8("a\u00a0b")
            << QStringList { QString::fromUtf8("a\u00a0b") };
    }
    void textBoxLines()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        QFETCH(QStringList, lines);
        TextBox box;
        box.setText(written);
        QCOMPARE(box.text(), read);
        QCOMPARE(linesOf(box), lines);
    }

    void writeNotifiesBeforeItReturns()
    {
        TextBox box;
        int seenLines = 0;
        connect(&box, &TextBox::textChanged, &box,
            [&] { seenLines = static_cast<int>(box.lineCount()); });
        box.setText(QStringLiteral("a\r\nb\r\nc"));
        QCOMPARE(seenLines, 3);
    }

    void pasteStartsLinesForEveryKindOfLineEnd_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("crlf") << "red\r\nblue\r\ngreen";
        QTest::newRow("lf") << "red\nblue\ngreen";
        QTest::newRow("cr") << "red\rblue\rgreen";
    }
    void pasteStartsLinesForEveryKindOfLineEnd()
    {
        QFETCH(QString, pasted);
        PastingBox box;
        box.pasteText(pasted);
        QCOMPARE(linesOf(box), (QStringList { "red", "blue", "green" }));
        QCOMPARE(box.text(), QStringLiteral("red\r\nblue\r\ngreen"));
    }

    void linesReadInAnyOrder()
    {
        TextBox box;
        QStringList expected;
        for (int i = 0; i < 50; ++i)
            expected << QString::number(i);
        box.setText(expected.join(QStringLiteral("\r\n")));
        std::string line;
        for (int i : { 0, 1, 2, 49, 48, 47, 10, 11, 30, 29 }) {
            box.readLine(i, line);
            QCOMPARE(QString::fromStdString(line), expected[i]);
        }
        // After an edit the walk starts afresh.
        box.setText(QStringLiteral("x\r\ny"));
        box.readLine(1, line);
        QCOMPARE(line, std::string("y"));
    }

    void selectionUsesCrLf()
    {
        TextBox box;
        box.setText(QStringLiteral("ab\r\ncd"));
        QCOMPARE(box.selectionLength(), 0);
        box.selectAll();
        QCOMPARE(box.selectedText(), QStringLiteral("ab\r\ncd"));
        QCOMPARE(box.selectionLength(), 6);
    }

    void clipboardDataReachesTheClipboard_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<bool>("wholeText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole text") << "ab\ncd\n" << 0 << 0 << true << "ab\r\ncd\r\n";
        QTest::newRow("whole text despite a selection") << "ab\ncd" << 1 << 3 << true << "ab\r\ncd";
        QTest::newRow("selection across lines") << "ab\ncd\nef" << 1 << 3 << false << "b\r\nc";
        QTest::newRow("non-ASCII") << QStringLiteral("gr\u00f6\u00dfe\n\U0001F600 x") << 0 << 0
                                   << true << QStringLiteral("gr\u00f6\u00dfe\r\n\U0001F600 x");
        QTest::newRow("empty") << "" << 0 << 0 << true << "";
    }
    // Through the window's real dialogs: the text is read only after the box has changed, as a
    // paste long after the copy would read it.
    void clipboardDataReachesTheClipboard()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(bool, wholeText);
        QFETCH(QString, expected);
        TextBox box;
        box.setText(text);
        box.setSelection(selStart, selLength);
        QtDialogs dialogs;

        dialogs.setClipboardData(box.clipboardData(wholeText));
        box.setText(QStringLiteral("changed"));

        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->text(), expected);
        QCOMPARE(data->data(QStringLiteral("text/plain;charset=utf-8")), expected.toUtf8());
    }

    void saveWritesExactBytesAndReplacesAtomically()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.txt"));
        TextBox box;
        box.setText(QString::fromUtf8("caf\u00e9\tx\r\n"));
        QVERIFY(box.saveToFile(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("caf\xc3\xa9\tx\r\n"));

        QString error;
        QVERIFY(!box.saveToFile(dir.filePath(QStringLiteral("missing/list.txt")), &error));
        QVERIFY(!error.isEmpty());
    }

    // The real save dialog, driven as a person drives it: the offered name follows the file
    // type while the person has typed none, a typed name moves to the type's suffix, and a
    // bare name gets the suffix of the type chosen.
    void saveDialogNameFollowsTheFileType_data()
    {
        QTest::addColumn<QString>("typed"); // empty: the offered name is kept
        QTest::addColumn<int>("downs"); // presses of Down in the file type box
        QTest::addColumn<QString>("returned");
        QTest::addColumn<int>("filter");
        QTest::newRow("offered name, type unchanged") << QString() << 0 << "a - List.txt" << 0;
        QTest::newRow("offered name, next type") << QString() << 1 << "a - Google.csv" << 1;
        QTest::newRow("offered name, third type") << QString() << 2 << "a - Marks.txt" << 2;
        QTest::newRow("typed with a suffix, next type") << "mine.txt" << 1 << "mine.csv" << 1;
        QTest::newRow("typed bare, next type") << "kb-trail" << 1 << "kb-trail.csv" << 1;
        QTest::newRow("typed bare, type unchanged") << "kb-trail" << 0 << "kb-trail.txt" << 0;
    }
    void saveDialogNameFollowsTheFileType()
    {
        QFETCH(QString, typed);
        QFETCH(int, downs);
        QFETCH(QString, returned);
        QFETCH(int, filter);
        QTemporaryDir dir;
        const QStringList filters { QStringLiteral("Text Document (*.txt)"),
            QStringLiteral("Google (*.csv)"), QStringLiteral("Marks (*.txt)") };
        const QStringList names { dir.filePath(QStringLiteral("a - List.txt")),
            dir.filePath(QStringLiteral("a - Google.csv")),
            dir.filePath(QStringLiteral("a - Marks.txt")) };

        bool driven = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QVERIFY(name && types && buttons);
            QCOMPARE(name->text(), QStringLiteral("a - List.txt"));
            if (!typed.isEmpty()) {
                name->selectAll();
                QTest::keyClicks(name, typed);
            }
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
            driven = true;
        });
        QtDialogs dialogs;
        const std::optional<Dialogs::SaveChoice> choice
            = dialogs.saveFileName(nullptr, QStringLiteral("Save"), filters, names, 0);
        QVERIFY(driven);
        QVERIFY(choice);
        QCOMPARE(choice->fileName, dir.filePath(returned));
        QCOMPARE(choice->filter, filter);
    }

    void filterSuffixes_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("txt") << "Text Document (*.txt)"
                             << "txt";
        QTest::newRow("csv") << "Google Ads Editor Import (*.csv)"
                             << "csv";
        QTest::newRow("two patterns") << "Text Files (*.txt *.csv)"
                                      << "";
        QTest::newRow("any file") << "All Files (*)"
                                  << "";
        QTest::newRow("no pattern") << "Text"
                                    << "";
    }
    void filterSuffixes()
    {
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        QCOMPARE(filterSuffix(filter), suffix);
    }

    void progressBarRange_data()
    {
        QTest::addColumn<qint64>("max");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<double>("filled");
        QTest::newRow("empty range is an empty bar") << qint64(0) << qint64(0) << 0.0;
        QTest::newRow("half") << qint64(10) << qint64(5) << 0.5;
        QTest::newRow("last item of a pass") << qint64(4) << qint64(3) << 0.75;
        QTest::newRow("beyond int") << qint64(6'000'000'000) << qint64(3'000'000'000) << 0.5;
    }
    void progressBarRange()
    {
        QFETCH(qint64, max);
        QFETCH(qint64, value);
        QFETCH(double, filled);
        ProgressBar bar;
        bar.setMin(0);
        bar.setMax(max);
        bar.setCurrent(value);
        QCOMPARE(bar.max(), max);
        QCOMPARE(bar.current(), value);
        // Never the busy animation (a 0..0 range in Qt terms).
        QVERIFY(bar.maximum() > bar.minimum());
        const double shown = double(bar.value() - bar.minimum()) / (bar.maximum() - bar.minimum());
        QVERIFY(qAbs(shown - filled) < 1e-6);
    }
};

QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
