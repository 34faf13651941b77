#include "cadstar/socketclient.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace hexlet::cadstar {

namespace {

// The file of the local socket `name`, as QLocalServer makes it: a name without a folder lies in the temporary
// folder.
QByteArray socketPath(const QString& name)
{
    return QFile::encodeName(QDir::isAbsolutePath(name) ? name : QDir::tempPath() + QLatin1Char('/') + name);
}

void setReceiveTimeout(int fd, qint64 ms)
{
    ms = std::max<qint64>(ms, 1);
    const timeval t{time_t(ms / 1000), suseconds_t((ms % 1000) * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
}

// One connection; each call writes its request and waits for the reply with plain blocking reads and writes on
// the socket (a call is one write and, as a rule, one read). A call that gets no whole answer in time, or whose
// connection broke, fails, and every later call on the connection fails at once.
class SocketChannel final : public Channel {
public:
    explicit SocketChannel(int timeoutMs) : timeoutMs_(timeoutMs) {}
    ~SocketChannel() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool connectTo(const QString& name)
    {
        const QByteArray path = socketPath(name);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (name.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd_ < 0)
            return false;
        // Connecting may wait while the server's queue of new connections is full; it waits no longer than a call.
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            pollfd p{fd_, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof error;
            if (errno != EAGAIN && errno != EINPROGRESS)
                return giveUp();
            if (::poll(&p, 1, timeoutMs_) != 1 || ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
                error != 0)
                return giveUp();
        }
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0)
            return giveUp();
        setReceiveTimeout(fd_, timeoutMs_);
        return true;
    }

    std::optional<Reply> call(const Request& request) override
    {
        if (fd_ < 0)
            return std::nullopt;
        out_.truncate(0);
        appendFrame(out_, request);
        if (!writeAll()) {
            giveUp();
            return std::nullopt;
        }
        QDeadlineTimer deadline(timeoutMs_);
        bool timeoutShortened = false;
        Reply reply;
        for (;;) {
            switch (takeFrame(in_, reply)) {
            case Taken::Done:
                if (timeoutShortened)
                    setReceiveTimeout(fd_, timeoutMs_);
                return reply;
            case Taken::Bad:
                giveUp();
                return std::nullopt;
            case Taken::Incomplete:
                break;
            }
            if (timeoutShortened || !in_.isEmpty()) {
                // A reply in pieces: the rest must come within what is left of the call's time.
                const qint64 left = deadline.remainingTime();
                if (left <= 0) {
                    giveUp();
                    return std::nullopt;
                }
                setReceiveTimeout(fd_, left);
                timeoutShortened = true;
            }
            if (!readSome()) {
                giveUp();
                return std::nullopt;
            }
        }
    }

private:
    bool writeAll()
    {
        const char* p = out_.constData();
        size_t n = size_t(out_.size());
        while (n > 0) {
            const ssize_t put = ::send(fd_, p, n, MSG_NOSIGNAL);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            p += put;
            n -= size_t(put);
        }
        return true;
    }

    // Appends what has arrived to in_, waiting for it up to the receive timeout; false when nothing came in time
    // or the connection ended.
    bool readSome()
    {
        constexpr qsizetype kChunk = 4096;
        const qsizetype had = in_.size();
        in_.resize(had + kChunk);
        ssize_t got;
        do
            got = ::recv(fd_, in_.data() + had, size_t(kChunk), 0);
        while (got < 0 && errno == EINTR);
        in_.resize(had + std::max<ssize_t>(got, 0));
        return got > 0;
    }

    bool giveUp()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        return false;
    }

    int fd_ = -1;
    QByteArray out_;
    QByteArray in_;
    int timeoutMs_;
};

}  // namespace

QString cadstarServerName()
{
    const QString name = qEnvironmentVariable("HEXLET_CADSTAR_SOCKET");
    return name.isEmpty() ? QStringLiteral("Cadstar.Application") : name;
}

Application attachToCadstar(const QString& serverName, int timeoutMs)
{
    auto channel = std::make_shared<SocketChannel>(timeoutMs);
    if (!channel->connectTo(serverName))
        return Application();
    return applicationOn(channel);
}

}  // namespace hexlet::cadstar
