// TLImageView: quarter turns, free rotation, flips, the crop tool and applying the crop.
//
// Quarter turns (and the end of a rotation gesture) turn the picture layer in an animation while
// the turned picture is made on a worker thread, one turn after the other, with the small spinner
// shown. Once the last animation has ended and the last turned picture is in, the picture layer is
// rebuilt unturned around the new picture and the view refits. A turn asked for while another is
// still under way continues from the angle shown towards the sum of both turns.
//
// The free rotation and the flips only change the layer's transform and the pending state;
// applyCrop bakes them with the crop frame. Changes from the described behaviour, each to keep
// what the user sees and what is baked the same: the rebuilt layer keeps the pending free
// rotation and flips on screen (they are still pending, and applyCrop applies them); an empty
// crop is refused and leaves everything as it was.
#include "app/imageview/TLImageView.h"

#include "app/imageview/CropFrameGeometry.h"
#include "app/imageview/CropRendering.h"
#include "app/imageview/RotationAngles.h"
#include "kit/TLSpinner.h"
#include "platform/foundation/Dispatch.h"

#include <QDebug>

#include <chrono>
#include <cmath>
#include <exception>

namespace {

const QString kRotationKey = QStringLiteral("animateLayer");
const QString kTransformKey = QStringLiteral("transform");

constexpr double kQuarterTurnSeconds = 0.3;
constexpr double kGestureTurnSeconds = 0.1;
// The platform's implicit layer animation for an animated free rotation.
constexpr double kImplicitSeconds = 0.25;
constexpr std::chrono::milliseconds kQuarterTurnButtonCheck(500);
constexpr std::chrono::milliseconds kFreeRotationButtonCheck(100);
constexpr std::chrono::milliseconds kCursorRebuildDelay(300);

double singleRadians(double degrees)
{
    return static_cast<float>(degrees / 180.0 * RotationAngles::kPi);
}

// The rotation in a transform made of a mirroring followed by a rotation.
double rotationIn(const QTransform& shown, const QTransform& mirroring)
{
    const QTransform turn = mirroring * shown; // a mirroring is its own inverse
    return std::atan2(turn.m12(), turn.m11());
}

} // namespace

double TLImageView::rotationAngle() const
{
    return RotationAngles::publicDegrees(rotationAngle_);
}

double TLImageView::validateAngleForAngle(double degrees)
{
    return RotationAngles::validateAngleForAngle(degrees);
}

double TLImageView::validateAngleForLeftRotationFromAngle(double degrees)
{
    return RotationAngles::leftRotationBase(degrees);
}

double TLImageView::validateAngleForRightRotationFromAngle(double degrees)
{
    return RotationAngles::rightRotationBase(degrees);
}

Picture TLImageView::rotatedImage(const Picture& image, double degrees)
{
    return CropRendering::rotatedImage(image, degrees);
}

QTransform TLImageView::mirroring() const
{
    QTransform t;
    if (flippedVertical_)
        t.scale(1, -1);
    if (flippedHorizontal_)
        t.scale(-1, 1);
    return t;
}

QTransform TLImageView::rebuiltTransform() const
{
    QTransform t;
    t.rotateRadians(rotationAngle_);
    if (flippedVertical_)
        t.scale(1, -1);
    if (flippedHorizontal_)
        t.scale(-1, 1);
    return t;
}

// ---- Quarter turns

double TLImageView::rotateLeft(bool animated)
{
    const double target = validateAngleForLeftRotationFromAngle(rotationAngle()) + 90;
    setRotationAngle(target, {}, animated);
    Dispatch::after(kQuarterTurnButtonCheck, this, [this] { validateCropButton(); });
    return target;
}

double TLImageView::rotateRight(bool animated)
{
    const double target = validateAngleForRightRotationFromAngle(rotationAngle()) - 90;
    setRotationAngle(target, {}, animated);
    Dispatch::after(kQuarterTurnButtonCheck, this, [this] { validateCropButton(); });
    return target;
}

void TLImageView::setRotationAngle(double degrees, geo::Point /*centre*/, bool /*animated*/)
{
    haveChanges_ = true;
    const bool fromRest = rotationsSettled();
    queueRotationBake(degrees);
    startRotationAnimation(singleRadians(degrees), kQuarterTurnSeconds, false, fromRest);
}

