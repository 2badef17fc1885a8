// Theme naming in the window: the third naming and its language on step 1, "Themes…" on step 2
// proposing the automatic themes with their keyword counts, the person's edits (remove, add,
// reorder) counted as the run places keywords, and Process making the lists of those themes.
// With PLOVERA_SCREENSHOT_DIR set, step 1 and the dialog are saved there as pictures.

#include "WindowFixture.h"

#include "core/keywords/Keywords.h"
#include "core/project/ProjectFile.h"
#include "core/run/CampaignRun.h"
#include "gui/main/MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

const QString kKeywords = QStringLiteral(
    "hiking boots\nrain jacket\nRunning Shoes\nhiking boot women\nrain jackets men\n"
    "cheap running shoe\nwaterproof hiking boots\nbest rain jacket\nrunning shoes sale\n"
    "gift card\nstore opening hours\n");

QStringList itemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The ad group names of the ad group list, in order.
QStringList adGroupNames(const QString& list)
{
    QStringList names;
    for (const QString& line : list.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        names << line.section('\t', 1, 1);
    return names;
}

void saveShot(QWidget* widget, const char* name)
{
    const QByteArray dir = qgetenv("PLOVERA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(widget->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name)));
}

} // namespace

class ThemesTest : public QObject, WindowFixture {
    Q_OBJECT

    QDialog* themesDialog() const { return w->findChild<QDialog*>(QStringLiteral("dlgThemes")); }

private slots:
    void init() { QVERIFY(openWindow()); }
    void cleanup() { closeWindow(); }

    // Step 2's counts are the plan's: under theme naming the ad groups of the grouping, and
    // the same once the project is opened again.
    void stepTwoCountsTheThemesAdGroups()
    {
        QTemporaryDir dir;
        const TestHome home(false);
        startWizard();
        QTest::mouseClick(control<QRadioButton>("optAdGroup", 2), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>("cmdAdd"), Qt::LeftButton);
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(2));
        control<TextBox>("txtKeywords")->setText(kKeywords);
        const QString path = dir.filePath(QStringLiteral("themes.plovera"));
        dialogs.saveAnswers = { path };
        QTest::keyClick(control("txtKeywords"), Qt::Key_S, Qt::ControlModifier);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        plovera::CampaignModel model;
        QVERIFY(!plovera::readProject(file.readAll().toStdString(), model));
        const plovera::CampaignRun run(model);
        const plovera::CampaignPlan& plan = run.plan();
        QVERIFY(plan.adGroupCount() > 1);
        const QString adGroups
            = QString::fromStdString(plovera::adGroupCountCaption(plan.adGroupCount()));
        const QString campaigns
            = QString::fromStdString(plovera::campaignCountCaption(plan.campaignCount()));
        QTRY_COMPARE(control<Label>("lblAdGroupCount")->text(), adGroups);
        QCOMPARE(control<Label>("lblCampaignCount")->text(), campaigns);

        QTest::keyClick(control("txtKeywords"), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(w->openProject(path));
        QCOMPARE(control<Label>("lblAdGroupCount")->text(), adGroups);
        QCOMPARE(control<Label>("lblCampaignCount")->text(), campaigns);
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(2));
        QCOMPARE(control<Label>("lblAdGroupCount")->text(), adGroups);
    }

    void chosenThemesMakeTheLists()
    {
        startWizard();
        auto* byTheme = control<QRadioButton>("optAdGroup", 2);
        auto* language = control<QComboBox>("cboLanguage");
        QVERIFY(!language->isEnabled());
        QTest::mouseClick(byTheme, Qt::LeftButton);
        QVERIFY(byTheme->isChecked());
        QVERIFY(language->isEnabled());
        QCOMPARE(language->currentText(), QStringLiteral("English"));
        // Theme naming keeps the ad group size box, as campaign naming does.
        QVERIFY(control<QLineEdit>("txtKeyAdGroup")->isEnabled());
        QTest::mouseClick(control<QPushButton>("cmdAdd"), Qt::LeftButton);
        saveShot(w.get(), "step1-theme-naming.png");
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(2));
        control<TextBox>("txtKeywords")->setText(kKeywords);

        auto* themes = control<QPushButton>("cmdThemes");
        QVERIFY(themes->isVisible());
        QTest::mouseClick(themes, Qt::LeftButton);
        QDialog* dialog = themesDialog();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstThemes"));
        auto* left = dialog->findChild<QLabel*>(QStringLiteral("lblThemesLeft"));
        // The automatic themes, proposed with their counts.
        QCOMPARE(itemTexts(list),
            (QStringList { "boots (3 keywords)", "jacket (3 keywords)", "running (3 keywords)" }));
        QCOMPARE(left->text(), QStringLiteral("2 keywords fit no theme."));
        saveShot(dialog, "themes-dialog-proposed.png");

        // "boots" removed: its keywords fit no theme now.
        list->setCurrentRow(0);
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("cmdRemoveTheme")), Qt::LeftButton);
        QCOMPARE(left->text(), QStringLiteral("5 keywords fit no theme."));
        // A theme of two words added, then moved to the top: it takes its keywords first.
        dialog->findChild<QLineEdit*>(QStringLiteral("txtTheme"))->setText("running sale");
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("cmdAddTheme")), Qt::LeftButton);
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(
                dialog->findChild<QPushButton*>(QStringLiteral("cmdThemeUp")), Qt::LeftButton);
        QCOMPARE(itemTexts(list),
            (QStringList {
                "running sale (1 keyword)", "jacket (3 keywords)", "running (2 keywords)" }));
        saveShot(dialog, "themes-dialog-edited.png");
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("cmdThemesOk")), Qt::LeftButton);
        QTRY_VERIFY(!themesDialog());

        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        QVERIFY2(dialogs.messages.empty(),
            qPrintable(dialogs.messages.empty() ? QString() : dialogs.messages.back().text));
        QCOMPARE(frontPage(), stepPage(3));
        QCOMPARE(adGroupNames(resultBox(0)->text()),
            (QStringList { "running sale", "jacket", "running", "Other" }));
    }

    // The example keyword list: every keyword counted once, by a proposed theme or as fitting
    // none, so the counts add up to the list's keywords.
    void countsOfARealListAddUp()
    {
        QFile file(QStringLiteral(PLOVERA_SOURCE_DIR "/examples/keywords.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        startWizard();
        QTest::mouseClick(control<QRadioButton>("optAdGroup", 2), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>("cmdAdd"), Qt::LeftButton);
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        control<QCheckBox>("chkCleanUp")->setChecked(false);
        const QString keywords = QString::fromUtf8(file.readAll());
        control<TextBox>("txtKeywords")->setText(keywords);
        QTest::mouseClick(control<QPushButton>("cmdThemes"), Qt::LeftButton);
        QDialog* dialog = themesDialog();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstThemes"));
        QVERIFY(list->count() > 1);
        long long counted = dialog->findChild<QLabel*>(QStringLiteral("lblThemesLeft"))
                                ->text()
                                .section(' ', 0, 0)
                                .toLongLong();
        for (const QString& item : itemTexts(list))
            counted += item.section('(', -1).section(' ', 0, 0).toLongLong();
        long long lines = 0;
        for (const QString& line : keywords.split('\n'))
            lines += line.trimmed().isEmpty() ? 0 : 1;
        QCOMPARE(counted, lines);
        saveShot(dialog, "themes-dialog-example-list.png");
        dialog->reject();
    }

    void offeredOnlyWithThemeNaming()
    {
        startWizard();
        QTest::mouseClick(control<QPushButton>("cmdAdd"), Qt::LeftButton);
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        QVERIFY(!control<QPushButton>("cmdThemes")->isVisible());
    }
};

QTEST_MAIN(ThemesTest)
#include "ThemesTest.moc"
