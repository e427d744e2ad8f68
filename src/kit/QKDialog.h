#pragma once
// The modal dialog that lives inside a window: a half-transparent black layer over a host view
// with a skinned centre panel on it, into which callers put their own content. While at least one
// such dialog is shown anywhere in the process, the main window's top bar ignores the user.
//
// Styles: 0 dialog skin with a close cross; 1 notification skin, no controls; 2 dialog skin,
// 500 x 245 by default, Cancel, close cross, Done and a message line; 3 notification skin,
// 350 x 200 by default, Cancel, OK and a message line. Escape clicks Cancel and Return clicks OK
// where those are shown.
//
// Geometry is y-up, origin at the bottom left of the host (and of the panel for its controls).
// One dialog object per showing: create it, set the delegate and the size, add content, show it,
// later hide it and delete it (from the hide's end handler, or any time after).
#include "kit/QKDialogButton.h"
#include "kit/QKDialogDelegate.h"
#include "kit/QKView.h"
#include "kit/TLButton.h"
#include "platform/ui/Geometry.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QKeySequence;

class QKDialog : public QObject {
    Q_OBJECT
public:
    // The centre panel's own size, used by styles 0 and 1 without a size.
    static constexpr geo::Size kDefaultPanelSize{500.0, 245.0};
    // Default panel sizes of styles 2 and 3.
    static constexpr geo::Size kStyle2PanelSize{500.0, 245.0};
    static constexpr geo::Size kStyle3PanelSize{350.0, 200.0};
    // Size of the Cancel and OK buttons.
    static constexpr geo::Size kButtonSize{100.0, 31.0};
    // How long showing and hiding fade, and when the hidden dialog is taken away, in seconds.
    static constexpr double kFadeSeconds = 0.25;
    static constexpr double kHideDelaySeconds = 0.3;

    explicit QKDialog(int style, QObject* parent = nullptr);
    ~QKDialog() override;

    int style() const { return style_; }

    // The dimming root view, made on first use; hosts take it while the dialog is shown.
    QKView* view();
    QKView* dialogCenterView();

    QKDialogDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(QKDialogDelegate* delegate) { delegate_ = delegate; }

    // Size of the panel at the next showing; the zero size means the style's default.
    geo::Size dialogSize() const { return dialogSize_; }
    void setDialogSize(geo::Size size) { dialogSize_ = size; }

    QString dialogDoneButtonTitle() const { return dialogDoneButtonTitle_; }
    void setDialogDoneButtonTitle(const QString& title) { dialogDoneButtonTitle_ = title; }

    // Adds the caller's view to the centre panel; its frame is the caller's to set.
    void addSubview(QWidget* view);

    // Lays the dialog out over host and shows it; the message is used by styles 2 and 3.
    void showInView(QWidget* host, const QString& message = {});
    // Fades out; kHideDelaySeconds later the dialog is taken away and then endHandler runs
    // (it runs even when the dialog was deleted in between).
    void hideDialog();
    void hideDialogWithEndHandler(std::function<void()> endHandler);
    // Takes the dialog away at once; the last dialog taken away gives the top bar back.
    void hideDialogWithoutAnimation();
    // Fades a dialog the caller is done with out and deletes it once hidden; its delegate is not
    // called any more. Nothing for a null dialog.
    static void dismiss(std::unique_ptr<QKDialog> dialog);
    // Takes the dialog away at once without giving the top bar back (the window leaves full
    // screen or is miniaturised); showInView shows it again.
    void hideView();

    void setMessageText(const QString& text);
    // Disables (or enables) the buttons that exist.
    void setDisableControls(bool disable);

    // The built-in controls, made on first request and kept.
    QKDialogButton* destructiveButton();
    QKDialogButton* okButton();
    TLButton* closeButton();
    QLabel* messageTextField();
    // The Cancel button when it was made, without making it.
    QKDialogButton* destrurctiveButton() const { return destructiveButton_; }

    void destructiveButtonClick();
    void okButtonClick();

    // Whether this dialog is counted among the shown ones.
    bool isShown() const { return counted_; }
    // The number of dialogs shown in the process.
    static int countOfDialogs();

    // Where the panel of size panel goes in a host of size host (y-up): centred on whole points,
    // raised by 40 when the host is more than a panel height / 0.7 high.
    static geo::Rect centerPanelFrame(geo::Size host, geo::Size panel);
    // The panel size a style uses for a requested size (zero: the default) and the panel's
    // current size.
    static geo::Size panelSizeForStyle(int style, geo::Size requested, geo::Size current);

private:
    void loadView();
    void awakeFromNib();
    void layOutBuiltInControls(geo::Size panel, const QString& message);
    void placeInPanel(QWidget& widget, const geo::Rect& frame);
    QKDialogButton* makeButton(void (QKDialog::*action)(), const QKeySequence& key);
    void count();
    // givesTopBarBack: the last dialog to go switches the main window's top bar on again.
    void uncount(bool givesTopBarBack);
    void removeFromHost();
    void fitToHost();
    bool eventFilter(QObject* watched, QEvent* event) override;

    int style_;
    QPointer<QKView> view_;
    QPointer<QKView> dialogCenterView_;
    QPointer<QWidget> host_;
    DelegatePointer<QKDialogDelegate> delegate_;
    QPointer<QKDialogButton> destructiveButton_;
    QPointer<QKDialogButton> okButton_;
    QPointer<TLButton> closeButton_;
    QPointer<QLabel> messageTextField_;
    geo::Size dialogSize_;
    QString dialogDoneButtonTitle_;
    bool counted_ = false;
};
