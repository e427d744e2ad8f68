// Photo uploads against the Flickr fake: the multipart form as a server reads it (GMime), the
// text fields signed and the photo not, the progress of the body, and a photo file that is gone.
#include "FlickrRequestTest.h"

#include "sharing/http/QNHTTPRequestError.h"
#include "support/TestData.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>

using testsupport::FlickrFake;
using testsupport::FormPart;

namespace {

class OFFlickrAPIRequestUploadTest : public FlickrRequestTest {
protected:
    // Bytes standing in for a JPEG: random, so that no run of them looks like a boundary twice.
    static QByteArray photoBytes(qsizetype size)
    {
        // Qt::Uninitialized leaves the bytes for fillRange to write. fillRange writes size / 4
        // 32-bit words, so every byte is set only when size is a multiple of 4, which 600 * 1024
        // is.
        QByteArray bytes(size, Qt::Uninitialized);
        // The fixed seed makes every run produce the same photo bytes.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
        return bytes;
    }

    // The values hold characters that both form encoding and signing must escape and keep intact:
    // '&', '=', double quotes, a CR LF pair and non-ASCII letters.
    const OFFlickrAPIRequest::Arguments arguments{
        {"title", "Beach & sun = fun"},
        {"description", "\u00dcn\u00efcode\r\nand two lines"},
        {"tags", "sea \"sand\" 2048"},
        {"is_public", "0"},
        {"is_friend", "1"},
    };
};

TEST_F(OFFlickrAPIRequestUploadTest, ThePhotoGoesUpWithSignedFieldsAndReportsItsProgress)
{
    testsupport::ScratchDir folder;
    const QByteArray photo = photoBytes(600 * 1024);
    const QString path = QString::fromStdString(folder.file("photo.jpg").string());
    {
        // The photo is written in its own scope, so this QFile is closed and flushed before the
        // second QFile below reads the same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photo);
    }
    signIn();
    QFile file(path);
    QBuffer buffer;
    buffer.setData(photo);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // The same bytes go up once from a file and once from a memory buffer, and each run must
    // produce the same form.
    const std::vector<std::pair<const char*, QIODevice*>> streams{{"a file", &file},
                                                                  {"bytes in memory", &buffer}};
    for (const auto& [name, stream] : streams) {
        SCOPED_TRACE(name);
        // Cleared so that each stream's events and progress are checked on their own.
        recorder.events.clear();
        recorder.progress.clear();
        request->uploadImageStream(*stream, "Lumivex_image.jpg", "image/jpeg", arguments);
        ASSERT_TRUE(recorder.waitForEvents(1));
        // gtest evaluates a streamed message only when the check fails, so lastError is read only
        // after an event other than "completed".
        ASSERT_EQ(recorder.events, std::vector<std::string>{"completed"})
            << recorder.lastError->localizedDescription().toStdString();
        EXPECT_EQ(recorder.lastResponse["photoid"].toMap()["_text"].toString(),
                  q(FlickrFake::photoID));

        // Vector equality is order-sensitive. The form must hold the text fields in the iteration
        // order of arguments, each with an empty file name and content type, and then the photo as
        // the last part.
        const std::vector<FormPart> parts = fake.uploads().back();
        std::vector<FormPart> expected;
        for (auto it = arguments.begin(); it != arguments.end(); ++it)
            expected.push_back({it.key().toStdString(), "", "", it.value().toStdString()});
        expected.push_back({"photo", "Lumivex_image.jpg", "image/jpeg", photo.toStdString()});
        EXPECT_EQ(parts, expected);

        const auto sent = fake.requestsFor("/services/upload/").back();
        // Every progress report must carry this body length as its total and never go backwards.
        // The last report must equal the length exactly, so the whole multipart body is counted
        // and not only the photo.
        const long long length = std::stoll(sent.header("Content-Length"));
        ASSERT_FALSE(recorder.progress.empty());
        for (std::size_t i = 0; i < recorder.progress.size(); ++i) {
            EXPECT_EQ(recorder.progress[i].total, length);
            if (i > 0) {
                EXPECT_GE(recorder.progress[i].sent, recorder.progress[i - 1].sent);
            }
        }
        EXPECT_EQ(recorder.progress.back().sent, length);

        // Only parts without a file name, which are the text fields, go to verify. Verification
        // passing without the photo shows that the signature is computed without it.
        testsupport::OAuthGate::FormFields fields;
        for (const FormPart& part : parts) {
            if (part.fileName.empty())
                fields.emplace_back(part.name, part.bytes);
        }
        EXPECT_TRUE(fake.verify(sent, FlickrFake::accessSecret, fields).valid);
        // Changing the first field's value must break verification, which shows that the fields
        // are part of the signature.
        fields.front().second = "changed";
        EXPECT_FALSE(fake.verify(sent, FlickrFake::accessSecret, fields).valid)
            << "the fields are signed";
    }
    // front() sits in the failure message, so it is called only when refusals is non-empty.
    EXPECT_TRUE(fake.refusals().empty()) << fake.refusals().front();
}

TEST_F(OFFlickrAPIRequestUploadTest, APhotoFileThatIsGoneFailsTheUpload)
{
    signIn();
    QFile missing("/nonexistent/quorvel/photo.jpg");
    request->uploadImageStream(missing, "Lumivex_image.jpg", "image/jpeg", arguments);
    ASSERT_TRUE(recorder.waitForEvents(1));
    // The failure arrives as a single event. The next check shows that no request reaches the
    // upload endpoint.
    EXPECT_EQ(recorder.events, std::vector<std::string>{"failed QNHTTPRequestErrorDomain 6"});
    EXPECT_TRUE(fake.requestsFor("/services/upload/").empty());
}

} // namespace
