// The socket client and the stand-in's server against a far end that misbehaves: replies in pieces, garbage,
// oversized lengths, a connection closed half-way and a Cadstar that never answers.

#include "cadstar/protocol.h"
#include "cadstar/socketclient.h"
#include "cadstartesting.h"
#include "qtprint.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QtEndian>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

using namespace hexlet::cadstar;
using namespace hexlet::test;

namespace {

// Where a local socket of that name lies (a name without a folder is taken in the temporary folder).
sockaddr_un addressOf(const QString& name)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + name);
    std::memcpy(a.sun_path, path.constData(), std::min<size_t>(size_t(path.size()), sizeof a.sun_path - 1));
    return a;
}

bool readExactly(int fd, char* p, size_t n)
{
    while (n > 0) {
        const ssize_t got = ::read(fd, p, n);
        if (got <= 0)
            return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    size_t n = size_t(bytes.size());
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put <= 0)
            return false;
        p += put;
        n -= size_t(put);
    }
    return true;
}

// A Cadstar made of a plain socket: it accepts one connection and, for each request it reads whole, runs the
// next step of its script with the connection.
class ScriptedServer {
public:
    using Step = std::function<void(int fd)>;
    explicit ScriptedServer(std::vector<Step> steps) : name_(uniqueSocketName()), steps_(std::move(steps))
    {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un a = addressOf(name_);
        ::unlink(a.sun_path);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(listener_, 1), 0);
        thread_ = std::thread([this] { run(); });
    }
    ~ScriptedServer()
    {
        thread_.join();
        ::close(listener_);
        ::unlink(addressOf(name_).sun_path);
    }
    const QString& name() const { return name_; }

private:
    void run()
    {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 10000) != 1)
            return;  // nobody came
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0)
            return;
        for (const Step& step : steps_) {
            char length[4];
            if (!readExactly(fd, length, 4))
                break;
            QByteArray payload(qsizetype(qFromLittleEndian<quint32>(length)), '\0');
            if (!readExactly(fd, payload.data(), size_t(payload.size())))
                break;
            step(fd);
        }
        // Waits for the client to hang up, so that a step's bytes are read before the connection ends.
        char c;
        while (::read(fd, &c, 1) > 0) {
        }
        ::close(fd);
    }

    QString name_;
    std::vector<Step> steps_;
    int listener_ = -1;
    std::thread thread_;
};

QByteArray replyFrame(const Reply& r)
{
    QByteArray out;
    appendFrame(out, r);
    return out;
}

ScriptedServer::Step send(const QByteArray& bytes)
{
    return [bytes](int fd) { writeAll(fd, bytes); };
}

const QByteArray kVersion = replyFrame(Reply::success(QStringLiteral("4.1.0")));

TEST(SocketClient, AReplyArrivingInPiecesIsReadWhole)
{
    const QByteArray reply = replyFrame(Reply::success(QStringLiteral("a text of some length, Ärger µ")));
    ScriptedServer server({send(kVersion), [&](int fd) {
                               for (char c : reply) {
                                   writeAll(fd, QByteArray(1, c));
                                   std::this_thread::sleep_for(std::chrono::milliseconds(2));
                               }
                           }});
    const Application app = attachToCadstar(server.name(), 2000);
    EXPECT_EQ(app.GetCadstarVersion(), QStringLiteral("4.1.0"));
    EXPECT_EQ(app.GetCadstarVersion(), QStringLiteral("a text of some length, Ärger µ"));
}

