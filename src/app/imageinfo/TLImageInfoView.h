#pragma once
// The information bar of the opened photo: its name with the zoom, the date it was taken, its
// size in bytes and pixels with the depth, and the camera's ISO, focal length and exposure. The
// main window keeps it hidden; its one caller feeds it the zoom through setScalePercent.
//
// Entry point for the main window: make it hidden, and call setScalePercent with the zoom
// percentage whenever the zoom changes (a value equal to the current one changes nothing).
//
// Fields sit left to right, each as wide as its text; a field cut short by the bar's end shows
// its whole text as tooltip. Frames are y-up.
#include "kit/QKView.h"
#include "kit/SkinImageView.h"
#include "platform/ui/Geometry.h"

#include <QLabel>
#include <QUrl>
#include <QVariantMap>

#include <optional>
#include <vector>

class TLImageInfoView : public QKView {
    Q_OBJECT
public:
    // The width of the strip at the right edge drawn with drawsRightSpace, and its start from the
    // bottom, in points.
    static constexpr double kRightSpaceWidth = 5.0;
    static constexpr double kRightSpaceBottom = 8.0;
    static const QStringList& uiModes();
    // RGB 1.0, 216/255, 65/255.
    static QColor selectionColor();

    explicit TLImageInfoView(QWidget* parent = nullptr);

    // The fields and images.
    QLabel* nameTextField() const { return nameTextField_; }
    QLabel* dateTextField() const { return dateTextField_; }
    QLabel* dimensionsTextField() const { return dimensionsTextField_; }
    QLabel* sizeTextField() const { return sizeTextField_; }
    QLabel* photoInfoTextField() const { return photoInfoTextField_; }
    QLabel* scalePercentTextField() const { return scalePercentTextField_; }
    QLabel* groupsInfoTextField() const { return groupsInfoTextField_; }
    SkinImageView* leftSeparator() const { return leftSeparator_; }
    SkinImageView* rightSeparator() const { return rightSeparator_; }
    SkinImageView* photoInfoSeparator() const { return photoInfoSeparator_; }
    SkinImageView* backgroundImageView() const { return backgroundImageView_; }
    SkinImageView* selectionImageView() const { return selectionImageView_; }

    // The photo. Metadata: its image properties, or nothing.
    const std::optional<QVariantMap>& metadata() const { return metadata_; }
    void setMetadata(const std::optional<QVariantMap>& metadata);
    const QString& imageName() const { return imageName_; }
    void setImageName(const QString& name) { imageName_ = name; }
    const QUrl& imageURL() const { return imageURL_; }
    void setImageURL(const QUrl& url) { imageURL_ = url; }
    qint64 imageSize() const { return imageSize_; }
    void setImageSize(qint64 bytes) { imageSize_ = bytes; }
    const std::optional<double>& scalePercent() const { return scalePercent_; }
    void setScalePercent(const std::optional<double>& percent);
    bool originalFileExists() const { return originalFileExists_; }
    void setOriginalFileExists(bool exists);

    // Looks and modes.
    const QString& UIMode() const { return uiMode_; }
    // Only the modes of uiModes() are taken.
    void setUIMode(const QString& mode);
    bool drawsRightSpace() const { return drawsRightSpace_; }
    void setDrawsRightSpace(bool draws);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    double minFrameWidth() const { return minFrameWidth_; }

    // A new frame (y-up in the parent); with the right strip, one strip wider and kept inside the
    // parent's right edge.
    void setFrame(const geo::Rect& frame);
    // The right strip (y-up in the bar).
    geo::Rect rightEdgeRect() const;

    // A change seen on the observed photo ("metadata", "imageName", "scalePercent", "imageURL",
    // "originalFileExists"), applied as its setter would, then the fields laid out.
    void observeValueForKeyPath(const QString& keyPath, const QVariant& value);

    void updateView();
    void updateName();
    void updateDate();
    void updateDimensions();
    void updatePhotoInfo();
    void updateImageSize();
    void layoutTextFields();
    void trimTextField(QLabel* field);
    double truncatedSymbolsWidthForTextField(const QLabel* field) const;
    void setUpToolTipIfNeedForTextField(QLabel* field);

    // The texts, from their parts.
    static QString nameText(const QString& imageName, const std::optional<double>& scalePercent);
    static QString dimensionsText(qint64 bytes, const QVariantMap& metadata);
    static QString photoInfoText(const QVariantMap& metadata);
    static QString sizeText(qint64 bytes);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* makeField();
    SkinImageView* makeSeparator();
    std::vector<QLabel*> rowOfFields() const;
    void placeField(QLabel* field, double& x, double rightEnd);
    void layoutImages();
    void updateSelectionImage();
    QString fileCreationDateText() const;

    QLabel* nameTextField_ = nullptr;
    QLabel* dateTextField_ = nullptr;
    QLabel* dimensionsTextField_ = nullptr;
    QLabel* sizeTextField_ = nullptr;
    QLabel* photoInfoTextField_ = nullptr;
    QLabel* scalePercentTextField_ = nullptr;
    QLabel* groupsInfoTextField_ = nullptr;
    SkinImageView* leftSeparator_ = nullptr;
    SkinImageView* rightSeparator_ = nullptr;
    SkinImageView* photoInfoSeparator_ = nullptr;
    SkinImageView* backgroundImageView_ = nullptr;
    SkinImageView* selectionImageView_ = nullptr;

    std::optional<QVariantMap> metadata_;
    QString imageName_;
    QUrl imageURL_;
    qint64 imageSize_ = 0;
    std::optional<double> scalePercent_;
    bool originalFileExists_ = false;
    QString uiMode_ = QStringLiteral("Image");
    bool drawsRightSpace_ = false;
    bool selected_ = false;
    QSize selectionImageSize_;
    double minFrameWidth_ = 0;
};
