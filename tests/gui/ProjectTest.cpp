// Projects in the window: every field from the pages to the file and back, the title's mark of
// unsaved changes, the question before they are lost, the project menu and its shortcuts, and
// projects that cannot be opened or saved.

#include "WindowFixture.h"

#include "core/Title.h"
#include "core/ads/RsaText.h"
#include "core/campaign/CampaignModel.h"
#include "core/project/ProjectFile.h"
#include "core/text.h"
#include "gui/campaign/CampaignPage.h"
#include "gui/main/MainWindow.h"
#include "gui/main/controls/TextBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <sys/resource.h>

using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

std::string fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

void writeBytes(const QString& path, const std::string& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

QString titleOf(const char* name, bool modified)
{
    return QString::fromStdString(plovera::projectWindowTitle(name, modified));
}

} // namespace

class ProjectTest : public QObject, WindowFixture {
    Q_OBJECT

    std::unique_ptr<TestHome> home;
    QString folder;

    QString pathOf(const char* name) const
    {
        return folder + QLatin1Char('/') + QLatin1String(name);
    }

    QAction* menuAction(const char* name) const { return control<QAction>(QLatin1String(name)); }

    // Step 1 and step 2 filled in through their controls, as a person would.
    void fillEveryField()
    {
        startWizard();
        control<QLineEdit>("txtCampaign")->setText(QStringLiteral("Sommer \u00e9t\u00e9"));
        control<QRadioButton>("optAdGroup", 1)->click();
        control<QLineEdit>("txtCPC")->setText(QStringLiteral("1.25"));
        control<QCheckBox>("chkType", 1)->click();
        const char* editors[]
            = { "txtHeadline", "txtDesc1", "txtDesc2", "txtDisplayURL", "txtDestinationURL" };
        for (int ad = 0; ad < 2; ++ad) {
            for (const char* editor : editors)
                control<QLineEdit>(editor)->setText(
                    QStringLiteral("%1 %2").arg(QLatin1String(editor)).arg(ad));
            control<QPushButton>("cmdAdd")->click();
        }
        control<TextBox>("txtKeywords")
            ->setText(QStringLiteral("red shoes\n\n  blue shoes \n\u9774\nred shoes\n"));
        control<QCheckBox>("chkCleanUp")->click();
    }

private slots:
    void init()
    {
        home = std::make_unique<TestHome>(true);
        folder = home->path();
        QVERIFY(openWindow());
    }
    void cleanup()
    {
        closeWindow();
        home.reset();
    }

    void everyFieldGoesToTheFileAndComesBack()
    {
        fillEveryField();
        QVERIFY(w->hasUnsavedChanges());
        dialogs.saveAnswers = { pathOf("shoes") };
        menuAction("mnuSave")->trigger();
        // No project file yet: Save asks for a name, and the project's suffix is added.
        QCOMPARE(dialogs.saveTitles, QStringList { QStringLiteral("Save Project") });
        QCOMPARE(w->projectPath(), pathOf("shoes.plovera"));
        QVERIFY(!w->hasUnsavedChanges());

        // What the file holds is what the pages showed.
        plovera::CampaignModel saved;
        QVERIFY(!plovera::readProject(fileBytes(pathOf("shoes.plovera")), saved));
        QCOMPARE(saved.settings().campaignText, std::string("Sommer \u00e9t\u00e9"));
        QVERIFY(saved.settings().naming == plovera::AdGroupNaming::Keyword);
        QCOMPARE(saved.settings().cpcText, std::string("1.25"));
        QVERIFY((saved.settings().matchTypeChecked == std::array<bool, 3> { true, false, true }));
        QVERIFY(!saved.settings().cleanUp);
        QCOMPARE(saved.ads().size(), std::size_t(2));
        QCOMPARE(saved.ads()[1].destinationUrl(), std::string("txtDestinationURL 1"));
        QCOMPARE(saved.keywordText(),
            std::string("red shoes\r\n\r\n  blue shoes \r\n\u9774\r\nred shoes\r\n"));

        // A new project empties every page; opening the file fills them again.
        menuAction("mnuNew")->trigger();
        QCOMPARE(control<QLineEdit>("txtCampaign")->text(),
            QString::fromUtf8(
                plovera::text::kDefaultCampaign.data(), plovera::text::kDefaultCampaign.size()));
        QCOMPARE(control<QListWidget>("lstAds", 0)->count(), 0);
        QVERIFY(w->projectPath().isEmpty());
        QCOMPARE(w->windowTitle(), QString::fromStdString(plovera::windowTitle()));

        dialogs.openAnswers = { pathOf("shoes.plovera") };
        menuAction("mnuOpen")->trigger();
        QCOMPARE(
            dialogs.openFilters, QStringList { QStringLiteral("Plovera Project (*.plovera)") });
        QCOMPARE(control<QLineEdit>("txtCampaign")->text(), QStringLiteral("Sommer \u00e9t\u00e9"));
        QVERIFY(control<QRadioButton>("optAdGroup", 1)->isChecked());
        QVERIFY(!control<QLineEdit>("txtKeyAdGroup")->isEnabled());
        QCOMPARE(control<QLineEdit>("txtCPC")->text(), QStringLiteral("1.25"));
        QVERIFY(control<QCheckBox>("chkType", 0)->isChecked());
        QVERIFY(!control<QCheckBox>("chkType", 1)->isChecked());
        QVERIFY(!control<QCheckBox>("chkCleanUp")->isChecked());
        QCOMPARE(control<QListWidget>("lstAds", 0)->count(), 2);
        QCOMPARE(
            control<QListWidget>("lstAds", 0)->item(1)->text(), QStringLiteral("txtHeadline 1"));
        QCOMPARE(control<TextBox>("txtKeywords")->toPlainText(),
            QStringLiteral("red shoes\n\n  blue shoes \n\u9774\nred shoes\n"));
        QCOMPARE(frontPage(), stepPage(1));
        QVERIFY(!w->hasUnsavedChanges());
        QCOMPARE(w->windowTitle(), titleOf("shoes.plovera", false));
    }

