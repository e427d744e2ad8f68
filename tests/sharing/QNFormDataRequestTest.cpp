// Form bodies as the request writes them, read back from where they land (memory, or the private
// body file when there are files or blocks): both layouts, escaping, the two encodings, names that
// try to add a part, a caption holding the boundary; then the failures a form reports when it
// starts, and copies.
#include "RequestTestSupport.h"

#include "sharing/http/MultipartBoundary.h"
#include "sharing/http/QNFormDataRequest.h"
#include "support/TestData.h"
#include "support/net/ScriptedServer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using testsupport::ScratchDir;
using testsupport::ScriptedServer;

namespace {

using Form = QNFormDataRequest;

QString pathIn(const ScratchDir& folder, const std::string& name)
{
    return QString::fromStdString(folder.file(name).string());
}

// The body wherever the request collected it.
QByteArray bodyOf(const QNHTTPRequest& request)
{
    // An empty body file path means the request kept the body in memory. Otherwise the request
    // wrote the body to that file, which happens whenever the form holds files or blocks.
    if (request.postBodyFilePath().isEmpty())
        return request.postBody();
    QFile file(request.postBodyFilePath());
    // A failed open gives a marker text rather than an empty array, so a comparison fails with a
    // readable message instead of quietly matching an empty expected body.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable body file>");
}

QString boundaryOf(const QNHTTPRequest& request)
{
    // Takes the run of non-space characters after "boundary=" at the end of the Content-Type. A
    // URL-encoded form has no match, so captured(1) gives an empty boundary. multipart() then
    // leaves a URL-encoded layout unchanged, because such a layout holds no "|" or "--B".
    const auto match = QRegularExpression("boundary=(\\S+)$")
                           .match(request.requestHeaders().value("Content-Type"));
    return match.captured(1);
}

// A multipart body written with "B" for the boundary and "|" for CR LF, so the table stays legible.
QByteArray multipart(QByteArray layout, const QString& boundary)
{
    // The layout is taken by value, so the caller's table is not changed. For example, with
    // boundary X the layout "--B|" becomes "--X\r\n". Only "--B" is replaced, so content such as
    // "--not the boundary" is left alone.
    return layout.replace('|', "\r\n").replace("--B", "--" + boundary.toLatin1());
}

// Each test gets its own scratch folder, which holds the photo and the file that is removed before
// the start.
class QNFormDataRequestTest : public RequestTest {
protected:
    ScratchDir folder;
};

TEST_F(QNFormDataRequestTest, BodiesAreLaidOutAsTheFieldsAsk)
{
    const QString photo = pathIn(folder, "beach.jpg");
    // The photo's content holds a CR LF followed by "--". The expected bodies show it copied byte
    // for byte between its part headers and the next delimiter.
    writeFile(photo, "JPEG bytes\r\n--not the boundary");
    const QString urlEncoded = "application/x-www-form-urlencoded; charset=utf-8";
    // Multipart Content-Types are checked only up to "boundary=", because the boundary may be
    // lengthened to suit the body.
    const QString multipartType = "multipart/form-data; charset=utf-8; boundary=";

    struct Case {
        const char* name;
        std::function<void(Form&)> fill;
        QString contentType; // multipart: up to the boundary
        QByteArray body;     // multipart: with "B" and "|" (see multipart())
        // True where the body's content holds the fixed boundary, so the request has to choose a
        // longer one.
        bool boundaryLengthened = false;
    };
    const std::vector<Case> cases{
        {"text only: URL-encoded, no & at either end",
         [](Form& f) {
             // addPostValue takes the value first and the key second. The pairs come out in
             // insertion order as "a=1&b=2".
             f.addPostValue("1", "a");
             f.addPostValue("2", "b");
         },
         urlEncoded, "a=1&b=2"},
        {"escaping of & = + space ~ and a letter outside ASCII",
         [](Form& f) {
             // Worked through: "&" becomes %26, "=" becomes %3D and "+" becomes %2B. A space
             // becomes %20, not "+", and "~" becomes %7E. The letter é becomes its two UTF-8
             // bytes, %C3%A9. The characters "-", "_", "." and the digits in "x-y_z.0" stay as
             // they are.
             f.addPostValue("c=d+e f~g é", "a&b");
             f.addPostValue("x-y_z.0", "k");
         },
         urlEncoded, "a%26b=c%3Dd%2Be%20f%7Eg%20%C3%A9&k=x-y_z.0"},
        {"numbers and truth values as their shortest text",
         [](Form& f) {
             f.addPostValue(42, "n");
             // The largest 64-bit unsigned value is written in full as 20 digits, with no sign or
             // exponent.
             f.addPostValue(std::uint64_t(18446744073709551615u), "u");
             f.addPostValue(true, "yes");
             f.addPostValue(0.1, "d");
             f.addPostValue(-2.5, "neg");
             // 1e21 is written in exponent form as "1e+21", whose "+" is then escaped to %2B. 3.0
             // loses its fraction and is written "3". true is written "1".
             f.addPostValue(1e21, "big");
             f.addPostValue(3.0, "whole");
         },
         urlEncoded, "n=42&u=18446744073709551615&yes=1&d=0.1&neg=-2.5&big=1e%2B21&whole=3"},
        {"a key set three times ends once, last",
         [](Form& f) {
             // Adds k, x, k and k, each with its own name as the value. setPostValue then drops
             // all three "k" entries and appends one "k=5" at the end, so x comes first even
             // though k was added first.
             for (const char* key : {"k", "x", "k", "k"})
                 f.addPostValue(key, key);
             f.setPostValue("5", "k");
         },
         urlEncoded, "x=x&k=5"},
        {"text only in multipart: the last field goes straight to the closing",
         [](Form& f) {
             // Setting the format explicitly keeps even a text-only form multipart. Text parts
             // carry only a Content-Disposition, and their values are written raw: "c=d+e f" is
             // not escaped here.
             f.setPostFormat(Form::PostFormat::MultipartFormData);
             f.addPostValue("1", "a");
             f.addPostValue("c=d+e f", "a&b");
         },
         multipartType,
         "--B|Content-Disposition: form-data; name=\"a\"||1|--B|"
         "Content-Disposition: form-data; name=\"a&b\"||c=d+e f|--B--|"},
        {"one block switches a URL-encoded form to multipart",
         [](Form& f) {
             f.addPostValue("1", "a");
             // A block added with only data and key gets the file name "file" and the type
             // application/octet-stream, as the expected body shows.
             f.addData("xyz", "blob");
         },
         multipartType,
         "--B|Content-Disposition: form-data; name=\"a\"||1|--B|"
         "Content-Disposition: form-data; name=\"blob\"; filename=\"file\"|Content-Type: "
         "application/octet-stream||"
         "xyz|--B--|"},
        {"files only: the body starts with the first file",
         [&](Form& f) {
             // The file's part uses its base name, and its type image/jpeg comes from the .jpg
             // extension. With no text fields, the body starts at the first file part.
             f.addFile(photo, "source");
             f.addData("GIF", "a.gif", "image/gif", "extra");
         },
         multipartType,
         "--B|Content-Disposition: form-data; name=\"source\"; "
         "filename=\"beach.jpg\"|Content-Type: image/jpeg||"
         "JPEG bytes|--not the boundary|--B|"
         "Content-Disposition: form-data; name=\"extra\"; filename=\"a.gif\"|Content-Type: "
         "image/gif||GIF|--B--|"},
        {"setting a block or a file replaces those of its key",
         [&](Form& f) {
             f.addData("old", "k");
             f.addData("other", "o");
             f.addData("older", "k");
             // Traced: the blocks start as k, o, k. setData removes both "k" blocks and appends
             // "new", giving o, k. setFile then removes the "o" block and appends the file, giving
             // k, o, the order in the expected body.
             f.setData("new", "k");
             f.setFile(photo, "renamed.jpg", "application/x-photo", "o");
         },
         multipartType,
         "--B|Content-Disposition: form-data; name=\"k\"; filename=\"file\"|Content-Type: "
         "application/octet-stream||"
         "new|--B|Content-Disposition: form-data; name=\"o\"; filename=\"renamed.jpg\"|"
         "Content-Type: application/x-photo||JPEG bytes|--not the boundary|--B--|"},
        {"a quote, CR or LF in a name or file name cannot add a part",
         [](Form& f) {
             // In part headers, a quote becomes %22, CR becomes %0D and LF becomes %0A. The header
             // line therefore cannot be ended early. Other characters, such as "<", stay as they
             // are.
             f.addPostValue("v", "x\"; name=\"evil");
             f.addData("d", "a.jpg\"\r\nContent-Type: text/html\r\n\r\n<script>", "image/jpeg",
                       "k\n");
         },
         multipartType,
         "--B|Content-Disposition: form-data; name=\"x%22; name=%22evil\"||v|--B|"
         "Content-Disposition: form-data; name=\"k%0A\"; "
         "filename=\"a.jpg%22%0D%0AContent-Type: text/html%0D%0A%0D%0A<script>\"|Content-Type: "
         "image/jpeg||d|--B--|"},
        {"a caption and a block holding the boundary lengthen it",
         [](Form& f) {
             // The caption holds CR LF plus the fixed boundary, and the block holds the fixed
             // boundary in closing form. The request must then pick a boundary that starts with
             // the fixed text but is longer. The checks below accept any such choice.
             f.addPostValue("see \r\n--0xKhTmLbOuNdArY\r\n here", "caption");
             f.addData("--0xKhTmLbOuNdArY--", "blob");
         },
         multipartType,
         "--B|Content-Disposition: form-data; name=\"caption\"||see |--0xKhTmLbOuNdArY| here|--B|"
         "Content-Disposition: form-data; name=\"blob\"; filename=\"file\"|Content-Type: "
         "application/octet-stream||"
         "--0xKhTmLbOuNdArY--|--B--|",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = Form::requestWithURL(QUrl("http://example.org/form"));
        c.fill(*request);
        // The body is built without sending anything, so its headers, format and where it was
        // stored can be read straight after.
        request->buildPostBody();
        ASSERT_FALSE(request->error()) << request->error()->localizedDescription().toStdString();
        const QString contentType = request->requestHeaders().value("Content-Type");
        const QString boundary = boundaryOf(*request);
        EXPECT_TRUE(contentType.startsWith(c.contentType)) << contentType.toStdString();
        // A case is treated as multipart when its expected Content-Type is exactly the multipart
        // prefix.
        const bool isMultipart = c.contentType == multipartType;
        if (isMultipart) {
            EXPECT_TRUE(boundary.startsWith(MultipartBoundary::fixed));
            // The boundary must equal the fixed one unless the case expects it lengthened, and be
            // longer only in that case.
            EXPECT_EQ(boundary != MultipartBoundary::fixed, c.boundaryLengthened)
                << boundary.toStdString();
            EXPECT_EQ(request->postFormat(), Form::PostFormat::MultipartFormData);
        }
        const QByteArray expected = isMultipart ? multipart(c.body, boundary) : c.body;
        EXPECT_EQ(bodyOf(*request), expected);
        EXPECT_EQ(request->requestMethod(), "POST");
        // Content-Length is compared with the expected bytes, which already hold the boundary
        // actually chosen, so the length must count that boundary's real size.
        EXPECT_EQ(request->requestHeaders().value("Content-Length"),
                  QString::number(expected.size()));
        // Text-only forms, multipart ones included, stay in memory. Any file or block sends the
        // body to the private file on disk.
        EXPECT_EQ(request->shouldStreamPostDataFromDisk(), !request->fileData().isEmpty())
            << "files and blocks are collected on disk";
    }
}

TEST_F(QNFormDataRequestTest, Latin1WritesEachCharacterAsOneByte)
{
    struct Case {
        Form::PostFormat format;
        QByteArray body; // with "B" for the boundary
    };
    const std::vector<Case> cases{
        {Form::PostFormat::URLEncoded, "caf%E9=cr%E8me%20br%FBl%E9e"},
        {Form::PostFormat::MultipartFormData,
         "--B\r\nContent-Disposition: form-data; name=\"caf\xe9\"\r\n\r\ncr\xe8me "
         "br\xfbl\xe9\x65\r\n--B--\r\n"},
    };
    for (const Case& c : cases) {
        auto request = Form::requestWithURL(QUrl("http://example.org/form"));
        // Latin-1 writes é as the single byte E9. The URL-encoded form escapes it as %E9, and the
        // multipart form writes it raw. Both report charset=iso-8859-1.
        request->setStringEncoding(QStringConverter::Latin1);
        request->setPostFormat(c.format);
        request->addPostValue(QString::fromUtf8("crème brûlée"), QString::fromUtf8("café"));
        request->buildPostBody();
        EXPECT_EQ(bodyOf(*request), multipart(c.body, boundaryOf(*request)));
        EXPECT_TRUE(request->requestHeaders().value("Content-Type").contains("charset=iso-8859-1"));
    }
    // The encoder also escapes "~", "'" and "*", not only the space. The form is built with an
    // empty URL because only its encoder is used.
    EXPECT_EQ(Form(QUrl()).encodeURL(" ~'*"), "%20%7E%27%2A");
}

TEST_F(QNFormDataRequestTest, ANonFormBodyIsLeftToTheRequest)
{
    auto request = Form::requestWithURL(QUrl("http://example.org/form"));
    // Raw bytes without any form field are left to the plain request: buildPostBody keeps them as
    // they are and sets no Content-Type.
    request->appendPostData("raw bytes");
    request->buildPostBody();
    EXPECT_EQ(bodyOf(*request), "raw bytes");
    EXPECT_FALSE(request->requestHeaders().contains("Content-Type"));
}

TEST_F(QNFormDataRequestTest, ABadFieldFailsOnceWhenTheRequestStartsAndNothingGoesOut)
{
    const QString vanishing = pathIn(folder, "vanishing.jpg");
    const QString missing = pathIn(folder, "missing.jpg");
    struct Case {
        const char* name;
        std::function<void(Form&)> fill;
        long code;
        QString description;
    };
    // A missing path and a folder both report code 6, "No file exists". A file that was there when
    // added but is gone at the start reports code 8, a read failure. Adding the field does not
    // fail in any of these cases; the failure comes when the request starts.
    const std::vector<Case> cases{
        {"no file at the path", [&](Form& f) { f.addFile(missing, "photo"); }, 6,
         "No file exists at " + missing},
        {"a folder", [&](Form& f) { f.addFile(QDir::tempPath(), "photo"); }, 6,
         "No file exists at " + QDir::tempPath()},
        {"a file gone before the start",
         [&](Form& f) {
             // The file exists while addFile runs and is removed before the request starts.
             writeFile(vanishing, "bytes");
             f.addFile(vanishing, "photo");
             QFile::remove(vanishing);
         },
         8, "Failed to read file at path '" + vanishing + "'"},
        {"a text Latin-1 cannot write",
         [](Form& f) {
             f.setStringEncoding(QStringConverter::Latin1);
             // The euro sign has no Latin-1 byte. The error names both the field's key and the
             // charset.
             f.addPostValue(QString::fromUtf8("10 €"), "price");
         },
         6, "The form field \"price\" cannot be written in iso-8859-1"},
    };
    ScriptedServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = Form::requestWithURL(urlOf(server.url("/form")));
        c.fill(*request);
        RecordingDelegate delegate; // set only after the fields
        run(request, delegate);
        // The delegate sees exactly one call, "failed", and nothing before it.
        EXPECT_EQ(delegate.calls, std::vector<std::string>{"failed"});
        ASSERT_EQ(delegate.failures.size(), 1u);
        EXPECT_EQ(delegate.failures[0].domain(), "QNHTTPRequestErrorDomain");
        EXPECT_EQ(delegate.failures[0].code(), c.code);
        EXPECT_EQ(delegate.failures[0].localizedDescription(), c.description);
        // The bad field stays in the form after the failure: exactly one entry across the file
        // fields and the text fields.
        EXPECT_EQ(request->fileData().size() + request->postData().size(), 1)
            << "the field is kept all the same";
    }
    // No case reached the server, because each failure is reported before anything is sent.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(QNFormDataRequestTest, ACopyHasItsOwnFields)
{
    auto request = Form::requestWithURL(QUrl("http://example.org/form"));
    request->addPostValue("1", "a");
    request->addData("xyz", "blob");
    request->setPostFormat(Form::PostFormat::MultipartFormData);
    request->setStringEncoding(QStringConverter::Latin1);
    request->setRequestMethod("PUT");
    // copy() returns a pointer to the base request. The cast checks that the copy is still a form.
    const auto copy = std::dynamic_pointer_cast<Form>(request->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->postData(), request->postData());
    EXPECT_EQ(copy->fileData(), request->fileData());
    EXPECT_EQ(copy->postFormat(), Form::PostFormat::MultipartFormData);
    EXPECT_EQ(copy->stringEncoding(), QStringConverter::Latin1);
    EXPECT_EQ(copy->requestMethod(), "PUT");
    // Changing the copy's "a" must leave the original's "a" at "1", so the two do not share their
    // field lists.
    copy->setPostValue("2", "a");
    EXPECT_EQ(request->postData(), (QList<Form::PostField>{{"a", "1"}}));
}

} // namespace
