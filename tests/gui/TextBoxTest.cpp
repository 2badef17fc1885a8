// The text box the keyword list and the result lists live in, driven by real key and mouse
// events: what goes in, what comes out, editing anywhere in a long list, undo, the keys that
// move and select, and the line store behind it.

#include "gui/main/controls/TextBox.h"
#include "core/keywords/Keywords.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <string>
#include <thread>

using namespace plovera::gui;
using plovera::isValidUtf8;

namespace {

QStringList linesOf(const plovera::KeywordLines& lines)
{
    QStringList result;
    std::string line;
    for (std::int64_t i = 0; i < lines.lineCount(); ++i) {
        lines.readLine(i, line);
        result << QString::fromStdString(line);
    }
    return result;
}

// n lines "line <i>".
QString numberedLines(int n)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

// A box on screen with the focus, as a person types into it.
struct ShownBox {
    QWidget window;
    TextBox* box = new TextBox(&window);
    TextBox* next = new TextBox(&window);

    explicit ShownBox(const QString& text = {})
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(next);
        window.resize(400, 300);
        box->setText(text);
        window.show();
        window.activateWindow();
        box->setFocus();
    }
};

void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(w, key, modifiers);
}

// The keywords of the box's text counted afresh, line by line, from a copy of it.
std::int64_t recounted(const TextBox& box)
{
    const plovera::StringKeywordLines copy(box.toPlainText().toStdString());
    return plovera::countKeywords(copy, 0, copy.lineCount());
}

// A box that counts how many of its lines were read through KeywordLines, as the counts under
// the keyword box read them.
class CountingBox : public TextBox {
public:
    using TextBox::TextBox;
    std::optional<std::string_view> lineView(std::int64_t index) const override
    {
        ++reads;
        return TextBox::lineView(index);
    }
    void readLine(std::int64_t index, std::string& out) const override
    {
        ++reads;
        TextBox::readLine(index, out);
    }
    mutable std::int64_t reads = 0;
};

using BoxEdit = std::function<void(TextBox*)>;

