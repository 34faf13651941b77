// Walks a design of 10,000 components through the socket client, calling per component every member the design
// load calls, and compares the time per call with its floor: the same sequence of bare requests and answers, of
// the same sizes, over the same kind of local socket, to a server that only echoes a frame of the asked size.
//
// Prints the time per call of both and `call ratio R` (walk / floor).

#include "cadstar/automation.h"
#include "standin-model/designmodel.h"
#include "cadstar/protocol.h"
#include "cadstar/socketclient.h"
#include "standin-model/standinserver.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSemaphore>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace hexlet::cadstar;

namespace {

constexpr int kComponents = 10000;
constexpr int kRounds = 3;

DesignModel benchDesign()
{
    DesignModel m;
    m.version = QStringLiteral("4.1.0");
    m.type = 1;
    m.name = QStringLiteral("/designs/bench.pcb");
    for (int i = 0; i < kComponents; ++i) {
        DesignComponent c;
        c.name = QStringLiteral("R%1").arg(i + 1);
        c.part = DesignPart{QStringLiteral("RES-10K-0805"), QStringLiteral("RC0805FR-0710KL"),
                            QStringLiteral("Resistor 10k 1% 0805")};
        c.footprint = QStringLiteral("0805");
        c.alternate = QStringLiteral("0805_HD");
        c.mirrored = i % 2;
        c.x = 100000 + i * 10;
        c.y = 200000 + i * 7;
        c.orientation = (i % 4) * 900;
        DesignModel::setAttribute(c, QStringLiteral("stv_Standard"), QStringLiteral("Fit"));
        DesignModel::setAttribute(c, QStringLiteral("stv_Economy"), i % 3 ? QStringLiteral("Not-Fitted")
                                                                          : QStringLiteral("RES-4K7-0805"));
        DesignModel::setAttribute(c, QStringLiteral("Tolerance"), QStringLiteral("1%"));
        DesignModel::setAttribute(c, QStringLiteral("Supplier"), QStringLiteral("Yageo"));
        DesignModel::setAttribute(c, QStringLiteral("Cost"), QStringLiteral("0.02"));
        m.addComponent(std::move(c));
    }
    return m;
}

// The members the design load calls: the list, then per component its name, part, attributes (each attribute's
// name and value), part name, the part's name, number and description, footprint, alternate, side, position
// (each as text) and orientation, and the part name again for the attribute-variant check.
int walkDesign(const Application& app)
{
    int calls = 0;
    const auto count = [&calls](const auto& result) {
        ++calls;
        benchmark::DoNotOptimize(result);
        return result;
    };
    const std::optional<Design> design = count(app.GetCurrentDesign());
    std::optional<ComponentList> list = count(design->GetComponents());
    count(list->GetCount());
    Component c;
    while (count(list->Next(c)).value_or(false)) {
        count(c.Name());
        const std::optional<Part> part = count(c.GetPart());
        std::optional<AttributeList> attributes = count(c.GetAttributes());
        Attribute a;
        while (count(attributes->Next(a)).value_or(false)) {
            count(a.GetName());
            count(a.Value());
        }
        count(c.GetPartName());
        count(part->GetName());
        count(part->GetNumber());
        count(part->GetDescription());
        count(c.GetRefName());
        count(c.GetAltName());
        count(c.GetMirrored());
        count(design->CoordToString(count(c.GetPositionX()).value_or(0)));
        count(design->CoordToString(count(c.GetPositionY()).value_or(0)));
        count(c.GetOrientation());
        count(c.GetPartName());
    }
    return calls;
}

// Records the size of every request and reply frame that passes.
class SizingChannel final : public Channel {
public:
    explicit SizingChannel(std::shared_ptr<DesignModel> model) : model_(std::move(model)) {}
    std::optional<Reply> call(const Request& request) override
    {
        std::optional<Reply> reply = model_->dispatch(request);
        QByteArray frame;
        appendFrame(frame, request);
        const qsizetype requestSize = frame.size();
        frame.clear();
        appendFrame(frame, *reply);
        sizes.push_back({requestSize, frame.size()});
        return reply;
    }
    std::vector<std::pair<qsizetype, qsizetype>> sizes;  // whole frames, length prefix included

private:
    std::shared_ptr<DesignModel> model_;
};

// Answers each frame with a frame of the payload size its first four payload bytes ask for.
class EchoServer : public QObject {
public:
    explicit EchoServer(const QString& name) : server_(new QLocalServer(this))
    {
        connect(server_, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* s = server_->nextPendingConnection())
                connect(s, &QLocalSocket::readyRead, this, [this, s] { echo(s); });
        });
        QLocalServer::removeServer(name);
        server_->listen(name);
    }

