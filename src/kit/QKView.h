#pragma once
// The skinned background view of every window: it paints, in this order, a named image stretched
// over the view, a tiled pattern image, a solid colour, and by its type one of five nine-part frame
// skins. It keeps the keyboard focus away and swallows the clicks that reach it, posting
// "CloseCompareIfNeed" on each press so that the before/after compare closes when the user clicks
// the window's background.
//
// Skin types: 1 adjustment panel, 2 dialog, 3 notification, 4 adjustment panel with a selected
// top edge, 5 drawing palette column; any other type (-1 at creation) draws no skin.
#include "kit/SkinDrawing.h"
#include "kit/SkinImage.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QKView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCloseCompareIfNeedNotification =
        QStringLiteral("CloseCompareIfNeed");

    explicit QKView(QWidget* parent = nullptr);

    int type() const { return type_; }
    // A different type redraws the whole view; the same type changes nothing.
    void setType(int type);

    // An invalid colour (the default) fills nothing.
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);

    QString patternImageName() const { return patternImageName_; }
    void setPatternImageName(const QString& name);

    // The image stretched over the view. When none is set, the image named backgroundImageName is
    // loaded and kept the first time the view draws.
    const SkinImage& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(const SkinImage& image);
    QString backgroundImageName() const { return backgroundImageName_; }
    void setBackgroundImageName(const QString& name);

    // The nine images of a skin type; all null for a type without a skin.
    static SkinDrawing::NineParts skinParts(int type);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Paints the background layers into the whole view; subclasses that draw more call it first.
    void drawBackground(QPainter& painter);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int type_ = -1;
    QColor backgroundColor_;
    QString patternImageName_;
    SkinImage backgroundImage_;
    QString backgroundImageName_;
};
