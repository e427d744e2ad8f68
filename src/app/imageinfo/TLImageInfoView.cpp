// TLImageInfoView: texts come from pure functions; the layout places the visible fields in a row
// from the left, each as wide as its text, and cuts the last ones at the bar's end.
#include "app/imageinfo/TLImageInfoView.h"

#include "app/imageinfo/DictionaryExif.h"
#include "app/imageinfo/TLImageUtils.h"
#include "export/ExifValueText.h"
#include "kit/SkinFont.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/YFlip.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

// Room at the bar's ends and between fields, in points.
constexpr double kSideMargin = 8.0;
constexpr double kFieldGap = 10.0;
constexpr double kSeparatorWidth = 1.0;
// The selection frame: inset from the bounds, its line and the width of its inner glow.
constexpr double kSelectionInsetX = 1.0;
constexpr double kSelectionInsetY = 8.0;
constexpr double kSelectionLineWidth = 2.0;
constexpr double kSelectionGlowWidth = 9.0;
const QColor kTextColor(0xcc, 0xcc, 0xcc);
const QColor kSeparatorColor(0x55, 0x55, 0x55);

// The picture size of the properties, upright, as "4000x3000"; empty for a zero size.
QString pixelSizeText(const QVariantMap& metadata)
{
    const geo::Size size = TLImageUtils::imageSizeConsideringOrientationFromMetadata(metadata);
    if (size.width <= 0 || size.height <= 0)
        return {};
    return QStringLiteral("%1x%2").arg(int(size.width)).arg(int(size.height));
}

SkinImage solidImage(const QColor& color)
{
    // A 1x1 image filled with one colour, used for the background and the separators.
    return SkinImage::composed(
        {1, 1}, [color](QPainter& painter, const QRectF& rect) { painter.fillRect(rect, color); });
}

// The selection frame drawn into an image of the given size.
QImage selectionFrame(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The frame is inset 1 point at the sides and 8 at the top and bottom: a 400x30 bar gives a
    // frame from (1, 8), 398 by 14.
    const QRectF frame =
        QRectF(QPointF(0, 0), QSizeF(size))
            .adjusted(kSelectionInsetX, kSelectionInsetY, -kSelectionInsetX, -kSelectionInsetY);
    QColor glow = TLImageInfoView::selectionColor();
    glow.setAlphaF(0.5);
    // Each edge has a 9-point band whose gradient runs inward from the half-transparent selection
    // colour to transparent; the side bands span the full frame height, so they overlap the top
    // and bottom bands at the corners.
    const struct {
        QPointF from, to;
        QRectF band;
    } edges[] = {
        {frame.topLeft(),
         frame.topLeft() + QPointF(0, kSelectionGlowWidth),
         {frame.left(), frame.top(), frame.width(), kSelectionGlowWidth}},
        {frame.bottomLeft(),
         frame.bottomLeft() - QPointF(0, kSelectionGlowWidth),
         {frame.left(), frame.bottom() - kSelectionGlowWidth, frame.width(), kSelectionGlowWidth}},
        {frame.topLeft(),
         frame.topLeft() + QPointF(kSelectionGlowWidth, 0),
         {frame.left(), frame.top(), kSelectionGlowWidth, frame.height()}},
        {frame.topRight(),
         frame.topRight() - QPointF(kSelectionGlowWidth, 0),
         {frame.right() - kSelectionGlowWidth, frame.top(), kSelectionGlowWidth, frame.height()}},
    };
    for (const auto& edge : edges) {
        QLinearGradient gradient(edge.from, edge.to);
        gradient.setColorAt(0, glow);
        gradient.setColorAt(1, Qt::transparent);
        // Clipping to the frame matters when the frame is less than 9 points deep, where a band
        // would reach past the opposite edge.
        painter.fillRect(edge.band.intersected(frame), gradient);
    }
    painter.setPen(QPen(TLImageInfoView::selectionColor(), kSelectionLineWidth));
    // The rectangle is inset by half the pen width, so the 2-point line lies fully inside the
    // frame instead of straddling its edge.
    painter.drawRect(frame.adjusted(kSelectionLineWidth / 2, kSelectionLineWidth / 2,
                                    -kSelectionLineWidth / 2, -kSelectionLineWidth / 2));
    return image;
}

} // namespace

const QStringList& TLImageInfoView::uiModes()
{
    // Built once on the first call and shared by every view.
    static const QStringList modes{"Image", "List", "Group", "Groups", "Compare"};
    return modes;
}