// After a reply it cannot read, the client gives the connection up: that call and every later one fail, at
// once rather than after the call's wait.
TEST(SocketClient, GarbageOrAnOversizedLengthEndsTheConnection)
{
    QByteArray badTag = QByteArray("\x03\0\0\0\x01\x01\x09", 7);
    QByteArray oversized(4, '\0');
    qToLittleEndian(kMaxFramePayload + 1, oversized.data());
    const struct {
        const char* what;
        QByteArray reply;
    } cases[] = {{"an unknown value tag", badTag}, {"an oversized length", oversized},
                 {"a length of 4 GB", QByteArray("\xff\xff\xff\xff", 4)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServer server({send(kVersion), send(c.reply), send(kVersion)});
        const Application app = attachToCadstar(server.name(), 5000);
        ASSERT_EQ(app.GetCadstarVersion(), QStringLiteral("4.1.0"));
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(app.GetCadstarVersion(), std::nullopt);
        EXPECT_EQ(app.GetCadstarVersion(), std::nullopt);
        EXPECT_LT(t.elapsed(), 2000);
    }
}

TEST(SocketClient, AConnectionClosedHalfWayOrACadstarThatNeverAnswersFails)
{
    {
        const QByteArray reply = replyFrame(Reply::success(QStringLiteral("4.1.0")));
        ScriptedServer server({[&](int fd) {
            writeAll(fd, reply.left(reply.size() - 2));
            ::shutdown(fd, SHUT_RDWR);
        }});
        const Application app = attachToCadstar(server.name(), 5000);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(app.GetCadstarVersion(), std::nullopt);
        EXPECT_LT(t.elapsed(), 2000);
    }
    {
        ScriptedServer server({[](int) {}});  // reads the request and says nothing
        const Application app = attachToCadstar(server.name(), 300);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(app.GetCadstarVersion(), std::nullopt);
        EXPECT_GE(t.elapsed(), 250);
        EXPECT_EQ(app.GetCurrentDesign(), std::nullopt);  // given up: fails at once
        EXPECT_LT(t.elapsed(), 2000);
    }
}

// A socket name may also be a full path, as for QLocalServer.
TEST(SocketClient, AttachesToASocketGivenByItsFullPath)
{
    TestFolder dir;
    dir.write(QStringLiteral("d.json"), QByteArray("{\"version\": \"4.2\", \"type\": 1}"));
    const QString path = dir.file(QStringLiteral("cadstar.sock"));
    QProcess standin;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HEXLET_CADSTAR_SOCKET"), path);
    standin.setProcessEnvironment(env);
    standin.start(QStringLiteral(HEXLET_CADSTAR_STANDIN), {dir.file(QStringLiteral("d.json"))});
    ASSERT_TRUE(standin.waitForStarted());
    ASSERT_TRUE(standin.waitForReadyRead(10000));
    EXPECT_EQ(attachToCadstar(path).GetCadstarVersion(), QStringLiteral("4.2"));
    // Nothing listens under a name that is too long for a socket, nor where no socket is.
    EXPECT_TRUE(attachToCadstar(QString(200, QLatin1Char('x')), 300).isNothing());
    EXPECT_TRUE(attachToCadstar(dir.file(QStringLiteral("none.sock")), 300).isNothing());
    standin.kill();
    standin.waitForFinished();
}

// A reply larger than the socket takes at once arrives whole, and the replies after it in order.
TEST(StandinServer, AReplyLargerThanTheSocketTakesAtOnceArrivesWhole)
{
    QJsonObject design = testDesign();
    QString title;
    for (int i = 0; title.size() < 3'000'000; ++i)
        title += QStringLiteral("line %1 of a long title Ä\r\n").arg(i);
    title.chop(2);
    design.insert(QStringLiteral("title"), title);
    TestCadstar cad(Via::Socket, design);
    ASSERT_TRUE(cad.running());
    const std::optional<Design> d = cad.attach(5000).GetCurrentDesign();
    ASSERT_TRUE(d);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(d->Title(), title);
        EXPECT_EQ(d->GetType(), 1);
    }
}

int connectRaw(const QString& name)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un a = addressOf(name);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The stand-in closes a connection that sends garbage or an oversized length, and goes on serving the others.
TEST(StandinServer, GarbageClosesOnlyThatConnection)
{
    TestCadstar cad(Via::Socket, testDesign());
    ASSERT_TRUE(cad.running());
    const Application app = cad.attach();
    ASSERT_EQ(app.GetCadstarVersion(), QStringLiteral("4.0.2"));

    QByteArray oversized(4, '\0');
    qToLittleEndian(kMaxFramePayload + 1, oversized.data());
    const QByteArray garbage = QByteArray("\x03\0\0\0\x01\x01\x09", 7);
    for (const QByteArray& bytes : {garbage, oversized}) {
        const int fd = connectRaw(cad.socketName());
        ASSERT_GE(fd, 0);
        const timeval wait{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ASSERT_TRUE(writeAll(fd, bytes));
        char c;
        EXPECT_EQ(::read(fd, &c, 1), 0);  // closed at once, with no answer
        ::close(fd);
    }
    EXPECT_EQ(app.GetCadstarVersion(), QStringLiteral("4.0.2"));
    EXPECT_EQ(cad.attach().GetCadstarVersion(), QStringLiteral("4.0.2"));
}

}  // namespace
