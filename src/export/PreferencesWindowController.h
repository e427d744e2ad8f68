#pragma once
// The preferences window: the settings the rest of the program reads that the user may change.
// A change is stored at once; closing the window tells the delegate, not modally.
//   "k_Double_Click_Action"       what a double click on the photo does: "Image fit to screen",
//                                 "Hide bottom menu", or nothing (the setting absent)
//   "showWelcomeScreenOnStartup"  whether the welcome window shows at start-up
#include "kit/WindowController.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class UserDefaults;

class PreferencesWindowController : public WindowController {
    Q_OBJECT
public:
    static inline const QString kDoubleClickActionKey = QStringLiteral("k_Double_Click_Action");
    static inline const QString kFitToScreenAction = QStringLiteral("Image fit to screen");
    static inline const QString kHideBottomMenuAction = QStringLiteral("Hide bottom menu");

    explicit PreferencesWindowController(UserDefaults& defaults);
    ~PreferencesWindowController() override;

    // The double-click choices in the list's order; the first (empty) stands for "nothing".
    static QStringList doubleClickActions();

    QComboBox* doubleClickActionPopUp() const { return doubleClickActionPopUp_; }
    QCheckBox* showWelcomeScreenCheckBox() const { return showWelcomeScreenCheckBox_; }

protected:
    std::unique_ptr<QWidget> makeWindow() override;
    void windowDidLoad() override;
    void windowWillClose() override;

private:
    void storeDoubleClickAction(int index);
    void storeShowWelcomeScreen(bool show);

    UserDefaults& defaults_;
    // The window owns them.
    QComboBox* doubleClickActionPopUp_ = nullptr;
    QCheckBox* showWelcomeScreenCheckBox_ = nullptr;
};
