#pragma once
// The progress sheet run over a window while work without a known end goes on in the background
// (opening a photo): a spinner and a title on a dark rounded panel, attached under the window's
// title bar. One sheet per window; beginning again while one runs does nothing, and ending a
// window without a sheet does nothing.
#include <QList>
#include <QString>

class QWidget;

class TLProgress {
public:
    // Begins the sheet; the title is a localisation key (empty: the sheet's own text).
    static void beginProgressForWindow(QWidget* window, const QString& title = {});
    static void endProgressForWindow(QWidget* window);
    static bool isProgressActive(const QWidget* window);

    // The windows with a sheet, and their sheets at the same index.
    static QList<QWidget*> windows();
    static QList<QWidget*> sheets();
    static QWidget* sheetForWindow(const QWidget* window);

    // The sheet's size, in points.
    static constexpr int kSheetWidth = 300;
    static constexpr int kSheetHeight = 64;
};
