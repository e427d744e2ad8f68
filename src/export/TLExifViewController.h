#pragma once
// The EXIF panel of the opened photo: a floating window with one tab per metadata group
// ("General" first, then "Exif", "GPS", "TIFF", ... in name order), each a table of names and
// values. It is made from the image properties dictionary of the photo's file (ImageSource) when
// the photo is opened, and shown on request.
//
// Entry points for the main window: make a new controller for each photo opened for editing
// (hidePanel on the old one first), call showEXIFInfo from the menu command.
//
// Only the selected tab's table is filled; selecting a tab fills its table anew. GUI thread only.
#include "export/EXIFTabViewItem.h"
#include "export/ExifGroups.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

class QTabWidget;
class QTableWidget;
class QWidget;

class TLExifViewController : public QObject {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 17;

    // parentWindow (may be null): the window the panel floats above.
    explicit TLExifViewController(const QVariantMap& exifDictionary,
                                  QWidget* parentWindow = nullptr);
    ~TLExifViewController() override;

    const QVariantMap& exifDictionary() const { return exifDictionary_; }
    const ExifGroups& groups() const { return groups_; }

    // Builds the tabs anew, selects "General" and shows the panel.
    void showEXIFInfo();
    // Closes the panel.
    void hidePanel();

    // The panel and its tab view; null before the first showEXIFInfo.
    QWidget* exifPanel() const { return exifPanel_; }
    QTabWidget* tabView() const { return tabView_; }
    // The tab of that group; null when there is none.
    EXIFTabViewItem* tabItem(const QString& key) const;

    // What the tables show: rows only for the selected tab's table, the value column's text or
    // the entry's name in other columns, sorted by name.
    int numberOfRowsInTableView(const QTableWidget* table) const;
    QString tableViewObjectValue(const QTableWidget* table, const QString& columnIdentifier,
                                 int row) const;
    int tableViewHeightOfRow(const QTableWidget* /*table*/, int /*row*/) const
    {
        return kRowHeight;
    }
    void tabViewDidSelectTabViewItem(EXIFTabViewItem* item);

private:
    void makePanel();
    void createView();
    EXIFTabViewItem* makeTabItem(const QString& groupName);
    EXIFTabViewItem* selectedItem() const;
    const EXIFTabViewItem* itemOf(const QTableWidget* table) const;
    void reloadTable(EXIFTabViewItem* item);

    QVariantMap exifDictionary_;
    ExifGroups groups_;
    QPointer<QWidget> parentWindow_;
    QPointer<QWidget> exifPanel_;
    QTabWidget* tabView_ = nullptr;
};
