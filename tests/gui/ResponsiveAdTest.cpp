// The responsive search ad editor of step 1: its counters count as the platform files do, OK
// refuses with the core's message and keeps the dialog open, Cancel keeps the earlier ads, and
// the ads written (pins and all) reach the platform file the window writes.

#include "WindowFixture.h"

#include "core/ads/ResponsiveAd.h"
#include "core/export/Export.h"
#include "core/keywords/KeywordLines.h"
#include "core/run/CampaignRun.h"
#include "core/text.h"
#include "gui/campaign/ResponsiveAdDialog.h"
#include "gui/main/controls/Controls.h"
#include "gui/main/controls/FontsAndColours.h"

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

using namespace plovera;
using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

class StringSink final : public ListSink {
public:
    void write(std::string_view bytes) override { text += bytes; }
    std::string text;
};

const QString kKeywords = QStringLiteral("red shoes\nblue shoes\ngreen shoes");

// The core's Google Ads Editor file for the run step 1 and 2 are given in makeLists().
QByteArray coreGoogleFile(const std::vector<ads::ResponsiveAd>& written)
{
    CampaignSettings settings;
    settings.campaignText = "Shoes";
    settings.keywordsPerAdGroupText = "2";
    settings.cpcText = "0.5";
    settings.decimalSeparator = QLocale::system().decimalPoint().toStdString();
    const std::vector<Ad> classic { { { "Red Shoes Sale", "Best prices", "Free delivery",
        "www.example.com", "www.example.com/red" } } };
    CampaignRun run(settings, classic,
        std::make_shared<const StringKeywordLines>(kKeywords.toUtf8().toStdString()));
    NoProgress progress;
    if (run.prepare(progress))
        return "<refused>";
    ExportOptions options;
    options.dailyBudgetText = "25";
    options.responsiveAds = written;
    options.euPoliticalAds = EuPoliticalAds::No;
    StringSink sink;
    streamExport(ExportFormat::GoogleAdsEditor, run.listInput(), options, progress, sink);
    return QByteArray::fromStdString(sink.text);
}

// Types text into the widget with the focus a key at a time, as a keyboard without an input
// method would: each key press carries its character.
void typeText(QWidget* widget, const QString& text)
{
    widget->setFocus(Qt::TabFocusReason);
    for (const uint code : text.toUcs4()) {
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    }
}

QString repeated(const QString& piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<std::string>)

class ResponsiveAdTest : public QObject, WindowFixture {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // Presses the editor button with the mouse; the editor that opens.
    ResponsiveAdDialog* openEditor()
    {
        // A closed editor is deleted later; it must not be taken for the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseClick(control<QPushButton>("cmdResponsiveAds"), Qt::LeftButton);
        auto* dialog = w->findChild<ResponsiveAdDialog*>();
        if (!dialog || !dialog->isVisible())
            qFatal("the editor did not open");
        // The offscreen platform leaves activating a new window to the window manager.
        QApplication::setActiveWindow(dialog);
        if (!QTest::qWaitForWindowActive(dialog))
            qFatal("the editor did not become active");
        return dialog;
    }

    template <typename T = QWidget>
    static T* field(const ResponsiveAdDialog* dialog, const QString& name, int ad = 0)
    {
        auto* page = dialog->findChild<QWidget*>(indexed("pageRsaAd", ad));
        auto* found = page ? page->findChild<T*>(name) : nullptr;
        if (!found)
            qFatal("no field %s", qPrintable(name));
        return found;
    }
    static QLineEdit* headline(const ResponsiveAdDialog* dialog, int i, int ad = 0)
    {
        return field<QLineEdit>(dialog, indexed("txtRsaHeadline", i), ad);
    }
    static QLineEdit* description(const ResponsiveAdDialog* dialog, int i, int ad = 0)
    {
        return field<QLineEdit>(dialog, indexed("txtRsaDescription", i), ad);
    }

