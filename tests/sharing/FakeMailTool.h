#pragma once
// A stand-in for xdg-email, first on PATH while it lives: each run records its arguments and a
// copy of the attached file (as the tool saw it when it ran) in a folder of its own, then ends
// with the exit status set by exitWith(). It lives in a temporary folder of its own, so tests
// run side by side.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>

namespace sharingtest {

class FakeMailTool {
public:
    FakeMailTool() : oldPath_(qgetenv("PATH"))
    {
        QDir(folder_.path()).mkpath("bin");
        QDir(folder_.path()).mkpath("calls");
        writeTool(QDir(folder_.path()).filePath("bin/xdg-email"));
        qputenv("PATH", QDir(folder_.path()).filePath("bin").toUtf8() + ":" + oldPath_);
        qputenv("FAKE_MAIL_CALLS", callsFolder().toUtf8());
        exitWith(0);
    }
    ~FakeMailTool()
    {
        qputenv("PATH", oldPath_);
        qunsetenv("FAKE_MAIL_CALLS");
        qunsetenv("FAKE_MAIL_EXIT");
    }

    void exitWith(int status) { qputenv("FAKE_MAIL_EXIT", QByteArray::number(status)); }
    // Takes the tool off PATH, so that starting it fails.
    void uninstall() { QFile::remove(QDir(folder_.path()).filePath("bin/xdg-email")); }

    QString callsFolder() const { return QDir(folder_.path()).filePath("calls"); }
    // The finished runs' folders.
    QStringList calls() const
    {
        QStringList done;
        for (const QString& call : QDir(callsFolder()).entryList({"call.*"}, QDir::Dirs))
            if (QFile::exists(QDir(callsFolder()).filePath(call + "/done")))
                done << QDir(callsFolder()).filePath(call);
        return done;
    }
    static QStringList arguments(const QString& call)
    {
        QFile file(QDir(call).filePath("argv"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(0));
        arguments.removeLast(); // after the last terminator
        return arguments;
    }
    static QString attachmentCopy(const QString& call)
    {
        return QDir(call).filePath("attachment.jpg");
    }

private:
    static void writeTool(const QString& path)
    {
        QFile tool(path);
        tool.open(QIODevice::WriteOnly);
        tool.write("#!/bin/sh\n"
                   "call=$(mktemp -d \"$FAKE_MAIL_CALLS/call.XXXXXX\")\n"
                   "previous=\n"
                   "for argument in \"$@\"; do\n"
                   "  printf '%s\\0' \"$argument\" >> \"$call/argv\"\n"
                   "  [ \"$previous\" = --attach ] && cp \"$argument\" \"$call/attachment.jpg\"\n"
                   "  previous=$argument\n"
                   "done\n"
                   "touch \"$call/done\"\n"
                   "exit \"$FAKE_MAIL_EXIT\"\n");
        tool.close();
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir folder_;
    QByteArray oldPath_;
};

} // namespace sharingtest
