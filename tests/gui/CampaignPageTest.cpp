#include "WindowFixture.h"

#include "core/run/CampaignRun.h"
#include "core/themes/ThemeGrouping.h"
#include "gui/campaign/CampaignPage.h"
#include "gui/main/MainWindow.h"
#include "gui/main/controls/Label.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QtTest>

#include <array>
#include <memory>

using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

using AdFields = std::array<QString, 5>;

// Replaces the box's text the way a person does: click, select all, type.
void typeInto(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

void clickRow(QListWidget* list, int row)
{
    const QRect at = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
}

QStringList entries(const QListWidget* list)
{
    QStringList texts;
    for (int k = 0; k < list->count(); ++k)
        texts << list->item(k)->text();
    return texts;
}

// The step 1 controls, found by their names.
struct Step1 {
    CampaignPage* page;
    QLineEdit* txtCampaign;
    std::array<QRadioButton*, 2> optAdGroup;
    QLineEdit* txtKeyAdGroup;
    QLineEdit* txtCPC;
    std::array<QCheckBox*, 3> chkType;
    QLineEdit* txtHeadline;
    QLineEdit* txtDesc1;
    QLineEdit* txtDesc2;
    QLineEdit* txtDisplayURL;
    QLineEdit* txtDestinationURL;
    QPushButton* cmdAdd;
    QPushButton* cmdRemove;
    QListWidget* lstAds;
    Label* lblHeadline;
    Label* lblDesc1;
    Label* lblDesc2;
    Label* lblDisplayURL;

    // The settings as a run reads them from what the page writes into a model.
    plovera::CampaignSettings settings() const
    {
        plovera::CampaignModel model;
        page->writeTo(model);
        return plovera::runSettingsOf(model);
    }
    std::int64_t adsCount() const { return static_cast<std::int64_t>(page->ads().size()); }
};

QString u8(const std::string& s)
{
    return QString::fromStdString(s);
}

// Every ad the page holds as one line, "headline|desc1|desc2|display|destination"; the list
// shows the headlines of the same ads in the same order.
QStringList adRows(const Step1& page)
{
    QStringList rows;
    const std::vector<plovera::Ad>& ads = page.page->ads();
    for (std::size_t k = 0; k < ads.size(); ++k) {
        QStringList fields;
        for (const std::string& text : ads[k].texts)
            fields << u8(text);
        rows << fields.join(u'|');
    }
    QStringList shown;
    for (int k = 0; k < page.lstAds->count(); ++k)
        shown << page.lstAds->item(k)->text();
    QStringList headlines;
    for (const QString& row : rows)
        headlines << row.section(u'|', 0, 0);
    if (shown != headlines)
        rows << QStringLiteral("<list shows %1>").arg(shown.join(u','));
    return rows;
}

QString row(const AdFields& ad)
{
    return QStringList(ad.begin(), ad.end()).join(u'|');
}

QStringList editorTexts(const Step1& page)
{
    return { page.txtHeadline->text(), page.txtDesc1->text(), page.txtDesc2->text(),
        page.txtDisplayURL->text(), page.txtDestinationURL->text() };
}

QStringList previewTexts(const Step1& page)
{
    return { page.lblHeadline->text(), page.lblDesc1->text(), page.lblDesc2->text(),
        page.lblDisplayURL->text() };
}

QStringList selectedRows(const QListWidget* list)
{
    QStringList rows;
    for (const QListWidgetItem* item : list->selectedItems())
        rows << QString::number(list->row(item));
    return rows;
}

AdFields sampleAd(const QString& tag)
{
    return { tag + QStringLiteral(" shoes"), tag + QStringLiteral(" line one"),
        tag + QStringLiteral(" line two"), QStringLiteral("www.%1.example").arg(tag),
        QStringLiteral("www.%1.example/shop").arg(tag) };
}

const AdFields freshAd { QStringLiteral("Headline"), QStringLiteral("Description Line 1"),
    QStringLiteral("Description Line 2"), QStringLiteral("www.example.com"),
    QStringLiteral("www.example.com/landing-page") };

} // namespace

class CampaignPageTest : public QObject, WindowFixture {
    Q_OBJECT

    Step1 m_step1 {};
    Step1& page() { return m_step1; }

