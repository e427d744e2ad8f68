// TLExifViewController: the panel is a kit window holding a tab widget; tabs are made from one
// function for every group.
#include "export/TLExifViewController.h"

#include "export/ExifValueText.h"
#include "kit/QKWindow.h"
#include "kit/SkinFont.h"
#include "platform/foundation/Localisation.h"

#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The panel's first size, in points.
constexpr QSize kPanelSize(440, 420);

// The skin's dark greys with the orange selection, for the tabs and tables.
QPalette panelPalette()
{
    QPalette palette;
    const QColor text(0xdd, 0xdd, 0xdd);
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    palette.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    palette.setColor(QPalette::AlternateBase, QColor(0x2c, 0x2c, 0x2c));
    palette.setColor(QPalette::Button, QColor(0x36, 0x36, 0x36));
    palette.setColor(QPalette::Highlight, QColor(0xe0, 0x78, 0x2a));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // Four text roles share one light grey, so text reads the same on the window, base, button and
    // tooltip backgrounds.
    for (const auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        palette.setColor(role, text);
    palette.setColor(QPalette::ToolTipBase, QColor(0x1c, 0x1c, 0x1c));
    return palette;
}

// Row numbers index into this name order, so the row count and the cell reads always agree on
// which entry a row shows.
QStringList sortedKeys(const QVariantMap& group)
{
    QStringList keys = group.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

// The groups are parsed once here, from the dictionary; each showEXIFInfo rebuilds its tabs from
// these same groups.
TLExifViewController::TLExifViewController(const QVariantMap& exifDictionary, QWidget* parentWindow)
    : exifDictionary_(exifDictionary), groups_(parceDictionary(exifDictionary)),
      parentWindow_(parentWindow)
{
}

// If the parent window is destroyed first, the panel goes with it and the QPointer turns null, so
// this delete then does nothing.
TLExifViewController::~TLExifViewController()
{
    delete exifPanel_.data();
}

void TLExifViewController::makePanel()
{
    auto* panel = new QKWindow(parentWindow_);
    // The panel becomes a tool window floating above its parent only when there is a parent; with
    // none, it is an ordinary top-level window.
    panel->setWindowFlag(Qt::Tool, parentWindow_ != nullptr);
    panel->setWindowTitle(tr_key("kStringExifPanelTitle"));
    panel->resize(kPanelSize);
    panel->setPalette(panelPalette());
    panel->setFont(SkinFont::font(12));
    tabView_ = new QTabWidget(panel);
    tabView_->setDocumentMode(true);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 8, 8, int(QKWindow::kBottomContentBorder));
    layout->addWidget(tabView_);
    // A user's tab switch fills the newly selected table; an index with no EXIFTabViewItem gives
    // null, which tabViewDidSelectTabViewItem ignores.
    connect(tabView_, &QTabWidget::currentChanged, this, [this](int index) {
        tabViewDidSelectTabViewItem(qobject_cast<EXIFTabViewItem*>(tabView_->widget(index)));
    });
    exifPanel_ = panel;
}

// The panel is made once, but its tabs are rebuilt on every call.
void TLExifViewController::showEXIFInfo()
{
    if (!exifPanel_)
        makePanel();
    createView();
    exifPanel_->show();
    exifPanel_->raise();
}

void TLExifViewController::hidePanel()
{
    if (exifPanel_)
        exifPanel_->close();
}

void TLExifViewController::createView()
{
    // The blocker keeps currentChanged quiet while tabs are removed and added, so no table is
    // filled mid-rebuild; the selected table is filled once, at the end.
    const QSignalBlocker quiet(tabView_);
    while (tabView_->count() > 0) {
        QWidget* tab = tabView_->widget(0);
        tabView_->removeTab(0);
        // removeTab does not delete the page, so the old tab is deleted here.
        delete tab;
    }
    for (const QString& name : groups_.sortedNames)
        tabView_->addTab(makeTabItem(name), name);
    // Index 0 is the first sorted group name; with no groups nothing is selected, selectedItem()
    // is null and the fill call does nothing.
    tabView_->setCurrentIndex(0);
    tabViewDidSelectTabViewItem(selectedItem());
}

EXIFTabViewItem* TLExifViewController::makeTabItem(const QString& groupName)
{
    return new EXIFTabViewItem(groupName, kRowHeight);
}

// This is a linear search over the tabs by group key; it returns null before the panel exists.
EXIFTabViewItem* TLExifViewController::tabItem(const QString& key) const
{
    if (!tabView_)
        return nullptr;
    for (int index = 0; index < tabView_->count(); ++index) {
        auto* item = qobject_cast<EXIFTabViewItem*>(tabView_->widget(index));
        if (item && item->key() == key)
            return item;
    }
    return nullptr;
}

EXIFTabViewItem* TLExifViewController::selectedItem() const
{
    return tabView_ ? qobject_cast<EXIFTabViewItem*>(tabView_->currentWidget()) : nullptr;
}

// Only the selected tab's table is answered; any other table gets null, so it reports zero rows
// and empty cells.
const EXIFTabViewItem* TLExifViewController::itemOf(const QTableWidget* table) const
{
    const EXIFTabViewItem* selected = selectedItem();
    return selected && selected->tableView() == table ? selected : nullptr;
}

int TLExifViewController::numberOfRowsInTableView(const QTableWidget* table) const
{
    const EXIFTabViewItem* item = itemOf(table);
    return item ? int(groups_.group(item->key()).size()) : 0;
}

QString TLExifViewController::tableViewObjectValue(const QTableWidget* table,
                                                   const QString& columnIdentifier, int row) const
{
    const EXIFTabViewItem* item = itemOf(table);
    if (!item)
        return {};
    const QVariantMap group = groups_.group(item->key());
    const QStringList keys = sortedKeys(group);
    // A row outside the group, such as -1 or the entry count, gives an empty string.
    if (row < 0 || row >= keys.size())
        return {};
    // Any column other than the value column shows the entry's name.
    if (columnIdentifier != EXIFTabViewItem::kValueColumnIdentifier)
        return keys[row];
    return ExifValueText::text(group.value(keys[row]));
}

void TLExifViewController::tabViewDidSelectTabViewItem(EXIFTabViewItem* item)
{
    if (item)
        reloadTable(item);
}

// The table is filled from the two data-source methods. For a group of 3 entries, count is 3, and
// each row gets its name, a one-line value and the full value as a tooltip.
void TLExifViewController::reloadTable(EXIFTabViewItem* item)
{
    const QTableWidget* table = item->tableView();
    QList<EXIFTabViewItem::Row> rows;
    const int count = numberOfRowsInTableView(table);
    for (int row = 0; row < count; ++row) {
        const QString value = tableViewObjectValue(table, item->columnIdentifier(1), row);
        rows.append({tableViewObjectValue(table, item->columnIdentifier(0), row),
                     ExifValueText::oneLine(value), ExifValueText::tooltip(value)});
    }
    // The table's contents are replaced with the rows built here.
    item->reloadData(rows);
}
