#include "gui/searchterms/SearchTermsDialog.h"

#include "core/Messages.h"
#include "core/searchterms/NgramTable.h"
#include "core/text.h"
#include "gui/main/controls/Controls.h"
#include "gui/searchterms/NgramTableModel.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <climits>
#include <optional>
#include <utility>

namespace plovera::gui {

namespace {

std::optional<std::int64_t> number(const QLineEdit* box, int decimals)
{
    const std::string text = box->text().trimmed().toStdString();
    if (text.empty())
        return std::nullopt;
    return searchterms::parseReportNumber(text, decimals);
}

// A filter entry's data: an ad group's index, or a campaign's as -1 - index.
constexpr int kAllRows = INT_MIN;

} // namespace

SearchTermsDialog::SearchTermsDialog(QWidget* parent, Dialogs& dialogs)
    : QDialog(parent)
    , m_dialogs(dialogs)
{
    named(this, "dlgSearchTerms");
    setWindowTitle(qs(text::kStTitle));
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* open = named(new QPushButton(qs(text::kStOpenReport), this), "cmdOpenReport");
    top->addWidget(open);
    m_status = named(new QLabel(qs(text::kStNoReport), this), "lblSearchTermsStatus");
    m_status->setTextFormat(Qt::PlainText);
    top->addWidget(m_status, 1);
    layout->addLayout(top);

    auto* settings = new QHBoxLayout;
    const auto field = [&](std::string_view caption, const char* name) {
        auto* box = named(new QLineEdit(this), name);
        box->setMaximumWidth(tw(1200));
        settings->addWidget(new QLabel(qs(caption), this));
        settings->addWidget(box);
        return box;
    };
    m_sizes = field(text::kStSizesLabel, "txtNgramSizes");
    m_minClicks = field(text::kStMinClicksLabel, "txtMinClicks");
    m_minCost = field(text::kStMinCostLabel, "txtMinCost");
    m_maxConversions = field(text::kStMaxConversionsLabel, "txtMaxConversions");
    m_filter = named(new QComboBox(this), "cboSearchTermsFilter");
    settings->addWidget(m_filter, 1);
    layout->addLayout(settings);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_model = new NgramTableModel(this);
    m_table = named(new QTableView(splitter), "tblNgrams");
    m_table->setModel(m_model);
    m_table->setSortingEnabled(true);
    m_table->horizontalHeader()->setSortIndicator(
        static_cast<int>(searchterms::NgramColumn::Cost), Qt::DescendingOrder);
    m_table->verticalHeader()->setVisible(false);
    // Rows of one height, so that the view never measures a million of them.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto* lists = new QWidget(splitter);
    auto* listsLayout = new QHBoxLayout(lists);
    listsLayout->setContentsMargins(0, 0, 0, 0);
    const auto list = [&](std::string_view caption, const char* name, QPushButton** button,
                          std::string_view buttonCaption, const char* buttonName) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(qs(caption), lists));
        auto* widget = named(new QListWidget(lists), name);
        column->addWidget(widget, 1);
        if (button) {
            *button = named(new QPushButton(qs(buttonCaption), lists), buttonName);
            column->addWidget(*button);
        }
        listsLayout->addLayout(column, 1);
        return widget;
    };
    m_negativeList = list(text::kStSuggestedNegatives, "lstSuggestedNegatives", &m_addNegatives,
        text::kStAddNegatives, "cmdAddNegatives");
    m_keywordList = list(text::kStSuggestedKeywords, "lstSuggestedKeywords", &m_addKeywords,
        text::kStAddKeywords, "cmdAddKeywords");
    m_blockedList = list(text::kStBlockedList, "lstBlocked", nullptr, {}, nullptr);
    layout->addWidget(splitter, 1);
    resize(tw(14000), tw(9000));

    connect(open, &QPushButton::clicked, this, &SearchTermsDialog::chooseReport);
    auto* openKey = new QShortcut(QKeySequence::Open, this);
    connect(openKey, &QShortcut::activated, this, &SearchTermsDialog::chooseReport);
    connect(m_sizes, &QLineEdit::editingFinished, this, [this] {
        rebuild();
        emit choicesChanged();
    });
    for (QLineEdit* box : { m_minClicks, m_minCost, m_maxConversions })
        connect(box, &QLineEdit::editingFinished, this, [this] {
            suggest();
            emit choicesChanged();
        });
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this] { rebuild(); });
    connect(
        m_addNegatives, &QPushButton::clicked, this, [this] { addTicked(m_negativeList, true); });
    connect(
        m_addKeywords, &QPushButton::clicked, this, [this] { addTicked(m_keywordList, false); });
}

void SearchTermsDialog::openFor(
    const SearchTermsChoices& choices, std::shared_ptr<const KeywordLines> keywords)
{
    m_keywords = std::move(keywords);
    m_sizes->setText(qs(choices.ngramSizes.empty() ? "1-3" : choices.ngramSizes));
    m_minClicks->setText(qs(choices.minClicks));
    m_minCost->setText(qs(choices.minCost));
    m_maxConversions->setText(qs(choices.maxConversions.empty() ? "0" : choices.maxConversions));
    // The project's own choices are no edit of the person's.
    const QSignalBlocker quiet(this);
    if (!choices.reportPath.empty() && QString::fromStdString(choices.reportPath) != m_reportPath)
        openReport(QString::fromStdString(choices.reportPath));
    else
        suggest();
    show();
    raise();
    activateWindow();
}