    // Writes the ad into the first tab from the keyboard; pins are chosen with the arrow keys.
    static void writeAd(ResponsiveAdDialog* dialog, const ads::ResponsiveAd& ad)
    {
        for (std::size_t i = 0; i < ad.headlines.size(); ++i) {
            const int row = static_cast<int>(i);
            typeText(headline(dialog, row), QString::fromStdString(ad.headlines[i].text));
            auto* pin = field<QComboBox>(dialog, indexed("cboRsaHeadlinePin", row));
            pin->setFocus(Qt::TabFocusReason);
            for (int p = 0; p < ad.headlines[i].pin; ++p)
                QTest::keyClick(pin, Qt::Key_Down);
        }
        for (std::size_t i = 0; i < ad.descriptions.size(); ++i) {
            const int row = static_cast<int>(i);
            typeText(description(dialog, row), QString::fromStdString(ad.descriptions[i].text));
            auto* pin = field<QComboBox>(dialog, indexed("cboRsaDescriptionPin", row));
            pin->setFocus(Qt::TabFocusReason);
            for (int p = 0; p < ad.descriptions[i].pin; ++p)
                QTest::keyClick(pin, Qt::Key_Down);
        }
        typeText(field(dialog, QStringLiteral("txtRsaPath1")), QString::fromStdString(ad.path1));
        typeText(field(dialog, QStringLiteral("txtRsaPath2")), QString::fromStdString(ad.path2));
        typeText(
            field(dialog, QStringLiteral("txtRsaFinalURL")), QString::fromStdString(ad.finalUrl));
    }

    static ads::ResponsiveAd trailAd()
    {
        ads::ResponsiveAd ad;
        ad.headlines = { { "Trail Shoes", 1 }, { "Free Returns", 0 }, { "Order By 2pm", 0 } };
        ad.descriptions = { { "Grip on wet rock, light on dry ground.", 0 },
            { "Top brands. Ships today.", 2 } };
        ad.path1 = "trail";
        ad.finalUrl = "https://example.com/trail";
        return ad;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        QVERIFY(openWindow());
        startWizard();
    }
    void cleanup()
    {
        closeWindow();
        dir.reset();
    }

    void counterCountsWideCharactersTwiceAndTurnsRedPastTheLimit_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<int>("field"); // ads::AdField
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<bool>("red");

