#pragma once
// The erase-tips window: six erase topics, each a button. Choosing one closes the window and
// hands its movie to the delegate (the tool palette, which asks the main window to play it);
// closing the window with its close button hands over no movie.
//
// Entry point for the palette: make one controller with itself as delegate, showWindow from its
// erase-help button, and play the movie it is given. The delegate keeps the controller for the
// palette's life (it must not destroy it from the callback). GUI thread only.
#include "export/TLEraseHelpWindowControllerDelegate.h"

#include <QObject>
#include <QPointer>

#include <vector>

class TLButton;
class QWidget;

class TLEraseHelpWindowController : public QObject {
    Q_OBJECT
public:
    explicit TLEraseHelpWindowController(QObject* parent = nullptr);
    ~TLEraseHelpWindowController() override;

    TLEraseHelpWindowControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TLEraseHelpWindowControllerDelegate* delegate) { delegate_ = delegate; }

    QWidget* window();
    void showWindow();

    // The topics.
    void removeSingleObjectClick();
    void removeMultipleObjectClick();
    void removeObjectsUsing2AlgorithmsClick();
    void removeSkinClick();
    void removeWatermarksClick();
    void removeWiresClick();

    // Hides the window and tells the delegate (modal) with the movie or nothing.
    void closeWithYouTubeVideo(const std::optional<QString>& videoName);

    // The topic buttons, in the order above.
    const std::vector<TLButton*>& topicButtons() const { return topicButtons_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadWindow();
    void addTopic(const QString& titleKey, void (TLEraseHelpWindowController::*action)());

    DelegatePointer<TLEraseHelpWindowControllerDelegate> delegate_;
    QPointer<QWidget> window_;
    std::vector<TLButton*> topicButtons_;
};
