#pragma once
// Short movies made at test time with GStreamer's command-line tool: MJPEG frames in a QuickTime
// file, no sound.
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <filesystem>

namespace testmovie {

// True when the tool is installed.
inline bool canMakeMovies()
{
    return !QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0")).isEmpty();
}

// Writes a movie of the given number of frames (15 per second, 160x90) to path; true on success.
inline bool makeMovie(const std::filesystem::path& path, int frames = 45)
{
    QProcess tool;
    tool.start(QStringLiteral("gst-launch-1.0"),
               {QStringLiteral("-q"), QStringLiteral("videotestsrc"),
                QStringLiteral("num-buffers=%1").arg(frames), QStringLiteral("!"),
                QStringLiteral("video/x-raw,width=160,height=90,framerate=15/1"),
                QStringLiteral("!"), QStringLiteral("jpegenc"), QStringLiteral("!"),
                QStringLiteral("qtmux"), QStringLiteral("!"), QStringLiteral("filesink"),
                QStringLiteral("location=%1").arg(QString::fromStdString(path.string()))});
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0 && std::filesystem::exists(path);
}

} // namespace testmovie
