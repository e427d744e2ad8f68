// TLPluginsInstallPane: rows are built from the host list; file work runs on a global queue and
// reports back to the main thread, where the row is validated again.
#include "export/TLPluginsInstallPane.h"

#include "export/MessageBoxModalAlert.h"
#include "export/PluginInstaller.h"
#include "export/RunningProcesses.h"
#include "export/TLPluginsInstallRow.h"
#include "kit/TLButton.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// Window layout, in points.
constexpr int kMargin = 24;
constexpr int kRowSpacing = 12;
constexpr int kDoneButtonWidth = 110;
constexpr int kDoneButtonHeight = 28;
const QColor kBackground = QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f);

// Joins a failure's path and message as "path: message", e.g. path "plugins/a" and message
// "denied" give "plugins/a: denied"; a failure with an empty path shows its message alone.
QString failureLine(const PluginFailure& failure)
{
    return failure.path.isEmpty() ? failure.message
                                  : QStringLiteral("%1: %2").arg(failure.path, failure.message);
}

} // namespace

void TLPluginsInstallPane::installPluginsForWindow(QWidget* window)
{
    // The pane lives on this stack frame. startForWindow returns only after the modal run has
    // ended, so the pane is destroyed once the user is done, and any work still queued for it then
    // finds its QPointer empty.
    TLPluginsInstallPane pane(PluginsInstallerServices::system(), window);
    pane.startForWindow(window);
}

QString TLPluginsInstallPane::versionForBundle()
{
    // Joins the two bundle values with a dot, e.g. short version "3.2" and build "118" give
    // "3.2.118". This is the value stored under kLastCheckedVersionKey.
    return QStringLiteral("%1.%2").arg(Bundle::shortVersion(), Bundle::bundleVersion());
}

TLPluginsInstallPane::TLPluginsInstallPane(PluginsInstallerServices services, QWidget* parent)
    : TLModalWindowController(parent), services_(std::move(services)),
      installer_(std::make_shared<PluginInstaller>(
          services_.environment, PluginStore(services_.storeFolder, services_.programPath),
          services_.plainWriter, services_.elevatedWriter))
{
    // An injected alert takes precedence; only without one does the pane own a message-box alert,
    // and alert() picks between the two.
    if (!services_.alert)
        ownAlert_ = std::make_unique<MessageBoxModalAlert>(this);
    // Sized before the rows are built so that each row index has a status slot. rows_, statuses_
    // and the host list keep the same length and order.
    statuses_.resize(services_.catalog.hosts().size());
    setUpWindow();
}

TLPluginsInstallPane::~TLPluginsInstallPane() = default;

