#pragma once
// A skinned panel that can be dimmed and made inert (the main window's top bar, the tool palette):
// while interactions are off, an empty QKView covers the panel's content, so every click lands on
// the cover (which still posts "CloseCompareIfNeed"), and the panel fades to disablingAlpha.
#include "kit/QKView.h"

#include <QPointer>

class TLDisablingView : public QKView {
    Q_OBJECT
public:
    explicit TLDisablingView(QWidget* parent = nullptr);

    void setEnableInteractions(bool enable);
    // Replaces any cover by a new one over the whole panel and fades to disablingAlpha.
    void disableInteractions();
    // Removes the cover and fades back to 1.
    void enableInteraction();

    bool interactionsEnabled() const { return !coverView_; }
    QKView* coverView() const { return coverView_; }

    double disablingAlpha() const { return disablingAlpha_; }
    void setDisablingAlpha(double alpha) { disablingAlpha_ = alpha; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void removeCover();

    QPointer<QKView> coverView_;
    double disablingAlpha_ = 1.0;
};