    // Step 2's negatives and the chosen themes with their settings: each edit marks the title,
    // the file holds them, and a project opened and saved again gives the same bytes.
    void negativesAndThemesGoToTheFileAndComeBack()
    {
        fillEveryField();
        control<QRadioButton>("optAdGroup", 2)->click();
        control<QComboBox>("cboLanguage")->setCurrentText(QStringLiteral("German"));
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(2));
        dialogs.saveAnswers = { pathOf("themes.plovera") };
        menuAction("mnuSave")->trigger();
        QCOMPARE(w->windowTitle(), titleOf("themes.plovera", false));

        QTest::mouseClick(control<QPushButton>("cmdNegatives"), Qt::LeftButton);
        auto* negatives = control<QDialog>("dlgNegatives");
        QVERIFY(negatives->isVisible());
        control<TextBox>("txtNegatives")->setText(QStringLiteral("free\n\"cheap shoes\"\n[used]"));
        control<QCheckBox>("chkCrossNegatives")->click();
        auto* buttons = negatives->findChild<QDialogButtonBox*>(QStringLiteral("btnsNegatives"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(w->windowTitle(), titleOf("themes.plovera", true));
        QTest::keyClick(control("txtKeywords"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w->windowTitle(), titleOf("themes.plovera", false));

        QTest::mouseClick(control<QPushButton>("cmdThemes"), Qt::LeftButton);
        auto* themes = w->findChild<QDialog*>(QStringLiteral("dlgThemes"));
        QVERIFY(themes);
        QVERIFY(QTest::qWaitForWindowExposed(themes));
        themes->findChild<QLineEdit*>(QStringLiteral("txtTheme"))->setText("blue");
        QTest::mouseClick(
            themes->findChild<QPushButton*>(QStringLiteral("cmdAddTheme")), Qt::LeftButton);
        themes->findChild<QCheckBox*>(QStringLiteral("chkUnthemedAutomatic"))->click();
        QTest::mouseClick(
            themes->findChild<QPushButton*>(QStringLiteral("cmdThemesOk")), Qt::LeftButton);
        QTRY_VERIFY(!w->findChild<QDialog*>(QStringLiteral("dlgThemes")));
        QCOMPARE(w->windowTitle(), titleOf("themes.plovera", true));
        menuAction("mnuSave")->trigger();
        QCOMPARE(w->windowTitle(), titleOf("themes.plovera", false));

        const std::string bytes = fileBytes(pathOf("themes.plovera"));
        plovera::CampaignModel saved;
        QVERIFY(!plovera::readProject(bytes, saved));
        QVERIFY(saved.settings().naming == plovera::AdGroupNaming::Theme);
        // As the box gives its text, lines joined by CR LF.
        QCOMPARE(saved.negativesText(), std::string("free\r\n\"cheap shoes\"\r\n[used]"));
        QVERIFY(saved.crossNegatives());
        QCOMPARE(saved.themes().language, std::string("German"));
        QVERIFY(saved.themes().themesText.find("blue") != std::string::npos);
        QVERIFY(saved.themes().unthemed == plovera::UnthemedKeywords::AutomaticThemes);

        menuAction("mnuNew")->trigger();
        QVERIFY(control<QRadioButton>("optAdGroup", 0)->isChecked());
        QVERIFY(w->openProject(pathOf("themes.plovera")));
        QVERIFY(control<QRadioButton>("optAdGroup", 2)->isChecked());
        QCOMPARE(control<QComboBox>("cboLanguage")->currentText(), QStringLiteral("German"));
        QVERIFY(!w->hasUnsavedChanges());
        // The negatives dialog shows what the project holds.
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>("cmdNegatives"), Qt::LeftButton);
        QCOMPARE(control<TextBox>("txtNegatives")->toPlainText(),
            QStringLiteral("free\n\"cheap shoes\"\n[used]"));
        QVERIFY(control<QCheckBox>("chkCrossNegatives")->isChecked());
        buttons = control<QDialog>("dlgNegatives")
                      ->findChild<QDialogButtonBox*>(QStringLiteral("btnsNegatives"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QVERIFY(!w->hasUnsavedChanges());
        // Saved again untouched: the same bytes, themes and all.
        std::remove(pathOf("themes.plovera").toLocal8Bit().constData());
        menuAction("mnuSave")->trigger();
        QCOMPARE(fileBytes(pathOf("themes.plovera")), bytes);
    }

    // What the window has no control for (a newer version's members, negatives, themes, the
    // export choices) is saved again as it was: file -> window -> file gives the same bytes.
    void aProjectOpenedAndSavedKeepsWhatThePagesDoNotShow()
    {
        plovera::CampaignModel model;
        model.setNegativesText("cheap\nfree");
        plovera::ExportChoices choices;
        choices.format = plovera::ExportFormat::GoogleAdsEditor;
        choices.dailyBudgetText = "20";
        choices.euPoliticalAds = plovera::EuPoliticalAds::No;
        model.setExportChoices(choices);
        model.setLastExportFileName("/somewhere/campaign.csv");
        model.setKeywordText("one\ntwo");
        std::string bytes = plovera::writeProject(model);
        const std::string marker = "\"version\": \"1.0\",";
        bytes.replace(bytes.find(marker), marker.size(),
            "\"version\": \"1.4\",\n  \"later\": {\n    \"kept\": true\n  },");
        writeBytes(pathOf("kept.plovera"), bytes);
        QVERIFY(!plovera::readProject(bytes, model));

        QVERIFY(w->openProject(pathOf("kept.plovera")));
        QTest::keyClick(control("txtCampaign"), Qt::Key_S, Qt::ControlModifier);
        const std::string again = fileBytes(pathOf("kept.plovera"));
        QCOMPARE(again, plovera::writeProject(model));
        QVERIFY(again.find("\"later\"") != std::string::npos);
    }

    // The responsive ads written in step 1's editor are part of the project: opened into the
    // editor's store, pins and all, and saved again as they came.
    void responsiveAdsGoToTheFileAndComeBack()
    {
        const std::string written = "final-url\thttps://example.com/shoes\n"
                                    "headline\tRed Shoes\t1\nheadline\tFree Delivery\n"
                                    "headline\tShop {Group}\ndescription\tAll sizes.\t2\n"
                                    "description\tOrder today.\npath1\tshoes\n";
        const plovera::ads::RsaParseResult parsed = plovera::ads::parseRsaText(written);
        QVERIFY(!parsed.error);
        plovera::CampaignModel model;
        model.setResponsiveAdLines(plovera::ads::responsiveAdLinesOf(parsed.text.ads));
        model.setKeywordText("red shoes");
        const std::string bytes = plovera::writeProject(model);
        writeBytes(pathOf("ads.plovera"), bytes);

        QVERIFY(w->openProject(pathOf("ads.plovera")));
        const auto& ads = page<CampaignPage>().responsiveAds();
        QCOMPARE(ads.size(), std::size_t(1));
        QCOMPARE(ads[0].headlines.size(), std::size_t(3));
        QCOMPARE(ads[0].headlines[0].pin, 1);
        QCOMPARE(ads[0].descriptions[0].pin, 2);
        QCOMPARE(ads[0].path1, std::string("shoes"));
        QVERIFY(control<QPushButton>("cmdResponsiveAds")->text().contains(QLatin1Char('1')));
        QVERIFY(!w->hasUnsavedChanges());

        QTest::keyClick(control("txtCampaign"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(fileBytes(pathOf("ads.plovera")), bytes);
        // A new project starts without them.
        menuAction("mnuNew")->trigger();
        QVERIFY(page<CampaignPage>().responsiveAds().empty());
    }

    void titleMarksUnsavedChangesUntilSaved()
    {
        QCOMPARE(w->windowTitle(), QString::fromStdString(plovera::windowTitle()));
        startWizard();
        QTest::keyClick(control("txtCampaign"), Qt::Key_X);
        QCOMPARE(w->windowTitle(), titleOf("", true));
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("*Untitled - ")));

        dialogs.saveAnswers = { pathOf("title.plovera") };
        // Save As by its shortcut, from the focused box.
        QTest::keyClick(control("txtCampaign"), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->windowTitle(), titleOf("title.plovera", false));
        control<QCheckBox>("chkType", 2)->click();
        QCOMPARE(w->windowTitle(), titleOf("title.plovera", true));
        // Save with a name writes there without asking.
        QTest::keyClick(control("txtCampaign"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs.saveTitles.size(), 1);
        QCOMPARE(w->windowTitle(), titleOf("title.plovera", false));
    }

    // The first Save offers the campaign's name where the file can be written: the documents
    // folder, or the home folder where there is none, as an export does.
    void saveOffersTheCampaignsNameInAFolderThatIsThere_data()
    {
        QTest::addColumn<bool>("documents");
        QTest::addColumn<QString>("campaign");
        QTest::addColumn<QString>("offered");
        QTest::newRow("documents folder") << true << "Running Shoes"
                                          << "Running Shoes.plovera";
        QTest::newRow("no documents folder") << false << "Running Shoes"
                                             << "Running Shoes.plovera";
        QTest::newRow("a slash is no folder") << true << "Shoes/Boots"
                                              << "Shoes-Boots.plovera";
        QTest::newRow("no name") << false << ""
                                 << "Untitled.plovera";
    }
    void saveOffersTheCampaignsNameInAFolderThatIsThere()
    {
        QFETCH(bool, documents);
        QFETCH(QString, campaign);
        QFETCH(QString, offered);
        closeWindow();
        // The old home gives HOME back before the new one takes it.
        home.reset();
        home = std::make_unique<TestHome>(documents);
        QVERIFY(openWindow());
        startWizard();
        control<QLineEdit>("txtCampaign")->setText(campaign);
        const QString offeredFolder = documents ? home->documents() : home->path();
        dialogs.saveAnswers = { std::nullopt };
        QTest::keyClick(control("txtCampaign"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs.offeredNames, QStringList { offeredFolder + QLatin1Char('/') + offered });
        // Taken as offered, it is saved there.
        dialogs.saveAnswers = { dialogs.offeredNames.front() };
        QTest::keyClick(control("txtCampaign"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w->projectPath(), offeredFolder + QLatin1Char('/') + offered);
        QVERIFY(QFile::exists(w->projectPath()));
    }

    // Process changes the project only where it changes the keywords: duplicates that went.
    void processAloneLeavesTheProjectSaved_data()
    {
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<bool>("modified");
        QTest::newRow("nothing removed") << "red shoes\nblue shoes" << false;
        QTest::newRow("a duplicate removed") << "red shoes\nblue shoes\nred shoes" << true;
    }
    void processAloneLeavesTheProjectSaved()
    {
        QFETCH(QString, keywords);
        QFETCH(bool, modified);
        startWizard();
        QTest::mouseClick(control<QPushButton>("cmdAdd"), Qt::LeftButton);
        QTest::mouseClick(nextButton(1), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(2));
        control<TextBox>("txtKeywords")->setText(keywords);
        dialogs.saveAnswers = { pathOf("process.plovera") };
        QTest::keyClick(control("txtKeywords"), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!w->hasUnsavedChanges());
        QTest::mouseClick(nextButton(2), Qt::LeftButton);
        QCOMPARE(frontPage(), stepPage(3));
        QCOMPARE(w->hasUnsavedChanges(), modified);
        QCOMPARE(w->windowTitle(), titleOf("process.plovera", modified));
    }

    void unsavedChangesAskBeforeTheyAreLost_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("savedCampaign");
        QTest::newRow("save") << int(Dialogs::Answer::Save) << true << QStringLiteral("Changed");
        QTest::newRow("discard") << int(Dialogs::Answer::Discard) << true
                                 << QStringLiteral("First");
        QTest::newRow("cancel") << int(Dialogs::Answer::Cancel) << false << QStringLiteral("First");
    }
    void unsavedChangesAskBeforeTheyAreLost()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(QString, savedCampaign);
        startWizard();
        control<QLineEdit>("txtCampaign")->setText(QStringLiteral("First"));
        dialogs.saveAnswers = { pathOf("q.plovera") };
        QVERIFY(menuAction("mnuSaveAs")->isEnabled());
        menuAction("mnuSaveAs")->trigger();
        control<QLineEdit>("txtCampaign")->setText(QStringLiteral("Changed"));

        dialogs.messages.clear();
        dialogs.answers = { Dialogs::Answer::Yes, static_cast<Dialogs::Answer>(answer) };
        QCOMPARE(w->close(), closes);
        // The classic question first, then the one about the changes.
        QCOMPARE(dialogs.messages.size(), std::size_t(2));
        QCOMPARE(dialogs.messages[1].title, QStringLiteral("Save Changes"));
        QVERIFY(dialogs.messages[1].text.contains(QStringLiteral("\"q.plovera\"")));
        QVERIFY(dialogs.messages[1].buttons == Dialogs::Buttons::SaveDiscardCancel);
        plovera::CampaignModel saved;
        QVERIFY(!plovera::readProject(fileBytes(pathOf("q.plovera")), saved));
        QCOMPARE(QString::fromStdString(saved.settings().campaignText), savedCampaign);
        if (!closes)
            QCOMPARE(control<QLineEdit>("txtCampaign")->text(), QStringLiteral("Changed"));

        // New asks the same; Cancel keeps everything.
        if (!closes) {
            dialogs.answers = { Dialogs::Answer::Cancel };
            menuAction("mnuNew")->trigger();
            QCOMPARE(control<QLineEdit>("txtCampaign")->text(), QStringLiteral("Changed"));
            QVERIFY(w->hasUnsavedChanges());
        }
    }

    void noQuestionWithoutChanges()
    {
        dialogs.answers = { Dialogs::Answer::Yes };
        QVERIFY(w->close());
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
    }

    void projectsThatCannotBeOpenedAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("said");
        QTest::newRow("damaged") << QByteArray("{\n  \"format\": \"plovera-project\",\n  \"vers")
                                 << QStringLiteral("damaged at line 3");
        QTest::newRow("newer") << QByteArray(R"({"format": "plovera-project", "version": "7.1"})")
                               << QStringLiteral("saved by a newer Plovera (project format 7.1)");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("could not be opened");
    }
    void projectsThatCannotBeOpenedAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, said);
        startWizard();
        control<QLineEdit>("txtCampaign")->setText(QStringLiteral("Kept"));
        if (!bytes.isEmpty())
            writeBytes(pathOf("bad.plovera"), bytes.toStdString());
        dialogs.answers = { Dialogs::Answer::Discard };
        QVERIFY(!w->openProject(pathOf("bad.plovera")));
        QVERIFY(!dialogs.messages.empty());
        QVERIFY2(
            dialogs.messages.back().text.contains(said), qPrintable(dialogs.messages.back().text));
        QVERIFY(dialogs.messages.back().icon == Dialogs::Icon::Critical);
        QCOMPARE(control<QLineEdit>("txtCampaign")->text(), QStringLiteral("Kept"));
        QVERIFY(w->projectPath().isEmpty());
    }

    void aFailedSaveKeepsTheChangesAndTheOldFile()
    {
        startWizard();
        control<QLineEdit>("txtCampaign")->setText(QStringLiteral("Old"));
        dialogs.saveAnswers = { pathOf("keep.plovera") };
        menuAction("mnuSave")->trigger();
        const std::string before = fileBytes(pathOf("keep.plovera"));
        QVERIFY(!before.empty());

        control<QLineEdit>("txtCampaign")->setText(QStringLiteral("New"));
        dialogs.saveAnswers = { pathOf("no-such-folder/keep.plovera") };
        menuAction("mnuSaveAs")->trigger();
        QVERIFY(dialogs.messages.back().text.startsWith(
            QStringLiteral("The project could not be saved: ")));
        QVERIFY(w->hasUnsavedChanges());
        QCOMPARE(w->projectPath(), pathOf("keep.plovera"));
        QCOMPARE(fileBytes(pathOf("keep.plovera")), before);
    }

    // The box's keywords, edited into several pieces, are streamed into the file a buffer at a
    // time as the lines the box shows; a save cut short on the way (a file size limit, as a
    // full disk gives) says so, keeps the old file whole and leaves no partial copy beside it.
    void aSaveCutShortOnTheWayKeepsTheOldFile()
    {
        startWizard();
        auto* box = control<TextBox>("txtKeywords");
        QString text;
        for (int i = 0; i < 60000; ++i)
            text += QStringLiteral("keyword \"%1\" \\ \u00e9\r\n").arg(i);
        box->setText(text);
        box->setSelection(700001, 0);
        box->insertPlainText(QStringLiteral("inserted\nlines\r\n"));
        dialogs.saveAnswers = { pathOf("big.plovera") };
        menuAction("mnuSave")->trigger();
        QVERIFY(!w->hasUnsavedChanges());
        const std::string before = fileBytes(pathOf("big.plovera"));
        plovera::CampaignModel saved;
        QVERIFY(!plovera::readProject(before, saved));
        QCOMPARE(QString::fromStdString(saved.keywordText()), box->text());
        QVERIFY(before.size() > 1'000'000);

        control<QLineEdit>("txtCampaign")->setText(QStringLiteral("Changed"));
        rlimit limit {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        rlimit small = limit;
        small.rlim_cur = 600'000;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        menuAction("mnuSave")->trigger();
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(dialogs.messages.size(), std::size_t { 1 });
        QCOMPARE(dialogs.messages.back().text,
            QStringLiteral("The project could not be saved: ")
                + QString::fromLocal8Bit(std::strerror(EFBIG)));
        QVERIFY(w->hasUnsavedChanges());
        QCOMPARE(fileBytes(pathOf("big.plovera")), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { "big.plovera" });
    }

    void recentProjectsReopen()
    {
        startWizard();
        for (const char* name : { "a.plovera", "b.plovera" }) {
            control<QLineEdit>("txtCampaign")->setText(QLatin1String(name));
            dialogs.saveAnswers = { pathOf(name) };
            menuAction("mnuSaveAs")->trigger();
        }
        menuAction("mnuNew")->trigger();
        auto* recent = control<QMenu>("mnuRecent");
        emit recent->aboutToShow();
        // The last saved first.
        QVERIFY(recent->actions().at(0)->text().endsWith(pathOf("b.plovera")));
        QVERIFY(recent->actions().at(1)->text().endsWith(pathOf("a.plovera")));
        recent->actions().at(1)->trigger();
        QCOMPARE(w->projectPath(), pathOf("a.plovera"));
        QCOMPARE(control<QLineEdit>("txtCampaign")->text(), QStringLiteral("a.plovera"));
    }

    // The menu sits in the banner, clear of the step display and the pages.
    void menuButtonKeepsTheLayout()
    {
        auto* button = control<QToolButton>("cmdProject");
        QVERIFY(button->isVisible());
        QVERIFY(w->rect().contains(button->geometry()));
        QVERIFY(button->geometry().bottom() < control("FrameStep", 0)->geometry().top());
        for (int k = 0; k < 3; ++k)
            QVERIFY(!button->geometry().intersects(control("imgTrue", k)->geometry()));
        QVERIFY(!button->geometry().intersects(control("Label3")->geometry()));
        QCOMPARE(button->menu()->actions().size(), 8); // 6 and two separators
    }
};

QTEST_MAIN(ProjectTest)
#include "ProjectTest.moc"