void pasteText(TextBox* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    press(box, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

Q_DECLARE_METATYPE(BoxEdit)

class TextBoxTest : public QObject {
    Q_OBJECT
private slots:
    void utf8LinesIn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        QTest::newRow("crlf as the core writes")
            << QByteArray("a\tb\r\nc\r\n") << QStringList { "a\tb", "c", "" } << "a\tb\r\nc\r\n";
        QTest::newRow("every line end")
            << QByteArray("a\nb\rc\r\r\nd") << QStringList { "a", "b", "c", "", "d" }
            << "a\r\nb\r\nc\r\n\r\nd";
        QTest::newRow("empty") << QByteArray() << QStringList { "" } << "";
        QTest::newRow("invalid utf-8")
            << QByteArray("caf\xc3\xa9\n\xff\xfe x\n\xe9t\xc3")
            << QStringList { QStringLiteral("caf\u00e9"), QStringLiteral("\ufffd\ufffd x"),
                   QStringLiteral("\ufffdt\ufffd") }
            << QStringLiteral("caf\u00e9\r\n\ufffd\ufffd x\r\n\ufffdt\ufffd");
    }
    void utf8LinesIn()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        TextBox box;
        box.setUtf8Text(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        QCOMPARE(linesOf(box), lines);
        QCOMPARE(box.text(), text);
        for (std::int64_t i = 0; i < box.lineCount(); ++i) {
            const auto view = box.lineView(i);
            QVERIFY(view.has_value());
            QVERIFY(isValidUtf8(*view));
        }

        TextBox installed;
        installed.setContent(TextContent::fromUtf8(bytes.toStdString()));
        QCOMPARE(installed.text(), text);
    }

    // Only valid UTF-8 is kept as it comes; everything else goes through the decoder's repair.
    void utf8Validity_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ascii") << QByteArray("red shoes\tBroad\r\n") << true;
        QTest::newRow("two three four bytes")
            << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80") << true;
        QTest::newRow("last code point") << QByteArray("\xf4\x8f\xbf\xbf") << true;
        QTest::newRow("bad byte after eight ascii") << QByteArray("abcdefgh\xff") << false;
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
        QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << false;
        QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
        QTest::newRow("cut short at the end") << QByteArray("ab\xe2\x82") << false;
        QTest::newRow("lone continuation") << QByteArray("a\x80"
                                                         "b")
                                           << false;
    }
    void utf8Validity()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QCOMPARE(
            isValidUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))), valid);
        TextBox box;
        box.setUtf8Text(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        QVERIFY(isValidUtf8(*box.lineView(0)));
        QCOMPARE(box.text(), QString::fromUtf8(bytes));
    }

    void pastedLineEnds_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf lf cr") << "a\r\nb\nc\rd" << QStringList { "xa", "b", "c", "dy" };
        QTest::newRow("unicode separators")
            << QStringLiteral("a\u2028b\u2029c") << QStringList { "xa", "b", "cy" };
        QTest::newRow("nul dropped") << QStringLiteral("a") + QChar(0) + QStringLiteral("b\n")
                + QChar(0) << QStringList { "xab", "y" };
        QTest::newRow("tab kept") << "a\tb" << QStringList { "xa\tby" };
    }
    void pastedLineEnds()
    {
        QFETCH(QString, pasted);
        QFETCH(QStringList, lines);
        ShownBox shown(QStringLiteral("xy"));
        press(shown.box, Qt::Key_Home);
        press(shown.box, Qt::Key_Right);
        QGuiApplication::clipboard()->setText(pasted);
        press(shown.box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(linesOf(*shown.box), lines);
        QCOMPARE(shown.box->text(), lines.join(QStringLiteral("\r\n")));
    }

    // Typing, Return, Backspace and Delete at the first and the last of 20,000 lines, then
    // every step undone and done again.
    void editAtFirstAndLastLine()
    {
        const QString original = numberedLines(20'000);
        ShownBox shown(original);
        TextBox* box = shown.box;
        int changes = 0;
        connect(box, &TextBox::textChanged, box, [&] { ++changes; });

        press(box, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("new "));
        press(box, Qt::Key_End, Qt::ControlModifier);
        press(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("tail"));
        press(box, Qt::Key_Backspace);
        press(box, Qt::Key_Up);
        press(box, Qt::Key_End);
        press(box, Qt::Key_Delete); // joins "line 19999" and "tai"
        QVERIFY(changes > 0);

        QCOMPARE(box->lineCount(), 20'000);
        std::string line;
        box->readLine(0, line);
        QCOMPARE(line, std::string("new line 0"));
        box->readLine(19'999, line);
        QCOMPARE(line, std::string("line 19999tai"));
        box->readLine(10'000, line);
        QCOMPARE(line, std::string("line 10000"));

        for (int i = 0; i < 20 && box->isUndoAvailable(); ++i)
            press(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), original);
        QVERIFY(!box->isUndoAvailable());

        for (int i = 0; i < 20 && box->isRedoAvailable(); ++i)
            press(box, Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
        box->readLine(0, line);
        QCOMPARE(line, std::string("new line 0"));
        box->readLine(19'999, line);
        QCOMPARE(line, std::string("line 19999tai"));
    }

    void typingUndoesAsOneStep()
    {
        ShownBox shown(QStringLiteral("red"));
        press(shown.box, Qt::Key_End);
        QTest::keyClicks(shown.box, QStringLiteral(" shoes"));
        press(shown.box, Qt::Key_Home);
        QTest::keyClicks(shown.box, QStringLiteral("big "));
        QCOMPARE(shown.box->text(), QStringLiteral("big red shoes"));
        press(shown.box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown.box->text(), QStringLiteral("red shoes"));
        press(shown.box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown.box->text(), QStringLiteral("red"));
        press(shown.box, Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(shown.box->text(), QStringLiteral("red shoes"));
    }

    void keysSelect_data()
    {
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QString>("selected");
        const auto k = [](Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
            return QKeyCombination(m, key);
        };
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        const Qt::KeyboardModifiers ctrlShift = Qt::ShiftModifier | Qt::ControlModifier;
        // The caret starts at the start of "ab cd".
        QTest::newRow("shift right twice")
            << QList { k(Qt::Key_Right, shift), k(Qt::Key_Right, shift) } << "ab";
        QTest::newRow("shift end") << QList { k(Qt::Key_End, shift) } << "ab cd";
        QTest::newRow("shift down keeps the column")
            << QList { k(Qt::Key_Right), k(Qt::Key_Down, shift) } << "b cd\r\ne";
        QTest::newRow("ctrl shift end")
            << QList { k(Qt::Key_End, ctrlShift) } << "ab cd\r\nef\r\n\r\ngh";
        QTest::newRow("ctrl shift right is a word")
            << QList { k(Qt::Key_Right, ctrlShift) } << "ab ";
        QTest::newRow("back with shift left") << QList { k(Qt::Key_Down), k(Qt::Key_End),
            k(Qt::Key_Left, shift), k(Qt::Key_Left, shift), k(Qt::Key_Left, shift) }
                                              << "\r\nef";
        QTest::newRow("ctrl a") << QList { k(Qt::Key_A, Qt::ControlModifier) }
                                << "ab cd\r\nef\r\n\r\ngh";
        QTest::newRow("an arrow drops the selection")
            << QList { k(Qt::Key_End, shift), k(Qt::Key_Left) } << "";
    }
    void keysSelect()
    {
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QString, selected);
        ShownBox shown(QStringLiteral("ab cd\r\nef\r\n\r\ngh"));
        shown.box->resize(shown.box->width(), 40);
        for (const QKeyCombination key : keys)
            press(shown.box, key.key(), key.keyboardModifiers());
        QCOMPARE(shown.box->selectedText(), selected);
        QCOMPARE(shown.box->selectionLength(), selected.size());
    }

    // PageDown moves the caret and the view by the same page of lines; PageUp comes back.
    void pageKeysScrollByAPage()
    {
        ShownBox shown(numberedLines(500));
        press(shown.box, Qt::Key_PageDown, Qt::ShiftModifier);
        const QStringList selected = shown.box->selectedText().split(QStringLiteral("\r\n"));
        const int page = int(selected.size()) - 1;
        QVERIFY(page > 2);
        QCOMPARE(shown.box->verticalScrollBar()->value(), page);
        QCOMPARE(selected.front(), QStringLiteral("line 0"));
        press(shown.box, Qt::Key_PageDown);
        QCOMPARE(shown.box->verticalScrollBar()->value(), 2 * page);
        press(shown.box, Qt::Key_PageUp);
        press(shown.box, Qt::Key_PageUp);
        QCOMPARE(shown.box->verticalScrollBar()->value(), 0);
        press(shown.box, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(shown.box->selectedText(), QStringLiteral("line 0\r\n"));
    }

    void copyAndCutUseCrLf()
    {
        ShownBox shown(QStringLiteral("ab\ncd\nef"));
        press(shown.box, Qt::Key_Right);
        press(shown.box, Qt::Key_Down, Qt::ShiftModifier);
        press(shown.box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("b\r\nc"));
        press(shown.box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(shown.box->text(), QStringLiteral("ad\r\nef"));
        // What was copied stays as it was when later edits change the lines it came from.
        press(shown.box, Qt::Key_A, Qt::ControlModifier);
        press(shown.box, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClicks(shown.box, QStringLiteral("z"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ad\r\nef"));
        QCOMPARE(shown.box->text(), QStringLiteral("z"));
    }

    void tabMovesTheFocusOn()
    {
        ShownBox shown(QStringLiteral("red"));
        QTRY_VERIFY(shown.box->hasFocus());
        press(shown.box, Qt::Key_Tab);
        QVERIFY(shown.next->hasFocus());
        press(shown.next, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(shown.box->hasFocus());
        QCOMPARE(shown.box->text(), QStringLiteral("red"));
    }

    void arrowsStepOverWholeCharacters()
    {
        // e + combining acute, a surrogate pair, then Hebrew: each is one step of the caret.
        const QString text = QStringLiteral("e\u0301") + QString::fromUcs4(U"\U0001F600")
            + QStringLiteral("\u05e9\u05dc");
        ShownBox shown(text);
        press(shown.box, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(shown.box->selectedText(), QStringLiteral("e\u0301"));
        press(shown.box, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(shown.box->selectedText().size(), 4);
        press(shown.box, Qt::Key_End);
        press(shown.box, Qt::Key_Backspace);
        press(shown.box, Qt::Key_Backspace);
        QCOMPARE(shown.box->text(), QStringLiteral("e\u0301") + QString::fromUcs4(U"\U0001F600"));
        press(shown.box, Qt::Key_Backspace);
        // Backspace takes one character: the mark goes, its letter stays.
        press(shown.box, Qt::Key_Backspace);
        QCOMPARE(shown.box->text(), QStringLiteral("e"));
    }

    void doubleClickSelectsAWord()
    {
        ShownBox shown(QStringLiteral("red shoes"));
        QTest::mouseDClick(shown.box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        QCOMPARE(shown.box->selectedText(), QStringLiteral("red"));
    }

    void inputMethodCommitsText()
    {
        ShownBox shown(QStringLiteral("ab"));
        press(shown.box, Qt::Key_Right);
        QInputMethodEvent preedit(QStringLiteral("ni"), {});
        QCoreApplication::sendEvent(shown.box, &preedit);
        QCOMPARE(shown.box->text(), QStringLiteral("ab"));
        QCOMPARE(shown.box->inputMethodQuery(Qt::ImSurroundingText).toString(), "ab");
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u4f60"));
        QCoreApplication::sendEvent(shown.box, &commit);
        QCOMPARE(shown.box->text(), QStringLiteral("a\u4f60b"));
        QCOMPARE(shown.box->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
    }

    void readOnlyTakesNoEdits()
    {
        ShownBox shown(QStringLiteral("ab"));
        shown.box->setReadOnly(true);
        QTest::keyClicks(shown.box, QStringLiteral("x"));
        press(shown.box, Qt::Key_Delete);
        QGuiApplication::clipboard()->setText(QStringLiteral("y"));
        press(shown.box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shown.box->text(), QStringLiteral("ab"));
        press(shown.box, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(shown.box->selectedText(), QStringLiteral("ab"));
    }

    // A snapshot keeps the lines as they were, read on another thread while the box changes.
    void snapshotStaysAsItWas()
    {
        ShownBox shown(numberedLines(1000));
        const auto before = shown.box->snapshot();
        press(shown.box, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(shown.box, QStringLiteral("x"));
        press(shown.box, Qt::Key_Return);

        QStringList read;
        std::thread reader([&] { read = linesOf(*before); });
        press(shown.box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(shown.box, QStringLiteral("y"));
        reader.join();
        QCOMPARE(read.join(QStringLiteral("\r\n")), numberedLines(1000));
        QVERIFY(before->textSizeHint() > 0);
        QCOMPARE(shown.box->lineCount(), 1001);
        QCOMPARE(shown.box->snapshot()->lineCount(), 1001);
    }

    // The keyword count the box keeps through its edits against a count of its whole text made
    // afresh, after every change an edit makes. The lines: keyword, blank, spaces only, a TAB
    // and a space, keyword, keyword with spaces around, blank, keyword: 4 keywords in 8 lines.
    void keywordCountFollowsEdits_data()
    {
        QTest::addColumn<BoxEdit>("edit");
        const auto keys = [](std::initializer_list<QKeyCombination> combos) {
            return [list = std::vector<QKeyCombination>(combos)](TextBox* box) {
                for (const QKeyCombination& k : list)
                    press(box, k.key(), k.keyboardModifiers());
            };
        };
        const auto down = [](TextBox* box, int lines) {
            for (int i = 0; i < lines; ++i)
                press(box, Qt::Key_Down);
        };
        QTest::newRow("a letter on a blank line") << BoxEdit([&](TextBox* box) {
            down(box, 1);
            QTest::keyClicks(box, QStringLiteral("x"));
        });
        QTest::newRow("spaces on a blank line") << BoxEdit([&](TextBox* box) {
            down(box, 1);
            QTest::keyClicks(box, QStringLiteral("   "));
        });
        QTest::newRow("a letter on a line of spaces, then taken back")
            << BoxEdit([&](TextBox* box) {
                   down(box, 2);
                   press(box, Qt::Key_End);
                   QTest::keyClicks(box, QStringLiteral("y"));
                   press(box, Qt::Key_Backspace);
               });
        QTest::newRow("Return inside a keyword")
            << BoxEdit(keys({ Qt::Key_Right, Qt::Key_Right, Qt::Key_Return }));
        QTest::newRow("Return at the end of a keyword and at the start") << BoxEdit(
            keys({ Qt::Key_End, Qt::Key_Return, Qt::Key_Down, Qt::Key_Home, Qt::Key_Return }));
        QTest::newRow("Backspace joins a keyword to the blank line before it")
            << BoxEdit([&](TextBox* box) {
                   down(box, 4);
                   press(box, Qt::Key_Home);
                   for (int i = 0; i < 3; ++i)
                       press(box, Qt::Key_Backspace);
               });
        QTest::newRow("Delete joins two keywords") << BoxEdit([&](TextBox* box) {
            down(box, 4);
            press(box, Qt::Key_End);
            press(box, Qt::Key_Delete);
        });
        QTest::newRow("a keyword emptied letter by letter") << BoxEdit([&](TextBox* box) {
            down(box, 7);
            press(box, Qt::Key_End);
            press(box, Qt::Key_Backspace);
        });
        QTest::newRow("Delete across lines")
            << BoxEdit(keys({ Qt::Key_Right, QKeyCombination(Qt::ShiftModifier, Qt::Key_Down),
                   QKeyCombination(Qt::ShiftModifier, Qt::Key_Down),
                   QKeyCombination(Qt::ShiftModifier, Qt::Key_Down),
                   QKeyCombination(Qt::ShiftModifier, Qt::Key_Down), Qt::Key_Delete }));
        QTest::newRow("cut across lines, pasted back elsewhere")
            << BoxEdit(keys({ Qt::Key_Down, QKeyCombination(Qt::ShiftModifier, Qt::Key_Down),
                   QKeyCombination(Qt::ShiftModifier, Qt::Key_Down),
                   QKeyCombination(Qt::ShiftModifier, Qt::Key_Down),
                   QKeyCombination(Qt::ControlModifier, Qt::Key_X),
                   QKeyCombination(Qt::ControlModifier, Qt::Key_End),
                   QKeyCombination(Qt::ControlModifier, Qt::Key_V) }));
        QTest::newRow("a multi-line paste with blanks inside a keyword")
            << BoxEdit([&](TextBox* box) {
                   down(box, 5);
                   press(box, Qt::Key_Right);
                   pasteText(box, QStringLiteral("a\r\n\r\n  \r\nb\nc\r \r"));
               });
        QTest::newRow("a paste over a selection across lines") << BoxEdit([&](TextBox* box) {
            press(box, Qt::Key_End);
            for (int i = 0; i < 3; ++i)
                press(box, Qt::Key_Down, Qt::ShiftModifier);
            pasteText(box, QStringLiteral("p\n\nq"));
        });
        QTest::newRow("a paste undone") << BoxEdit([&](TextBox* box) {
            down(box, 3);
            pasteText(box, QStringLiteral("k1\nk2\n\nk3\n"));
            press(box, Qt::Key_Z, Qt::ControlModifier);
        });
        QTest::newRow("edits undone and done again") << BoxEdit([&](TextBox* box) {
            QTest::keyClicks(box, QStringLiteral("new"));
            press(box, Qt::Key_Return);
            press(box, Qt::Key_Return);
            down(box, 2);
            press(box, Qt::Key_Delete);
            press(box, Qt::Key_Delete);
            for (int i = 0; i < 6; ++i)
                press(box, Qt::Key_Z, Qt::ControlModifier);
            for (int i = 0; i < 3; ++i)
                press(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        });
        QTest::newRow("replace all by typing") << BoxEdit([&](TextBox* box) {
            press(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QStringLiteral("one"));
        });
        QTest::newRow("replace all by a paste, undone") << BoxEdit([&](TextBox* box) {
            press(box, Qt::Key_A, Qt::ControlModifier);
            pasteText(box, QStringLiteral("\n \nz\n"));
            press(box, Qt::Key_Z, Qt::ControlModifier);
        });
        QTest::newRow("everything deleted")
            << BoxEdit(keys({ QKeyCombination(Qt::ControlModifier, Qt::Key_A), Qt::Key_Delete }));
        QTest::newRow("the text replaced, then edited") << BoxEdit([&](TextBox* box) {
            box->setText(QStringLiteral("a\n\nb"));
            press(box, Qt::Key_Return);
        });
    }

    void keywordCountFollowsEdits()
    {
        QFETCH(BoxEdit, edit);
        ShownBox shown(QStringLiteral("red shoes\n\n   \n\t \nblue hat\n green \n\nx"));
        TextBox* box = shown.box;
        QCOMPARE(plovera::countKeywords(*box), 4);
        QStringList wrong;
        int changes = 0;
        // Checked at every change, as the counts under the keyword box are.
        connect(box, &TextBox::textChanged, box, [&] {
            ++changes;
            const std::int64_t kept = plovera::countKeywords(*box);
            const std::int64_t fresh = recounted(*box);
            if (kept != fresh)
                wrong << QStringLiteral("%1 kept, %2 counted in %3")
                             .arg(kept)
                             .arg(fresh)
                             .arg(box->toPlainText());
        });
        edit(box);
        QVERIFY(changes > 0);
        QCOMPARE(wrong, QStringList());
        QCOMPARE(plovera::countKeywords(*box), recounted(*box));
    }

    // A keystroke's count reads the lines it touched, not the whole box.
    void editsReadOnlyTheLinesTheyTouch()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new CountingBox(&window);
        layout->addWidget(box);
        window.resize(400, 300);
        box->setText(numberedLines(100'000) + QStringLiteral("\r\n\r\n   "));
        window.show();
        box->setFocus();
        std::vector<std::int64_t> counts;
        connect(box, &TextBox::textChanged, box,
            [&] { counts.push_back(plovera::countKeywords(*box)); });
        QCOMPARE(plovera::countKeywords(*box), 100'000);

        box->reads = 0;
        press(box, Qt::Key_Down);
        QTest::keyClicks(box, QStringLiteral("ab"));
        press(box, Qt::Key_Return);
        press(box, Qt::Key_Backspace);
        press(box, Qt::Key_Backspace);
        pasteText(box, QStringLiteral("x\n\ny"));
        press(box, Qt::Key_Z, Qt::ControlModifier);
        press(box, Qt::Key_End, Qt::ControlModifier);
        press(box, Qt::Key_Backspace);
        QCOMPARE(counts.size(), std::size_t(8));
        QCOMPARE(counts.back(), recounted(*box));
        // Each edit touched at most 3 lines before and after it.
        QVERIFY2(box->reads <= 8 * 6, qPrintable(QString::number(box->reads)));
    }

    // The piece table over many scattered edits gives the same lines as the text edited as a
    // list of strings.
    void storeMatchesAPlainList()
    {
        std::string bytes;
        QStringList model;
        for (int i = 0; i < 300; ++i) {
            bytes += "l" + std::to_string(i) + "\r\n";
            model << QStringLiteral("l%1").arg(i);
        }
        model << QString();
        LineStore store(TextContent::fromUtf8(bytes));
        quint32 seed = 7;
        const auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % quint32(n));
        };
        for (int step = 0; step < 200; ++step) {
            const int first = next(int(model.size()));
            const int count = 1 + next(std::min<int>(3, int(model.size()) - first));
            const int added = 1 + next(3);
            std::string replacement;
            QStringList lines;
            for (int k = 0; k < added; ++k) {
                lines << QStringLiteral("s%1.%2").arg(step).arg(k);
                replacement += lines.back().toStdString() + (k + 1 < added ? "\n" : "");
            }
            store.replaceLines(first, count, TextContent::fromUtf8(replacement));
            for (int k = 0; k < count; ++k)
                model.removeAt(first);
            for (int k = 0; k < added; ++k)
                model.insert(first + k, lines[k]);
        }
        const auto snapshot = store.snapshot();
        QCOMPARE(linesOf(*snapshot), model);
        QVERIFY(store.pieceCount() > 1);
    }
};

QTEST_MAIN(TextBoxTest)
#include "TextBoxTest.moc"
