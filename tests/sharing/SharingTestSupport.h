/*
 * Test helpers for the sharing pane. FakeMainWindow stands in for both the main window and the
 * document controller, and registers itself as the shared controller for its whole lifetime.
 * RecordingWindowDelegate hands back properties the test chose and counts dialog closes.
 * NetworkAnswer installs a fixed reachability for as long as it lives. FakeSharingPanel writes
 * every call into a log that the test owns, and on quitController it calls the pane's release
 * method for its own type, so tests can check the order of calls across panels and the pane.
 */
#pragma once
// What the sharing pane's tests share: a main window with a content view (full-screen flag
// included) installed as the current one, the pane's delegate recording what it is told, a fake
// service panel that logs its calls, and a fixed network answer.
#include "kit/ServiceUtils.h"
#include "kit/services/DocumentControllerServices.h"
#include "kit/services/MainWindowServices.h"
#include "kit/services/TLWindowControllerDelegate.h"
#include "sharing/SharingServiceProtocol.h"
#include "sharing/SharingTypeInfo.h"
#include "sharing/SharingWindowController.h"
#include "support/FixedReachability.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace sharingtest {

// The constructor makes this object the shared document controller and the destructor clears it,
// so it must outlive whatever pane uses it, and two must not live at once.
class FakeMainWindow : public MainWindowServices, public DocumentControllerServices {
public:
    FakeMainWindow()
    {
        // A 1000 x 800 window whose content view covers all of it.
        window_.resize(1000, 800);
        content_ = new QWidget(&window_);
        content_->setGeometry(window_.rect());
        DocumentControllerServices::setShared(this);
    }
    ~FakeMainWindow() override { DocumentControllerServices::setShared(nullptr); }

    // const_cast because the interface is const but hands out a mutable pointer to the member
    // window.
    QWidget* window() const override { return const_cast<QWidget*>(&window_); }
    QWidget* contentView() const override { return content_; }
    PaletteServices* drawingToolbar() const override { return nullptr; }
    void setDisabledInteractions(bool) override {}
    void keyDown(QKeyEvent*) override {}
    bool isFullScreen() const override { return fullScreen; }
    // Toggles instead of only entering, and counts each call, so tests can check both the
    // resulting state and how many switches were asked for.
    void enterFullScreenMode() override
    {
        fullScreen = !fullScreen;
        ++fullScreenSwitches;
    }
    // The current document controller is this same object, so its window and content view are the
    // ones the pane sees.
    MainWindowServices* currentDocumentController() const override
    {
        return const_cast<FakeMainWindow*>(this);
    }

    // The alert boxes shown on the window.
    QList<QMessageBox*> alerts() const { return window_.findChildren<QMessageBox*>(); }

    // Public so tests can preset the state and read the switch count.
    bool fullScreen = false;
    int fullScreenSwitches = 0;

private:
    QWidget window_;
    QWidget* content_;
};

class RecordingWindowDelegate : public TLWindowControllerDelegate {
public:
    // Returns whatever the test stored in properties. dialogCloses counts destructive button
    // clicks.
    QVariantMap sharedImageProperties() override { return properties; }
    void destructiveButtonClickInDialog(QKDialog*) override { ++dialogCloses; }

    QVariantMap properties;
    int dialogCloses = 0;
};

// Installs a network answer for one test.
class NetworkAnswer {
public:
    // Replaces the reachability for the test's scope. The destructor resets it to nullptr so a
    // later test does not inherit the answer.
    explicit NetworkAnswer(bool online)
    {
        ServiceUtils::setNetworkReachability(
            std::make_unique<testsupport::FixedReachability>(online));
    }
    ~NetworkAnswer() { ServiceUtils::setNetworkReachability(nullptr); }
};

// A panel of any service type that logs "<type>:<call>" and answers quitController with the
// release request of its service.
class FakeSharingPanel : public SharingServiceProtocol {
public:
    // The log is held by reference and must outlive the panel. The pane is held through a QPointer
    // so its deletion is noticed.
    FakeSharingPanel(int type, SharingWindowController& pane, std::vector<std::string>& log)
        : type_(type), pane_(&pane), log_(log)
    {
        // The view has no parent. Its object name, fakePanel followed by the type number, lets
        // tests find it wherever the pane puts it.
        view_ = new QWidget;
        view_->setObjectName(QStringLiteral("fakePanel%1").arg(type));
        view_->resize(300, 150);
        note("made");
    }
    ~FakeSharingPanel() override
    {
        // If something else already deleted the view, the QPointer is null and this deletes
        // nothing.
        delete view_.data();
        note("deleted");
    }

    QWidget* view() override { return view_; }
    void cancelRequest() override { note("cancel"); }
    // Logs first, then asks for release only while the pane still exists, so the pane's reaction
    // is logged after "quit".
    void quitController() override
    {
        note("quit");
        if (pane_)
            askForRelease();
    }
    void performOperation() override { note("perform"); }
    bool canUpload() override { return uploads; }
    bool respondsToLogOut() const override { return logsOut; }
    void logOut() override { note("logOut"); }

    bool uploads = false;
    bool logsOut = false;

private:
    void note(const std::string& call) { log_.push_back(std::to_string(type_) + ":" + call); }
    // Each known type calls the pane's matching release method with a null controller. Any other
    // type asks for nothing.
    void askForRelease()
    {
        switch (type_) {
        case kSharingTypeFacebook:
            pane_->tlFacebookViewControllerWantsRelease(nullptr);
            break;
        case kSharingTypeTwitter:
            pane_->tlTwitterViewControllerWantsRelease(nullptr);
            break;
        case kSharingTypeTumblr:
            pane_->tlTumblrViewControllerWantsRelease(nullptr);
            break;
        case kSharingTypeFlickr:
            pane_->tlFlickrViewControllerWantsRelease(nullptr);
            break;
        case kSharingTypeMail:
            pane_->tlMailViewControllerWantsRelease(nullptr);
            break;
        default:
            break;
        }
    }

    int type_;
    QPointer<SharingWindowController> pane_;
    std::vector<std::string>& log_;
    QPointer<QWidget> view_;
};

} // namespace sharingtest