QColor TLImageInfoView::selectionColor()
{
    return QColor::fromRgbF(1.0f, 216.0f / 255.0f, 65.0f / 255.0f, 1.0f);
}

TLImageInfoView::TLImageInfoView(QWidget* parent) : QKView(parent)
{
    backgroundImageView_ = new SkinImageView(solidImage(QColor(0x2a, 0x2a, 0x2a)), this);
    selectionImageView_ = new SkinImageView(this);
    selectionImageView_->hide();
    nameTextField_ = makeField();
    leftSeparator_ = makeSeparator();
    dateTextField_ = makeField();
    dimensionsTextField_ = makeField();
    photoInfoSeparator_ = makeSeparator();
    photoInfoTextField_ = makeField();
    sizeTextField_ = makeField();
    scalePercentTextField_ = makeField();
    groupsInfoTextField_ = makeField();
    rightSeparator_ = makeSeparator();
    // These three fields and the right separator start hidden and are not among the laid-out
    // fields, so nothing in this file shows them again.
    for (QWidget* unused : std::initializer_list<QWidget*>{sizeTextField_, scalePercentTextField_,
                                                           groupsInfoTextField_, rightSeparator_})
        unused->hide();
    minFrameWidth_ = width();
}

QLabel* TLImageInfoView::makeField()
{
    auto* field = new QLabel(this);
    field->setFont(SkinFont::font(11));
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, kTextColor);
    field->setPalette(palette);
    // Plain text keeps names and EXIF strings from being read as rich-text markup.
    field->setTextFormat(Qt::PlainText);
    return field;
}

SkinImageView* TLImageInfoView::makeSeparator()
{
    return new SkinImageView(solidImage(kSeparatorColor), this);
}

// ---- Texts

QString TLImageInfoView::nameText(const QString& imageName,
                                  const std::optional<double>& scalePercent)
{
    // The text shows only the zoom: "Zoom: ", then ExifValueText's text of the percentage and "%".
    // The name only decides whether anything shows, and no name or no zoom gives an empty field
    // that the layout hides.
    if (imageName.isEmpty() || !scalePercent)
        return {};
    return QStringLiteral("%1: %2%").arg(tr_key("Zoom"), ExifValueText::text(*scalePercent));
}

QString TLImageInfoView::dimensionsText(qint64 bytes, const QVariantMap& metadata)
{
    // The depth fills the last slot, after the bytes text and the pixel size; a zero pixel size
    // leaves the middle slot empty.
    return QStringLiteral("%1, %2, %3-Bit")
        .arg(TLImageUtils::stringFromByteCount(bytes), pixelSizeText(metadata))
        .arg(TLImageUtils::dephtFromMetadata(metadata));
}

QString TLImageInfoView::photoInfoText(const QVariantMap& metadata)
{
    // Missing parts are left out along with their comma; with none of the three, the text is empty
    // and the separator before it is hidden.
    QStringList parts;
    if (const QString iso = DictionaryExif::ISO(metadata); !iso.isEmpty())
        parts << QStringLiteral("ISO %1").arg(iso);
    if (const QString length = DictionaryExif::focalLengthTrimmed(metadata); !length.isEmpty())
        parts << QStringLiteral("%1mm").arg(length);
    if (const QString exposure = DictionaryExif::exposureTimeString(metadata); !exposure.isEmpty())
        parts << exposure;
    return parts.join(QStringLiteral(", "));
}

QString TLImageInfoView::sizeText(qint64 bytes)
{
    return TLImageUtils::stringFromByteCount(bytes) + QLatin1Char(',');
}

// ---- Properties

void TLImageInfoView::setScalePercent(const std::optional<double>& percent)
{
    if (percent == scalePercent_)
        return;
    scalePercent_ = percent;
    updateName();
    layoutTextFields();
}

void TLImageInfoView::setMetadata(const std::optional<QVariantMap>& metadata)
{
    // New metadata marks the original as present first, so updateName inside updateView writes the
    // name.
    setOriginalFileExists(true);
    metadata_ = metadata;
    updateView();
    layoutTextFields();
}

void TLImageInfoView::setOriginalFileExists(bool exists)
{
    originalFileExists_ = exists;
}

void TLImageInfoView::setUIMode(const QString& mode)
{
    // Any other mode is ignored and the current one is kept.
    if (uiModes().contains(mode))
        uiMode_ = mode;
}

