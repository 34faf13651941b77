/*
 * Accepts local connections and answers the framed requests on them from one shared design model.
 * Bytes collect per connection until they form whole requests; the replies to one batch are joined
 * and sent together. When the model gives no reply, every connection is dropped and the stop is
 * signalled.
 */
#include "standin-model/standinserver.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>

namespace hexlet::cadstar {

StandinServer::StandinServer(DesignModel& model, QObject* parent)
    : QObject(parent), model_(model), server_(new QLocalServer(this))
{
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            if (stopped_) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                pending_.remove(socket);
                socket->deleteLater();
            });
            // Requests may have arrived before readyRead was connected, so read once now.
            serve(socket);
        }
    });
}

StandinServer::~StandinServer() = default;

bool StandinServer::listen(const QString& name, QString* why)
{
    if (server_->listen(name))
        return true;
    if (server_->serverError() == QAbstractSocket::AddressInUseError) {
        // The name is taken: a successful connection means a live server, otherwise the name is a
        // leftover and is removed before a second try.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(1000)) {
            if (why)
                *why = QStringLiteral("another Cadstar already serves \"%1\"").arg(name);
            return false;
        }
        QLocalServer::removeServer(name);
        if (server_->listen(name))
            return true;
    }
    if (why)
        *why = QStringLiteral("cannot listen on \"%1\": %2").arg(name, server_->errorString());
    return false;
}

void StandinServer::serve(QLocalSocket* socket)
{
    QByteArray& in = pending_[socket];
    in.append(socket->readAll());
    QByteArray out;
    Request request;
    for (;;) {
        const Taken taken = takeFrame(in, request);
        if (taken == Taken::Incomplete)
            break;
        if (taken == Taken::Bad) {
            // The disconnected handler may erase the entry `in` refers to, so return without
            // touching it again.
            socket->abort();
            pending_.remove(socket);
            return;
        }
        const std::optional<Reply> reply = model_.dispatch(request);
        if (!reply) {
            stop();
            return;
        }
        appendFrame(out, *reply);
    }
    if (!out.isEmpty())
        reply(socket, out);
}

void StandinServer::reply(QLocalSocket* socket, const QByteArray& out)
{
    // Straight onto the socket when nothing waits ahead of it: going through the socket's buffer costs two wake-ups
    // of the event dispatcher for every reply. What the socket does not take at once is left to the buffer.
    qsizetype sent = 0;
    // Sending directly past buffered bytes would put replies out of order.
    if (socket->bytesToWrite() == 0) {
        const ssize_t n = ::send(int(socket->socketDescriptor()), out.constData(), size_t(out.size()),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        // An error counts as nothing sent; if 60 of 100 bytes go out, the last 40 are buffered.
        sent = n > 0 ? qsizetype(n) : 0;
    }
    if (sent < out.size()) {
        socket->write(out.constData() + sent, out.size() - sent);
        socket->flush();
    }
}

void StandinServer::stop()
{
    if (stopped_)
        return;
    // Set before the aborts, whose signals can run other slots; a repeated call then returns at
    // once.
    stopped_ = true;
    server_->close();
    // Accepted sockets are children of server_, so the recursive search finds them.
    for (QLocalSocket* socket : findChildren<QLocalSocket*>())
        socket->abort();
    pending_.clear();
    emit stopped();
}

}  // namespace hexlet::cadstar
