// The media browser panel, 900 x 600, resizable: the folder tree takes the left 220 points. Each
// tree item carries its parser's index and its node, so a click selects that node directly.
#include "export/MediaBrowserPanelController.h"

#include "export/AuxiliaryWindowViews.h"
#include "export/MediaLibraryController.h"
#include "export/MediaObjectListModel.h"
#include "platform/foundation/Localisation.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

// Lets a MediaNode be stored in a QVariant, which kNodeRole needs for setData and
// value<MediaNode>().
Q_DECLARE_METATYPE(MediaNode)

namespace {

// The minimum size is half of this, 450 x 300.
const QSize kWindowSize(900, 600);
constexpr int kTreeWidth = 220;
// Each tree item keeps both values in column 0, so a click needs no lookup to know which parser
// and node it stands for.
constexpr int kParserRole = Qt::UserRole;
constexpr int kNodeRole = Qt::UserRole + 1;

// Because the pointer is a QPointer, it turns null once the panel is deleted at quit, and
// sharedPanelController and isLoaded then report no panel.
QPointer<MediaBrowserPanelController>& sharedPanel()
{
    static QPointer<MediaBrowserPanelController> panel;
    return panel;
}

} // namespace

MediaBrowserPanelController::MediaBrowserPanelController(MediaLibraryController& library)
    : library_(library)
{
    connect(&library_, &MediaLibraryController::nodesChanged, this, [this] { showNodes(); });
}

MediaBrowserPanelController::~MediaBrowserPanelController() = default;

// Once the panel exists, both arguments are ignored and the existing panel is returned; only the
// first media type is used, and with an empty list the image type is used.
MediaBrowserPanelController* MediaBrowserPanelController::sharedPanelControllerWithDelegate(
    MediaLibraryControllerDelegate* delegate, const QStringList& mediaTypes)
{
    QPointer<MediaBrowserPanelController>& panel = sharedPanel();
    if (panel)
        return panel;
    const QString type = mediaTypes.value(0, MediaLibraryController::kMediaTypeImage);
    MediaLibraryController* library =
        MediaLibraryController::sharedLibraryControllerWithMediaType(type);
    // A null delegate leaves the library's current delegate in place.
    if (delegate != nullptr)
        library->setDelegate(delegate);
    // The panel has no QObject parent; the aboutToQuit connection below is what deletes it.
    panel = new MediaBrowserPanelController(*library);
    // Windows must go while the application still runs, not with its last objects.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, panel,
                     &QObject::deleteLater);
    return panel;
}

MediaBrowserPanelController* MediaBrowserPanelController::sharedPanelController()
{
    return sharedPanel();
}

bool MediaBrowserPanelController::isWindowVisible() const
{
    return loadedWindow() != nullptr && loadedWindow()->isVisible();
}

// The maximum size is lifted so the panel can grow, the tree may widen to 440 points, and the
// splitter starts at 220 and 680, the full 900-point width.
std::unique_ptr<QWidget> MediaBrowserPanelController::makeWindow()
{
    auto window = AuxiliaryWindowViews::makeWindow(QStringLiteral("Media Browser"), kWindowSize);
    window->setMinimumSize(kWindowSize / 2);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    nodeTree_ = new QTreeWidget;
    nodeTree_->setHeaderHidden(true);
    nodeTree_->setMaximumWidth(2 * kTreeWidth);
    missingFolderLabel_ = new QLabel;
    missingFolderLabel_->setWordWrap(true);
    missingFolderLabel_->hide();
    // The model is parented to the controller, while the widgets go to the window through the
    // layouts below.
    model_ = new MediaObjectListModel(this);
    objectView_ = new QListView;
    objectView_->setViewMode(QListView::IconMode);
    objectView_->setResizeMode(QListView::Adjust);
    objectView_->setMovement(QListView::Static);
    objectView_->setUniformItemSizes(true);
    objectView_->setGridSize(kGridSize);
    objectView_->setIconSize(
        QSize(MediaObjectListModel::kThumbnailSize, MediaObjectListModel::kThumbnailSize));
    objectView_->setModel(model_);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(missingFolderLabel_);
    rightLayout->addWidget(objectView_);
    auto* splitter = new QSplitter;
    splitter->addWidget(nodeTree_);
    splitter->addWidget(right);
    splitter->setSizes({kTreeWidth, kWindowSize.width() - kTreeWidth});
    auto* layout = new QHBoxLayout(window.get());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(splitter);
    return window;
}

