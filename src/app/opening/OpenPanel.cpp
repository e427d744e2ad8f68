// The open panel (see the header).
#include "app/opening/OpenPanel.h"

#include "app/VanteloViewController.h"
#include "platform/foundation/Localisation.h"

#include <QFileDialog>

namespace OpenPanel {

// Builds one "*.ext" pattern per readable extension in both its listed spelling and upper case,
// skipping repeats, so "jpg" gives "*.jpg" and "*.JPG", while "JPG" alone gives just "*.JPG".
QStringList nameFilters()
{
    // File names are case-sensitive here, and cameras write upper-case extensions.
    QStringList patterns;
    for (const QString& extension : VanteloViewController::readableFileTypes()) {
        for (const QString& spelling : {extension, extension.toUpper()}) {
            const QString pattern = QStringLiteral("*.") + spelling;
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
    }
    return patterns;
}

// The dialog deletes itself on close and is window-modal, so open() returns at once and the choice
// arrives only through finished.
void show(QWidget* window, const QString& directory, std::function<void(const QUrl&)> chosen)
{
    auto* panel = new QFileDialog(window, QString(), directory);
    panel->setObjectName(QStringLiteral("openPanel"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(tr_key("Images") + QStringLiteral(" (") +
                         nameFilters().join(QLatin1Char(' ')) + QLatin1Char(')'));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    QObject::connect(
        panel, &QFileDialog::finished, panel, [panel, chosen = std::move(chosen)](int result) {
            // The selection is read inside the handler, while the dialog still exists; a rejected
            // or empty choice hands back an empty URL.
            const QList<QUrl> urls = panel->selectedUrls();
            chosen(result == QDialog::Accepted && !urls.isEmpty() ? urls.first() : QUrl());
        });
    panel->open();
}

} // namespace OpenPanel
