// Keyword files into the keyword box: opened with Ctrl+O there or dropped on it, they go in as a
// paste of their lines does, and the counts follow; a file that is not text is refused.

#include "WindowFixture.h"

#include "core/keywords/KeywordFile.h"
#include "core/keywords/Keywords.h"
#include "core/text.h"
#include "gui/main/controls/Controls.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>
#include <string>

#include <sys/stat.h>

using namespace plovera;
using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

// UTF-16 of text with its byte order mark.
QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

} // namespace

class KeywordFileTest : public QObject, WindowFixture {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    TextBox* keywordBox() const { return control<TextBox>("txtKeywords"); }

    QString writeFile(const QByteArray& bytes)
    {
        const QString path = dir->filePath(QStringLiteral("keywords.txt"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the keyword file");
        return path;
    }

    void openWithCtrlO(const QString& path)
    {
        dialogs.openAnswers = { path };
        QTest::keyClick(keywordBox(), Qt::Key_O, Qt::ControlModifier);
    }

    // A file dragged from a file manager and let go over the box.
    void drop(const QString& path)
    {
        QWidget* target = keywordBox()->viewport();
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(path) });
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        QVERIFY(dropped.isAccepted());
    }

    void bring(bool byDrop, const QString& path)
    {
        if (byDrop)
            drop(path);
        else
            openWithCtrlO(path);
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        QVERIFY(openWindow());
        startWizard();
        w->showStep(2);
        keywordBox()->setFocus();
    }
    void cleanup()
    {
        closeWindow();
        dir.reset();
    }

    void aTextFileGoesInAsAPaste_data()
    {
        QTest::addColumn<bool>("byDrop");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected"); // the box after "first\n" and the file
        QTest::addColumn<int>("keywords");

        const QString three = QStringLiteral("caf\u00e9 cr\u00e8me\r\nred shoes\nblue shoes");
        const QString inBox = QStringLiteral("first\ncaf\u00e9 cr\u00e8me\nred shoes\nblue shoes");
        for (const bool byDrop : { false, true }) {
            const char* how = byDrop ? "dropped" : "Ctrl+O";
            QTest::addRow("%s, UTF-16 LE", how) << byDrop << utf16(three, false) << inBox << 4;
            QTest::addRow("%s, UTF-16 BE", how) << byDrop << utf16(three, true) << inBox << 4;
            QTest::addRow("%s, UTF-8 with a byte order mark, CR ends", how)
                << byDrop << QByteArray("\xEF\xBB\xBFone\rtwo\r") << "first\none\ntwo\n"
                << 3;
            QTest::addRow("%s, UTF-16 LE without a byte order mark", how)
                << byDrop << QByteArray("r\0e\0d\0", 6) << "first\nred" << 2;
        }
    }
    void aTextFileGoesInAsAPaste()
    {
        QFETCH(bool, byDrop);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QFETCH(int, keywords);

        keywordBox()->setText(QStringLiteral("first\n"));
        keywordBox()->moveCursor(QTextCursor::End);
        bring(byDrop, writeFile(bytes));

        QVERIFY(dialogs.messages.empty());
        QCOMPARE(keywordBox()->toPlainText(), expected);
        QCOMPARE(w->state().keywordCount, keywords);
        QCOMPARE(control<Label>("lblKeyCount")->text(), qs(keywordCountCaption(keywords)));
        QCOMPARE(dialogs.openTitles.size(), byDrop ? 0 : 1);
    }

