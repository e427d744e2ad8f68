#pragma once
// Applications for tests that start other programs through desktop entries: while it lives, only
// the entries of a folder of its own are installed (XDG_DATA_HOME and XDG_DATA_DIRS point there),
// and each application it installs records the files it is started with.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace testsupport {

// Applications only from a folder of this test: the user's and the system's are left out.
class FakeApplications {
public:
    FakeApplications()
        : oldDataHome_(qgetenv("XDG_DATA_HOME")), oldDataDirs_(qgetenv("XDG_DATA_DIRS"))
    {
        QDir(folder_.path()).mkpath("home/applications");
        QDir(folder_.path()).mkpath("system");
        qputenv("XDG_DATA_HOME", QDir(folder_.path()).filePath("home").toUtf8());
        qputenv("XDG_DATA_DIRS", QDir(folder_.path()).filePath("system").toUtf8());
    }
    ~FakeApplications()
    {
        qputenv("XDG_DATA_HOME", oldDataHome_);
        qputenv("XDG_DATA_DIRS", oldDataDirs_);
    }

    // An application with that desktop id whose program records the files it is given.
    void install(const QString& desktopId)
    {
        const QString program = QDir(folder_.path()).filePath(desktopId + ".sh");
        writeFile(program, QStringLiteral(
                               "#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                               .arg(recordFor(desktopId)));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeEntry(desktopId, program);
    }
    // An application with that desktop id whose program is missing: it is installed, but no
    // attempt to start it succeeds.
    void installUnstartable(const QString& desktopId)
    {
        writeEntry(desktopId, QDir(folder_.path()).filePath(desktopId + ".missing"));
    }
    // The files the application was started with, once it has run.
    std::optional<QStringList> filesGivenTo(const QString& desktopId) const
    {
        QFile record(recordFor(desktopId));
        if (!record.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(record.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QString recordFor(const QString& desktopId) const
    {
        return QDir(folder_.path()).filePath(desktopId + ".files");
    }
    void writeEntry(const QString& desktopId, const QString& program) const
    {
        writeFile(QDir(folder_.path()).filePath("home/applications/" + desktopId),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=\"%2\" %F\n")
                      .arg(desktopId, program));
    }
    static void writeFile(const QString& path, const QString& text)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
    }

    QTemporaryDir folder_;
    QByteArray oldDataHome_;
    QByteArray oldDataDirs_;
};

} // namespace testsupport
