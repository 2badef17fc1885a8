// The negative keywords dialog of step 2 and the negatives' questions of the export: the box's
// counts and what a platform will refuse, OK and Cancel, the broad negatives offered as phrase
// for Microsoft Advertising, and an export that asks before writing a file whose negatives block
// some of its own keywords.

#include "WindowFixture.h"

#include "core/campaign/CampaignModel.h"
#include "core/export/Export.h"
#include "core/keywords/KeywordLines.h"
#include "core/negatives/ConflictIndex.h"
#include "core/negatives/Negatives.h"
#include "core/project/ProjectFile.h"
#include "core/run/CampaignRun.h"
#include "core/text.h"
#include "gui/main/controls/Controls.h"
#include "gui/main/controls/TextBox.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

using namespace plovera;
using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

const Ad kAd { { "Red Shoes Sale", "Best prices on red shoes", "Free delivery today",
    "www.example.com/red", "www.example.com/red-shoes" } };

class StringSink final : public ListSink {
public:
    void write(std::string_view bytes) override { text += bytes; }
    std::string text;
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Pixels of the box that are plainly red: the mark under a refused line (the text is drawn in
// the palette's text colour, the selection in its highlight).
int redPixels(QWidget* box)
{
    const QImage image = box->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > c.green() + 80 && c.red() > c.blue() + 80 ? 1 : 0;
        }
    return red;
}

int filterIndex(ExportFormat format)
{
    for (std::size_t i = 0; i < kExportFormats.size(); ++i)
        if (kExportFormats[i] == format)
            return static_cast<int>(i);
    return -1;
}

} // namespace