void TLImageInfoView::setDrawsRightSpace(bool draws)
{
    drawsRightSpace_ = draws;
    layoutImages();
    update();
}

void TLImageInfoView::setSelected(bool selected)
{
    selected_ = selected;
    layoutImages();
}

void TLImageInfoView::observeValueForKeyPath(const QString& keyPath, const QVariant& value)
{
    // An invalid value clears the metadata or the zoom to nothing; for originalFileExists, an
    // invalid value changes nothing.
    if (keyPath == QLatin1String("metadata"))
        setMetadata(value.isValid() ? std::optional<QVariantMap>(value.toMap()) : std::nullopt);
    else if (keyPath == QLatin1String("imageName")) {
        setImageName(value.toString());
        // setImageName only stores the name, so the name field is refreshed here.
        updateName();
    } else if (keyPath == QLatin1String("scalePercent"))
        setScalePercent(value.isValid() ? std::optional<double>(value.toDouble()) : std::nullopt);
    else if (keyPath == QLatin1String("imageURL"))
        setImageURL(value.toUrl());
    else if (keyPath == QLatin1String("originalFileExists") && value.isValid())
        setOriginalFileExists(value.toBool());
    // Runs for every key path, known or not, so a metadata change is laid out twice.
    layoutTextFields();
}

// ---- Fields

void TLImageInfoView::updateView()
{
    updateDate();
    updateDimensions();
    updatePhotoInfo();
    updateName();
    updateImageSize();
}

void TLImageInfoView::updateName()
{
    // While the original is missing, the field keeps its last text.
    if (originalFileExists_)
        nameTextField_->setText(nameText(imageName_, scalePercent_));
}

QString TLImageInfoView::fileCreationDateText() const
{
    if (!imageURL_.isLocalFile())
        return {};
    const QFileInfo file(imageURL_.toLocalFile());
    // Birth time is not available on every file system; the last modification time is used when it
    // is invalid.
    const QDateTime created = file.birthTime().isValid() ? file.birthTime() : file.lastModified();
    return created.isValid() ? DictionaryExif::mediumDateTimeString(created) : QString();
}

void TLImageInfoView::updateDate()
{
    if (!metadata_) {
        dateTextField_->clear();
        return;
    }
    const QString taken = DictionaryExif::dateString(*metadata_);
    // A photo without a readable EXIF or TIFF date shows the file's own date; no metadata at all
    // clears the field.
    dateTextField_->setText(taken.isEmpty() ? fileCreationDateText() : taken);
}

void TLImageInfoView::updateDimensions()
{
    dimensionsTextField_->setText(metadata_ ? dimensionsText(imageSize_, *metadata_) : QString());
}

void TLImageInfoView::updatePhotoInfo()
{
    photoInfoTextField_->setText(metadata_ ? photoInfoText(*metadata_) : QString());
    // The separator follows the text, so it is never drawn beside an empty photo info field.
    photoInfoSeparator_->setHidden(photoInfoTextField_->text().isEmpty());
}

void TLImageInfoView::updateImageSize()
{
    sizeTextField_->setText(sizeText(imageSize_));
}

std::vector<QLabel*> TLImageInfoView::rowOfFields() const
{
    return {nameTextField_, dateTextField_, dimensionsTextField_, photoInfoTextField_};
}

void TLImageInfoView::layoutTextFields()
{
    // scalePercentTextField_ is hidden from construction on, so while the bar shows and the
    // original exists, the name is rewritten on every layout.
    if (isVisible() && originalFileExists_ && scalePercentTextField_->isHidden())
        updateName();
    // Example: a 300-point bar with the right strip has its right end at 300 - 8 - 5 = 287.
    const double rightEnd = width() - kSideMargin - (drawsRightSpace_ ? kRightSpaceWidth : 0);
    double x = kSideMargin;
    const std::vector<QLabel*> fields = rowOfFields();
    for (std::size_t index = 0; index < fields.size(); ++index) {
        placeField(fields[index], x, rightEnd);
        // Index 0 takes the separator after the name and index 2 the one after the dimensions;
        // when that field has text, x has already moved past it and its gap, so x - 5 is the
        // middle of that gap.
        SkinImageView* separator = index == 0   ? leftSeparator_
                                   : index == 2 ? photoInfoSeparator_
                                                : nullptr;
        if (separator && !separator->isHidden()) {
            geo::setFrame(*separator, geo::Rect(x - kFieldGap / 2, height() * 0.25, kSeparatorWidth,
                                                height() * 0.5));
        }
    }
}