    Step1 findStep1() const
    {
        Step1 p {};
        p.page = &WindowFixture::page<CampaignPage>();
        p.txtCampaign = control<QLineEdit>("txtCampaign");
        for (int i = 0; i < 2; ++i)
            p.optAdGroup[i] = control<QRadioButton>("optAdGroup", i);
        p.txtKeyAdGroup = control<QLineEdit>("txtKeyAdGroup");
        p.txtCPC = control<QLineEdit>("txtCPC");
        for (int i = 0; i < 3; ++i)
            p.chkType[i] = control<QCheckBox>("chkType", i);
        p.txtHeadline = control<QLineEdit>("txtHeadline");
        p.txtDesc1 = control<QLineEdit>("txtDesc1");
        p.txtDesc2 = control<QLineEdit>("txtDesc2");
        p.txtDisplayURL = control<QLineEdit>("txtDisplayURL");
        p.txtDestinationURL = control<QLineEdit>("txtDestinationURL");
        p.cmdAdd = control<QPushButton>("cmdAdd");
        p.cmdRemove = control<QPushButton>("cmdRemove");
        p.lstAds = control<QListWidget>("lstAds", 0);
        p.lblHeadline = control<Label>("lblHeadline");
        p.lblDesc1 = control<Label>("lblDesc1");
        p.lblDesc2 = control<Label>("lblDesc2");
        p.lblDisplayURL = control<Label>("lblDisplayURL");
        return p;
    }

    QLineEdit* box(const QString& name)
    {
        auto* found = w->findChild<QLineEdit*>(name);
        if (!found)
            qFatal("no text box %s", qPrintable(name));
        return found;
    }

    std::array<QLineEdit*, 5> editors()
    {
        return { page().txtHeadline, page().txtDesc1, page().txtDesc2, page().txtDisplayURL,
            page().txtDestinationURL };
    }

    void addAd(const AdFields& ad)
    {
        const auto boxes = editors();
        for (std::size_t f = 0; f < boxes.size(); ++f)
            typeInto(boxes[f], ad[f]);
        QTest::mouseClick(page().cmdAdd, Qt::LeftButton);
    }

private slots:
    void init()
    {
        QVERIFY(openWindow());
        startWizard();
        m_step1 = findStep1();
        QVERIFY(page().page->isVisible());
        // Focus changes are only delivered to the active window.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    void cleanup() { closeWindow(); }

    void freshPageHoldsTheStartValues()
    {
        QCOMPARE(page().txtCampaign->text(), QStringLiteral("My Campaign"));
        QVERIFY(page().optAdGroup[0]->isChecked());
        QVERIFY(!page().optAdGroup[1]->isChecked());
        QCOMPARE(page().txtKeyAdGroup->text(), QStringLiteral("2000"));
        QVERIFY(page().txtKeyAdGroup->isEnabled());
        QCOMPARE(page().txtCPC->text(), QStringLiteral("0.01"));
        for (const QCheckBox* type : page().chkType)
            QVERIFY(type->isChecked());
        QCOMPARE(editorTexts(page()), QStringList(freshAd.begin(), freshAd.end()));
        QCOMPARE(previewTexts(page()), QStringList(freshAd.begin(), freshAd.end() - 1));
        QCOMPARE(page().lstAds->count(), 0);

        const plovera::CampaignSettings in = page().settings();
        QCOMPARE(u8(in.campaignText), QStringLiteral("My Campaign"));
        QCOMPARE(u8(in.keywordsPerAdGroupText), QStringLiteral("2000"));
        QCOMPARE(u8(in.cpcText), QStringLiteral("0.01"));
        QVERIFY(in.adGroupFromCampaign);
        QVERIFY(in.matchTypeChecked == (std::array<bool, 3> { true, true, true }));
        QVERIFY(page().page->ads().empty());
    }

    // --- Ad group naming -------------------------------------------------------------------

    void namingByKeywordFixesThreePerAdGroup()
    {
        auto& p = page();
        QTest::mouseClick(p.optAdGroup[1], Qt::LeftButton);
        QVERIFY(p.optAdGroup[1]->isChecked());
        QCOMPARE(p.txtKeyAdGroup->text(), QStringLiteral("3"));
        QVERIFY(!p.txtKeyAdGroup->isEnabled());

        // Leaving the option changes nothing.
        QVERIFY(p.optAdGroup[1]->hasFocus());
        QTest::mouseClick(p.txtCampaign, Qt::LeftButton);
        QVERIFY(!p.optAdGroup[1]->hasFocus());
        QCOMPARE(p.txtKeyAdGroup->text(), QStringLiteral("3"));
        QVERIFY(!p.txtKeyAdGroup->isEnabled());

        // Back to naming by campaign: the box opens again with the value it had.
        QTest::mouseClick(p.optAdGroup[0], Qt::LeftButton);
        QVERIFY(p.optAdGroup[0]->isChecked());
        QCOMPARE(p.txtKeyAdGroup->text(), QStringLiteral("2000"));
        QVERIFY(p.txtKeyAdGroup->isEnabled());

        // A value the person typed comes back too, however often the naming changes.
        typeInto(p.txtKeyAdGroup, QStringLiteral("40"));
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(p.optAdGroup[1], Qt::LeftButton);
            QCOMPARE(p.txtKeyAdGroup->text(), QStringLiteral("3"));
            QTest::mouseClick(p.txtCampaign, Qt::LeftButton);
        }
        QTest::mouseClick(p.optAdGroup[0], Qt::LeftButton);
        QCOMPARE(p.txtKeyAdGroup->text(), QStringLiteral("40"));

        typeInto(p.txtKeyAdGroup, QStringLiteral("150"));
        QCOMPARE(p.txtKeyAdGroup->text(), QStringLiteral("150"));
        p.optAdGroup[0]->setFocus();
        QVERIFY(p.optAdGroup[0]->hasFocus());
        QTest::mouseClick(p.txtCPC, Qt::LeftButton);
        QCOMPARE(p.txtKeyAdGroup->text(), QStringLiteral("150"));
        QVERIFY(p.txtKeyAdGroup->isEnabled());

        const plovera::CampaignSettings in = p.settings();
        QVERIFY(in.adGroupFromCampaign);
        QCOMPARE(u8(in.keywordsPerAdGroupText), QStringLiteral("150"));
    }

