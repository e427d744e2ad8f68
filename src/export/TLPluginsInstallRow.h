#pragma once
// One host's row of the installer window: the host's name, a status text and one button. The
// status is "You must install this software first." while the host is absent, otherwise
// "Installed" or "Not Installed", in green when the plug-in is installed and in pale amber
// otherwise; the button says "Uninstall" or "Install" and works only while the host is present
// and no operation of the row is running (a spinner shows then).
#include "export/PluginHostStatus.h"

#include <QColor>
#include <QWidget>

class TLAttributedTextField;
class TLButton;
class TLSpinner;

class TLPluginsInstallRow : public QWidget {
    Q_OBJECT
public:
    static QColor installedColor();
    static QColor notInstalledColor();

    explicit TLPluginsInstallRow(const QString& displayName, QWidget* parent = nullptr);

    void showStatus(const PluginHostStatus& status);
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }

    QString displayName() const;
    QString statusText() const;
    QColor statusColor() const;
    TLButton* button() const { return button_; }
    TLSpinner* spinner() const { return spinner_; }

signals:
    void installClicked();

private:
    void updateButton();

    TLAttributedTextField* name_ = nullptr;
    TLAttributedTextField* status_ = nullptr;
    TLButton* button_ = nullptr;
    TLSpinner* spinner_ = nullptr;
    PluginHostStatus shown_;
    bool busy_ = false;
};
