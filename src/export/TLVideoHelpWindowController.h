#pragma once
// The help-movie window: plays one tutorial movie (a data file, see videoFolders) in a 16:9
// window on Qt Multimedia (HelpMovieView draws the frames). A movie that is missing or cannot be
// decoded leaves a short message in the window instead of the picture. The movie pauses before the
// window closes; once closed, the delegate is asked to release the controller (not modal).
//
// Entry points for the main window: make one controller on first use (delegate: the main window
// controller), then showWindow, setVideoName (the empty name means the erase tutorial) and
// playVideo for the help-movie commands and the palette's requests. GUI thread only.
#include "kit/DelegatePointer.h"
#include "kit/services/TLWindowControllerDelegate.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QLabel;
class QMediaPlayer;
class HelpMovieView;
class QAudioOutput;
class QStackedLayout;
class QWidget;

class TLVideoHelpWindowController : public QObject {
    Q_OBJECT
public:
    // Width over height of the window.
    static constexpr double kAspectRatio = 16.0 / 9.0;

    explicit TLVideoHelpWindowController(QObject* parent = nullptr);
    ~TLVideoHelpWindowController() override;

    TLWindowControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TLWindowControllerDelegate* delegate) { delegate_ = delegate; }

    // The movie's file name with its extension; the empty name stands for the erase tutorial.
    const QString& videoName() const { return videoName_; }
    void setVideoName(const QString& name);
    // Finds the movie and starts playing it, or shows why it cannot.
    void playVideo();

    // The window, made on first use, and showing it.
    QWidget* window();
    void showWindow();

    // The folders searched for movies, in order: the user's and the system's data folders
    // ("quorvel/videos" in each), the installed copy, the source tree's "videos". Replaced by
    // tests.
    static QStringList defaultVideoFolders();
    const QStringList& videoFolders() const { return videoFolders_; }
    void setVideoFolders(QStringList folders) { videoFolders_ = std::move(folders); }
    // The movie's path in the first folder that has it; empty when none has it or the name is
    // not a plain file name.
    QString videoPath(const QString& name) const;

    // What the window shows.
    QMediaPlayer* player() const { return player_; }
    HelpMovieView* videoView() const { return videoView_; }
    QLabel* messageLabel() const { return messageLabel_; }
    bool isShowingMessage() const;

    // The window size for a requested size: the width kept, the height following at 16:9.
    static QSize aspectSize(QSize requested);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadWindow();
    void makePlayer();
    void showMessage(const QString& key);
    void showMovie();
    void mediaStatusChanged();
    void windowWillClose();
    void keepAspectRatio();

    QString videoName_;
    QStringList videoFolders_;
    DelegatePointer<TLWindowControllerDelegate> delegate_;
    QPointer<QWidget> window_;
    QStackedLayout* stack_ = nullptr;
    HelpMovieView* videoView_ = nullptr;
    QLabel* messageLabel_ = nullptr;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audioOutput_ = nullptr;
};