class NegativesTest : public QObject, WindowFixture {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    void toStep2()
    {
        startWizard();
        control<QLineEdit>("txtCampaign")->setText(QStringLiteral("Shoes"));
        control<QLineEdit>("txtKeyAdGroup")->setText(QStringLiteral("2"));
        control<QLineEdit>("txtCPC")->setText(QStringLiteral("0.5"));
        const char* const fields[]
            = { "txtHeadline", "txtDesc1", "txtDesc2", "txtDisplayURL", "txtDestinationURL" };
        for (std::size_t f = 0; f < kAd.texts.size(); ++f)
            control<QLineEdit>(QLatin1String(fields[f]))
                ->setText(QString::fromStdString(kAd.texts[f]));
        QTest::mouseClick(control<QPushButton>("cmdAdd"), Qt::LeftButton);
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(2));
    }

    QDialog* openNegatives()
    {
        QTest::mouseClick(control<QPushButton>("cmdNegatives"), Qt::LeftButton);
        auto* dialog = control<QDialog>("dlgNegatives");
        return dialog->isVisible() ? dialog : nullptr;
    }

    void pressOk(QDialog* dialog, bool ok)
    {
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("btnsNegatives"));
        QTest::mouseClick(
            buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
    }

    // Where the screenshots go when PLOVERA_SHOTS names a folder.
    void shoot(QWidget* widget, const char* name)
    {
        const QByteArray folder = qgetenv("PLOVERA_SHOTS");
        if (folder.isEmpty())
            return;
        QVERIFY(widget->grab().save(QString::fromLocal8Bit(folder) + '/' + QLatin1String(name)));
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        QVERIFY(openWindow());
    }
    void cleanup()
    {
        closeWindow();
        dir.reset();
    }

    void theDialogCountsAndKeepsOnlyWhatOkKept()
    {
        toStep2();
        QDialog* dialog = openNegatives();
        QVERIFY(dialog);
        const std::string typed = "free\n\"red boots\"\n\n[cheap shoes]\n\"bad";
        control<TextBox>("txtNegatives")->setText(QString::fromStdString(typed));
        const QString kept = control<TextBox>("txtNegatives")->text();
        // The counts under the box are the core's, with the first line to mend.
        const QString counts = control<QLabel>("lblNegativeCount")->text();
        const ParsedNegatives parsed = parseNegatives(StringKeywordLines(typed));
        QCOMPARE(counts,
            qs(negativeCountCaption(parsed) + '\n'
                + refusedNegativesNote(parsed.negatives, ExportFormat::MicrosoftAdvertising)));
        QVERIFY(counts.startsWith(
            QStringLiteral("Negative keywords: 3 (1 broad, 1 phrase, 1 exact); 1 lines")));
        control<QCheckBox>("chkCrossNegatives")->setChecked(true);
        shoot(dialog, "negatives-dialog.png");
        pressOk(dialog, true);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(control<QPushButton>("cmdNegatives")->text(),
            QStringLiteral("Negative keywords (3)..."));
        shoot(stepPage(2), "negatives-step2.png");

        // Cancel leaves what OK kept, and the dialog opens with it again.
        dialog = openNegatives();
        QVERIFY(dialog);
        QCOMPARE(control<TextBox>("txtNegatives")->text(), kept);
        QVERIFY(control<QCheckBox>("chkCrossNegatives")->isChecked());
        control<TextBox>("txtNegatives")->setText(QStringLiteral("other"));
        control<QCheckBox>("chkCrossNegatives")->setChecked(false);
        pressOk(dialog, false);
        dialog = openNegatives();
        QCOMPARE(control<TextBox>("txtNegatives")->text(), kept);
        QVERIFY(control<QCheckBox>("chkCrossNegatives")->isChecked());
        pressOk(dialog, false);
    }

    // A negatives file that is not UTF-8 gets the keyword file's question: read as Windows-1252,
    // or kept as a paste takes it.
    void aFileThatIsNotUtf8IsOfferedAsWindows1252_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Yes") << true << QStringLiteral("gr\u00f6\u00dfe\r\n\"caf\u00e9\"");
        QTest::newRow("No") << false << QStringLiteral("gr\uFFFD\uFFFDe\r\n\"caf\uFFFD\"");
    }
    void aFileThatIsNotUtf8IsOfferedAsWindows1252()
    {
        QFETCH(bool, yes);
        QFETCH(QString, expected);
        toStep2();
        QDialog* dialog = openNegatives();
        QVERIFY(dialog);
        const QString path = dir->filePath(QStringLiteral("negatives.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("gr\xF6\xDF"
                   "e\n\"caf\xE9\"");
        file.close();
        dialogs.openAnswers = { path };
        dialogs.answers = { yes ? Dialogs::Answer::Yes : Dialogs::Answer::No };
        QTest::keyClick(control<TextBox>("txtNegatives"), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(dialogs.messages[0].title, qs(text::kKeywordFileEncodingTitle));
        QVERIFY(dialogs.messages[0].text.contains(QStringLiteral("gr\u00f6\u00dfe")));
        QCOMPARE(control<TextBox>("txtNegatives")->text(), expected);
        pressOk(dialog, false);
    }

    void aClassicListSaysNegativesHaveNoPlaceInIt()
    {
        toStep2();
        QDialog* dialog = openNegatives();
        QVERIFY(dialog);
        control<TextBox>("txtNegatives")->setText(QStringLiteral("free"));
        pressOk(dialog, true);
        control<TextBox>("txtKeywords")->setText(QStringLiteral("red shoes"));
        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(3));
        const QString path = dir->filePath(QStringLiteral("adgroups.txt"));
        dialogs.saveAnswers = { path };
        dialogs.saveFilterAnswers = { filterIndex(ExportFormat::Classic) };
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
        QVERIFY(QFile::exists(path));
        QVERIFY(dialogs.messages.empty());
        const QString status = control<QLabel>("lblStatus")->text();
        QVERIFY2(status.endsWith(qs(text::kNegClassicNoPlace)), qPrintable(status));
    }

    // Typed key by key: the note under the box names what Microsoft Advertising will refuse as
    // soon as a broad negative is there, and goes when it is marked as phrase.
    void theDialogMarksWhatAPlatformWillRefuseAsItIsTyped()
    {
        toStep2();
        QDialog* dialog = openNegatives();
        QVERIFY(dialog);
        auto* box = control<TextBox>("txtNegatives");
        auto* counts = control<QLabel>("lblNegativeCount");
        QTest::keyClicks(box, QStringLiteral("[cheap shoes]"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!counts->text().contains(QStringLiteral("Microsoft")));
        QTest::keyClicks(box, QStringLiteral("free"));
        QCOMPARE(counts->text(),
            QStringLiteral("Negative keywords: 2 (1 broad, 0 phrase, 1 exact)\nMicrosoft "
                           "Advertising will refuse 1 broad negative keywords (the first: line 2, "
                           "free); the export offers to write them as phrase."));
        // The refused line is marked in the box, drawn in red under its words.
        QCOMPARE(box->markedLines(), std::vector<qint64> { 1 });
        QVERIFY(redPixels(box) > 0);
        shoot(dialog, "negatives-dialog-refused.png");
        // Marked as phrase, nothing is refused.
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_QuoteDbl);
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_QuoteDbl);
        QCOMPARE(
            counts->text(), QStringLiteral("Negative keywords: 2 (0 broad, 1 phrase, 1 exact)"));
        QVERIFY(box->markedLines().empty());
        QCOMPARE(redPixels(box), 0);
        pressOk(dialog, false);
    }

    // At a Microsoft Advertising export, one question for all the broad negatives, with their
    // count, asked before the budget; No writes nothing, Yes writes them as phrase and is kept,
    // so the next export asks nothing.
    void broadNegativesAreOfferedAsPhraseAtAMicrosoftExport_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes: written as phrase") << true;
        QTest::newRow("no: nothing written") << false;
    }
    void broadNegativesAreOfferedAsPhraseAtAMicrosoftExport()
    {
        QFETCH(bool, yes);
        toStep2();
        const std::string keywords = "red shoes\nblue shoes";
        const std::string negatives = "free\n\"red boots\"\nused\n[cheap]";
        QDialog* dialog = openNegatives();
        QVERIFY(dialog);
        control<TextBox>("txtNegatives")->setText(QString::fromStdString(negatives));
        pressOk(dialog, true);
        control<TextBox>("txtKeywords")->setText(QString::fromStdString(keywords));
        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(3));

        const QString path = dir->filePath(QStringLiteral("out.csv"));
        dialogs.saveAnswers = { path };
        dialogs.saveFilterAnswers = { filterIndex(ExportFormat::MicrosoftAdvertising) };
        dialogs.textAnswers = { QStringLiteral("25") };
        // The broad negatives, then (one classic ad makes no responsive ad) the file without ads.
        dialogs.answers
            = { yes ? Dialogs::Answer::Yes : Dialogs::Answer::No, Dialogs::Answer::Yes };
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);

        QVERIFY(!dialogs.messages.empty());
        const auto& question = dialogs.messages.front();
        QCOMPARE(question.title, qs(text::kBroadAsPhraseTitle));
        QCOMPARE(question.text, qs(broadAsPhraseQuestion(ExportFormat::MicrosoftAdvertising, 2)));
        QVERIFY(question.text.contains(QStringLiteral(" 2 of the negative keywords are broad")));
        QCOMPARE(question.onEnter, Dialogs::Answer::No);
        QCOMPARE(question.buttons, Dialogs::Buttons::YesNo);
        if (!yes) {
            QCOMPARE(static_cast<int>(dialogs.messages.size()), 1);
            // Asked before the budget, so a No costs no typing.
            QVERIFY(dialogs.textQuestions.empty());
            QVERIFY(!QFile::exists(path));
            return;
        }
        // The file is the core's export of the same run with the broad negatives as phrase.
        CampaignSettings settings;
        settings.campaignText = "Shoes";
        settings.keywordsPerAdGroupText = "2";
        settings.cpcText = "0.5";
        settings.decimalSeparator = QLocale::system().decimalPoint().toStdString();
        CampaignRun run(settings, { kAd }, std::make_shared<const StringKeywordLines>(keywords));
        NoProgress progress;
        QVERIFY(!run.prepare(progress));
        ExportOptions options;
        options.negatives = parseNegatives(StringKeywordLines(negatives)).negatives;
        options.broadNegativesAsPhrase = true;
        options.withoutAds = true;
        options.dailyBudgetText = "25";
        StringSink sink;
        streamExport(ExportFormat::MicrosoftAdvertising, run.listInput(), options, progress, sink);
        QCOMPARE(fileBytes(path), QByteArray::fromStdString(sink.text));

        // Kept: the next export asks nothing about the negatives, and the project holds it.
        QVERIFY(QFile::remove(path));
        dialogs.messages.clear();
        dialogs.saveAnswers = { path };
        dialogs.saveFilterAnswers = { filterIndex(ExportFormat::MicrosoftAdvertising) };
        dialogs.answers = { Dialogs::Answer::Yes };
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);
        for (const auto& message : dialogs.messages)
            QVERIFY(message.title != qs(text::kBroadAsPhraseTitle));
        QCOMPARE(fileBytes(path), QByteArray::fromStdString(sink.text));
        const QString project = dir->filePath(QStringLiteral("kept.plovera"));
        dialogs.saveAnswers = { project };
        control<QAction>(QStringLiteral("mnuSaveAs"))->trigger();
        CampaignModel reread;
        QVERIFY(!readProject(fileBytes(project).toStdString(), reread));
        QVERIFY(reread.exportChoices().broadNegativesAsPhrase);
    }

    void conflictsAreAskedAboutBeforeTheFile_data()
    {
        QTest::addColumn<bool>("exportAnyway");
        QTest::newRow("yes: written with the negatives") << true;
        QTest::newRow("no: nothing written") << false;
    }
    void conflictsAreAskedAboutBeforeTheFile()
    {
        QFETCH(bool, exportAnyway);
        toStep2();
        const std::string keywords = "red shoes\nblue shoes\ngreen card";
        const std::string negatives = "car\n[blue shoes]";
        QDialog* dialog = openNegatives();
        QVERIFY(dialog);
        control<TextBox>("txtNegatives")->setText(QString::fromStdString(negatives));
        pressOk(dialog, true);
        control<TextBox>("txtKeywords")->setText(QString::fromStdString(keywords));
        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(3));

        const QString path = dir->filePath(QStringLiteral("out.txt"));
        dialogs.saveAnswers = { path };
        dialogs.saveFilterAnswers = { filterIndex(ExportFormat::MarkedKeywords) };
        dialogs.answers = { exportAnyway ? Dialogs::Answer::Yes : Dialogs::Answer::No };
        QTest::mouseClick(control<QPushButton>("cmdSaveFile"), Qt::LeftButton);

        // One question: the conflict ("car" is no word of "green card"), its count, and whether
        // to go on.
        QCOMPARE(static_cast<int>(dialogs.messages.size()), 1);
        const QString expected = QStringLiteral(
            "The negative keyword [blue shoes] (line 2) blocks the keyword \"blue shoes\" (line "
            "2).\n1 conflicts in all: 1 keywords blocked by the negative keywords.\n\nExport "
            "anyway?");
        QCOMPARE(dialogs.messages[0].text, expected);
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("Negative keywords"));
        if (qEnvironmentVariableIsSet("PLOVERA_SHOTS")) {
            QMessageBox box(QMessageBox::Question, dialogs.messages[0].title, expected,
                QMessageBox::Yes | QMessageBox::No, w.get());
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            shoot(&box, "negatives-conflict-question.png");
        }
        if (!exportAnyway) {
            QVERIFY(!QFile::exists(path));
            return;
        }
        // The file is the core's export of the same run with the negatives.
        CampaignSettings settings;
        settings.campaignText = "Shoes";
        settings.keywordsPerAdGroupText = "2";
        settings.cpcText = "0.5";
        settings.decimalSeparator = QLocale::system().decimalPoint().toStdString();
        CampaignRun run(settings, { kAd }, std::make_shared<const StringKeywordLines>(keywords));
        NoProgress progress;
        QVERIFY(!run.prepare(progress));
        ExportOptions options;
        options.negatives = parseNegatives(StringKeywordLines(negatives)).negatives;
        StringSink sink;
        streamExport(ExportFormat::MarkedKeywords, run.listInput(), options, progress, sink);
        QVERIFY(sink.text.rfind("-car\r\n-[blue shoes]\r\n", 0) == 0);
        QCOMPARE(fileBytes(path), QByteArray::fromStdString(sink.text));
    }
};

QTEST_MAIN(NegativesTest)
#include "NegativesTest.moc"
