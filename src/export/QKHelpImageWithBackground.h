#pragma once
// The background of a quick-help bubble: the skin's nine "help_*" images stretched over the
// view, drawn at the view's alpha.
#include "kit/SkinDrawing.h"

#include <QWidget>

class QKHelpImageWithBackground : public QWidget {
    Q_OBJECT
public:
    explicit QKHelpImageWithBackground(QWidget* parent = nullptr);

    // The nine images, top-left to bottom-right.
    static const QStringList& partNames();

    qreal alphaValue() const { return alpha_; }
    void setAlphaValue(qreal alpha);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SkinDrawing::NineParts parts_;
    qreal alpha_ = 1.0;
};
