#pragma once
// The Mail panel of the sharing pane: a short note and a Send button. Each press (or the pane's
// Upload, which the panel never offers) opens a new message in the user's mail client with the
// pane's picture at the chosen resolution attached (MailPhotoMessage). When the main window is in
// its own full-screen mode, it then leaves that mode and asks the pane to close the sharing
// dialog, so that the mail client's window can be seen.
#include "sharing/SharingServiceProtocol.h"
#include "sharing/TLMailViewControllerDataSource.h"
#include "sharing/TLMailViewControllerDelegate.h"

#include <QObject>
#include <QPointer>

class QKView;
class TLButton;

class TLMailViewController : public QObject, public SharingServiceProtocol {
    Q_OBJECT
public:
    TLMailViewController();
    ~TLMailViewController() override;

    TLMailViewControllerDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(TLMailViewControllerDataSource* dataSource) { dataSource_ = dataSource; }
    TLMailViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TLMailViewControllerDelegate* delegate) { delegate_ = delegate; }

    // SharingServiceProtocol.
    QWidget* view() override;
    void cancelRequest() override {}
    void quitController() override;
    void performOperation() override;
    // Always false: the pane hides its Upload button for this panel.
    bool canUpload() override { return false; }

    // The Send button: the message is composed once the click has been handled.
    void sendMailButtonClick();
    TLButton* sendMailButton() const { return sendMailButton_; }

private:
    void loadView();
    void _sendEmail();
    void _delayedSendEmailHandler();

    QPointer<QKView> view_;
    QPointer<TLButton> sendMailButton_;
    DelegatePointer<TLMailViewControllerDataSource> dataSource_;
    DelegatePointer<TLMailViewControllerDelegate> delegate_;
};