private:
    void echo(QLocalSocket* s)
    {
        in_.append(s->readAll());
        QByteArray out;
        for (;;) {
            if (in_.size() < 8)
                break;
            quint32 length;
            std::memcpy(&length, in_.constData(), 4);
            if (quint32(in_.size() - 4) < length)
                break;
            quint32 answer;
            std::memcpy(&answer, in_.constData() + 4, 4);
            out.append(reinterpret_cast<const char*>(&answer), 4);
            out.append(qsizetype(answer), '\0');
            in_.remove(0, qsizetype(length) + 4);
        }
        if (!out.isEmpty()) {
            s->write(out);
            s->flush();
        }
    }
    QLocalServer* server_;
    QByteArray in_;
};

// Runs objects made by `make` on a thread of their own, with its event loop.
class ServerThread : public QThread {
public:
    explicit ServerThread(std::function<QObject*()> make) : make_(std::move(make)) {}
    void startAndWait()
    {
        start();
        ready_.acquire();
    }
    ~ServerThread() override
    {
        quit();
        wait();
    }

protected:
    void run() override
    {
        std::unique_ptr<QObject> served(make_());
        ready_.release();
        exec();
    }

private:
    std::function<QObject*()> make_;
    QSemaphore ready_;
};

// The floor: the same frames, prebuilt, each written and its answer read whole before the next.
double floorSeconds(const QString& name, const std::vector<std::pair<qsizetype, qsizetype>>& sizes)
{
    std::vector<QByteArray> frames;
    frames.reserve(sizes.size());
    for (const auto& [request, reply] : sizes) {
        QByteArray f(request, '\0');
        const quint32 length = quint32(request - 4);
        const quint32 answer = quint32(reply - 4);
        std::memcpy(f.data(), &length, 4);
        std::memcpy(f.data() + 4, &answer, 4);
        frames.push_back(f);
    }
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(3000)) {
        std::fprintf(stderr, "bench_cadstar: the echo server does not answer\n");
        std::exit(1);
    }
    QByteArray in;
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < frames.size(); ++i) {
        socket.write(frames[i]);
        socket.flush();
        const qsizetype want = sizes[i].second;
        for (;;) {
            in.append(socket.readAll());
            if (in.size() >= want)
                break;
            if (!socket.waitForReadyRead(3000)) {
                std::fprintf(stderr, "bench_cadstar: the echo server stopped\n");
                std::exit(1);
            }
        }
        in.remove(0, want);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString standinName = QStringLiteral("hexlet-bench-cadstar-") + pid;
    const QString echoName = QStringLiteral("hexlet-bench-echo-") + pid;

    auto sizing = std::make_shared<SizingChannel>(std::make_shared<DesignModel>(benchDesign()));
    const int calls = walkDesign(applicationOn(sizing));

    DesignModel served = benchDesign();
    ServerThread standin([&] {
        auto* server = new StandinServer(served);
        QString why;
        if (!server->listen(standinName, &why)) {
            std::fprintf(stderr, "bench_cadstar: %s\n", qPrintable(why));
            std::exit(1);
        }
        return server;
    });
    standin.startAndWait();
    ServerThread echo([&] { return new EchoServer(echoName); });
    echo.startAndWait();

    const Application cadstar = attachToCadstar(standinName);
    if (cadstar.isNothing()) {
        std::fprintf(stderr, "bench_cadstar: the stand-in does not answer\n");
        return 1;
    }
    double walkBest = 1e9;
    double floorBest = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const int walked = walkDesign(cadstar);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (walked != calls) {
            std::fprintf(stderr, "bench_cadstar: the walk made %d calls, not %d\n", walked, calls);
            return 1;
        }
        walkBest = std::min(walkBest, seconds);
        floorBest = std::min(floorBest, floorSeconds(echoName, sizing->sizes));
    }

    qsizetype bytes = 0;
    for (const auto& [request, reply] : sizing->sizes)
        bytes += request + reply;
    const double walkUs = walkBest * 1e6 / calls;
    const double floorUs = floorBest * 1e6 / calls;
    std::fprintf(stderr, "design walk: %d components, %d calls (%.1f bytes a call there and back), %.2f us per call\n",
                kComponents, calls, double(bytes) / calls, walkUs);
    std::fprintf(stderr, "floor: the same %d bare requests and answers over a local socket, %.2f us per call\n", calls,
                floorUs);
    std::printf("call ratio %.2f\n", walkUs / floorUs);
    return 0;
}