    void namingByKeywordWithTheKeyboard()
    {
        auto& p = page();
        p.optAdGroup[0]->setFocus();
        QTest::keyClick(p.optAdGroup[0], Qt::Key_Down);
        QVERIFY(p.optAdGroup[1]->isChecked());
        QCOMPARE(p.txtKeyAdGroup->text(), QStringLiteral("3"));
        QVERIFY(!p.txtKeyAdGroup->isEnabled());
        QVERIFY(!p.settings().adGroupFromCampaign);
    }

    // The rule runs again whenever an option loses the focus: whatever happened to the box in
    // between is set right by the current choice.
    void leavingAnOptionAppliesTheRuleAgain()
    {
        auto& p = page();
        QTest::mouseClick(p.optAdGroup[1], Qt::LeftButton);
        p.txtKeyAdGroup->setText(QStringLiteral("77"));
        QTest::mouseClick(p.txtCampaign, Qt::LeftButton);
        QCOMPARE(p.txtKeyAdGroup->text(), QStringLiteral("3"));

        QTest::mouseClick(p.optAdGroup[0], Qt::LeftButton);
        QCOMPARE(p.txtKeyAdGroup->text(), QStringLiteral("2000"));
        p.txtKeyAdGroup->setEnabled(false);
        QTest::mouseClick(p.txtCampaign, Qt::LeftButton);
        QVERIFY(p.txtKeyAdGroup->isEnabled());
        QCOMPARE(p.txtKeyAdGroup->text(), QStringLiteral("2000"));
    }

    // --- Numeric key filter ----------------------------------------------------------------

    void numberBoxKeys_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<int>("caret"); // before the key, when nothing is selected
        QTest::addColumn<int>("selStart"); // -1: no selection
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretAfter");
        QTest::addColumn<int>("selStartAfter");
        QTest::addColumn<int>("selLengthAfter");

