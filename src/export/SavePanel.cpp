// The save panel. The toolkit's dialog lays its fields out in a grid; the accessory view takes a
// row of its own under them.
#include "export/SavePanel.h"

#include "platform/foundation/Localisation.h"
#include "platform/image/UniformType.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>

namespace {

// The toolkit's name for the file name field of its dialog.
const char* const kFileNameFieldName = "fileNameEdit";

// "JPEG image (*.jpg *.jpeg *.jpe)" style filter of one type, its extensions in both cases.
QString filterFor(const QString& type)
{
    const QString extension = UniformType::preferredExtension(type);
    QStringList patterns;
    for (const QString& candidate : {extension, extension.toUpper()})
        patterns.append(QStringLiteral("*.") + candidate);
    return tr_key(UniformType::displayName(type)) + QStringLiteral(" (") +
           patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

SavePanel::SavePanel(QWidget* parent) : QFileDialog(parent)
{
    setObjectName(QStringLiteral("savePanel"));
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setAccessibleName(tr_key("Save"));
    if (QLineEdit* field = fileNameField())
        field->setAccessibleName(tr_key("Save As:"));
}

SavePanel::~SavePanel() = default;

void SavePanel::setAccessoryView(QWidget* view)
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!view || !grid)
        return;
    accessoryView_ = view;
    grid->addWidget(view, grid->rowCount(), 0, 1, grid->columnCount());
    view->show();
}

void SavePanel::setAllowedFileType(const QString& type)
{
    allowedFileType_ = type;
    setNameFilter(filterFor(type));
    setDefaultSuffix(UniformType::preferredExtension(type));
    retypeFileName();
}

void SavePanel::setDirectoryAndName(const QString& folder, const QString& baseName)
{
    if (!folder.isEmpty())
        setDirectory(folder);
    selectFile(baseName);
}

QString SavePanel::chosenPath() const
{
    if (result() != QDialog::Accepted)
        return {};
    return selectedFiles().value(0);
}

QLineEdit* SavePanel::fileNameField() const
{
    return findChild<QLineEdit*>(QLatin1String(kFileNameFieldName));
}

QString SavePanel::fileNameForType(const QString& fileName, const QString& type)
{
    const QString extension = UniformType::preferredExtension(type);
    if (fileName.isEmpty() || extension.isEmpty())
        return fileName;
    const QString suffix = QFileInfo(fileName).suffix();
    if (!suffix.isEmpty() && UniformType::forExtension(suffix) == type)
        return fileName;
    if (!suffix.isEmpty() && !UniformType::forExtension(suffix).isEmpty())
        return fileName.chopped(suffix.size()) + extension;
    return fileName + QLatin1Char('.') + extension;
}

void SavePanel::retypeFileName()
{
    QLineEdit* field = fileNameField();
    if (!field || field->text().isEmpty())
        return;
    // A folder typed to go into keeps its name.
    if (QFileInfo(directory().absoluteFilePath(field->text())).isDir())
        return;
    field->setText(fileNameForType(field->text(), allowedFileType_));
}

void SavePanel::accept()
{
    retypeFileName();
    QFileDialog::accept();
}
