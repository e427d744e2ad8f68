#pragma once
// The main window's auxiliary windows (preferences, about, acknowledgements, import, the help
// movies, ...): one controller of each kind, made on first use with the hub as its delegate, kept
// until its window reports that it is done, then released (stopping the modal loop its window ran
// in when it says so). A new command after that makes a new controller.
//
//   auto& about = hub.controller<AboutWindowController>([] { return
//   std::make_unique<AboutWindowController>(); }); hub.runModal(about);                 // returns
//   once the window has ended
//
// Of all of them only the import window's files are opened (through the opener, which offers to
// save an edited photo first). Main thread only.
#include "kit/services/TLWindowControllerDelegate.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>

class QKImportWindowController;
class WindowController;

class AuxiliaryWindowHub final : public TLWindowControllerDelegate {
public:
    explicit AuxiliaryWindowHub(std::function<void(const QUrl&)> opener);
    ~AuxiliaryWindowHub() override;
    AuxiliaryWindowHub(const AuxiliaryWindowHub&) = delete;
    AuxiliaryWindowHub& operator=(const AuxiliaryWindowHub&) = delete;

    // The controller of this kind, made by make (and given the hub as delegate) when there is none.
    template <class Controller>
    Controller& controller(const std::function<std::unique_ptr<Controller>()>& make)
    {
        std::unique_ptr<QObject>& slot = controllers_[std::type_index(typeid(Controller))];
        if (!slot) {
            std::unique_ptr<Controller> made = make();
            made->setDelegate(this);
            slot = std::move(made);
        }
        return static_cast<Controller&>(*slot);
    }
    // The controller of this kind while there is one; nullptr otherwise.
    template <class Controller> Controller* existing() const
    {
        const auto found = controllers_.find(std::type_index(typeid(Controller)));
        return found != controllers_.end() ? static_cast<Controller*>(found->second.get())
                                           : nullptr;
    }

    // Runs the controller's window in the application's modal loop until it ends; a window that
    // already runs modally is only brought to the front.
    void runModal(WindowController& controller);

    // Releases the import and then the about controller, each when it exists, stopping their modal
    // loops (the document is closing).
    void closeModalWindows();

    // A controller the hub keeps has finished: its modal loop stops when asked, and it goes.
    // Others are ignored.
    void tlWindowControllerWantsRelease(QObject* controller, bool fromModalRepresentation) override;
    // Opens the file when it comes from the import window; from anything else nothing happens.
    void openImageWithUrl(const QUrl& url, QObject* controller) override;

private:
    std::function<void(const QUrl&)> opener_;
    std::map<std::type_index, std::unique_ptr<QObject>> controllers_;
};