void TLPluginsInstallPane::setUpWindow()
{
    setWindowTitle(tr_key("Install Plug-ins"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kRowSpacing);
    for (const PluginHost& host : services_.catalog.hosts()) {
        auto* row = new TLPluginsInstallRow(host.displayName, this);
        // The index is the row's position before it is added, so it matches the host's position in
        // the catalog. The lambda captures it by value for onInstall.
        const int index = static_cast<int>(rows_.size());
        connect(row, &TLPluginsInstallRow::installClicked, this,
                [this, index] { onInstall(index); });
        rows_.push_back(row);
        layout->addWidget(row);
    }
    doneButton_ = new TLButton(this);
    doneButton_->setThreePartImageName(QStringLiteral("button"));
    doneButton_->setTitle(QStringLiteral("Done"));
    doneButton_->setFixedSize(kDoneButtonWidth, kDoneButtonHeight);
    doneButton_->initialize();
    connect(doneButton_, &TLButton::clicked, this, &TLPluginsInstallPane::onDone);
    layout->addSpacing(kRowSpacing);
    layout->addWidget(doneButton_, 0, Qt::AlignRight);
}

void TLPluginsInstallPane::startForWindow(QWidget* /*window*/)
{
    // The store is brought up to date before any row is validated, so the first statuses describe
    // the updated store.
    const std::vector<PluginFailure> failures =
        installer_->store().checkAndUpdatePlugins(services_.catalog.payloads());
    validateAll();
    if (!failures.empty()) {
        // Shown over the window once its loop runs.
        QPointer<TLPluginsInstallPane> self(this);
        // The QPointer skips the call if the pane has already been destroyed by the time the main
        // queue runs it.
        Dispatch::main().async([self, failures] {
            if (self)
                self->showFailures(failures);
        });
    }
    // Blocks until onDone stops the modal run. Only after that is the version recorded, and only
    // when a defaults store was supplied.
    runModal();
    if (services_.defaults != nullptr)
        services_.defaults->setString(kLastCheckedVersionKey, versionForBundle());
}

void TLPluginsInstallPane::validateAll()
{
    // Re-queries every host and then refreshes every row in one pass; validateRow, by contrast,
    // leaves the display to its caller.
    for (int i = 0; i < rowCount(); ++i)
        statuses_[static_cast<size_t>(i)] =
            installer_->validate(services_.catalog.hosts()[static_cast<size_t>(i)]);
    updateUI();
}

void TLPluginsInstallPane::validateRow(int row)
{
    // at() throws on an index outside the host list rather than writing past the statuses. The row
    // is not refreshed here; finishOperation calls updateUI afterwards.
    statuses_.at(static_cast<size_t>(row)) =
        installer_->validate(services_.catalog.hosts().at(static_cast<size_t>(row)));
}

void TLPluginsInstallPane::updateUI()
{
    for (int i = 0; i < rowCount(); ++i)
        rows_[static_cast<size_t>(i)]->showStatus(statuses_[static_cast<size_t>(i)]);
}

void TLPluginsInstallPane::onInstall(int row)
{
    TLPluginsInstallRow* rowView = this->row(row);
    const PluginHostStatus status = this->status(row);
    // A busy row already has an operation running, and an absent host has nothing to install into;
    // in either case the click is ignored.
    if (rowView->isBusy() || !status.hostInstalled)
        return;
    const PluginHost& host = services_.catalog.hosts().at(static_cast<size_t>(row));
    // Without a process checker the running-host check is skipped.
    if (services_.processes && services_.processes->isAnyRunning(host.processNames)) {
        showRunningHostAlert(host.displayName);
        return;
    }
    rowView->setBusy(true);
    QPointer<TLPluginsInstallPane> self(this);
    // The host, the status and the installer shared_ptr are all copied, so the background task
    // touches no pane member and the installer outlives the pane if it closes first. The result
    // goes back to the main queue, where the QPointer drops it if the pane is gone.
    Dispatch::global().async([self, row, host, status, installer = installer_] {
        const std::vector<PluginFailure> failures = installer->installOrUninstall(host, status);
        Dispatch::main().async([self, row, failures] {
            if (self)
                self->finishOperation(row, failures);
        });
    });
}

void TLPluginsInstallPane::onDone()
{
    stopModal();
}

void TLPluginsInstallPane::finishOperation(int row, const std::vector<PluginFailure>& failures)
{
    // The spinner is cleared first so that updateButton sees the row as idle. The row is then
    // validated again, so it shows the state the operation actually left rather than the one that
    // was requested.
    this->row(row)->setBusy(false);
    validateRow(row);
    updateUI();
    if (!failures.empty())
        showFailures(failures);
}

void TLPluginsInstallPane::showFailures(const std::vector<PluginFailure>& failures)
{
    QStringList lines;
    for (const PluginFailure& failure : failures)
        lines << failureLine(failure);
    // Each failure gets one line, and all of them go into one critical alert.
    alert().runCritical(tr_key("Installation error."), lines.join('\n'));
}

void TLPluginsInstallPane::showRunningHostAlert(const QString& displayName)
{
    // The host's display name replaces the %@ placeholder in the translated text.
    alert().runCritical(tr_key("Installation error."),
                        tr_key("Quit %@ to continue.").replace("%@", displayName));
}

ModalAlert& TLPluginsInstallPane::alert()
{
    // Falls back to ownAlert_, which the constructor made exactly when services_.alert was empty.
    return services_.alert ? *services_.alert : *ownAlert_;
}
