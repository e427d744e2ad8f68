// QNFormDataRequest: the fields are copied out under their lock when the body is built, so a
// caller adding a field late cannot change a body half written. Every text piece goes through
// stringEncoding; a text the encoding cannot write fails the request rather than going out
// changed.
#include "sharing/http/QNFormDataRequest.h"

#include "sharing/http/MultipartBoundary.h"
#include "sharing/http/QNHTTPRequestError.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringEncoder>

#include <algorithm>

namespace {

// Used as the file name only by the addData and setData overloads that take no file name; addFile
// falls back to the path's last component instead.
const QString defaultFileName = QStringLiteral("file");
const QString defaultContentType = QStringLiteral("application/octet-stream");

QString shortestText(double value)
{
    // The shortest text that reads back as the same double, e.g. 0.1 gives "0.1" rather than
    // seventeen digits, and 3.0 gives "3".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A name or file name as it may stand between the quotes of a part header.
QString dispositionValue(QString text)
{
    // For example, a name a"b becomes a%22b. Only the replacements are new '%' signs; a '%'
    // already in the text is left as it stands.
    return text.replace('"', QLatin1String("%22"))
        .replace('\r', QLatin1String("%0D"))
        .replace('\n', QLatin1String("%0A"));
}

bool staysUnescaped(char byte)
{
    // Works on encoded bytes: any byte above 0x7F is negative as a char, matches no range, and so
    // is always escaped.
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_';
}

template <class Field> void removeFields(QList<Field>& fields, const QString& key)
{
    // Drops every field whose key is exactly key and keeps the others in order; it serves both
    // PostField and FileField, since each has a key.
    fields.removeIf([&](const Field& field) { return field.key == key; });
}

} // namespace

std::shared_ptr<QNFormDataRequest> QNFormDataRequest::requestWithURL(const QUrl& url)
{
    return std::make_shared<QNFormDataRequest>(url);
}

QNFormDataRequest::QNFormDataRequest(const QUrl& url) : QNHTTPRequest(url)
{
}

std::shared_ptr<QNHTTPRequest> QNFormDataRequest::makeRequest(const QUrl& url) const
{
    // Overriding the factory makes the base copy() build a QNFormDataRequest, which the
    // static_cast in copy() depends on.
    return std::make_shared<QNFormDataRequest>(url);
}

std::shared_ptr<QNHTTPRequest> QNFormDataRequest::copy() const
{
    auto request = QNHTTPRequest::copy();
    auto& form = static_cast<QNFormDataRequest&>(*request);
    // Only this request's lock is taken; the new copy is not yet reachable from any other thread.
    std::lock_guard lock(fieldsLock_);
    form.postData_ = postData_;
    form.fileData_ = fileData_;
    form.postFormat_ = postFormat_;
    form.stringEncoding_ = stringEncoding_;
    form.missingFileError_ = missingFileError_;
    return request;
}

// --- Text fields ---

void QNFormDataRequest::addPostValue(const QString& value, const QString& key)
{
    std::lock_guard lock(fieldsLock_);
    // Keys may repeat; each call adds one more field, and fields go out in the order they were
    // added.
    postData_.append({key, value});
}

void QNFormDataRequest::addPostValue(double value, const QString& key)
{
    addPostValue(shortestText(value), key);
}

void QNFormDataRequest::setPostValue(const QString& value, const QString& key)
{
    std::lock_guard lock(fieldsLock_);
    // Removal and append happen under one lock, so no other thread sees the key absent in between.
    removeFields(postData_, key);
    postData_.append({key, value});
}

void QNFormDataRequest::setPostValue(double value, const QString& key)
{
    setPostValue(shortestText(value), key);
}

// --- Blocks and files ---

void QNFormDataRequest::appendFileField(FileField field)
{
    std::lock_guard lock(fieldsLock_);
    fileData_.append(std::move(field));
}

void QNFormDataRequest::removeFileFields(const QString& key)
{
    std::lock_guard lock(fieldsLock_);
    // fileData_ holds both blocks and file paths, so setData also drops files of the key, and
    // setFile also drops blocks.
    removeFields(fileData_, key);
}

void QNFormDataRequest::addData(const QByteArray& data, const QString& key)
{
    addData(data, defaultFileName, {}, key);
}

void QNFormDataRequest::addData(const QByteArray& data, const QString& fileName,
                                const QString& contentType, const QString& key)
{
    appendFileField(
        {data, contentType.isEmpty() ? defaultContentType : contentType, fileName, key});
}

void QNFormDataRequest::setData(const QByteArray& data, const QString& key)
{
    setData(data, defaultFileName, {}, key);
}

void QNFormDataRequest::setData(const QByteArray& data, const QString& fileName,
                                const QString& contentType, const QString& key)
{
    // The removal and the add take the lock separately.
    removeFileFields(key);
    addData(data, fileName, contentType, key);
}

void QNFormDataRequest::addFile(const QString& path, const QString& key)
{
    addFile(path, {}, {}, key);
}

void QNFormDataRequest::addFile(const QString& path, const QString& fileName,
                                const QString& contentType, const QString& key)
{
    const QFileInfo file(path);
    // isFile is false both for a path that does not exist and for a folder.
    if (!file.isFile()) {
        std::lock_guard lock(fieldsLock_);
        // Nobody may be listening yet: the failure waits for the start.
        if (!missingFileError_)
            missingFileError_ =
                QNHTTPRequestError::make(QNHTTPRequestError::InternalErrorWhileBuildingRequest,
                                         QStringLiteral("No file exists at %1").arg(path));
    }
    // An empty guessed type, like an empty given one, ends as application/octet-stream; without a
    // file name, "/tmp/a/beach.jpg" is sent as "beach.jpg".
    const QString type = contentType.isEmpty() ? mimeTypeForFileAtPath(path) : contentType;
    appendFileField({path, type.isEmpty() ? defaultContentType : type,
                     fileName.isEmpty() ? file.fileName() : fileName, key});
}

void QNFormDataRequest::setFile(const QString& path, const QString& key)
{
    setFile(path, {}, {}, key);
}

void QNFormDataRequest::setFile(const QString& path, const QString& fileName,
                                const QString& contentType, const QString& key)
{
    removeFileFields(key);
    addFile(path, fileName, contentType, key);
}

// --- Properties ---

QList<QNFormDataRequest::PostField> QNFormDataRequest::postData() const
{
    std::lock_guard lock(fieldsLock_);
    return postData_;
}

QList<QNFormDataRequest::FileField> QNFormDataRequest::fileData() const
{
    std::lock_guard lock(fieldsLock_);
    return fileData_;
}

QNFormDataRequest::PostFormat QNFormDataRequest::postFormat() const
{
    std::lock_guard lock(fieldsLock_);
    return postFormat_;
}

void QNFormDataRequest::setPostFormat(PostFormat format)
{
    std::lock_guard lock(fieldsLock_);
    postFormat_ = format;
}

QStringConverter::Encoding QNFormDataRequest::stringEncoding() const
{
    std::lock_guard lock(fieldsLock_);
    return stringEncoding_;
}

void QNFormDataRequest::setStringEncoding(QStringConverter::Encoding encoding)
{
    std::lock_guard lock(fieldsLock_);
    stringEncoding_ = encoding;
}

QString QNFormDataRequest::charsetName() const
{
    // The encoding's name lowered, e.g. "UTF-8" becomes "utf-8", as written into Content-Type.
    return QString::fromLatin1(QStringConverter::nameForEncoding(stringEncoding())).toLower();
}

// --- Text into bytes ---

std::optional<QByteArray> QNFormDataRequest::encoded(const QString& text) const
{
    QStringEncoder encoder(stringEncoding());
    QByteArray bytes = encoder.encode(text);
    // A character the encoding cannot represent sets the error; the bytes are dropped instead of
    // being sent with substitutes.
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

QString QNFormDataRequest::encodeURL(const QString& text) const
{
    const auto bytes = encoded(text);
    // buildPostBody rejects unwritable fields first, so inside a body this empty result does not
    // arise.
    if (!bytes)
        return {};
    static const char hexDigits[] = "0123456789ABCDEF";
    QString escaped;
    escaped.reserve(bytes->size() * 3);
    for (const char byte : *bytes) {
        if (staysUnescaped(byte)) {
            escaped += QLatin1Char(byte);
            continue;
        }
        // Cast to unsigned so that the shift of a high byte is not negative: "é" in UTF-8 is 0xC3
        // 0xA9; 0xC3 >> 4 is 12 ('C') and 0xC3 & 0xF is 3, giving "%C3%A9".
        const auto value = static_cast<unsigned char>(byte);
        escaped += QLatin1Char('%');
        escaped += QLatin1Char(hexDigits[value >> 4]);
        escaped += QLatin1Char(hexDigits[value & 0xF]);
    }
    return escaped;
}

void QNFormDataRequest::appendPostString(const QString& text)
{
    // An unwritable text appends nothing. The boundary and header templates are ASCII, and the
    // fields were checked before any building.
    appendPostData(encoded(text).value_or(QByteArray()));
}

bool QNFormDataRequest::writable(std::initializer_list<QString> texts) const
{
    // Stops at the first text that cannot be encoded.
    return std::all_of(texts.begin(), texts.end(),
                       [this](const QString& text) { return encoded(text).has_value(); });
}

std::optional<Error> QNFormDataRequest::unwritableField(const Form& form) const
{
    std::optional<QString> key;
    for (const PostField& field : form.posts) {
        // Once a key is found, the !key test skips every later check, so the first failing field
        // is reported, text fields before files.
        if (!key && !writable({field.key, field.value}))
            key = field.key;
    }
    for (const FileField& file : form.files) {
        if (!key && !writable({file.key, file.fileName, file.contentType}))
            key = file.key;
    }
    if (!key)
        return std::nullopt;
    return QNHTTPRequestError::make(
        QNHTTPRequestError::InternalErrorWhileBuildingRequest,
        QStringLiteral("The form field \"%1\" cannot be written in %2").arg(*key, charsetName()));
}

// --- The body ---

QNFormDataRequest::Form QNFormDataRequest::snapshot() const
{
    std::lock_guard lock(fieldsLock_);
    // The recorded missing-file error travels with the fields, so the failure check reads the same
    // moment as the body.
    return {postData_, fileData_, missingFileError_};
}

void QNFormDataRequest::buildPostBody()
{
    // Without this guard, a second call would append the whole form to the body again.
    if (haveBuiltPostBody())
        return;
    const Form form = snapshot();
    // With no fields at all, nothing is written here, but the base still finishes the request.
    if (!form.posts.isEmpty() || !form.files.isEmpty()) {
        // A missing file is reported ahead of any encoding failure.
        std::optional<Error> failure = form.missingFile;
        if (!failure)
            failure = unwritableField(form);
        if (failure) {
            failWithError(*failure);
            // Returning here skips the base build, so a failed request gets no body.
            return;
        }
        if (!form.files.isEmpty())
            setShouldStreamPostDataFromDisk(true);
        if (postFormat() == PostFormat::URLEncoded)
            buildURLEncodedPostBody(form);
        else
            buildMultipartFormDataPostBody(form);
    }
    QNHTTPRequest::buildPostBody();
}

void QNFormDataRequest::buildURLEncodedPostBody(const Form& form)
{
    // A form with files is always sent as multipart.
    if (!form.files.isEmpty()) {
        // Stored back, so postFormat() reads multipart afterwards.
        setPostFormat(PostFormat::MultipartFormData);
        buildMultipartFormDataPostBody(form);
        return;
    }
    addRequestHeader(
        QStringLiteral("Content-Type"),
        QStringLiteral("application/x-www-form-urlencoded; charset=%1").arg(charsetName()));
    QStringList pairs;
    for (const PostField& field : form.posts)
        pairs << encodeURL(field.key) + '=' + encodeURL(field.value);
    appendPostString(pairs.join('&'));
}

QString QNFormDataRequest::boundaryFor(const Form& form) const
{
    QList<QByteArray> blocks;
    QStringList paths;
    for (const PostField& field : form.posts)
        blocks << encoded(field.value).value_or(QByteArray());
    for (const FileField& file : form.files) {
        if (const auto* path = std::get_if<QString>(&file.data))
            paths << *path;
        else
            blocks << std::get<QByteArray>(file.data);
    }
    return QString::fromLatin1(MultipartBoundary::choose(blocks, paths));
}

void QNFormDataRequest::buildMultipartFormDataPostBody(const Form& form)
{
    const QString boundary = boundaryFor(form);
    // The separator opens with CRLF, which ends the previous part's content, so no content gets a
    // trailing CRLF of its own.
    const QString separator = QStringLiteral("\r\n--%1\r\n").arg(boundary);

    addRequestHeader(QStringLiteral("Content-Type"),
                     QStringLiteral("multipart/form-data; charset=%1; boundary=%2")
                         .arg(charsetName(), boundary));
    // The first boundary has no leading CRLF, since it opens the body.
    appendPostString(QStringLiteral("--%1\r\n").arg(boundary));
    for (qsizetype i = 0; i < form.posts.size(); ++i) {
        const PostField& field = form.posts[i];
        appendPostString(QStringLiteral("Content-Disposition: form-data; name=\"%1\"\r\n\r\n")
                             .arg(dispositionValue(field.key)));
        appendPostString(field.value);
        // A separator goes only between parts, never after the last one, because the closing line
        // brings its own CRLF. One value and one file give "--B\r\n", header, value,
        // "\r\n--B\r\n", file part, "\r\n--B--\r\n".
        if (i + 1 < form.posts.size() || !form.files.isEmpty())
            appendPostString(separator);
    }
    for (qsizetype i = 0; i < form.files.size(); ++i) {
        appendFilePart(form.files[i]);
        if (i + 1 < form.files.size())
            appendPostString(separator);
    }
    appendPostString(QStringLiteral("\r\n--%1--\r\n").arg(boundary));
}

void QNFormDataRequest::appendFilePart(const FileField& file)
{
    appendPostString(
        QStringLiteral("Content-Disposition: form-data; name=\"%1\"; filename=\"%2\"\r\n")
            .arg(dispositionValue(file.key), dispositionValue(file.fileName)));
    appendPostString(QStringLiteral("Content-Type: %1\r\n\r\n").arg(file.contentType));
    if (const auto* path = std::get_if<QString>(&file.data))
        appendPostDataFromFile(*path);
    else
        appendPostData(std::get<QByteArray>(file.data));
}
