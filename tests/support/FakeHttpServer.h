#pragma once
// A one-reply HTTP server on 127.0.0.1 for tests of code that posts to a web service: it answers
// every complete request with one fixed status and body (or never answers), and keeps what it was
// sent. Runs on the test's main thread, so tests must keep the event loop turning while they wait.
#include <QByteArray>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

namespace testsupport {

class FakeHttpServer {
public:
    // replyBody: the body of every reply, or nullopt to never answer.
    explicit FakeHttpServer(std::optional<QByteArray> replyBody, int status = 200)
        : replyBody_(std::move(replyBody)), status_(status)
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { serve(socket); });
            }
        });
    }
    // An address on the server; the path is whatever the caller puts there.
    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/ignored/path").arg(server_.serverPort());
    }

    QByteArray request; // everything received, all connections together
    int connections = 0;

private:
    void serve(QTcpSocket* socket)
    {
        request += socket->readAll();
        const qsizetype headerEnd = request.indexOf("\r\n\r\n");
        if (headerEnd < 0 || !replyBody_)
            return;
        const qsizetype lengthAt = request.toLower().indexOf("content-length:");
        const qsizetype length =
            request.mid(lengthAt + 15, request.indexOf("\r\n", lengthAt) - lengthAt - 15)
                .trimmed()
                .toLongLong();
        if (request.size() < headerEnd + 4 + length)
            return;
        socket->write(
            "HTTP/1.1 " + QByteArray::number(status_) +
            " Reply\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
            QByteArray::number(replyBody_->size()) + "\r\n\r\n" + *replyBody_);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    std::optional<QByteArray> replyBody_;
    int status_;
};

} // namespace testsupport
