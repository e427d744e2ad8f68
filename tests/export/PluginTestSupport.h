#pragma once
// Helpers of the installer's tests: a temporary home with its own XDG folders, small file
// helpers, and stand-ins for the parts the installer can be given (alerts, running hosts, file
// steps that fail for lack of permission, a privileged runner that records).
#include "export/ModalAlert.h"
#include "export/PlainPlaceWriter.h"
#include "export/PluginEnvironment.h"
#include "export/RunningProcesses.h"
#include "platform/foundation/PrivilegedRunner.h"
#include "support/TestData.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <mutex>
#include <vector>

#include <ostream>

// Test messages show paths as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace plugintest {

// A scratch folder holding a home with config and data folders, and a plug-in store.
class TemporaryHome {
public:
    TemporaryHome()
    {
        QDir().mkpath(configHome());
        QDir().mkpath(dataHome());
    }
    QString root() const { return QString::fromStdString(scratch_.path().string()); }
    QString home() const { return root() + "/home"; }
    QString configHome() const { return home() + "/.config"; }
    QString dataHome() const { return home() + "/.local/share"; }
    QString store() const { return dataHome() + "/quorvel/Plug-Ins"; }
    PluginEnvironment environment() const
    {
        return PluginEnvironment(home(), configHome(), dataHome());
    }

private:
    testsupport::ScratchDir scratch_;
};

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool isLink(const QString& path)
{
    return QFileInfo(path).isSymLink();
}

// Every entry below folder, as paths relative to it, sorted.
inline QStringList entriesBelow(const QString& folder)
{
    QStringList entries;
    const QDir root(folder);
    const auto filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QFileInfo& info : root.entryInfoList(filters)) {
        entries << info.fileName();
        if (info.isDir() && !info.isSymLink())
            for (const QString& inner : entriesBelow(info.filePath()))
                entries << info.fileName() + "/" + inner;
    }
    entries.sort();
    return entries;
}

class RecordingAlert : public ModalAlert {
public:
    void runCritical(const QString& message, const QString& informativeText) override
    {
        alerts.push_back({message, informativeText});
    }
    std::vector<QStringList> alerts;
};

class FixedRunningProcesses : public RunningProcesses {
public:
    explicit FixedRunningProcesses(QStringList running = {}) : running_(std::move(running)) {}
    bool isAnyRunning(const QStringList& names) const override
    {
        for (const QString& name : names)
            if (running_.contains(name))
                return true;
        return false;
    }

private:
    QStringList running_;
};

// The plain steps, except that anything under a protected folder fails as it would for a user
// without write permission there.
class ProtectedTreeWriter : public PlainPlaceWriter {
public:
    explicit ProtectedTreeWriter(QString protectedFolder) : protected_(std::move(protectedFolder))
    {
    }
    int makeFolder(const QString& path) override
    {
        return denied(path) ? EACCES : PlainPlaceWriter::makeFolder(path);
    }
    int copyFile(const QString& source, const QString& destination) override
    {
        return denied(destination) ? EACCES : PlainPlaceWriter::copyFile(source, destination);
    }
    int makeLink(const QString& target, const QString& linkPath) override
    {
        return denied(linkPath) ? EACCES : PlainPlaceWriter::makeLink(target, linkPath);
    }
    int moveFile(const QString& source, const QString& destination) override
    {
        return denied(destination) ? EACCES : PlainPlaceWriter::moveFile(source, destination);
    }
    int removeFile(const QString& path) override
    {
        return denied(path) ? EACCES : PlainPlaceWriter::removeFile(path);
    }
    int removeEmptyFolder(const QString& path) override
    {
        return denied(path) ? EACCES : PlainPlaceWriter::removeEmptyFolder(path);
    }

private:
    bool denied(const QString& path) const { return path.startsWith(protected_ + "/"); }
    QString protected_;
};

// Records each privileged command instead of running it.
class RecordingRunner : public PrivilegedRunner {
public:
    bool isAvailable() const override { return true; }
    bool run(const QString& program, const QStringList& arguments) override
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(QStringList{program} + arguments);
        return true;
    }
    std::vector<QStringList> commands() const
    {
        std::lock_guard lock(mutex_);
        return commands_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<QStringList> commands_;
};

} // namespace plugintest
