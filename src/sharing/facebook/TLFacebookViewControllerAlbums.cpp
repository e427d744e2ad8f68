// The Facebook panel's albums: the listing, the album list and its stored choice, and new albums.
// The "Create New Album" row is recognised by its place (last, while signed in), never by its
// text, so an album of the user's with that name is an album like any other. A stored choice
// beyond the list stands for the default album.
#include "sharing/facebook/TLFacebookViewController.h"

#include "kit/QKTextView.h"
#include "kit/SkinFont.h"
#include "kit/TLButton.h"
#include "kit/TLPopoverView.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/SharingListPopover.h"
#include "sharing/facebook/FacebookAlbumList.h"
#include "sharing/facebook/TLFacebookAlbumHandler.h"

namespace {

// The list's rows, its tallest height and its font size, in points.
constexpr int kRowHeight = 26;
constexpr int kMaxPopoverHeight = 800;
constexpr double kListPointSize = 13.0;

const QString kUploadFailedMessage = QStringLiteral("kStringFacebookImageUploadFailed");

} // namespace

QStringList TLFacebookViewController::possibleAlbums() const
{
    return FacebookAlbumList::rows(possibleAlbums_, !accessToken().isEmpty(),
                                   tr_key("Create New Album"));
}

qsizetype TLFacebookViewController::storedAlbumRow() const
{
    const QVariant stored = defaults_.object(kAlbumsPopoverSelectedCellKey);
    const std::optional<qint64> row =
        stored.isValid() ? std::optional<qint64>(stored.toLongLong()) : std::nullopt;
    return FacebookAlbumList::rowOrFirst(row, possibleAlbums().size());
}

bool TLFacebookViewController::isCreateAlbumRow(qsizetype row) const
{
    return !accessToken().isEmpty() && row == possibleAlbums().size() - 1;
}

// The listing -------------------------------------------------------------------------------------

void TLFacebookViewController::reloadAlbums()
{
    albumsHandler_ = std::make_unique<TLFacebookAlbumHandler>(accessToken());
    albumsHandler_->setDelegate(this);
    albumsHandler_->startCollectAlbumsInfos();
}

void TLFacebookViewController::albumHandlerDelegateDidFinishRequest(TLFacebookAlbumHandler& handler)
{
    const FacebookAlbumList::Albums albums =
        FacebookAlbumList::uploadableAlbums(handler.albumsInfos());
    possibleAlbums_ = albums.names;
    albumIDs_ = albums.ids;
    updateAlbumControls();
    if (uploadWaitsForAlbum_ && !handler.createdAlbumID().isEmpty())
        uploadIntoCreatedAlbum(handler.createdAlbumID());
}

// Only an upload waiting for its new album is told of a failure; a listing that failed leaves the
// list as it was.
void TLFacebookViewController::albumHandlerDelegateDidFailRequest(TLFacebookAlbumHandler&)
{
    if (!uploadWaitsForAlbum_)
        return;
    uploadWaitsForAlbum_ = false;
    failBeforeUpload(kUploadFailedMessage);
}

void TLFacebookViewController::uploadIntoCreatedAlbum(const QString& albumID)
{
    uploadWaitsForAlbum_ = false;
    const qsizetype index = albumIDs_.indexOf(albumID);
    if (index < 0) {
        // The new album is not among those that take uploads: there is nowhere to send the photo.
        failBeforeUpload(kUploadFailedMessage);
        return;
    }
    defaults_.setInteger(kAlbumsPopoverSelectedCellKey, index + 1);
    defaults_.synchronize();
    updateAlbumControls();
    _uploadImage();
}

void TLFacebookViewController::updateAlbumControls()
{
    const QStringList rows = possibleAlbums();
    const qsizetype row = storedAlbumRow();
    albumComboBox_->setTitle(rows[row]);
    const bool creating = isCreateAlbumRow(row) && operation_ == kUploadPhoto;
    customAlbumNameTextField_->setVisible(creating);
    customAlbumNameTextField_->setReadOnly(!creating);
    customAlbumNameTextField_->setString(FacebookAlbumList::freeAlbumName(
        tr_key("kStringFacebookDefaultAlbumName"), possibleAlbums_));
}

// New albums
// ----------------------------------------------------------------------------------------

void TLFacebookViewController::createNewAlbum()
{
    const QString name = customAlbumNameTextField_->text();
    if (const std::optional<QString> refusal = refusedAlbumName(name)) {
        failBeforeUpload(*refusal);
        return;
    }
    if (!albumsHandler_) {
        albumsHandler_ = std::make_unique<TLFacebookAlbumHandler>(accessToken());
        albumsHandler_->setDelegate(this);
    }
    uploadWaitsForAlbum_ = true;
    albumsHandler_->createNewAlbumWithName(name);
}

// Why name cannot be a new album's, or nothing when it can: a name of blanks is none, and a name
// taken by a listed album or by the default album would make two the user cannot tell apart.
std::optional<QString> TLFacebookViewController::refusedAlbumName(const QString& name) const
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("kStringFacebookEmptyAlbumNameError");
    if (name == FacebookAlbumList::defaultAlbumName || possibleAlbums_.contains(name))
        return QStringLiteral("kStringFacebookExistingAlbumNameError");
    return std::nullopt;
}

// The album list
// ------------------------------------------------------------------------------------

void TLFacebookViewController::buttonAlbumClick()
{
    if (isAlbumPopUpActive_)
        closeAlbumList();
    else
        openAlbumList();
}

void TLFacebookViewController::openAlbumList()
{
    albumPopoverView_ = SharingListPopover::openBelow(*albumComboBox_, int(possibleAlbums().size()),
                                                      kRowHeight, *this, *this);
    isAlbumPopUpActive_ = albumPopoverView_ != nullptr;
}

void TLFacebookViewController::closeAlbumList()
{
    isAlbumPopUpActive_ = false;
    delete albumPopoverView_.data();
}

int TLFacebookViewController::tlPopoverViewTableCellHeight()
{
    return kRowHeight;
}

int TLFacebookViewController::tlPopoverViewTableViewWidth()
{
    return albumComboBox_->width();
}

QStringList TLFacebookViewController::tlPopoverViewTableViewCellsArray()
{
    return possibleAlbums();
}

int TLFacebookViewController::tlPopoverViewSelectedCellIndex()
{
    return albumPopoverView_ ? int(storedAlbumRow()) : 0;
}

int TLFacebookViewController::tlPopoverViewMaxPopoverHeight()
{
    return kMaxPopoverHeight;
}

QFont TLFacebookViewController::tlPopoverViewFont()
{
    return SkinFont::font(kListPointSize);
}

void TLFacebookViewController::tlPopoverViewDidSelectCellAtIndex(TLPopoverView* popover, int index)
{
    if (popover == nullptr || popover != albumPopoverView_ || index < 0 ||
        index >= possibleAlbums().size())
        return;
    defaults_.setInteger(kAlbumsPopoverSelectedCellKey, index);
    defaults_.synchronize();
    updateAlbumControls();
}

void TLFacebookViewController::tlPopoverViewWantsRelease(TLPopoverView* popover, bool)
{
    if (popover != nullptr && popover == albumPopoverView_)
        closeAlbumList();
}

bool TLFacebookViewController::tlPopoverViewHasBottomSeparatorAtIndex(TLPopoverView*, int)
{
    return false;
}
