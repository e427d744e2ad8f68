#pragma once
// The one document of the application. It owns the undo manager and the main window controller,
// keeps the edited state, validates the menu items that act on the document (printing: enabled only
// while a photo is open) and prints the edited picture. It reads and writes no file itself: photos
// come in and go out through the main window controller.
#include "app/AppContext.h"
#include "app/MenuActionTarget.h"
#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QPointer>

#include <memory>
#include <optional>

class QPrinter;
class QWidget;
class TLUndoManager;
class VanteloViewController;

class MyDocument : public MenuActionTarget {
public:
    static inline const QString kErrorDomain = QStringLiteral("com.tolvane.quorvel");
    // The print error: no picture to print.
    static constexpr long kPrintErrorCode = -1;
    // What the document architecture's reading and writing answer (there is no file data).
    static constexpr long kWriteErrorCode = -4;

    explicit MyDocument(const AppContext& context);
    ~MyDocument() override;
    MyDocument(const MyDocument&) = delete;
    MyDocument& operator=(const MyDocument&) = delete;

    TLUndoManager* undoManager() const { return undoManager_.get(); }

    // The main window controller, made on the first call.
    VanteloViewController* vanteloViewController();
    void makeWindowControllers();
    void showWindows();

    // The edited state follows the undo manager: every recorded step is a change done, undo and
    // redo count back and forth, and a save (or a new photo) clears the count. The document is
    // edited while the count is not zero, and for good once a change was done after undoing past
    // the saved state (the way back to it is gone). The window shows the state.
    enum class ChangeType { Done, Undone, Redone, Cleared };
    void updateChangeCount(ChangeType change);
    bool isDocumentEdited() const;

    // Closing the window: when it is the document's own controller and that controller may close
    // (it may first ask to save), the controller closes the window. Nothing else happens here.
    void shouldCloseWindowController(VanteloViewController& controller);

    // Writes nothing: no data and the error NSOSStatusErrorDomain -4.
    std::optional<QByteArray> dataOfType(const QString& typeName, Error* error) const;
    // Reads nothing.
    bool readFromData(const QByteArray& data, const QString& typeName, Error* error);

    // ---- Printing
    // The print settings the page setup and the print dialog share.
    QPrinter& printInfo();
    // Prints the result image through the print dialog on the window; an error when there is none.
    void printDocument();
    void runPageLayout();
    // Prepares the printer for the picture (one margin on all sides, the widest unprintable edge)
    // and draws it scaled to fit and centred. The error when there is no picture.
    bool printOperationWithSettings(QPrinter& printer, Error* error);

    // ---- Menus
    bool respondsToAction(const QString& action) const override;
    bool validateUserInterfaceItem(QAction* item) override;
    void performAction(const QString& action, QAction* sender) override;

private:
    QWidget* windowForSheet() const;
    void presentError(const Error& error) const;
    // Fills error with the print error; always false.
    static bool printError(Error* error);

    void followUndoManager();

    AppContext context_;
    std::unique_ptr<TLUndoManager> undoManager_;
    int changeCount_ = 0;
    bool savedStateLost_ = false;
    std::unique_ptr<VanteloViewController> vanteloViewController_;
    std::unique_ptr<QPrinter> printInfo_;
};
