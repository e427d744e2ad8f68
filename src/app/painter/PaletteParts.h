#pragma once
// What the tool palette of one photo brings to the painter: the palette the canvas asks
// (owned here, so it goes with the photo), the view that fills the palette column, and the
// histogram view the canvas feeds (none when the palette shows no histogram).
#include "app/painter/PainterPalette.h"
#include "canvas/TLHistogramView.h"

#include <QPointer>
#include <QWidget>

#include <memory>

struct PaletteParts {
    std::unique_ptr<PainterPalette> palette;
    QPointer<QWidget> view;
    QPointer<TLHistogramView> histogram;
};
