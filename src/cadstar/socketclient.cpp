#include "cadstar/socketclient.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace hexlet::cadstar {

namespace {

// One connection; each call waits for its reply. A call that gets no whole answer in time, or whose connection
// broke, fails, and every later call on the connection fails at once.
class SocketChannel final : public Channel {
public:
    explicit SocketChannel(int timeoutMs) : timeoutMs_(timeoutMs) {}

    bool connectTo(const QString& name)
    {
        socket_.connectToServer(name);
        return socket_.waitForConnected(timeoutMs_);
    }

    std::optional<Reply> call(const Request& request) override
    {
        if (broken_)
            return std::nullopt;
        out_.clear();
        appendFrame(out_, request);
        if (socket_.write(out_) != out_.size()) {
            giveUp();
            return std::nullopt;
        }
        socket_.flush();
        QDeadlineTimer deadline(timeoutMs_);
        Reply reply;
        for (;;) {
            in_.append(socket_.readAll());
            switch (takeFrame(in_, reply)) {
            case Taken::Done:
                return reply;
            case Taken::Bad:
                giveUp();
                return std::nullopt;
            case Taken::Incomplete:
                break;
            }
            if (socket_.state() != QLocalSocket::ConnectedState ||
                !socket_.waitForReadyRead(int(deadline.remainingTime()))) {
                giveUp();
                return std::nullopt;
            }
        }
    }

private:
    void giveUp()
    {
        broken_ = true;
        socket_.abort();
    }

    QLocalSocket socket_;
    QByteArray out_;
    QByteArray in_;
    int timeoutMs_;
    bool broken_ = false;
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
