// The Tumblr panel's view: one row, the caption on the left and the blog button on the right. The
// view is built 78 points high and the pane cuts its lowest 50 off, so the row lies in its top 28
// points; placed at (97, 102), it shows between the service buttons and the size choice.
#include "sharing/tumblr/TLTumblrViewController.h"

#include "kit/QKView.h"
#include "kit/SkinControls.h"
#include "platform/foundation/Localisation.h"

namespace {

const QSize kViewSize(435, 78);
constexpr geo::Point kViewFrameOrigin{97.0, 102.0};
// y-up inside the view at its own height.
const geo::Rect kCaptionFrame{0.0, 52.0, 275.0, 24.0};
const geo::Rect kBlogButtonFrame{285.0, 52.0, 150.0, 24.0};
// The caption field's style: long text.
constexpr int kCaptionStyle = 3;

} // namespace

geo::Point TLTumblrViewController::viewFrameOrigin() const
{
    return kViewFrameOrigin;
}

void TLTumblrViewController::loadView()
{
    view_ = new QKView;
    view_->setObjectName(QStringLiteral("TLTumblrViewController"));
    view_->setBackgroundColor(Qt::transparent);
    view_->resize(kViewSize);
    captionTextField_ =
        SkinControls::makeTextField(view_, kCaptionStyle, tr_key("kStringTumblrImageUploadText"),
                                    kCaptionFrame, QStringLiteral("captionTextField"));
    blogComboBox_ = SkinControls::makeButton(view_, QString(), kBlogButtonFrame);
    blogComboBox_->setObjectName(QStringLiteral("blogComboBox"));
    blogComboBox_->setDropDown(true);
    blogList_.setButton(blogComboBox_);
    connect(blogComboBox_, &TLButton::clicked, this, [this] { buttonBlogClick(); });
}
