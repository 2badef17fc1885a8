// The negative keywords dialog of step 2 and the conflict question of the export: the box's
// counts, OK and Cancel, and an export that asks before writing a file whose negatives block
// some of its own keywords.

#include "WindowFixture.h"

#include "core/export/Export.h"
#include "core/keywords/KeywordLines.h"
#include "core/negatives/ConflictIndex.h"
#include "core/negatives/Negatives.h"
#include "core/run/CampaignRun.h"
#include "core/text.h"
#include "gui/main/controls/Controls.h"
#include "gui/main/controls/TextBox.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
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
        QCOMPARE(counts, qs(negativeCountCaption(parseNegatives(StringKeywordLines(typed)))));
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
