#pragma once
// One tab of the EXIF panel: a group's name and the two-column table (name, value) that shows the
// group. The table asks nothing itself; the panel's controller fills it (reloadData) whenever
// the tab is selected.
#include <QString>
#include <QWidget>

class QTableWidget;

class EXIFTabViewItem : public QWidget {
    Q_OBJECT
public:
    // Column identifiers, kept in each header item's data.
    static inline const QString kNameColumnIdentifier = QStringLiteral("name");
    static inline const QString kValueColumnIdentifier = QStringLiteral("value");

    EXIFTabViewItem(const QString& key, int rowHeight, QWidget* parent = nullptr);

    const QString& key() const { return key_; }
    QTableWidget* tableView() const { return tableView_; }
    // The identifier of a table column.
    QString columnIdentifier(int column) const;

    // One row: the texts of the name and value columns, and the value's tooltip (may be empty).
    struct Row {
        QString name;
        QString value;
        QString tooltip;
    };
    void reloadData(const QList<Row>& rows);

private:
    void makeTable(int rowHeight);

    QString key_;
    QTableWidget* tableView_ = nullptr;
};
