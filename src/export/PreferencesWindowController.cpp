// The preferences window: two controls, each writing its setting as soon as it changes. A stored
// double-click action the list does not know (written by hand) shows as "nothing" until the user
// picks one.
#include "export/PreferencesWindowController.h"

#include "export/AuxiliaryWindowViews.h"
#include "export/TLWelcomeScreenWindowController.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/YFlip.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

const QSize kWindowSize(460, 150);
const geo::Rect kDoubleClickLabelFrame{20.0, 100.0, 180.0, 22.0};
const geo::Rect kDoubleClickPopUpFrame{200.0, 98.0, 240.0, 26.0};
const geo::Rect kWelcomeCheckBoxFrame{20.0, 50.0, 420.0, 24.0};

// The localisation keys of the double-click choices, in the list's order.
const QStringList kDoubleClickTitles = {QStringLiteral("kStringDoubleClickDoesNothing"),
                                        QStringLiteral("kStringDoubleClickFitsPhoto"),
                                        QStringLiteral("kStringDoubleClickHidesBottomMenu")};

} // namespace

PreferencesWindowController::PreferencesWindowController(UserDefaults& defaults)
    : defaults_(defaults)
{
}

PreferencesWindowController::~PreferencesWindowController() = default;

QStringList PreferencesWindowController::doubleClickActions()
{
    // The order must match kDoubleClickTitles, because a combo index is used directly as a
    // position in this list both when loading and when storing. The empty first entry stands for
    // "nothing".
    return {QString(), kFitToScreenAction, kHideBottomMenuAction};
}

std::unique_ptr<QWidget> PreferencesWindowController::makeWindow()
{
    auto window = AuxiliaryWindowViews::makeWindow(QStringLiteral("Preferences"), kWindowSize);
    AuxiliaryWindowViews::makeLabel(window.get(), QStringLiteral("kStringDoubleClickOnPhoto"),
                                    kDoubleClickLabelFrame);
    doubleClickActionPopUp_ = new QComboBox(window.get());
    for (const QString& title : kDoubleClickTitles)
        doubleClickActionPopUp_->addItem(tr_key(title));
    geo::setFrame(*doubleClickActionPopUp_, kDoubleClickPopUpFrame);
    showWelcomeScreenCheckBox_ =
        new QCheckBox(tr_key("Show the welcome window when Quorvel starts"), window.get());
    geo::setFrame(*showWelcomeScreenCheckBox_, kWelcomeCheckBoxFrame);
    return window;
}

void PreferencesWindowController::windowDidLoad()
{
    // A hand-written value the list does not know gives -1 and shows as index 0, "nothing". For
    // example, a stored "Hide bottom menu" gives index 2.
    const auto stored = doubleClickActions().indexOf(defaults_.string(kDoubleClickActionKey));
    doubleClickActionPopUp_->setCurrentIndex(stored < 0 ? 0 : int(stored));
    const QString welcomeKey = TLWelcomeScreenWindowController::kShowWelcomeScreenOnStartupKey;
    // Absent counts as on, as the start-up gate treats it.
    showWelcomeScreenCheckBox_->setChecked(!defaults_.hasStoredValue(welcomeKey) ||
                                           defaults_.boolValue(welcomeKey));
    // QComboBox::activated fires only on the user's choice, not on the setCurrentIndex above, so
    // loading the window writes nothing back.
    connect(doubleClickActionPopUp_, &QComboBox::activated, this,
            [this](int index) { storeDoubleClickAction(index); });
    // toggled would fire for the setChecked above as well, so it is connected only after the
    // stored state is shown.
    connect(showWelcomeScreenCheckBox_, &QCheckBox::toggled, this,
            [this](bool on) { storeShowWelcomeScreen(on); });
}

void PreferencesWindowController::storeDoubleClickAction(int index)
{
    // QStringList::value answers an empty string for an index out of range, so index 0 or any
    // unknown index removes the key rather than storing an empty action.
    const QString action = doubleClickActions().value(index);
    if (action.isEmpty())
        defaults_.removeObject(kDoubleClickActionKey);
    else
        defaults_.setString(kDoubleClickActionKey, action);
    // Each change is flushed at once, so the setting is written even if the window is never closed
    // properly.
    defaults_.synchronize();
}

void PreferencesWindowController::storeShowWelcomeScreen(bool show)
{
    defaults_.setBool(TLWelcomeScreenWindowController::kShowWelcomeScreenOnStartupKey, show);
    defaults_.synchronize();
}

void PreferencesWindowController::windowWillClose()
{
    // Unlike the import window, this passes false, matching a window that is not run modally.
    reportRelease(false);
}
