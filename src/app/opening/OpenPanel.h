#pragma once
// The open panel of the main window: a window-modal file dialog (object name "openPanel") that
// lists every readable photo type, in lower and upper case, and hands back the first chosen file.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

namespace OpenPanel {

// The panel's filters: every readable extension in lower and upper case.
QStringList nameFilters();

// Shows the panel on window, starting in directory (empty: the dialog's own choice); chosen gets
// the first chosen file, or an empty URL when the panel was cancelled.
void show(QWidget* window, const QString& directory, std::function<void(const QUrl&)> chosen);

} // namespace OpenPanel
