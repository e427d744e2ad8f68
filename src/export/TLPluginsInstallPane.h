#pragma once
// The plug-in installer window: one row per host of the host list, in the list's order, each
// installing or removing Quorvel's plug-in in that host with one click and without
// administrator rights (only a machine-wide place asks for them).
//
// startForWindow() brings the plug-in store up to date, validates every row, runs the window as
// the application's modal window and, once it has ended, records this version under
// "LastCheckedVersion". A click on a row's button first checks that the host is not running
// (otherwise "Installation error." / "Quit <host> to continue." and nothing is touched), then
// installs or uninstalls off the main thread while the row shows a spinner, and validates the
// row again when that ends. Every failure is shown, naming its file or folder.
//
// The menu command "Install Plug-ins..." calls installPluginsForWindow().
#include "export/PluginFailure.h"
#include "export/PluginHostStatus.h"
#include "export/PluginsInstallerServices.h"
#include "export/TLModalWindowController.h"

#include <memory>
#include <vector>

class ModalAlert;
class PluginInstaller;
class TLButton;
class TLPluginsInstallRow;

class TLPluginsInstallPane : public TLModalWindowController {
    Q_OBJECT
public:
    static inline const QString kLastCheckedVersionKey = QStringLiteral("LastCheckedVersion");

    // The menu command: runs the installer over window until the user is done.
    static void installPluginsForWindow(QWidget* window);
    // This program's version as "<short version>.<build number>".
    static QString versionForBundle();

    explicit TLPluginsInstallPane(PluginsInstallerServices services, QWidget* parent = nullptr);
    ~TLPluginsInstallPane() override;

    // The window is not used: the installer is application-modal.
    void startForWindow(QWidget* window);

    void validateAll();
    void validateRow(int row);
    void updateUI();

    int rowCount() const { return static_cast<int>(rows_.size()); }
    TLPluginsInstallRow* row(int index) const { return rows_.at(static_cast<size_t>(index)); }
    TLButton* doneButton() const { return doneButton_; }
    const PluginHostStatus& status(int row) const { return statuses_.at(static_cast<size_t>(row)); }

    // A row's button: install or uninstall in that host.
    void onInstall(int row);
    void onDone();

private:
    void setUpWindow();
    void finishOperation(int row, const std::vector<PluginFailure>& failures);
    void showFailures(const std::vector<PluginFailure>& failures);
    void showRunningHostAlert(const QString& displayName);
    ModalAlert& alert();

    PluginsInstallerServices services_;
    std::shared_ptr<const PluginInstaller> installer_;
    std::unique_ptr<ModalAlert> ownAlert_;
    std::vector<PluginHostStatus> statuses_;
    std::vector<TLPluginsInstallRow*> rows_;
    TLButton* doneButton_ = nullptr;
};
