// ImportDeviceView: the shared parts and the busy state; subclasses say what their buttons allow.
#include "export/ImportDeviceView.h"

#include "export/AuxiliaryWindowViews.h"
#include "kit/QKProgressBar.h"
#include "kit/TLButton.h"
#include "kit/TLSpinner.h"
#include "platform/ui/YFlip.h"

#include <QLabel>

namespace {

// Frames are y-up in the 580 x 400 view: the name and the spinner end at y 390, 10 points under
// the top, and the progress bar (19 + 12 / 2) and Cancel (12 + 26 / 2) share their middle at y 25,
// side by side.
const geo::Rect kNameFrame{20.0, 366.0, 500.0, 24.0};
const geo::Rect kSpinnerFrame{536.0, 366.0, 24.0, 24.0};
const geo::Rect kProgressFrame{20.0, 19.0, 230.0, 12.0};
const geo::Rect kCancelFrame{260.0, 12.0, 80.0, 26.0};

} // namespace

ImportDeviceView::ImportDeviceView(QWidget* parent) : QWidget(parent)
{
    resize(kSize);
    nameLabel_ = AuxiliaryWindowViews::makeLabel(this, QString(), kNameFrame, 14.0);
    // All three busy controls start hidden and only beginWork shows them, so an idle view shows
    // only the name and the subclass's own controls.
    spinner_ = new TLSpinner(this);
    geo::setFrame(*spinner_, kSpinnerFrame);
    progressBar_ = new QKProgressBar(this);
    geo::setFrame(*progressBar_, kProgressFrame);
    cancelButton_ = AuxiliaryWindowViews::makeButton(this, QStringLiteral("Cancel"), kCancelFrame);
    connect(cancelButton_, &TLButton::clicked, this, [this] { cancel(); });
    spinner_->hide();
    progressBar_->hide();
    cancelButton_->hide();
}

ImportDeviceView::~ImportDeviceView() = default;

// The bar is reset to 0 before it shows, so a new run never starts at the last run's value;
// validateButtons comes last so the subclass sees busy_ already set.
void ImportDeviceView::beginWork(bool withProgress)
{
    busy_ = true;
    progressBar_->setDoubleValue(0.0);
    progressBar_->setVisible(withProgress);
    cancelButton_->setVisible(withProgress);
    spinner_->setVisible(!withProgress);
    validateButtons();
}

// Hides all three controls whichever mode beginWork chose, so it is harmless to call when nothing
// runs.
void ImportDeviceView::endWork()
{
    busy_ = false;
    progressBar_->hide();
    cancelButton_->hide();
    spinner_->hide();
    validateButtons();
}

void ImportDeviceView::setProgress(int percent)
{
    progressBar_->setDoubleValue(percent);
}

void ImportDeviceView::setDeviceName(const QString& name)
{
    nameLabel_->setText(name);
}
