// Building the multipart body of a photo upload (a caption and a 60 MB photo) into the request's
// private body file, against the reference of copying the same photo into a new file in the same
// 256 KB pieces on the same file system (removed afterwards, as the request removes its body
// file). The form reads the photo once more than the copy, to make sure the boundary is not in
// it; the third line has the boundary in the middle of the photo, so the photo is read up to it,
// then again whole with the lengthened boundary, then copied. Each case runs five times; the
// median is reported with MB/s and its ratio to the copy (goal: below 2 for a usual photo).
#include "sharing/http/QNFormDataRequest.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qsizetype photoBytes = 60 * 1000 * 1000;
constexpr qint64 copyPiece = 256 * 1024;
constexpr int runs = 5;

bool writePhoto(const QString& path, bool holdsBoundary)
{
    QByteArray bytes(photoBytes, Qt::Uninitialized);
    QRandomGenerator generator(60);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    if (holdsBoundary)
        bytes.replace(photoBytes / 2, 19, "\r\n--0xKhTmLbOuNdArY");
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Copies into a new file and removes it, as a request does with its body file.
bool copyInPieces(const QString& source, const QString& destination)
{
    QFile in(source), out(destination);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    QByteArray piece(copyPiece, Qt::Uninitialized);
    bool written = true;
    for (qint64 count; written && (count = in.read(piece.data(), copyPiece)) > 0;)
        written = out.write(piece.constData(), count) == count;
    out.close();
    return out.remove() && written;
}

bool buildForm(const QString& photo)
{
    auto request = QNFormDataRequest::requestWithURL(QUrl("http://127.0.0.1/photos"));
    request->addPostValue(QStringLiteral("A day at the harbour"), QStringLiteral("caption"));
    request->addFile(photo, QStringLiteral("source"));
    request->buildPostBody();
    return !request->error() && request->postLength() > std::uint64_t(photoBytes);
}

double medianSeconds(const std::function<bool()>& work)
{
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (!work()) {
            std::fprintf(stderr, "a run failed\n");
            std::exit(1);
        }
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

void report(const char* name, double seconds, double reference)
{
    std::printf("%-34s %7.1f ms %7.1f MB/s  ratio %.2f\n", name, seconds * 1e3,
                photoBytes / 1e6 / seconds, seconds / reference);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    // The request's body folder goes under the cache folder: the same file system as the copy.
    qputenv("XDG_CACHE_HOME", folder.filePath("cache").toUtf8());
    QCoreApplication application(argc, argv);
    const QString photo = folder.filePath("photo.jpg");
    const QString marked = folder.filePath("marked.jpg");
    if (!folder.isValid() || !writePhoto(photo, false) || !writePhoto(marked, true)) {
        std::fprintf(stderr, "cannot write the photos\n");
        return 1;
    }
    std::printf("photo: %.0f MB, medians of %d runs\n", photoBytes / 1e6, runs);
    const double reference =
        medianSeconds([&] { return copyInPieces(photo, folder.filePath("copy")); });
    report("copy of the photo (reference)", reference, reference);
    report("form: caption and photo", medianSeconds([&] { return buildForm(photo); }), reference);
    report("form: photo holding the boundary", medianSeconds([&] { return buildForm(marked); }),
           reference);
    return 0;
}
