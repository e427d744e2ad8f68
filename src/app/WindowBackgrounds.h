#pragma once
// The four window backgrounds the user picks from (the View menu's background list and the crop
// view's right-click list): a localised name and the skin pattern tiled over the window.
#include <QBrush>
#include <QString>
#include <QStringList>

namespace WindowBackgrounds {

constexpr int kCount = 4;

// The names' localisation keys, in index order: "Dark Gray", "Gray", "Medium Gray", "Light Gray".
QStringList nameKeys();
// The skin pattern of an index ("back_dark_grey", ...); empty outside 0 to 3.
QString patternImageName(int index);
// The pattern as a brush tiled from origin (a y-down point); no brush outside 0 to 3.
QBrush patternBrush(int index, QPointF origin = {});

} // namespace WindowBackgrounds
