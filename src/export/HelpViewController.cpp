// HelpViewController: the parts keep their design rectangles; every resize places them again
// through placedFrame and one YFlip.
#include "export/HelpViewController.h"

#include "export/QKHelpImageWithBackground.h"
#include "kit/QKView.h"
#include "platform/ui/YFlip.h"

#include <QEvent>

// Only the size of the standardized frame is kept; it sizes the overlay until fillHost gives it
// the host's rectangle.
HelpViewController::HelpViewController(const geo::Rect& frame, const QVariantList& helpArray,
                                       QObject* parent)
    : QObject(parent), helpArray_(helpArray), initialSize_(frame.standardized().size)
{
}

HelpViewController::~HelpViewController()
{
    // Clearing the bubbles first deletes each bubble's view while the overlay still exists;
    // deleting view_ then frees the rest, and does nothing if the overlay is already gone.
    bubbles_.clear();
    delete view_.data();
}

geo::Rect HelpViewController::placedFrame(const geo::Rect& designFrame, geo::Size overlaySize)
{
    // Parts keep their distance from the right and top edges: on a 1440 by 800 overlay every
    // design rectangle moves by (160, 123), so one at x 1000, y 600 lands at 1160, 723.
    return designFrame.offsetBy(overlaySize.width - kDesignSize.width,
                                overlaySize.height - kDesignSize.height);
}

QWidget* HelpViewController::view()
{
    if (!view_)
        loadView();
    return view_;
}

void HelpViewController::loadView()
{
    view_ = new QWidget;
    view_->setObjectName(QStringLiteral("helpOverlay"));
    // The overlay starts at the frame's size, so layoutParts has bounds before any host is given.
    view_->resize(int(initialSize_.width), int(initialSize_.height));
    // Filtering its own resize events makes layoutParts run whenever the overlay's size changes,
    // hosted or not.
    view_->installEventFilter(this);
    backgroundView_ = new QKView(view_);
    backgroundView_->setBackgroundColor(QColor::fromRgbF(0, 0, 0, float(kBackgroundAlpha)));
    contentView_ = new QWidget(view_);
    // Lines and bubbles are made children of the overlay itself, not of this view.
    contentView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const QVariant& element : helpArray_)
        addEntry(element);
    layoutParts();
}

void HelpViewController::addEntry(const QVariant& element)
{
    // Lines and bubbles are pushed in pairs, so index i of lineViews_ and of bubbles_ belong to
    // the same entry, as layoutParts expects.
    auto* line = new QKView(view_);
    line->setPatternImageName(kPointerImageName);
    lineViews_.push_back(line);
    auto bubble = std::make_unique<HelpImageViewController>(element.toMap());
    // The bubble view is created after backgroundView_, so it is stacked above the dim layer.
    bubble->view()->setParent(view_);
    bubbles_.push_back(std::move(bubble));
}

void HelpViewController::layoutParts()
{
    const geo::Rect bounds = geo::boundsOf(*view_);
    geo::setFrame(*backgroundView_, bounds);
    geo::setFrame(*contentView_, bounds);
    for (std::size_t index = 0; index < bubbles_.size(); ++index) {
        const HelpEntry& entry = bubbles_[index]->entry();
        geo::setFrame(*lineViews_[index], placedFrame(entry.lineViewFrame, bounds.size));
        geo::setFrame(*bubbles_[index]->view(),
                      placedFrame(entry.backgroundViewFrame, bounds.size));
        // A part whose rectangle is empty (missing or unreadable) is hidden rather than shown at a
        // zero-size spot.
        lineViews_[index]->setVisible(!entry.lineViewFrame.isEmpty());
        bubbles_[index]->view()->setVisible(!entry.backgroundViewFrame.isEmpty());
    }
}

void HelpViewController::showInView(QWidget* host)
{
    // Switching hosts drops the filter on the old host, so its resizes no longer move the overlay.
    if (host_)
        host_->removeEventFilter(this);
    host_ = host;
    QWidget* overlay = view();
    overlay->setParent(host);
    if (host)
        host->installEventFilter(this);
    // With a null host fillHost does nothing, and the overlay keeps its current size.
    fillHost();
    // raise stacks the overlay above the children the host already has; widgets added later can
    // still cover it.
    overlay->raise();
    overlay->show();
}

void HelpViewController::removeFromSuperview()
{
    if (host_)
        host_->removeEventFilter(this);
    host_ = nullptr;
    if (view_) {
        view_->hide();
        // The overlay is detached but kept, so a later showInView reuses it without building the
        // entries again.
        view_->setParent(nullptr);
    }
}

void HelpViewController::fillHost()
{
    if (!host_ || !view_)
        return;
    view_->setGeometry(host_->rect());
    layoutParts();
}

bool HelpViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // A host resize refits the overlay; the overlay's own resize event can then run
        // layoutParts again, which gives the same placement because it depends only on sizes.
        if (watched == host_)
            fillHost();
        else if (watched == view_)
            layoutParts();
    }
    // The event is passed on, not consumed.
    return QObject::eventFilter(watched, event);
}
