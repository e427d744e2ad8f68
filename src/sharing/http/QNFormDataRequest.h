#pragma once
// The request every sharing panel sends: a form of named text values and named files or blocks of
// bytes. The fields are collected before the start; when the request starts, its body is written
// once, URL-encoded (text only) or as multipart form data (as soon as there is a file or a block),
// with the matching Content-Type, and the request's own body building finishes it (length,
// method). A form with files or blocks is assembled in a private file, photos copied into it in
// pieces, so that a large photo never sits in memory twice.
//
//   auto request = QNFormDataRequest::requestWithURL(QUrl("https://example.org/photos"));
//   request->addPostValue("A day at the beach", "caption");
//   request->addFile(photoPath, "beach.jpg", "image/jpeg", "source");
//   request->setDelegate(this);
//   request->startAsynchronous();
//
// Names and file names go into the part headers with '"', CR and LF percent-escaped, as browsers
// do, so that a name cannot add a part. The boundary is lengthened by random characters when a
// value, block or file holds it.
#include "sharing/http/QNHTTPRequest.h"

#include <QList>
#include <QString>
#include <QStringConverter>

#include <concepts>
#include <mutex>
#include <optional>
#include <variant>

class QNFormDataRequest : public QNHTTPRequest {
public:
    enum class PostFormat { MultipartFormData = 0, URLEncoded = 1 };

    struct PostField {
        QString key;
        QString value;
        bool operator==(const PostField&) const = default;
    };
    struct FileField {
        // The bytes of a block, or the path of a file on disk.
        std::variant<QByteArray, QString> data;
        QString contentType;
        QString fileName;
        QString key;
        bool operator==(const FileField&) const = default;
    };

    static std::shared_ptr<QNFormDataRequest> requestWithURL(const QUrl& url);
    // Use requestWithURL: a request must be owned by a shared pointer before it starts.
    explicit QNFormDataRequest(const QUrl& url);

    std::shared_ptr<QNHTTPRequest> copy() const override;

    // Text fields; a number is sent as its decimal text (a fraction as the shortest that reads
    // back the same), a truth value as 1 or 0.
    void addPostValue(const QString& value, const QString& key);
    void addPostValue(double value, const QString& key);
    template <std::integral Integer> void addPostValue(Integer value, const QString& key)
    {
        addPostValue(integerText(value), key);
    }
    // Removes every text field of key, then adds the value at the end.
    void setPostValue(const QString& value, const QString& key);
    void setPostValue(double value, const QString& key);
    template <std::integral Integer> void setPostValue(Integer value, const QString& key)
    {
        setPostValue(integerText(value), key);
    }

    // Blocks of bytes, sent as files; file name "file" and type "application/octet-stream" when
    // none is given.
    void addData(const QByteArray& data, const QString& key);
    void addData(const QByteArray& data, const QString& fileName, const QString& contentType,
                 const QString& key);
    void setData(const QByteArray& data, const QString& key);
    void setData(const QByteArray& data, const QString& fileName, const QString& contentType,
                 const QString& key);

    // Files on disk, copied into the body when it is built. A path that names no file (or names a
    // folder) is recorded all the same and fails the request with code 6 when it starts.
    // Without a file name the path's last component is sent; without a type, the one its
    // extension suggests.
    void addFile(const QString& path, const QString& key);
    void addFile(const QString& path, const QString& fileName, const QString& contentType,
                 const QString& key);
    void setFile(const QString& path, const QString& key);
    void setFile(const QString& path, const QString& fileName, const QString& contentType,
                 const QString& key);

    QList<PostField> postData() const;
    QList<FileField> fileData() const;
    PostFormat postFormat() const;
    void setPostFormat(PostFormat format);
    QStringConverter::Encoding stringEncoding() const;
    void setStringEncoding(QStringConverter::Encoding encoding);
    // The character set named in Content-Type: "utf-8", "iso-8859-1".
    QString charsetName() const;

    // Writes the form into the body once, then lets the request finish it.
    void buildPostBody() override;
    // Percent-escapes a key or value in stringEncoding: letters, digits, "-", "." and "_" stay,
    // every other byte becomes %XX (upper case). Empty when the text cannot be written in the
    // encoding.
    QString encodeURL(const QString& text) const;

protected:
    std::shared_ptr<QNHTTPRequest> makeRequest(const QUrl& url) const override;

private:
    template <std::integral Integer> static QString integerText(Integer value)
    {
        if constexpr (std::is_signed_v<Integer>)
            return QString::number(qint64(value));
        else
            return QString::number(quint64(value));
    }

    struct Form {
        QList<PostField> posts;
        QList<FileField> files;
        std::optional<Error> missingFile;
    };

    Form snapshot() const;
    void appendFileField(FileField field);
    void removeFileFields(const QString& key);
    std::optional<QByteArray> encoded(const QString& text) const;
    bool writable(std::initializer_list<QString> texts) const;
    std::optional<Error> unwritableField(const Form& form) const;
    void buildURLEncodedPostBody(const Form& form);
    void buildMultipartFormDataPostBody(const Form& form);
    QString boundaryFor(const Form& form) const;
    void appendFilePart(const FileField& file);
    void appendPostString(const QString& text);

    // Fields are added on the caller's thread and read when the body is built on the network
    // thread.
    mutable std::mutex fieldsLock_;
    QList<PostField> postData_;
    QList<FileField> fileData_;
    PostFormat postFormat_ = PostFormat::URLEncoded;
    QStringConverter::Encoding stringEncoding_ = QStringConverter::Utf8;
    // The first file that was missing when added, reported when the request starts.
    std::optional<Error> missingFileError_;
};