    void aFileThatIsNotTextIsRefused_data()
    {
        QTest::addColumn<bool>("byDrop");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
        for (const bool byDrop : { false, true }) {
            const char* how = byDrop ? "dropped" : "Ctrl+O";
            QTest::addRow("%s, a picture", how) << byDrop << png;
            QTest::addRow("%s, NUL pairs", how) << byDrop << QByteArray("r\0\0\0", 4);
            QTest::addRow("%s, UTF-16 holding a NUL", how)
                << byDrop << utf16(QStringLiteral("a") + QChar(0) + "b", false);
        }
    }
    void aFileThatIsNotTextIsRefused()
    {
        QFETCH(bool, byDrop);
        QFETCH(QByteArray, bytes);
        keywordBox()->setText(QStringLiteral("kept\nlines"));
        const int before = int(w->state().keywordCount);

        bring(byDrop, writeFile(bytes));

        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages.front().title, QStringLiteral("Error"));
        QVERIFY(dialogs.messages.front().text.startsWith(qs(text::kMsgKeywordFileNotText)));
        QVERIFY(dialogs.messages.front().text.contains(QStringLiteral("Windows-1252")));
        QCOMPARE(keywordBox()->toPlainText(), QStringLiteral("kept\nlines"));
        QCOMPARE(int(w->state().keywordCount), before);
    }

    // A file that is not UTF-8 (a spreadsheet's "ANSI" export) is offered a reading as
    // Windows-1252, with the first line that differs shown both ways; No keeps the paste's
    // reading, where each such byte is U+FFFD.
    void aFileThatIsNotUtf8IsOfferedAsWindows1252_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Yes") << true << QStringLiteral("shoes\ngr\u00f6\u00dfe \u20ac\n");
        QTest::newRow("No") << false << QStringLiteral("shoes\ngr\uFFFD\uFFFDe \uFFFD\n");
    }
    void aFileThatIsNotUtf8IsOfferedAsWindows1252()
    {
        QFETCH(bool, yes);
        QFETCH(QString, expected);
        keywordBox()->setText(QString());
        if (yes)
            dialogs.answers = { Dialogs::Answer::Yes };
        bring(false,
            writeFile(QByteArray("shoes\ngr\xF6\xDF"
                                 "e \x80\n")));

        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        const FakeDialogs::Message& m = dialogs.messages.front();
        QCOMPARE(m.buttons, Dialogs::Buttons::YesNo);
        QCOMPARE(m.title, qs(text::kKeywordFileEncodingTitle));
        QVERIFY2(m.text.endsWith(QStringLiteral("As it is:\ngr\uFFFD\uFFFDe \uFFFD\n\n"
                                                "As Windows-1252:\ngr\u00f6\u00dfe \u20ac")),
            qPrintable(m.text));
        QCOMPARE(keywordBox()->toPlainText(), expected);
        QCOMPARE(int(w->state().keywordCount), 2);
    }

    // A pipe would block the window until something wrote to it, and an enormous file would
    // fill the memory: neither is read, and the box keeps what it held.
    void aPipeOrAnEnormousFileIsRefusedUnread_data()
    {
        QTest::addColumn<bool>("byDrop");
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QString>("messageStart");
        for (const bool byDrop : { false, true }) {
            const char* how = byDrop ? "dropped" : "Ctrl+O";
            QTest::addRow("%s, a named pipe", how)
                << byDrop << true << qs(text::kMsgKeywordFileNotText);
            QTest::addRow("%s, larger than a run takes", how)
                << byDrop << false
                << qs(std::string(text::kMsgKeywordFileTooLargeA) + "256"
                       + std::string(text::kMsgKeywordFileTooLargeB));
        }
    }
    void aPipeOrAnEnormousFileIsRefusedUnread()
    {
        QFETCH(bool, byDrop);
        QFETCH(bool, pipe);
        QFETCH(QString, messageStart);
        keywordBox()->setText(QStringLiteral("kept"));
        const QString path = dir->filePath(QStringLiteral("keywords.txt"));
        if (pipe) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            // Sparse: as large as it says, without the disk space.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(kMaxKeywordInputBytes) + 1));
        }

        bring(byDrop, path);

        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages.front().text, messageStart + path);
        QCOMPARE(keywordBox()->toPlainText(), QStringLiteral("kept"));
    }

    void cancellingTheOpenDialogChangesNothing()
    {
        keywordBox()->setText(QStringLiteral("kept"));
        dialogs.openAnswers = { std::nullopt };
        QTest::keyClick(keywordBox(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialogs.openTitles, QStringList { qs(text::kOpenKeywordsTitle) });
        QCOMPARE(keywordBox()->toPlainText(), QStringLiteral("kept"));
        QVERIFY(dialogs.messages.empty());
    }
};

QTEST_MAIN(KeywordFileTest)
#include "KeywordFileTest.moc"
