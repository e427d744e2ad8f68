// TLVideoHelpWindowController: a kit window with a stack of two pages, the video and the message.
// Failures come from the player as errors or as an invalid medium; either shows the message.
#include "export/TLVideoHelpWindowController.h"

#include "export/HelpMovieView.h"
#include "export/HelpVideoNames.h"
#include "kit/QKWindow.h"
#include "kit/SkinFont.h"
#include "platform/foundation/Localisation.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMediaPlayer>
#include <QStackedLayout>
#include <QStandardPaths>

#include <cmath>

namespace {

// The window's first width, in points.
constexpr int kInitialWidth = 800;
const QString kFolderInDataLocation = QStringLiteral("quorvel/videos");

} // namespace

// The folder list is fixed at construction; setVideoFolders can replace it before any movie is
// searched for.
TLVideoHelpWindowController::TLVideoHelpWindowController(QObject* parent)
    : QObject(parent), videoFolders_(defaultVideoFolders())
{
}

TLVideoHelpWindowController::~TLVideoHelpWindowController()
{
    // The player is stopped first. Deleting the window then deletes the player and the audio
    // output, which are its children; an empty window_ deletes nothing.
    if (player_)
        player_->stop();
    delete window_.data();
}

QStringList TLVideoHelpWindowController::defaultVideoFolders()
{
    // locateAll lists only folders that exist, with the user's location first. The two build-time
    // folders are appended after them, each only if not already listed, so no folder is searched
    // twice.
    QStringList folders =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, kFolderInDataLocation,
                                  QStandardPaths::LocateDirectory);
    for (const QString& folder :
         {QStringLiteral(QUORVEL_VIDEOS_INSTALL_DIR), QStringLiteral(QUORVEL_VIDEOS_SOURCE_DIR)})
        if (!folders.contains(folder))
            folders << folder;
    return folders;
}

QString TLVideoHelpWindowController::videoPath(const QString& name) const
{
    // A name that contains a folder part has a different fileName(), e.g. "sub/a.mp4" gives
    // "a.mp4". Such a name is refused, as is "..", so no lookup can leave the listed folders.
    if (name.isEmpty() || QFileInfo(name).fileName() != name || name == QLatin1String(".."))
        return {};
    for (const QString& folder : videoFolders_) {
        const QFileInfo file(QDir(folder).filePath(name));
        // The first folder in list order that holds a readable regular file wins.
        if (file.isFile() && file.isReadable())
            return file.absoluteFilePath();
    }
    return {};
}

QSize TLVideoHelpWindowController::aspectSize(QSize requested)
{
    // The height is the width divided by 16/9 and rounded, so a width of 800 gives a height of
    // 450.
    return {requested.width(), int(std::lround(requested.width() / kAspectRatio))};
}

void TLVideoHelpWindowController::setVideoName(const QString& name)
{
    // After this call videoName_ is never empty.
    videoName_ = name.isEmpty() ? TLRemoveUnwantedObjectTutorialHelpVideo : name;
}

QWidget* TLVideoHelpWindowController::window()
{
    if (!window_)
        loadWindow();
    return window_;
}

void TLVideoHelpWindowController::loadWindow()
{
    auto* window = new QKWindow;
    window->setWindowTitle(tr_key("Help Videos"));
    // The window starts 800 wide and, through aspectSize, 450 high.
    window->resize(aspectSize(QSize(kInitialWidth, 0)));
    window->installEventFilter(this);
    videoView_ = new HelpMovieView(window);
    messageLabel_ = new QLabel(window);
    messageLabel_->setAlignment(Qt::AlignCenter);
    messageLabel_->setWordWrap(true);
    messageLabel_->setFont(SkinFont::font(15));
    QPalette palette = messageLabel_->palette();
    palette.setColor(QPalette::WindowText, QColor(0xdd, 0xdd, 0xdd));
    messageLabel_->setPalette(palette);
    // The video page is added first and the message page second; showMovie, showMessage and
    // isShowingMessage switch between these two pages of the stack.
    stack_ = new QStackedLayout(window);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(videoView_);
    stack_->addWidget(messageLabel_);
    window_ = window;
    // The player needs videoView_'s sink, so it is made only after the view exists.
    makePlayer();
}

void TLVideoHelpWindowController::makePlayer()
{
    // Both are parented to the window, so they are destroyed with it.
    player_ = new QMediaPlayer(window_);
    audioOutput_ = new QAudioOutput(window_);
    player_->setAudioOutput(audioOutput_);
    player_->setVideoSink(videoView_->videoSink());
    connect(player_, &QMediaPlayer::errorOccurred, this,
            [this] { showMessage(QStringLiteral("kStringHelpMovieUnreadable")); });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this,
            &TLVideoHelpWindowController::mediaStatusChanged);
}

void TLVideoHelpWindowController::showWindow()
{
    window()->show();
    window_->raise();
    window_->activateWindow();
}

void TLVideoHelpWindowController::playVideo()
{
    // Called only for its side effect: the window, and with it the player, exists before player_
    // is used below.
    window();
    // Stops whatever played before, so a failed lookup below leaves nothing running.
    player_->stop();
    const QString path = videoPath(videoName_);
    if (path.isEmpty()) {
        // The source is cleared so the previous movie cannot resume.
        player_->setSource(QUrl());
        showMessage(QStringLiteral("kStringHelpMovieMissing"));
        return;
    }
    // The video page is shown before the source is set, so an error that arrives during loading
    // can still switch to the message.
    showMovie();
    player_->setSource(QUrl::fromLocalFile(path));
    player_->play();
}

void TLVideoHelpWindowController::mediaStatusChanged()
{
    if (player_->mediaStatus() == QMediaPlayer::InvalidMedia)
        showMessage(QStringLiteral("kStringHelpMovieUnreadable"));
}

void TLVideoHelpWindowController::showMessage(const QString& key)
{
    messageLabel_->setText(tr_key(key));
    stack_->setCurrentWidget(messageLabel_);
}

void TLVideoHelpWindowController::showMovie()
{
    // Both pages are cleared, so neither an old message nor an old frame remains on screen.
    messageLabel_->clear();
    videoView_->clear();
    stack_->setCurrentWidget(videoView_);
}

bool TLVideoHelpWindowController::isShowingMessage() const
{
    // False before the window exists, while stack_ is still null.
    return stack_ && stack_->currentWidget() == messageLabel_;
}

bool TLVideoHelpWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Close)
        windowWillClose();
    else if (watched == window_ && event->type() == QEvent::Resize)
        keepAspectRatio();
    return QObject::eventFilter(watched, event);
}

void TLVideoHelpWindowController::windowWillClose()
{
    // Pauses rather than stops, so the player keeps its position.
    player_->pause();
    // Told once the close has finished, so that the delegate may destroy the controller.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (auto* delegate = delegate_.get())
                delegate->tlWindowControllerWantsRelease(this, false);
        },
        Qt::QueuedConnection);
}

void TLVideoHelpWindowController::keepAspectRatio()
{
    // E.g. a window dragged to 1000 x 500 wants 1000 x 563 and is resized; a window that is
    // already 1000 x 563 is within the slack and left alone.
    const QSize wanted = aspectSize(window_->size());
    // One point of slack, so that rounding never starts a chain of resizes.
    if (std::abs(wanted.height() - window_->height()) > 1)
        window_->resize(wanted);
}