void TLImageView::rotateViewAfterGesture(double degrees)
{
    const bool fromRest = rotationsSettled();
    queueRotationBake(degrees);
    startRotationAnimation(singleRadians(degrees), kGestureTurnSeconds, true, fromRest);
    rotationAngle_ = 0;
}

void TLImageView::startRotationAnimation(double toRadians, double seconds, bool linear,
                                         bool fromRest)
{
    const std::shared_ptr<ViewLayer> layer = imageLayer();
    const double from = fromRest ? static_cast<float>(rotationAngle_)
                                 : rotationIn(layer->presented().transform, mirroring());
    const double to = fromRest ? toRadians : turnTargetRadians_ + toRadians;
    turnTargetRadians_ = to;
    ++countRotations_;
    animator_.animateRotation(layer, kRotationKey, mirroring(), from, to, seconds,
                              linear ? QEasingCurve::Linear : QEasingCurve::InOutQuad,
                              [this] { animationDidStop(); });
}

void TLImageView::animationDidStop()
{
    if (countRotations_ > 0)
        --countRotations_;
    settleRotations();
}

bool TLImageView::rotationsSettled() const
{
    return countRotations_ == 0 && !hasPendingRotation();
}

void TLImageView::settleRotations()
{
    if (!rotationsSettled())
        return;
    const geo::Point centre = imageLayer()->model.position;
    const geo::Size size{correctedSize_.width * scale_, correctedSize_.height * scale_};
    removeLayer(imageLayer_);
    imageLayer()->setFrame(
        {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height});
    imageLayer_->setTransform(rebuiltTransform());
    delayedSetNeedDisplayForImageLayer();
    Dispatch::after(std::chrono::milliseconds(0), this, [this] { zoom(); });
}

void TLImageView::zoom()
{
    if (!rotationsSettled())
        return;
    zoomToFit(true);
    commitChanges(true);
}

// ---- Baking turned pictures

bool TLImageView::hasPendingRotation() const
{
    return runningBake_.has_value() || !queuedTurns_.empty();
}

void TLImageView::queueRotationBake(double degrees)
{
    if (degrees == 0 || image_.isNull())
        return;
    queuedTurns_.push_back(degrees);
    if (!runningBake_)
        startNextBake();
    updateSpinner();
}

void TLImageView::startNextBake()
{
    if (queuedTurns_.empty())
        return;
    const double degrees = queuedTurns_.front();
    queuedTurns_.pop_front();
    const quint64 serial = ++bakeSerial_;
    auto promise = std::make_shared<std::promise<Picture>>();
    runningBake_ = RunningBake{serial, promise->get_future().share()};
    const std::weak_ptr<char> alive = alive_;
    Dispatch::global().async([promise, source = image_, degrees, alive, serial, this] {
        try {
            promise->set_value(CropRendering::rotatedImage(source, degrees));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
        Dispatch::main().async([alive, serial, this] {
            if (alive.lock())
                finishRunningBake(serial);
        });
    });
}

void TLImageView::finishRunningBake(quint64 serial)
{
    if (!runningBake_ || runningBake_->serial != serial)
        return;
    Picture rotated;
    try {
        rotated = runningBake_->result.get();
    } catch (const std::exception& error) {
        qWarning() << "The picture could not be turned:" << error.what();
        queuedTurns_.clear(); // later turns were meant for the turned picture
    }
    runningBake_.reset();
    if (!rotated.isNull())
        installRotatedImage(rotated);
    startNextBake();
    updateSpinner();
    settleRotations();
}

void TLImageView::installRotatedImage(const Picture& rotated)
{
    if (rotated == image_)
        return;
    adoptImage(rotated);
    emit imageReplaced();
}

void TLImageView::waitForPendingRotations()
{
    while (runningBake_) {
        runningBake_->result.wait();
        finishRunningBake(runningBake_->serial);
    }
}

void TLImageView::updateSpinner()
{
    if (!hasPendingRotation()) {
        if (spinner_)
            spinner_->hide();
        return;
    }
    if (!spinner_)
        spinner_ = new TLSpinner(this);
    const QSize size = spinner_->sizeHint();
    spinner_->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2,
                          size.width(), size.height());
    spinner_->show();
    spinner_->raise();
}

