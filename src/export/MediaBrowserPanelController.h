#pragma once
// The media browser: a floating panel with the folders of the library's parsers at the left and
// the pictures of the chosen folder at the right, as thumbnails made in the background with the
// ones on screen first. A double click hands the picture to the library's delegate. A parser's
// folder that is missing is named in the panel.
//
// The program has one shared panel, made on first use and gone when the application quits.
#include "export/MediaNode.h"
#include "kit/WindowController.h"

#include <QStringList>

class MediaLibraryController;
class MediaLibraryControllerDelegate;
class MediaObjectListModel;
class QLabel;
class QListView;
class QTreeWidget;
class QTreeWidgetItem;

class MediaBrowserPanelController : public WindowController {
    Q_OBJECT
public:
    // Cell of one picture in the view, in points.
    static constexpr QSize kGridSize{184, 196};

    explicit MediaBrowserPanelController(MediaLibraryController& library);
    ~MediaBrowserPanelController() override;

    // The shared panel over the shared library of the first media type, made now; the delegate
    // becomes the library's delegate.
    static MediaBrowserPanelController*
    sharedPanelControllerWithDelegate(MediaLibraryControllerDelegate* delegate,
                                      const QStringList& mediaTypes);
    // The shared panel, or nullptr before it is made.
    static MediaBrowserPanelController* sharedPanelController();
    static bool isLoaded() { return sharedPanelController() != nullptr; }

    MediaLibraryController& library() const { return library_; }
    void hideWindow() { orderOut(); }
    bool isWindowVisible() const;

    // Shows the pictures of the node of the parser at index parser.
    void selectNode(int parser, const MediaNode& node);
    const MediaNode& selectedNode() const { return selectedNode_; }
    // The double click on a row.
    bool doubleClickRow(int row);
    // The rows whose cells are on screen, top to bottom.
    QList<int> visibleRows() const;

    QTreeWidget* nodeTree() const { return nodeTree_; }
    QListView* objectView() const { return objectView_; }
    MediaObjectListModel* objectModel() const { return model_; }
    QLabel* missingFolderLabel() const { return missingFolderLabel_; }

protected:
    std::unique_ptr<QWidget> makeWindow() override;
    void windowDidLoad() override;

private:
    void showNodes();
    void addNode(QTreeWidgetItem* parent, int parser, const MediaNode& node);
    void prioritizeVisibleRows();

    MediaLibraryController& library_;
    MediaNode selectedNode_;
    unsigned selection_ = 0; // counts node choices, so a late listing of an earlier one is dropped
    // The window owns them.
    QTreeWidget* nodeTree_ = nullptr;
    QListView* objectView_ = nullptr;
    MediaObjectListModel* model_ = nullptr;
    QLabel* missingFolderLabel_ = nullptr;
};