// The connections need the widgets made in makeWindow, and reload comes last, so the nodesChanged
// it causes finds the tree ready to fill.
void MediaBrowserPanelController::windowDidLoad()
{
    connect(nodeTree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        selectNode(item->data(0, kParserRole).toInt(), item->data(0, kNodeRole).value<MediaNode>());
    });
    connect(objectView_, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { doubleClickRow(index.row()); });
    connect(objectView_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { prioritizeVisibleRows(); });
    // A new listing resets the model, so the thumbnails on screen are put first again, just as
    // after a scroll.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { prioritizeVisibleRows(); });
    library_.reload();
}

// Before the window exists, nodeTree_ is null and the library's nodesChanged is ignored.
void MediaBrowserPanelController::showNodes()
{
    if (!nodeTree_)
        return;
    nodeTree_->clear();
    QStringList missing;
    const std::vector<MediaNode>& roots = library_.rootNodes();
    // The loop index is the position in rootNodes, which matches the library's parser index;
    // missing roots are skipped but not renumbered. For example, with roots [A missing, B], B's
    // items carry parser 1.
    for (int parser = 0; parser < int(roots.size()); ++parser) {
        if (roots[std::size_t(parser)].missing)
            missing << roots[std::size_t(parser)].path;
        else
            addNode(nullptr, parser, roots[std::size_t(parser)]);
    }
    // The text is set even with nothing missing, but the label then stays hidden.
    missingFolderLabel_->setText(
        tr_key("kStringMediaFolderMissing").arg(missing.join(QStringLiteral(", "))));
    missingFolderLabel_->setVisible(!missing.isEmpty());
    // The first folder is chosen by itself, so the right side lists pictures without a click; with
    // no folders, the list keeps what it had.
    if (QTreeWidgetItem* first = nodeTree_->topLevelItem(0)) {
        nodeTree_->setCurrentItem(first);
        selectNode(first->data(0, kParserRole).toInt(),
                   first->data(0, kNodeRole).value<MediaNode>());
    }
}

// Recurses depth first with the same parser index for the whole tree; only top-level items are
// expanded.
void MediaBrowserPanelController::addNode(QTreeWidgetItem* parent, int parser,
                                          const MediaNode& node)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(nodeTree_);
    item->setText(0, node.name);
    item->setToolTip(0, node.path);
    item->setData(0, kParserRole, parser);
    MediaNode leaf = node;
    leaf.subnodes.clear(); // the item's children carry their own
    item->setData(0, kNodeRole, QVariant::fromValue(leaf));
    for (const MediaNode& subnode : node.subnodes)
        addNode(item, parser, subnode);
    if (parent == nullptr)
        item->setExpanded(true);
}

// Each choice bumps selection_ at once; a listing that returns after a later choice, after the
// panel is gone, or before the model exists is dropped.
void MediaBrowserPanelController::selectNode(int parser, const MediaNode& node)
{
    selectedNode_ = node;
    const unsigned selection = ++selection_;
    library_.loadObjects(parser, node,
                         [self = QPointer<MediaBrowserPanelController>(this),
                          selection](std::vector<MediaObject> objects) {
                             if (self && selection == self->selection_ && self->model_)
                                 self->model_->setObjects(std::move(objects));
                         });
}

bool MediaBrowserPanelController::doubleClickRow(int row)
{
    // A null object, for no model or no object at that row, returns false without asking the
    // library.
    const MediaObject* object = model_ ? model_->objectAt(row) : nullptr;
    if (object == nullptr)
        return false;
    // Only the double-clicked object is passed, with the node last chosen in the tree.
    return library_.didDoubleClickSelectedObjects({*object}, selectedNode_);
}

// Walks every row of the model and keeps those whose cell meets the viewport, in rising row order;
// before the window exists, the list is empty.
QList<int> MediaBrowserPanelController::visibleRows() const
{
    QList<int> rows;
    if (!objectView_)
        return rows;
    const QRect viewport = objectView_->viewport()->rect();
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (objectView_->visualRect(model_->index(row)).intersects(viewport))
            rows << row;
    }
    return rows;
}

// Before the window exists there is no model, so this does nothing.
void MediaBrowserPanelController::prioritizeVisibleRows()
{
    if (model_)
        model_->thumbnails().prioritize(visibleRows());
}
