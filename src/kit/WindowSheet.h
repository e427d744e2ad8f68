#pragma once
// Sheets inside a window: a panel shown over the window's content, hanging from the top of its
// content area (under a custom title bar, see SheetHost) and centred across, while a transparent
// cover below it takes every click meant for the rest of the window. One sheet per window.
//
// The sheet becomes a child of the window while shown; ending it hides it and gives it back to no
// parent, so its owner decides what happens to it.
#include "platform/ui/Geometry.h"

#include <QRect>

class QWidget;

class WindowSheet {
public:
    // Shows sheet on window; false (and nothing shown) when the window already has a sheet.
    static bool beginSheet(QWidget* sheet, QWidget* window);
    // Takes the sheet off its window; nothing for a widget that is not a shown sheet.
    static void endSheet(QWidget* sheet);
    // The window's sheet, or nullptr.
    static QWidget* attachedSheet(const QWidget* window);
    // Where a sheet of that size goes on window, in the window's Qt coordinates.
    static QRect sheetFrame(QWidget* window, QSize sheetSize);
};