SearchTermsChoices SearchTermsDialog::choices() const
{
    return { m_reportPath.toStdString(), m_sizes->text().toStdString(),
        m_minClicks->text().toStdString(), m_minCost->text().toStdString(),
        m_maxConversions->text().toStdString() };
}

void SearchTermsDialog::chooseReport()
{
    if (const auto path
        = m_dialogs.openFileName(this, qs(text::kStOpenReportTitle), qs(text::kStReportFilter)))
        openReport(*path);
}

bool SearchTermsDialog::openReport(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_dialogs.message(this, file.errorString(), qs(text::kStTitle), Dialogs::Icon::Critical,
            Dialogs::Buttons::Ok);
        return false;
    }
    const QByteArray bytes = file.readAll();
    searchterms::SearchTerms terms;
    if (const auto error = searchterms::readSearchTermsReport(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), terms)) {
        QString where = QFileInfo(path).fileName();
        if (error->line > 0)
            where += QStringLiteral(":%1").arg(error->line);
        m_dialogs.message(this, where + QStringLiteral(": ") + qs(error->message),
            qs(text::kStTitle), Dialogs::Icon::Critical, Dialogs::Buttons::Ok);
        return false;
    }
    m_terms = std::move(terms);
    m_reportPath = path;
    {
        const QSignalBlocker quiet(m_filter);
        m_filter->clear();
        m_filter->addItem(qs(text::kStAllRows), kAllRows);
        for (std::size_t c = 0; c < m_terms.campaigns.size(); ++c)
            m_filter->addItem(qs(m_terms.campaigns[c]), -1 - static_cast<int>(c));
        for (std::size_t g = 0; g < m_terms.adGroups.size(); ++g)
            m_filter->addItem(qs(m_terms.campaigns[m_terms.adGroups[g].campaign])
                    + QStringLiteral(" / ") + qs(m_terms.adGroups[g].name),
                static_cast<int>(g));
    }
    rebuild();
    emit choicesChanged();
    return true;
}

void SearchTermsDialog::rebuild()
{
    const auto sizes = searchterms::parseNgramSizes(m_sizes->text().trimmed().toStdString());
    searchterms::NgramFilter filter;
    const int chosen
        = m_filter->currentData().isValid() ? m_filter->currentData().toInt() : kAllRows;
    if (chosen != kAllRows && chosen < 0)
        filter.campaign = static_cast<std::uint32_t>(-1 - chosen);
    else if (chosen != kAllRows)
        filter.adGroup = static_cast<std::uint32_t>(chosen);
    auto table = std::make_shared<searchterms::NgramTable>(searchterms::NgramTable::build(
        m_terms, sizes.value_or(searchterms::kDefaultNgramSizes), filter));
    const auto* header = m_table->horizontalHeader();
    table->sort(static_cast<searchterms::NgramColumn>(header->sortIndicatorSection()),
        header->sortIndicatorOrder() == Qt::DescendingOrder);
    m_model->setTable(std::move(table));
    if (!m_reportPath.isEmpty())
        m_status->setText(qs(fillQuoted(text::kStReportRead,
            { QFileInfo(m_reportPath).fileName().toStdString(), std::to_string(m_terms.rows.size()),
                std::to_string(m_model->rowCount()) })));
    suggest();
}

void SearchTermsDialog::suggest()
{
    m_negativeList->clear();
    m_keywordList->clear();
    m_blockedList->clear();
    const searchterms::NgramTable* table = m_model->table();
    if (!table)
        return;
    static const StringKeywordLines kNoKeywords("");
    const KeywordLines& keywords = m_keywords ? *m_keywords : kNoKeywords;
    searchterms::SuggestionThresholds thresholds;
    thresholds.minClicks = number(m_minClicks, 0);
    thresholds.minCost = number(m_minCost, 6);
    thresholds.maxConversions = number(m_maxConversions, 6).value_or(0);
    m_negatives = searchterms::suggestNegatives(*table, m_terms, keywords, thresholds);
    for (const searchterms::NegativeSuggestion& one : m_negatives.suggested) {
        auto* item = new QListWidgetItem(qs(markedNegative(one.negative)), m_negativeList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    for (const searchterms::BlockedNegative& one : m_negatives.blocked)
        m_blockedList->addItem(qs(fillQuoted(text::kStBlockedLine,
            { markedNegative(one.negative),
                one.blocksKeyword ? text::kStBlocksKeyword : text::kStBlocksSearchTerm,
                one.blocked })));
    m_keywordSuggestions = searchterms::suggestKeywords(m_terms, keywords);
    for (const searchterms::KeywordSuggestion& one : m_keywordSuggestions) {
        auto* item = new QListWidgetItem(qs(one.keyword), m_keywordList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void SearchTermsDialog::addTicked(QListWidget* list, bool negatives)
{
    std::string lines;
    for (int i = list->count() - 1; i >= 0; --i) {
        if (list->item(i)->checkState() != Qt::Checked)
            continue;
        lines.insert(0, list->item(i)->text().toStdString() + "\n");
        delete list->takeItem(i);
    }
    if (lines.empty())
        return;
    if (negatives)
        emit negativesAdded(lines);
    else
        emit keywordsAdded(lines);
}

void SearchTermsDialog::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void SearchTermsDialog::dropEvent(QDropEvent* event)
{
    const auto urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.front().isLocalFile())
        openReport(urls.front().toLocalFile());
}

} // namespace plovera::gui