// ---- Free rotation and flips

void TLImageView::rotateImageForCropToAngle(double degrees)
{
    rotateImageForCropToAngle(degrees, false);
}

void TLImageView::rotateImageForCropToAngle(double degrees, bool animated)
{
    haveChanges_ = true;
    rotationAngle_ = RotationAngles::storedRadians(degrees);
    const std::shared_ptr<ViewLayer> layer = imageLayer();
    const QTransform shown = layer->presented().transform;
    layer->setTransform(rebuiltTransform());
    animator_.animateToModelTransform(layer, kTransformKey, shown, animated ? kImplicitSeconds : 0,
                                      {});
    Dispatch::after(kFreeRotationButtonCheck, this, [this] { validateCropButton(); });
}

void TLImageView::rotate(double radians)
{
    rotationAngle_ = RotationAngles::withinOneTurn(radians);
    imageLayer()->setTransform(rebuiltTransform());
    update();
}

void TLImageView::flipHorizontal(bool /*animated*/)
{
    flippedHorizontal_ = !flippedHorizontal_;
    QTransform t = imageLayer()->transform();
    imageLayer_->setTransform(t.scale(-1, 1));
    haveChanges_ = true;
    update();
    validateCropButton();
}

void TLImageView::flipVertical(bool /*animated*/)
{
    flippedVertical_ = !flippedVertical_;
    QTransform t = imageLayer()->transform();
    imageLayer_->setTransform(t.scale(1, -1));
    haveChanges_ = true;
    update();
    validateCropButton();
}

// ---- The crop tool

void TLImageView::setCropToolOn(bool on)
{
    if (on && !cropOn_) {
        validateCropLayerFrame();
        setCropFrame(imageLayer()->frame());
        cropOn_ = true;
        cropLayer()->hidden = false;
        setNeedsDisplay(cropLayer_);
    } else if (!on && cropOn_) {
        cropOn_ = false;
        cropLayer()->hidden = true;
        imageLayer()->setTransform({});
        rotationAngle_ = 0;
        flippedHorizontal_ = false;
        flippedVertical_ = false;
    }
    update();
    validateCropButton();
    Dispatch::after(kCursorRebuildDelay, this, [this] { resetCursorRects(); });
}

void TLImageView::validateCropLayerFrame()
{
    const geo::Rect b = bounds();
    const std::shared_ptr<ViewLayer> crop = cropLayer();
    geo::Rect frame = cropFrame_;
    frame.origin.y -= crop->frame().size.height - b.size.height;
    setCropFrame(frame);
    crop->setFrame(b);
    setNeedsDisplay(crop);
    fitRightShadow();
}

bool TLImageView::applyCrop()
{
    waitForPendingRotations();
    const std::optional<CropRendering::CropResult> crop =
        CropRendering::croppedImage(cropRequest());
    if (!crop)
        return false;
    installCrop(*crop);
    return true;
}

CropRendering::CropRequest TLImageView::cropRequest()
{
    LayerGeometry unturned = imageLayer()->model;
    unturned.transform = {};
    CropRendering::CropRequest request;
    request.source = image_;
    request.imageFrame = unturned.frame();
    request.scale = scale_;
    request.rotationRadians = rotationAngle_;
    request.flippedHorizontal = flippedHorizontal_;
    request.flippedVertical = flippedVertical_;
    request.cropFrame = cropFrame_;
    return request;
}

void TLImageView::installCrop(const CropRendering::CropResult& crop)
{
    haveChanges_ = false;
    adoptImage(crop.picture);
    rotationAngle_ = 0;
    removeLayer(imageLayer_);
    const geo::Rect& e = crop.extent;
    imageLayer()->setFrame(
        {e.origin.x * scale_, e.origin.y * scale_, e.size.width * scale_, e.size.height * scale_});
    setNeedsDisplay(imageLayer_);
    flippedHorizontal_ = false;
    flippedVertical_ = false;
}
