#include "gui/searchterms/NgramTableModel.h"

#include "core/text.h"
#include "gui/main/controls/Controls.h"

namespace plovera::gui {

NgramTableModel::NgramTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void NgramTableModel::setTable(std::shared_ptr<searchterms::NgramTable> table)
{
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

int NgramTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_table ? 0 : static_cast<int>(m_table->size());
}

int NgramTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(searchterms::kNgramColumns);
}

QVariant NgramTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_table || !index.isValid() || index.row() >= rowCount())
        return {};
    const auto column = static_cast<searchterms::NgramColumn>(index.column());
    if (role == Qt::TextAlignmentRole)
        return column == searchterms::NgramColumn::Ngram
            ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
            : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    return qs(m_table->cell(m_table->rows()[static_cast<std::size_t>(index.row())], column));
}

QVariant NgramTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0
        || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return qs(text::kStNgramColumns[static_cast<std::size_t>(section)]);
}

void NgramTableModel::sort(int column, Qt::SortOrder order)
{
    if (!m_table || column < 0 || column >= columnCount())
        return;
    beginResetModel();
    m_table->sort(static_cast<searchterms::NgramColumn>(column), order == Qt::DescendingOrder);
    endResetModel();
}

} // namespace plovera::gui
