#pragma once
// The dark separator line of the tool palette: a QKView filled with grey 0.18.
#include "kit/QKView.h"

class TLDrawingToolbarLineView : public QKView {
    Q_OBJECT
public:
    explicit TLDrawingToolbarLineView(QWidget* parent = nullptr);
};
