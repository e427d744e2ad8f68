// RegistrationFile: the file is read whole, changed as a list of lines and written back whole.
#include "export/RegistrationFile.h"

#include "export/WholeFile.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// The mode of a registration file Quorvel makes.
constexpr mode_t newFileMode = 0644;

// The file to change: a link's final target, so the user's link stays a link.
QString editedPath(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}

// The file's text; a missing file reads as empty.
int readText(const QString& path, QByteArray* text)
{
    const int error = WholeFile::read(path, text);
    return error == ENOENT ? 0 : error;
}

bool isLine(const QByteArray& candidate, const QString& line)
{
    return candidate.trimmed() == line.trimmed().toUtf8();
}

int writeText(const QString& path, const QByteArray& text)
{
    return WholeFile::write(path, text, WholeFile::existingMode(path, newFileMode));
}

} // namespace

bool RegistrationFile::hasLine(const QString& path, const QString& line)
{
    QByteArray text;
    if (WholeFile::read(path, &text) != 0)
        return false;
    const QByteArrayList lines = text.split('\n');
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QByteArray& candidate) { return isLine(candidate, line); });
}

int RegistrationFile::addLine(const QString& path, const QString& line)
{
    const QString target = editedPath(path);
    QByteArray text;
    if (const int error = readText(target, &text))
        return error;
    if (hasLine(target, line))
        return 0;
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    return writeText(target, text + line.toUtf8() + '\n');
}

int RegistrationFile::removeLine(const QString& path, const QString& line)
{
    const QString target = editedPath(path);
    QByteArray text;
    if (const int error = readText(target, &text))
        return error;
    QByteArrayList lines = text.split('\n');
    const auto kept = std::remove_if(lines.begin(), lines.end(), [&](const QByteArray& candidate) {
        return isLine(candidate, line);
    });
    if (kept == lines.end())
        return 0;
    lines.erase(kept, lines.end());
    return writeText(target, lines.join('\n'));
}
