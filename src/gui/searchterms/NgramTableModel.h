#pragma once

#include "core/searchterms/NgramTable.h"

#include <QAbstractTableModel>

#include <memory>

namespace plovera::gui {

// The core's n-gram table as a Qt model: a cell's text is made when the view asks for it, so a
// table of millions of rows opens as fast as the core sums it. Sorting asks the core to sort.
class NgramTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit NgramTableModel(QObject* parent = nullptr);

    void setTable(std::shared_ptr<searchterms::NgramTable> table);
    const searchterms::NgramTable* table() const { return m_table.get(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    std::shared_ptr<searchterms::NgramTable> m_table;
};

} // namespace plovera::gui
