// Forms sent to the scripted server and read back there by outside parsers: a 5 MB photo upload
// by a real MIME parser, and a URL-encoded form by Qt's query decoder.
#include "RequestTestSupport.h"

#include "sharing/http/QNFormDataRequest.h"
#include "support/TestData.h"
#include "support/net/MultipartFormParser.h"
#include "support/net/ScriptedServer.h"

#include <QFile>
#include <QRandomGenerator>
#include <QUrlQuery>

using testsupport::FormPart;
using testsupport::MultipartFormParser;
using testsupport::ScriptedServer;
using testsupport::ServerScript;

namespace {

// Random bytes with line ends and the form's usual boundary inside, as a photo may hold them.
QByteArray photoBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run, so a failure can be reproduced.
    QRandomGenerator generator(28);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    // The replacement text is exactly 25 bytes, the length it overwrites, so the photo stays at
    // the requested size. The photo then holds CR LF, the fixed boundary in closing form and a
    // blank line, midway through.
    bytes.replace(size / 2, 25, "\r\n--0xKhTmLbOuNdArY--\r\n\r\n");
    return bytes;
}

class QNFormDataRequestUploadTest : public RequestTest {
protected:
    // Sends the form to the server and answers what the server received.
    testsupport::RecordedRequest send(const std::shared_ptr<QNFormDataRequest>& request,
                                      ScriptedServer& server)
    {
        RecordingDelegate delegate;
        run(request, delegate);
        // Exactly one "finished" call is expected. The server's record is then awaited before
        // reading it, and at(0) throws if nothing was recorded.
        EXPECT_EQ(delegate.count("finished"), 1);
        EXPECT_TRUE(server.waitForRequests(1));
        return server.requests().at(0);
    }
};

TEST_F(QNFormDataRequestUploadTest, AMultipartPhotoUploadIsReadBackByAMimeParser)
{
    testsupport::ScratchDir folder;
    const QString photoPath = QString::fromStdString(folder.file("harbour at dusk.jpg").string());
    // This is 5 MiB, or 5,242,880 bytes. That is large enough that the request sends the body from
    // its private file on disk.
    const QByteArray photo = photoBytes(5 * 1024 * 1024);
    QFile file(photoPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(photo), photo.size());
    file.close();

    ScriptedServer server;
    server.enqueue("/photos", ServerScript::respond(200, "{\"id\":\"1\"}"));
    auto request = QNFormDataRequest::requestWithURL(urlOf(server.url("/photos")));
    // The caption holds non-ASCII letters, CR LF and the fixed boundary. The request must lengthen
    // the boundary, and the parser must still find exactly three parts.
    const QString caption = QString::fromUtf8("Le port, été\r\n--0xKhTmLbOuNdArY\r\nsecond line");
    request->addPostValue(caption, "caption");
    request->addPostValue(1, "published");
    request->addFile(photoPath, "source");
    const auto received = send(request, server);

    EXPECT_EQ(received.method, "POST");
    // Content-Length must match the bytes the server actually received.
    EXPECT_EQ(received.header("Content-Length"), std::to_string(received.body.size()));
    // The parser takes the boundary from the Content-Type header the request sent.
    const auto parts = MultipartFormParser::parse(received.header("Content-Type"), received.body);
    ASSERT_TRUE(parts);
    const std::vector<FormPart> expected{
        {"caption", "", "", caption.toStdString()},
        {"published", "", "", "1"},
        {"source", "harbour at dusk.jpg", "image/jpeg", photo.toStdString()},
    };
    ASSERT_EQ(parts->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ((*parts)[i].name, expected[i].name);
        EXPECT_EQ((*parts)[i].fileName, expected[i].fileName);
        EXPECT_EQ((*parts)[i].contentType, expected[i].contentType);
        // EXPECT_TRUE is used instead of EXPECT_EQ so that a mismatch prints the two sizes rather
        // than megabytes of content.
        EXPECT_TRUE((*parts)[i].bytes == expected[i].bytes)
            << "the content differs; " << (*parts)[i].bytes.size() << " bytes against "
            << expected[i].bytes.size();
    }
}

TEST_F(QNFormDataRequestUploadTest, AUrlEncodedFormIsReadBackByAQueryDecoder)
{
    // The key "message" appears twice. addPostValue keeps both, and the decoder returns them in
    // order. The fields also cover an empty value and a literal "%".
    const QList<std::pair<QString, QString>> fields{
        {"message", QString::fromUtf8("a&b=c+d e~f é ✓\nnext line")},
        {"key with spaces", "100%"},
        {"empty", ""},
        {"message", "a second value of the same key"},
    };
    ScriptedServer server;
    server.enqueue("/status", ServerScript::respond(200, "ok"));
    auto request = QNFormDataRequest::requestWithURL(urlOf(server.url("/status")));
    for (const auto& [key, value] : fields)
        request->addPostValue(value, key);
    const auto received = send(request, server);

    EXPECT_EQ(received.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    const QUrlQuery query(QString::fromStdString(received.body));
    // Fully decoding the query must give back the same keys and values, in the same order, as were
    // added.
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded), fields);
}

} // namespace