        const QString cjk = QStringLiteral("\u978b"); // 鞋, one wide character
        QTest::newRow("15 CJK characters fill a headline")
            << "txtRsaHeadline(0)" << int(ads::AdField::Headline) << repeated(cjk, 15) << "30/30"
            << false;
        QTest::newRow("16 CJK characters are past it")
            << "txtRsaHeadline(4)" << int(ads::AdField::Headline) << repeated(cjk, 16) << "32/30"
            << true;
        QTest::newRow("31 Latin letters are past it")
            << "txtRsaHeadline(14)" << int(ads::AdField::Headline)
            << repeated(QStringLiteral("a"), 31) << "31/30" << true;
        QTest::newRow("an emoji counts two in a description")
            << "txtRsaDescription(3)" << int(ads::AdField::Description)
            << repeated(QStringLiteral("b"), 89) + QStringLiteral("\U0001F45F") << "91/90" << true;
        QTest::newRow("a keyword tag counts as its default")
            << "txtRsaHeadline(1)" << int(ads::AdField::Headline)
            << QStringLiteral("{KeyWord:Trail Shoes} Sale") << "16/30" << false;
        QTest::newRow("8 CJK characters are past a path")
            << "txtRsaPath2" << int(ads::AdField::Path2) << repeated(cjk, 8) << "16/15" << true;
    }
    void counterCountsWideCharactersTwiceAndTurnsRedPastTheLimit()
    {
        QFETCH(QString, fieldName);
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, counter);
        QFETCH(bool, red);

        ResponsiveAdDialog* dialog = openEditor();
        auto* edit = this->field<QLineEdit>(dialog, fieldName);
        const QString counterName = fieldName.startsWith(QLatin1String("txtRsaPath"))
            ? QString(fieldName).replace(QLatin1String("txt"), QLatin1String("lbl"))
                + QLatin1String("Count")
            : QString(fieldName)
                  .replace(QLatin1String("txt"), QLatin1String("lbl"))
                  .replace(QLatin1String("("), QLatin1String("Count("));
        auto* label = this->field<QLabel>(dialog, counterName);
        const QString limit = QString::number(ads::fieldLimit(static_cast<ads::AdField>(field)));
        QCOMPARE(label->text(), QStringLiteral("0/") + limit);
        QCOMPARE(textColour(label), colours::black);

        typeText(edit, typed);
        QCOMPARE(edit->text(), typed);
        // The counter is the core's width of the text, live.
        QCOMPARE(label->text(), counter);
        QCOMPARE(label->text().section(QLatin1Char('/'), 0, 0).toULongLong(),
            static_cast<qulonglong>(
                ads::adTextWidth(static_cast<ads::AdField>(field), typed.toStdString())));
        QCOMPARE(textColour(label), red ? colours::red : colours::black);
        // Back within the limit, it is black again.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(textColour(label), colours::black);
    }

    void previewHonoursThePins()
    {
        ResponsiveAdDialog* dialog = openEditor();
        ads::ResponsiveAd ad;
        ad.headlines = { { "Free Returns", 0 }, { "Order By 2pm", 0 }, { "Trail Shoes", 1 } };
        ad.descriptions = { { "Grip on wet rock.", 0 }, { "Ships today.", 1 } };
        ad.path1 = "trail";
        ad.finalUrl = "https://www.example.com/trail?x=1";
        writeAd(dialog, ad);
        QCOMPARE(field<QLabel>(dialog, QStringLiteral("lblRsaPreviewHeadline"))->text(),
            QStringLiteral("Trail Shoes | Free Returns | Order By 2pm"));
        QCOMPARE(field<QLabel>(dialog, QStringLiteral("lblRsaPreviewDescription"))->text(),
            QStringLiteral("Ships today. Grip on wet rock."));
        QCOMPARE(field<QLabel>(dialog, QStringLiteral("lblRsaPreviewURL"))->text(),
            QStringLiteral("example.com/trail"));
    }

    void okRefusesNamingTheFieldAndKeepsTheDialogOpen_data()
    {
        QTest::addColumn<std::vector<std::string>>("headlines");
        QTest::addColumn<QString>("focused"); // the field the refusal puts the focus on
        QTest::addColumn<QString>("named"); // what the message must name

        QTest::newRow("two headlines")
            << std::vector<std::string> { "Trail Shoes", "Free Returns" } << "txtRsaHeadline(2)"
            << "2 headlines";
        QTest::newRow("a repeated headline")
            << std::vector<std::string> { "Trail Shoes", "Free Returns", "Trail Shoes" }
            << "txtRsaHeadline(2)"
            << "headline 3 repeats headline 1";
        QTest::newRow("a headline too wide") << std::vector<std::string> { "Trail Shoes",
            "\u978b\u978b\u978b\u978b\u978b\u978b\u978b\u978b\u978b\u978b\u978b\u978b"
            "\u978b\u978b\u978b\u978b",
            "Order By 2pm" } << "txtRsaHeadline(1)"
                                             << "headline 2 is 32 wide";
        QTest::newRow("{group} where the ad groups are numbered")
            << std::vector<std::string> { "{Group} Shoes", "Free Returns", "Order By 2pm" }
            << "txtRsaHeadline(0)"
            << "headline 1 uses {group}";
    }
    void okRefusesNamingTheFieldAndKeepsTheDialogOpen()
    {
        QFETCH(std::vector<std::string>, headlines);
        QFETCH(QString, focused);
        QFETCH(QString, named);

        ResponsiveAdDialog* dialog = openEditor();
        ads::ResponsiveAd ad = trailAd();
        ad.headlines.clear();
        for (const std::string& h : headlines)
            ad.headlines.push_back({ h, 0 });
        writeAd(dialog, ad);
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("cmdRsaOK")), Qt::LeftButton);

        QVERIFY(dialog->isVisible());
        auto* problems = dialog->findChild<QLabel*>(QStringLiteral("lblRsaProblems"));
        QVERIFY(problems->isVisible());
        const std::vector<ads::AdProblem> expected
            = ads::checkAds({ ad }, ads::AdGroupNaming::Numbered);
        QVERIFY(!expected.empty());
        QCOMPARE(problems->text().section(QLatin1Char('\n'), 0, 0),
            QString::fromStdString(expected.front().message));
        QVERIFY2(problems->text().contains(named), qPrintable(problems->text()));
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        QVERIFY(page<CampaignPage>().responsiveAds().empty());
    }

    void okClosesTheGapsSoRowsMatchTheMessages()
    {
        ResponsiveAdDialog* dialog = openEditor();
        typeText(headline(dialog, 0), QStringLiteral("Trail Shoes"));
        typeText(headline(dialog, 3), QStringLiteral("Free Returns"));
        typeText(description(dialog, 2), QStringLiteral("Ships today."));
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("cmdRsaOK")), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(headline(dialog, 1)->text(), QStringLiteral("Free Returns"));
        QVERIFY(headline(dialog, 3)->text().isEmpty());
        QCOMPARE(description(dialog, 0)->text(), QStringLiteral("Ships today."));
        QCOMPARE(QApplication::focusWidget(), headline(dialog, 2));
    }

    // {Group} counts as the widest ad group name that will fill it, and the preview shows the
    // first ad group's name in its place.
    void groupTagsAreCountedAndPreviewedWithTheAdGroupNames()
    {
        QTest::mouseClick(control<QRadioButton>("optAdGroup", 1), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>("cmdAdd"), Qt::LeftButton);
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(2));
        control<TextBox>("txtKeywords")->setText(QStringLiteral("running shoes\nwide trail shoes"));
        QTest::mouseClick(previousButton(2), Qt::LeftButton);
        ResponsiveAdDialog* dialog = openEditor();
        typeText(headline(dialog, 0), QStringLiteral("{Group} On Sale"));
        // "Wide Trail Shoes On Sale".
        QCOMPARE(field<QLabel>(dialog, QStringLiteral("lblRsaHeadlineCount(0)"))->text(),
            QStringLiteral("24/30"));
        QCOMPARE(field<QLabel>(dialog, QStringLiteral("lblRsaPreviewHeadline"))->text(),
            QStringLiteral("Running Shoes On Sale"));
        // A default takes the name's place where the name would not fit.
        typeText(headline(dialog, 1), QStringLiteral("{Group:Shoes} For Every Runner Today"));
        QCOMPARE(field<QLabel>(dialog, QStringLiteral("lblRsaHeadlineCount(1)"))->text(),
            QStringLiteral("28/30"));
    }

    void cancelKeepsTheEarlierAds()
    {
        ResponsiveAdDialog* dialog = openEditor();
        writeAd(dialog, trailAd());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(
            page<CampaignPage>().responsiveAds(), std::vector<ads::ResponsiveAd> { trailAd() });
        QCOMPARE(control<QPushButton>("cmdResponsiveAds")->text(),
            QStringLiteral("Responsive Search Ads (1)..."));

        dialog = openEditor();
        QCOMPARE(headline(dialog, 0)->text(), QStringLiteral("Trail Shoes"));
        QCOMPARE(
            field<QComboBox>(dialog, QStringLiteral("cboRsaHeadlinePin(0)"))->currentIndex(), 1);
        headline(dialog, 0)->selectAll();
        typeText(headline(dialog, 0), QStringLiteral("Road Shoes"));
        typeText(headline(dialog, 0, 1), QStringLiteral("Another ad"));
        // Changes are asked about before they go.
        dialogs.answers = { Dialogs::Answer::Yes };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(
            page<CampaignPage>().responsiveAds(), std::vector<ads::ResponsiveAd> { trailAd() });

        dialog = openEditor();
        QCOMPARE(headline(dialog, 0)->text(), QStringLiteral("Trail Shoes"));
        QVERIFY(headline(dialog, 0, 1)->text().isEmpty());
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("cmdRsaCancel")), Qt::LeftButton);
        QCOMPARE(
            page<CampaignPage>().responsiveAds(), std::vector<ads::ResponsiveAd> { trailAd() });
        // Nothing changed: nothing asked.
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
    }

    // Escape after something was written asks first; the safe answer (No, what Enter gives)
    // keeps the editor open with every text in it. Without a change it closes at once.
    void escapeAsksBeforeWrittenAdsAreLost()
    {
        ResponsiveAdDialog* dialog = openEditor();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QVERIFY(dialogs.messages.empty());

        dialog = openEditor();
        writeAd(dialog, trailAd());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages[0].text, qs(text::kRsaEditorDiscardQuestion));
        QCOMPARE(dialogs.messages[0].onEnter, Dialogs::Answer::No);
        QVERIFY(dialog->isVisible());
        QCOMPARE(headline(dialog, 0)->text(), QStringLiteral("Trail Shoes"));
        QCOMPARE(headline(dialog, 2)->text(), QStringLiteral("Order By 2pm"));
        QVERIFY(page<CampaignPage>().responsiveAds().empty());

        dialogs.answers = { Dialogs::Answer::Yes };
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("cmdRsaCancel")), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QVERIFY(page<CampaignPage>().responsiveAds().empty());
    }

    void everyFieldIsReachedByTheKeyboard()
    {
        ResponsiveAdDialog* dialog = openEditor();
        QCOMPARE(QApplication::focusWidget(), headline(dialog, 0));
        QStringList visited;
        for (int i = 0; i < 60 && !visited.contains(QApplication::focusWidget()->objectName());
             ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Each text is followed by its pin, in the order of the rows.
        const auto at = [&](const QString& name) { return visited.indexOf(name); };
        QCOMPARE(at(QStringLiteral("cboRsaHeadlinePin(0)")), 1);
        QCOMPARE(at(QStringLiteral("txtRsaHeadline(1)")), 2);
        for (const char* name : { "cboRsaHeadlinePin(14)", "txtRsaDescription(3)",
                 "cboRsaDescriptionPin(3)", "txtRsaPath1", "txtRsaPath2", "txtRsaFinalURL",
                 "cmdRsaOK", "cmdRsaCancel", "tabRsaAdsBar" })
            QVERIFY2(at(QLatin1String(name)) > at(QStringLiteral("txtRsaHeadline(14)")), name);
        // Alt and the ad's number bring its tab to the front.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::AltModifier);
        QCOMPARE(dialog->findChild<QTabWidget*>(QStringLiteral("tabRsaAds"))->currentIndex(), 1);
    }

    void pinsReachTheGoogleAdsEditorFile()
    {
        ResponsiveAdDialog* dialog = openEditor();
        writeAd(dialog, trailAd());
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("cmdRsaOK")), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());

        control<QLineEdit>("txtCampaign")->setText(QStringLiteral("Shoes"));
        control<QLineEdit>("txtKeyAdGroup")->setText(QStringLiteral("2"));
        control<QLineEdit>("txtCPC")->setText(QStringLiteral("0.5"));
        control<QLineEdit>("txtHeadline")->setText(QStringLiteral("Red Shoes Sale"));
        control<QLineEdit>("txtDesc1")->setText(QStringLiteral("Best prices"));
        control<QLineEdit>("txtDesc2")->setText(QStringLiteral("Free delivery"));
        control<QLineEdit>("txtDisplayURL")->setText(QStringLiteral("www.example.com"));
        control<QLineEdit>("txtDestinationURL")->setText(QStringLiteral("www.example.com/red"));
        QTest::mouseClick(control<QPushButton>("cmdAdd"), Qt::LeftButton);
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        control<TextBox>("txtKeywords")->setText(kKeywords);
        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        QVERIFY(dialogs.messages.empty());
        QCOMPARE(frontPage(), stepPage(3));

        const QString path = dir->filePath(QStringLiteral("google.csv"));
        dialogs.saveAnswers = { path };
        dialogs.saveFilterAnswers = { 1 };
        QCOMPARE(kExportFormats[1], ExportFormat::GoogleAdsEditor);
        dialogs.textAnswers = { QStringLiteral("25") };
        dialogs.answers = { Dialogs::Answer::No };
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
        // The one question: the EU political advertising declaration.
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages[0].buttons, Dialogs::Buttons::YesNoCancel);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QCOMPARE(written, coreGoogleFile({ trailAd() }));
        // The pins make a difference to the file: without them it is another.
        ads::ResponsiveAd unpinned = trailAd();
        for (ads::AdText& text : unpinned.headlines)
            text.pin = 0;
        for (ads::AdText& text : unpinned.descriptions)
            text.pin = 0;
        QVERIFY(written != coreGoogleFile({ unpinned }));
    }
};

QTEST_MAIN(ResponsiveAdTest)
#include "ResponsiveAdTest.moc"
