// The Search Terms dialog: a report opened, its n-gram table sorted, suggestions ticked and
// added to the project's negatives and keywords, the project saved and opened again with the
// report and thresholds; and a file that is no report refused with the columns it lacks.

#include "WindowFixture.h"

#include "core/Title.h"
#include "core/campaign/CampaignModel.h"
#include "core/project/ProjectFile.h"
#include "core/text.h"
#include "gui/main/MainWindow.h"
#include "gui/main/controls/TextBox.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>
#include <string>

using namespace plovera::gui;
using namespace plovera::gui::testing;

namespace {

QString sample(const char* name)
{
    return QStringLiteral(PLOVERA_TEST_DATA_DIR "/search-terms/") + QLatin1String(name);
}

std::string fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

QStringList texts(const QListWidget* list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << list->item(i)->text();
    return all;
}

void tick(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    found.front()->setCheckState(Qt::Checked);
}

} // namespace

class SearchTermsTest : public QObject, WindowFixture {
    Q_OBJECT

    std::unique_ptr<TestHome> home;

    QAction* menuAction(const char* name) const { return control<QAction>(QLatin1String(name)); }

    QString cell(int row, int column) const
    {
        const auto* view = control<QTableView>("tblNgrams");
        return view->model()->index(row, column).data().toString();
    }

    void setThreshold(const char* name, const QString& value)
    {
        auto* box = control<QLineEdit>(name);
        box->setText(value);
        emit box->editingFinished();
    }

private slots:
    void init()
    {
        home = std::make_unique<TestHome>(true);
        QVERIFY(openWindow());
    }

    void cleanup()
    {
        closeWindow();
        home.reset();
    }

    void reportOpenedSortedTickedAddedSavedAndReopened()
    {
        startWizard();
        control<TextBox>("txtKeywords")->setText(QStringLiteral("cheap shoes\nrunning shoes"));
        menuAction("mnuSearchTerms")->trigger();
        setThreshold("txtMinClicks", QStringLiteral("10"));
        dialogs.openAnswers = { sample("google-ads.csv") };
        control<QPushButton>("cmdOpenReport")->click();

        // Highest cost first, as the core orders the table; then by the n-gram's text.
        const auto* view = control<QTableView>("tblNgrams");
        QCOMPARE(view->model()->rowCount(), 9 + 8 + 5);
        QCOMPARE(cell(0, 0), QStringLiteral("shoes"));
        QCOMPARE(cell(0, 5), QStringLiteral("1108.9"));
        control<QTableView>("tblNgrams")->sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(cell(0, 0), QStringLiteral("cheap"));
        QCOMPARE(cell(1, 0), QStringLiteral("cheap running"));

        // "cheap" would block the keyword "cheap shoes": listed, never offered.
        const auto* negatives = control<QListWidget>("lstSuggestedNegatives");
        QCOMPARE(texts(negatives),
            (QStringList { QStringLiteral("\"cheap running\""),
                QStringLiteral("[cheap running shoes]"), QStringLiteral("\"free\""),
                QStringLiteral("\"free shoes\""), QStringLiteral("[free shoes shoes]"),
                QStringLiteral("\"shoes shoes\"") }));
        QCOMPARE(texts(control<QListWidget>("lstBlocked")),
            QStringList { QStringLiteral("\"cheap\" would block the keyword \"cheap shoes\"") });

        tick(control<QListWidget>("lstSuggestedNegatives"), QStringLiteral("\"free\""));
        tick(control<QListWidget>("lstSuggestedNegatives"), QStringLiteral("[free shoes shoes]"));
        control<QPushButton>("cmdAddNegatives")->click();
        tick(control<QListWidget>("lstSuggestedKeywords"), QStringLiteral("running shoes sale"));
        control<QPushButton>("cmdAddKeywords")->click();
        QCOMPARE(texts(negatives).size(), 4);
        QCOMPARE(w->windowTitle(), QString::fromStdString(plovera::projectWindowTitle("", true)));

        const QString path = home->path() + QStringLiteral("/weekly.plovera");
        dialogs.saveAnswers = { path };
        menuAction("mnuSave")->trigger();
        plovera::CampaignModel saved;
        QVERIFY(!plovera::readProject(fileBytes(path), saved));
        QCOMPARE(saved.negativesText(), std::string("\"free\"\n[free shoes shoes]"));
        QCOMPARE(
            saved.keywordText(), std::string("cheap shoes\r\nrunning shoes\r\nrunning shoes sale"));
        QCOMPARE(saved.searchTerms().reportPath, sample("google-ads.csv").toStdString());
        QCOMPARE(saved.searchTerms().minClicks, std::string("10"));

        // Opened again, the dialog reads the project's report with its thresholds, and the
        // added negatives and keyword are no longer suggested.
        QVERIFY(w->openProject(path));
        menuAction("mnuSearchTerms")->trigger();
        QCOMPARE(control<QLineEdit>("txtMinClicks")->text(), QStringLiteral("10"));
        QCOMPARE(control<QTableView>("tblNgrams")->model()->rowCount(), 9 + 8 + 5);
        QVERIFY(!texts(control<QListWidget>("lstSuggestedKeywords"))
                     .contains(QStringLiteral("running shoes sale")));
        QCOMPARE(control<TextBox>("txtKeywords")->text(),
            QStringLiteral("cheap shoes\r\nrunning shoes\r\nrunning shoes sale"));
    }

    void fileThatIsNoReportIsRefused()
    {
        menuAction("mnuSearchTerms")->trigger();
        dialogs.openAnswers = { sample("keyword-planner.csv") };
        control<QPushButton>("cmdOpenReport")->click();
        QCOMPARE(dialogs.messages.size(), std::size_t { 1 });
        QVERIFY(dialogs.messages.front().text.endsWith(QStringLiteral(
            "the columns \"Search term\", \"Impr.\", \"Clicks\", \"Cost\", \"Conversions\" are "
            "missing.")));
        QCOMPARE(control<QTableView>("tblNgrams")->model()->rowCount(), 0);
    }
};

QTEST_MAIN(SearchTermsTest)
#include "SearchTermsTest.moc"
