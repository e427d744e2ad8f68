#pragma once
// The example's window: the crop view over a dark background with a bar of buttons, standing in
// for the main window that normally drives the view (it is the view's delegate, refits after
// resizes and enables Apply while a crop would change the picture).
#include "app/imageview/TLImageView.h"

#include <QWidget>

class QLabel;
class QPushButton;

class CropViewWindow : public QWidget, public TLImageViewDelegate {
public:
    explicit CropViewWindow(QWidget* parent = nullptr);

    TLImageView& imageView() { return *view_; }
    void toggleCropTool();
    void applyCrop();

    // TLImageViewDelegate
    void setStateForCropButton(bool enabled) override;
    void cropResolutionWidth(unsigned width, unsigned height, TLImageView* view) override;
    void imageScaleDidChange(double scale, TLImageView* view) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeButtonBar();
    QPushButton* addButton(QWidget* bar, const QString& title, std::function<void()> action);

    TLImageView* view_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QLabel* status_ = nullptr;
};
