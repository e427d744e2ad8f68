// EXIFTabViewItem: a read-only table that elides long values on one line.
#include "export/EXIFTabViewItem.h"

#include "platform/foundation/Localisation.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

// The key is also set as the widget's object name, and the table is built at once, so tableView()
// is never null after construction.
EXIFTabViewItem::EXIFTabViewItem(const QString& key, int rowHeight, QWidget* parent)
    : QWidget(parent), key_(key)
{
    setObjectName(key);
    makeTable(rowHeight);
}

void EXIFTabViewItem::makeTable(int rowHeight)
{
    // The table starts with no rows and two columns; rows come only from reloadData.
    tableView_ = new QTableWidget(0, 2, this);
    const QStringList identifiers{kNameColumnIdentifier, kValueColumnIdentifier};
    const QStringList titles{tr_key("kStringExifNameColumn"), tr_key("kStringExifValueColumn")};
    for (int column = 0; column < 2; ++column) {
        auto* header = new QTableWidgetItem(titles[column]);
        // The identifier is stored under Qt::UserRole beside the translated title, so
        // columnIdentifier reads the same value in any language.
        header->setData(Qt::UserRole, identifiers[column]);
        tableView_->setHorizontalHeaderItem(column, header);
    }
    tableView_->verticalHeader()->hide();
    // Fixed mode keeps every row at exactly rowHeight, and the hidden vertical header means the
    // user cannot resize rows either.
    tableView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tableView_->verticalHeader()->setMinimumSectionSize(rowHeight);
    tableView_->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The name column starts at 160 pixels and the user can drag it; the value column takes
    // whatever width is left.
    tableView_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    tableView_->horizontalHeader()->setStretchLastSection(true);
    tableView_->setColumnWidth(0, 160);
    tableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without wrapping, a long value ends in an ellipsis on its one line; reloadData puts the full
    // text in the tooltip.
    tableView_->setWordWrap(false);
    tableView_->setTextElideMode(Qt::ElideRight);
    tableView_->setAlternatingRowColors(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tableView_);
}

// Gives an empty string for a column with no header item, such as column 2 or -1.
QString EXIFTabViewItem::columnIdentifier(int column) const
{
    const QTableWidgetItem* header = tableView_->horizontalHeaderItem(column);
    return header ? header->data(Qt::UserRole).toString() : QString();
}

void EXIFTabViewItem::reloadData(const QList<Row>& rows)
{
    // clearContents deletes the old items but keeps the header items; an empty list leaves zero
    // rows.
    tableView_->clearContents();
    tableView_->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        tableView_->setItem(row, 0, new QTableWidgetItem(rows[row].name));
        auto* value = new QTableWidgetItem(rows[row].value);
        // An empty tooltip shows no tooltip at all.
        value->setToolTip(rows[row].tooltip);
        tableView_->setItem(row, 1, value);
    }
}
