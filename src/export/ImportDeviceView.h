#pragma once
// What the import window's camera and scanner views share: the device's name at the top, a busy
// spinner while the device is being read, a progress bar with Cancel while files come in, and
// status messages for the window's status line. Subclasses add their own controls and enable them
// in validateButtons().
//
// Layout frames are y-up in the view's 580 x 400 area.
#include "platform/ui/Geometry.h"

#include <QWidget>

class QKProgressBar;
class QLabel;
class TLButton;
class TLSpinner;

class ImportDeviceView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{580, 400};

    explicit ImportDeviceView(QWidget* parent = nullptr);
    ~ImportDeviceView() override;

    // True while the device is read or files come in.
    bool isBusy() const { return busy_; }
    // Stops the running work; what is done stays.
    virtual void cancel() = 0;

    QLabel* nameLabel() const { return nameLabel_; }
    TLSpinner* spinner() const { return spinner_; }
    QKProgressBar* progressBar() const { return progressBar_; }
    TLButton* cancelButton() const { return cancelButton_; }

signals:
    // A message for the window's status line; empty clears it.
    void statusChanged(const QString& text);

protected:
    // Work starts: with progress, the bar and Cancel show; without, the spinner turns.
    void beginWork(bool withProgress);
    void endWork();
    void setProgress(int percent);
    void setDeviceName(const QString& name);
    virtual void validateButtons() = 0;

private:
    QLabel* nameLabel_ = nullptr;
    TLSpinner* spinner_ = nullptr;
    QKProgressBar* progressBar_ = nullptr;
    TLButton* cancelButton_ = nullptr;
    bool busy_ = false;
};