        // Every row starts from "0.01"; Ctrl+V pastes "7a-,".
        struct Case {
            const char* name;
            int caret, selStart, selLength;
            Qt::Key key;
            const char16_t* text;
            Qt::KeyboardModifiers mods;
            const char16_t* after;
            int caretAfter, selStartAfter, selLengthAfter;
        };
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Case cases[] = {
            { "digit at end", 4, -1, 0, Qt::Key_5, u"5", none, u"0.015", 5, -1, 0 },
            { "digit at start", 0, -1, 0, Qt::Key_5, u"5", none, u"50.01", 1, -1, 0 },
            { "digit over selection", 0, 2, 2, Qt::Key_9, u"9", none, u"0.9", 3, -1, 0 },
            { "keypad digit", 1, -1, 0, Qt::Key_7, u"7", Qt::KeypadModifier, u"07.01", 2, -1, 0 },
            { "full stop at end", 4, -1, 0, Qt::Key_Period, u".", none, u"0.01.", 5, -1, 0 },
            { "second full stop", 2, -1, 0, Qt::Key_Period, u".", none, u"0..01", 3, -1, 0 },
            { "letter at end", 4, -1, 0, Qt::Key_A, u"a", none, u"0.01", 4, -1, 0 },
            { "letter after full stop", 2, -1, 0, Qt::Key_A, u"a", none, u"0.01", 2, -1, 0 },
            { "capital at start", 0, -1, 0, Qt::Key_B, u"B", Qt::ShiftModifier, u"0.01", 0, -1, 0 },
            { "letter over selection", 0, 2, 2, Qt::Key_A, u"a", none, u"0.01", 4, 2, 2 },
            { "space at start", 0, -1, 0, Qt::Key_Space, u" ", none, u"0.01", 0, -1, 0 },
            { "space over selection", 0, 0, 4, Qt::Key_Space, u" ", none, u"0.01", 4, 0, 4 },
            { "minus at start", 0, -1, 0, Qt::Key_Minus, u"-", none, u"0.01", 0, -1, 0 },
            { "minus in the middle", 3, -1, 0, Qt::Key_Minus, u"-", none, u"0.01", 3, -1, 0 },
            { "comma after the zero", 1, -1, 0, Qt::Key_Comma, u",", none, u"0.01", 1, -1, 0 },
            { "comma over selection", 0, 1, 2, Qt::Key_Comma, u",", none, u"0.01", 3, 1, 2 },
            { "plus sign", 4, -1, 0, Qt::Key_Plus, u"+", Qt::ShiftModifier, u"0.01", 4, -1, 0 },
            { "non-ASCII letter", 2, -1, 0, Qt::Key_Eacute, u"\u00e9", none, u"0.01", 2, -1, 0 },
            { "Arabic-Indic digit", 4, -1, 0, Qt::Key_unknown, u"\u0663", none, u"0.01", 4, -1, 0 },
            { "Alt and a letter", 4, -1, 0, Qt::Key_X, u"x", Qt::AltModifier, u"0.01", 4, -1, 0 },
            { "Enter", 4, -1, 0, Qt::Key_Enter, u"\r", Qt::KeypadModifier, u"0.01", 4, -1, 0 },
            { "Return", 2, -1, 0, Qt::Key_Return, u"\r", none, u"0.01", 2, -1, 0 },
            { "Backspace at end", 4, -1, 0, Qt::Key_Backspace, u"\b", none, u"0.0", 3, -1, 0 },
            { "Backspace after full stop", 2, -1, 0, Qt::Key_Backspace, u"\b", none, u"001", 1, -1,
                0 },
            { "Backspace over selection", 0, 0, 2, Qt::Key_Backspace, u"\b", none, u"01", 0, -1,
                0 },
            { "Delete at start", 0, -1, 0, Qt::Key_Delete, u"\x7f", none, u".01", 0, -1, 0 },
            { "Left arrow", 4, -1, 0, Qt::Key_Left, u"", none, u"0.01", 3, -1, 0 },
            { "Shift+Home", 4, -1, 0, Qt::Key_Home, u"", Qt::ShiftModifier, u"0.01", 0, 0, 4 },
            { "End", 1, -1, 0, Qt::Key_End, u"", none, u"0.01", 4, -1, 0 },
            { "Ctrl+A", 2, -1, 0, Qt::Key_A, u"\x01", Qt::ControlModifier, u"0.01", 4, 0, 4 },
            // Pasted text is not filtered. Some platforms send the letter with Ctrl.
            { "Ctrl+V", 4, -1, 0, Qt::Key_V, u"v", Qt::ControlModifier, u"0.017a-,", 8, -1, 0 },
            { "Ctrl+V over selection", 0, 0, 1, Qt::Key_V, u"\x16", Qt::ControlModifier, u"7a-,.01",
                4, -1, 0 },
        };
        // In the cost-per-click box a comma is a decimal mark typed the local way, and goes in
        // as a full stop; a bid holds one decimal mark, so a second one is not typed ("1.000,50"
        // stops at "1.000"), unless it replaces the selected one.
        const Case cpcCommas[] = {
            { "full stop at end", 4, -1, 0, Qt::Key_Period, u".", none, u"0.01", 4, -1, 0 },
            { "second full stop", 2, -1, 0, Qt::Key_Period, u".", none, u"0.01", 2, -1, 0 },
            { "comma after the zero", 1, -1, 0, Qt::Key_Comma, u",", none, u"0.01", 1, -1, 0 },
            { "comma over selection", 0, 1, 2, Qt::Key_Comma, u",", none, u"0.1", 2, -1, 0 },
        };
        for (const char* boxName : { "txtKeyAdGroup", "txtCPC" }) {
            for (Case c : cases) {
                if (QLatin1String(boxName) == QLatin1String("txtCPC"))
                    for (const Case& comma : cpcCommas)
                        if (qstrcmp(comma.name, c.name) == 0)
                            c = comma;
                const QByteArray tag = QByteArray(boxName) + ": " + c.name;
                QTest::newRow(tag.constData())
                    << QString::fromLatin1(boxName) << c.caret << c.selStart << c.selLength
                    << int(c.key) << QString::fromUtf16(c.text) << int(c.mods)
                    << QString::fromUtf16(c.after) << c.caretAfter << c.selStartAfter
                    << c.selLengthAfter;
            }
        }
    }
    void numberBoxKeys()
    {
        QFETCH(QString, boxName);
        QFETCH(int, caret);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, key);
        QFETCH(QString, keyText);
        QFETCH(int, modifiers);
        QFETCH(QString, after);
        QFETCH(int, caretAfter);
        QFETCH(int, selStartAfter);
        QFETCH(int, selLengthAfter);

        QGuiApplication::clipboard()->setText(QStringLiteral("7a-,"));
        QLineEdit* edit = box(boxName);
        edit->setFocus();
        edit->setText(QStringLiteral("0.01"));
        if (selStart >= 0)
            edit->setSelection(selStart, selLength);
        else
            edit->setCursorPosition(caret);

        QTest::sendKeyEvent(
            QTest::Click, edit, Qt::Key(key), keyText, Qt::KeyboardModifiers(modifiers));

        QCOMPARE(edit->text(), after);
        QCOMPARE(edit->cursorPosition(), caretAfter);
        QCOMPARE(edit->selectionStart(), selStartAfter);
        QCOMPARE(edit->selectionLength(), selStartAfter < 0 ? 0 : selLengthAfter);
    }

    void numberBoxShortcuts_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::newRow("txtKeyAdGroup") << "txtKeyAdGroup";
        QTest::newRow("txtCPC") << "txtCPC";
    }
    void numberBoxShortcuts()
    {
        QFETCH(QString, boxName);
        QLineEdit* edit = box(boxName);
        typeInto(edit, QStringLiteral("12.5"));
        QCOMPARE(edit->text(), QStringLiteral("12.5"));

        QTest::keySequence(edit, QKeySequence::SelectAll);
        QTest::keySequence(edit, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12.5"));

        QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(edit->text(), QString());
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("12.5"));

        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("12.512.5"));
    }

    // --- Typing limits ---------------------------------------------------------------------

    void typingLimits_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<int>("limit"); // 0: none
        QTest::addColumn<bool>("pasted");
        const std::pair<const char*, int> boxes[] = { { "txtCampaign", 256 }, { "txtHeadline", 25 },
            { "txtDesc1", 35 }, { "txtDesc2", 35 }, { "txtDisplayURL", 256 },
            { "txtDestinationURL", 1024 }, { "txtKeyAdGroup", 0 }, { "txtCPC", 0 } };
        for (const auto& [name, limit] : boxes)
            for (const bool pasted : { false, true })
                QTest::addRow("%s %s", name, pasted ? "pasted" : "typed")
                    << QString::fromLatin1(name) << limit << pasted;
    }
    void typingLimits()
    {
        QFETCH(QString, boxName);
        QFETCH(int, limit);
        QFETCH(bool, pasted);
        // Digits, so that the number boxes take every key; past the default line edit limit
        // of 32767 when pasting into the boxes without a limit.
        const int offered = limit > 0 ? limit + 10 : (pasted ? 40000 : 300);
        const QString text(offered, u'7');

        QLineEdit* edit = box(boxName);
        typeInto(edit, QString());
        QCOMPARE(edit->text(), QString());
        if (pasted) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(edit, text);
        }
        QCOMPARE(edit->text().size(), limit > 0 ? limit : offered);
    }

    // A paste cut to fit the campaign name's limit says so; a character typed at the limit is
    // refused as before, without a word.
    void aPasteCutToTheCampaignLimitSaysSo()
    {
        auto& p = page();
        auto* status = control<Label>("lblStatus");
        typeInto(p.txtCampaign, QString(250, u'a'));
        QTest::keyClick(p.txtCampaign, Qt::Key_Home);
        QGuiApplication::clipboard()->setText(QStringLiteral("0123456789"));
        QTest::keyClick(p.txtCampaign, Qt::Key_V, Qt::ControlModifier);
        // The start of the paste goes in, at the cursor; the rest is left out.
        QCOMPARE(p.txtCampaign->text(), QStringLiteral("012345") + QString(250, u'a'));
        QCOMPARE(p.txtCampaign->cursorPosition(), 6);
        QVERIFY(status->text().contains(QStringLiteral("256 characters")));

        status->setCaption(QString());
        QTest::keyClicks(p.txtCampaign, QStringLiteral("x"));
        QCOMPARE(p.txtCampaign->text().size(), 256);
        QCOMPARE(status->text(), QString());
    }

    // --- Ad editor and preview -------------------------------------------------------------

    void previewShowsWhatIsTyped_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("labelName");
        QTest::newRow("headline") << "txtHeadline"
                                  << "lblHeadline";
        QTest::newRow("description 1") << "txtDesc1"
                                       << "lblDesc1";
        QTest::newRow("description 2") << "txtDesc2"
                                       << "lblDesc2";
        QTest::newRow("display URL") << "txtDisplayURL"
                                     << "lblDisplayURL";
    }
    void previewShowsWhatIsTyped()
    {
        QFETCH(QString, boxName);
        QFETCH(QString, labelName);
        QLineEdit* edit = box(boxName);
        auto* label = w->findChild<Label*>(labelName);
        QVERIFY(label);

        typeInto(edit, QStringLiteral("  Run  Fast "));
        QCOMPARE(label->text(), QStringLiteral("  Run  Fast "));
        QVERIFY(label->width() >= label->sizeHint().width());

        edit->setText(QStringLiteral("a much longer text than the first"));
        QCOMPARE(label->text(), edit->text());
        QVERIFY(label->width() >= label->sizeHint().width());

        typeInto(edit, QString());
        QCOMPARE(label->text(), QString());
    }

    void headlineFocusRefreshesThePreview()
    {
        auto& p = page();
        for (Label* label : { p.lblHeadline, p.lblDesc1, p.lblDesc2, p.lblDisplayURL })
            label->setCaption(QStringLiteral("stale"));
        QTest::mouseClick(p.txtHeadline, Qt::LeftButton);
        QVERIFY(p.txtHeadline->hasFocus());
        QCOMPARE(previewTexts(p), editorTexts(p).mid(0, 4));
    }

    void destinationUrlIsNotPreviewed()
    {
        const QStringList before = previewTexts(page());
        typeInto(page().txtDestinationURL, QStringLiteral("www.example.org/elsewhere"));
        QCOMPARE(previewTexts(page()), before);
    }

    // --- Ads list --------------------------------------------------------------------------

    // A box that still holds its sample text reads as a hint: a click selects the sample, so
    // that typing replaces it. A text of the person's own is left for the caret.
    void clickingASampleSelectsItForTyping_data()
    {
        QTest::addColumn<int>("field");
        const char* const names[]
            = { "txtHeadline", "txtDesc1", "txtDesc2", "txtDisplayURL", "txtDestinationURL" };
        for (int f = 0; f < 5; ++f)
            QTest::newRow(names[f]) << f;
    }
    void clickingASampleSelectsItForTyping()
    {
        QFETCH(int, field);
        QLineEdit* box = editors()[static_cast<std::size_t>(field)];
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->hasFocus());
        QTest::keyClicks(box, QStringLiteral("Running Shoes"));
        QCOMPARE(box->text(), QStringLiteral("Running Shoes"));

        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->hasSelectedText());
    }

    void addOnAFreshWindowAddsTheSampleAd()
    {
        auto& p = page();
        QTest::mouseClick(p.cmdAdd, Qt::LeftButton);
        QCOMPARE(adRows(p), QStringList { row(freshAd) });
        QCOMPARE(entries(p.lstAds), QStringList { QStringLiteral("Headline") });
        QVERIFY(selectedRows(p.lstAds).isEmpty());
        QCOMPARE(editorTexts(p), QStringList(freshAd.begin(), freshAd.end()));
        QCOMPARE(previewTexts(p), QStringList(freshAd.begin(), freshAd.end() - 1));
        QCOMPARE(p.adsCount(), std::int64_t(1));
    }

    void addTwiceAddsTwoEqualAds()
    {
        QTest::mouseClick(page().cmdAdd, Qt::LeftButton);
        QTest::mouseClick(page().cmdAdd, Qt::LeftButton);
        QCOMPARE(adRows(page()), QStringList({ row(freshAd), row(freshAd) }));
        QCOMPARE(page().adsCount(), std::int64_t(2));
    }

    void blankHeadlineAddsAnEmptyLine_data()
    {
        QTest::addColumn<QString>("headline");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces only") << "    ";
    }
    void blankHeadlineAddsAnEmptyLine()
    {
        QFETCH(QString, headline);
        typeInto(page().txtHeadline, headline);
        QTest::mouseClick(page().cmdAdd, Qt::LeftButton);
        AdFields expected = freshAd;
        expected[0].clear();
        QCOMPARE(entries(page().lstAds), QStringList { QString() });
        QCOMPARE(adRows(page()), QStringList { row(expected) });
    }

    void entriesAreTrimmedWhileThePreviewIsNot()
    {
        auto& p = page();
        typeInto(p.txtHeadline, QStringLiteral("  Blue Shoes  "));
        typeInto(p.txtDisplayURL, QStringLiteral(" www.shoes.example "));
        typeInto(p.txtDestinationURL, QStringLiteral("  www.shoes.example/blue"));
        // Only spaces are trimmed: a tab stays.
        p.txtDesc1->setText(QStringLiteral("\tHalf price "));
        QCOMPARE(p.lblHeadline->text(), QStringLiteral("  Blue Shoes  "));
        QCOMPARE(p.lblDisplayURL->text(), QStringLiteral(" www.shoes.example "));

        QTest::mouseClick(p.cmdAdd, Qt::LeftButton);
        QCOMPARE(adRows(p),
            QStringList { row({ QStringLiteral("Blue Shoes"), QStringLiteral("\tHalf price"),
                QStringLiteral("Description Line 2"), QStringLiteral("www.shoes.example"),
                QStringLiteral("www.shoes.example/blue") }) });
        QCOMPARE(p.txtHeadline->text(), QStringLiteral("  Blue Shoes  "));
        QCOMPARE(p.lblHeadline->text(), QStringLiteral("  Blue Shoes  "));
    }

    void removeWithNothingSelectedChangesNothing()
    {
        auto& p = page();
        addAd(sampleAd(QStringLiteral("a")));
        addAd(sampleAd(QStringLiteral("b")));
        const QStringList before = adRows(p);
        const QStringList shown = editorTexts(p);
        QTest::mouseClick(p.cmdRemove, Qt::LeftButton);
        QCOMPARE(adRows(p), before);
        QCOMPARE(editorTexts(p), shown);
        QVERIFY(selectedRows(p.lstAds).isEmpty());
    }

    void removeTheMiddleOfThree()
    {
        auto& p = page();
        const AdFields a = sampleAd(QStringLiteral("a"));
        const AdFields b = sampleAd(QStringLiteral("b"));
        const AdFields c = sampleAd(QStringLiteral("c"));
        addAd(a);
        addAd(b);
        addAd(c);
        clickRow(p.lstAds, 1);
        QCOMPARE(selectedRows(p.lstAds), QStringList { "1" });
        typeInto(p.txtDesc2, QStringLiteral("edited, not stored"));
        const QStringList shown = editorTexts(p);
        const QStringList previewed = previewTexts(p);

        QTest::mouseClick(p.cmdRemove, Qt::LeftButton);
        QCOMPARE(adRows(p), QStringList({ row(a), row(c) }));
        QVERIFY(selectedRows(p.lstAds).isEmpty());
        QCOMPARE(editorTexts(p), shown);
        QCOMPARE(previewTexts(p), previewed);
    }

    void removeTheLoadedAdThenAddItAgain()
    {
        auto& p = page();
        const AdFields a = sampleAd(QStringLiteral("a"));
        const AdFields b = sampleAd(QStringLiteral("b"));
        addAd(a);
        addAd(b);
        clickRow(p.lstAds, 0);
        QTest::mouseClick(p.cmdRemove, Qt::LeftButton);
        QCOMPARE(adRows(p), QStringList { row(b) });
        QCOMPARE(editorTexts(p), QStringList(a.begin(), a.end()));

        QTest::mouseClick(p.cmdAdd, Qt::LeftButton);
        QCOMPARE(adRows(p), QStringList({ row(b), row(a) }));
        QVERIFY(selectedRows(p.lstAds).isEmpty());
    }

    void selectingAnAdLoadsIt()
    {
        auto& p = page();
        const AdFields a = sampleAd(QStringLiteral("a"));
        const AdFields b = sampleAd(QStringLiteral("b"));
        addAd(a);
        addAd(b);
        QCOMPARE(editorTexts(p), QStringList(b.begin(), b.end()));

        clickRow(p.lstAds, 0);
        QCOMPARE(editorTexts(p), QStringList(a.begin(), a.end()));
        QCOMPARE(previewTexts(p), QStringList(a.begin(), a.end() - 1));
        QCOMPARE(selectedRows(p.lstAds), QStringList { "0" });
        QCOMPARE(adRows(p), QStringList({ row(a), row(b) }));

        // With the keyboard.
        QVERIFY(p.lstAds->hasFocus());
        QTest::keyClick(p.lstAds, Qt::Key_Down);
        QCOMPARE(selectedRows(p.lstAds), QStringList { "1" });
        QCOMPARE(editorTexts(p), QStringList(b.begin(), b.end()));
        QCOMPARE(previewTexts(p), QStringList(b.begin(), b.end() - 1));

        // Editing the loaded ad changes the editors and the preview, never the list; the
        // destination URL is not in the preview at all.
        const QStringList previewed = previewTexts(p);
        typeInto(p.txtDestinationURL, QStringLiteral("www.example.org/other"));
        QCOMPARE(previewTexts(p), previewed);
        typeInto(p.txtHeadline, QStringLiteral("New headline"));
        QCOMPARE(p.lblHeadline->text(), QStringLiteral("New headline"));
        QCOMPARE(adRows(p), QStringList({ row(a), row(b) }));
    }

    void addKeepsTheSelection()
    {
        auto& p = page();
        addAd(sampleAd(QStringLiteral("a")));
        clickRow(p.lstAds, 0);
        addAd(sampleAd(QStringLiteral("b")));
        QCOMPARE(selectedRows(p.lstAds), QStringList { "0" });
        QCOMPARE(p.lstAds->count(), 2);
    }

    // --- What the window reads -------------------------------------------------------------

    void settingsFollowTheControls()
    {
        auto& p = page();
        p.txtCampaign->setText(QStringLiteral("Schuhe f\u00fcr L\u00e4ufer"));
        typeInto(p.txtCPC, QStringLiteral("0.25"));
        QTest::mouseClick(p.optAdGroup[1], Qt::LeftButton);
        QTest::mouseClick(p.chkType[1], Qt::LeftButton);
        QTest::mouseClick(p.cmdAdd, Qt::LeftButton);
        QTest::mouseClick(p.cmdAdd, Qt::LeftButton);

        const plovera::CampaignSettings in = p.settings();
        QCOMPARE(in.campaignText, std::string("Schuhe f\xc3\xbcr L\xc3\xa4ufer"));
        QCOMPARE(u8(in.keywordsPerAdGroupText), QStringLiteral("3"));
        QCOMPARE(u8(in.cpcText), QStringLiteral("0.25"));
        QVERIFY(!in.adGroupFromCampaign);
        QVERIFY(in.matchTypeChecked == (std::array<bool, 3> { true, false, true }));
        QCOMPARE(p.adsCount(), std::int64_t(2));
    }

    // Every language the box offers reaches the run as the stemmer's own name, and a project
    // that saved it opens on the same entry.
    void themeLanguageReachesTheRunAsChosen()
    {
        auto& p = page();
        QTest::mouseClick(control<QRadioButton>("optAdGroup", 2), Qt::LeftButton);
        auto* language = control<QComboBox>("cboLanguage");
        QVERIFY(language->isEnabled());
        QCOMPARE(language->count(), static_cast<int>(plovera::themes::languages().size()));
        for (int i = 0; i < language->count(); ++i) {
            language->setCurrentIndex(i);
            const std::string chosen = language->currentData().toString().toStdString();
            const plovera::CampaignSettings in = p.settings();
            QVERIFY(in.themes.has_value());
            QCOMPARE(in.themes->language, chosen);

            plovera::CampaignModel model;
            p.page->writeTo(model);
            language->setCurrentIndex(i == 0 ? 1 : 0);
            p.page->fillFrom(model);
            QCOMPARE(language->currentIndex(), i);
        }
    }

    void checkedMatchTypes_data()
    {
        QTest::addColumn<QString>("checked"); // Y or N for Broad, Exact, Phrase
        QTest::addColumn<QStringList>("types");
        QTest::newRow("all") << "YYY" << QStringList { "Broad", "Exact", "Phrase" };
        QTest::newRow("none") << "NNN" << QStringList {};
        QTest::newRow("exact only") << "NYN" << QStringList { "Exact" };
        QTest::newRow("broad and phrase") << "YNY" << QStringList { "Broad", "Phrase" };
    }
    void checkedMatchTypes()
    {
        QFETCH(QString, checked);
        QFETCH(QStringList, types);
        for (int i = 0; i < 3; ++i)
            if (checked[i] == u'N')
                QTest::mouseClick(page().chkType[i], Qt::LeftButton);
        QStringList got;
        const auto flags = page().settings().matchTypeChecked;
        for (const std::string& type : plovera::checkedMatchTypes(flags))
            got << u8(type);
        QCOMPARE(got, types);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(flags[i], checked[i] == u'Y');
    }

    void adsAreReadAsStored()
    {
        auto& p = page();
        p.txtHeadline->setText(QStringLiteral(" Caf\u00e9 \u2615 "));
        p.txtDesc1->setText(QStringLiteral("Cr\u00e8me br\u00fbl\u00e9e"));
        QTest::mouseClick(p.cmdAdd, Qt::LeftButton);
        addAd(sampleAd(QStringLiteral("b")));

        const std::vector<plovera::Ad> ads = p.page->ads();
        QCOMPARE(ads.size(), std::size_t(2));
        QCOMPARE(ads[0].headline(), std::string("Caf\xc3\xa9 \xe2\x98\x95"));
        QCOMPARE(ads[0].desc1(), std::string("Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9\x65"));
        QCOMPARE(u8(ads[0].destinationUrl()), freshAd[4]);
        const AdFields b = sampleAd(QStringLiteral("b"));
        for (std::size_t f = 0; f < b.size(); ++f)
            QCOMPARE(u8(ads[1].texts[f]), b[f]);
    }
};

QTEST_MAIN(CampaignPageTest)
#include "CampaignPageTest.moc"
