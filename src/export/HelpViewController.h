#pragma once
// The quick-help overlay: a dim layer over a host view with, for each help entry, a pointer line
// and a text bubble beside the control it explains.
//
// The entries' rectangles are y-up in an overlay of one design size (kDesignSize). The overlay
// keeps every part at its distance from the top and right edges: a host of another size moves
// each part by the size difference (flexible left and bottom margins), and the parts follow the
// host when it is resized. The design size puts the canvas's fixed erase hint on the erase method
// buttons at the left edge of the 263-point tool palette.
//
// Entry points for the main window: showInView(contentView) to show it over the content view
// (then restack it above the palette), removeFromSuperview (or destroying the controller) to end
// it. It works over any widget.
#include "export/HelpImageViewController.h"
#include "platform/ui/Geometry.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <memory>
#include <vector>

class QKView;
class QWidget;

class HelpViewController : public QObject {
    Q_OBJECT
public:
    // The size, in points, of the overlay the help entries' rectangles are written for.
    static constexpr geo::Size kDesignSize{1280.0, 677.0};
    // The dim layer: black at this alpha.
    static constexpr double kBackgroundAlpha = 0.6;
    // The pointer line's pattern image.
    static inline const QString kPointerImageName = QStringLiteral("help_pointer");

    // frame: the host's frame (y-up); the overlay takes the host's bounds when shown, so it is
    // not used beyond the first size.
    HelpViewController(const geo::Rect& frame, const QVariantList& helpArray,
                       QObject* parent = nullptr);
    ~HelpViewController() override;

    const QVariantList& helpArray() const { return helpArray_; }

    // The overlay, made on first use.
    QWidget* view();
    QKView* backgroundView() const { return backgroundView_; }
    QWidget* contentView() const { return contentView_; }
    // One pointer line and one bubble controller per entry, in the list's order.
    const std::vector<QKView*>& lineViews() const { return lineViews_; }
    const std::vector<std::unique_ptr<HelpImageViewController>>& bubbles() const
    {
        return bubbles_;
    }

    // Puts the overlay over the host's whole area, on top of its other children, and keeps it
    // there while the host changes size.
    void showInView(QWidget* host);
    void removeFromSuperview();

    // Where a part written at designFrame sits (y-up) in an overlay of overlaySize.
    static geo::Rect placedFrame(const geo::Rect& designFrame, geo::Size overlaySize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadView();
    void addEntry(const QVariant& element);
    void layoutParts();
    void fillHost();

    QVariantList helpArray_;
    geo::Size initialSize_;
    QPointer<QWidget> view_;
    QPointer<QWidget> host_;
    QKView* backgroundView_ = nullptr;
    QWidget* contentView_ = nullptr;
    std::vector<QKView*> lineViews_;
    std::vector<std::unique_ptr<HelpImageViewController>> bubbles_;
};