void TLImageInfoView::placeField(QLabel* field, double& x, double rightEnd)
{
    if (field->text().isEmpty()) {
        field->hide();
        return;
    }
    trimTextField(field);
    // Continuing the example, a 120-point name at x 8 moves x to 138; a 180-point date then gets
    // min(180, 149) = 149 points and x becomes 297; the dimensions get max(0, -10) = 0.
    const double fieldWidth = std::max(0.0, std::min<double>(field->width(), rightEnd - x));
    geo::setFrame(*field,
                  geo::Rect(x, (height() - field->height()) / 2.0, fieldWidth, field->height()));
    // A field too narrow to hold even an ellipsis is hidden, but it still advances x by its width
    // and the gap.
    field->setVisible(fieldWidth > truncatedSymbolsWidthForTextField(field));
    // Called after the frame is set, so the tooltip compares the text with the clamped width.
    setUpToolTipIfNeedForTextField(field);
    x += fieldWidth + kFieldGap;
}

void TLImageInfoView::trimTextField(QLabel* field)
{
    // adjustSize sets the label to its whole text's size, so each layout starts from the full
    // width before clamping.
    field->adjustSize();
}

double TLImageInfoView::truncatedSymbolsWidthForTextField(const QLabel* field) const
{
    if (field->text().isEmpty())
        return 0;
    // U+2026 is the one-character ellipsis; its width is the least room worth showing.
    return QFontMetricsF(field->font()).horizontalAdvance(QString(QChar(0x2026)));
}

void TLImageInfoView::setUpToolTipIfNeedForTextField(QLabel* field)
{
    const bool cut = QFontMetricsF(field->font()).horizontalAdvance(field->text()) > field->width();
    field->setToolTip(cut ? field->text() : QString());
}

// ---- Frame and drawing

geo::Rect TLImageInfoView::rightEdgeRect() const
{
    // In y-up coordinates the strip starts 8 points above the bottom and reaches the top: a
    // 30-point bar gives (width - 5, 8, 5, 22).
    return {width() - kRightSpaceWidth, kRightSpaceBottom, kRightSpaceWidth,
            std::max(0.0, height() - kRightSpaceBottom)};
}

void TLImageInfoView::setFrame(const geo::Rect& frame)
{
    geo::Rect placed = frame;
    if (drawsRightSpace_) {
        // One more point beyond the strip, then the width is cut back to the parent's right edge:
        // x 10 and width 200 in a 212-point parent becomes 206, then 202.
        placed.size.width += kRightSpaceWidth + 1;
        if (const QWidget* parent = parentWidget(); parent && placed.maxX() > parent->width())
            placed.size.width = std::max(0.0, parent->width() - placed.origin.x);
    }
    geo::setFrame(*this, placed);
}

void TLImageInfoView::resizeEvent(QResizeEvent* event)
{
    QKView::resizeEvent(event);
    layoutImages();
    layoutTextFields();
}

void TLImageInfoView::layoutImages()
{
    const geo::Rect bounds = geo::boundsOf(*this);
    // With the strip, the background stops 4 points short of the right edge, leaving room for the
    // strip painted in paintEvent.
    const double backgroundWidth = std::max(0.0, bounds.width() - (drawsRightSpace_ ? 4.0 : 0.0));
    geo::setFrame(*backgroundImageView_, geo::Rect(0, 0, backgroundWidth, bounds.height()));
    geo::setFrame(*selectionImageView_, bounds);
    selectionImageView_->setVisible(selected_);
    if (selected_)
        updateSelectionImage();
}

void TLImageInfoView::updateSelectionImage()
{
    // The frame image is rebuilt only when the size changes, and never for an empty size.
    if (size() == selectionImageSize_ || size().isEmpty())
        return;
    selectionImageSize_ = size();
    selectionImageView_->setImage(SkinImage::fromImage(selectionFrame(size())));
}

void TLImageInfoView::paintEvent(QPaintEvent* event)
{
    QKView::paintEvent(event);
    if (!drawsRightSpace_)
        return;
    QPainter painter(this);
    // YFlip turns the y-up strip into Qt's y-down rectangle inside the bar before painting.
    const QRectF strip = geo::YFlip::inside(*this).toQt(rightEdgeRect());
    painter.fillRect(strip, Qt::black);
    painter.fillRect(QRectF(strip.right() - 2, strip.top(), 2, strip.height()),
                     QColor::fromRgbF(0.2f, 0.2f, 0.2f));
}
