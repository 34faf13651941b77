// Walks a design of 10,000 components through the socket client, calling per component every member the design
// load calls, against the stand-in's server on a thread of its own, and compares the time per call with its floor.
//
// The floor does the same conversation the plainest fast way: a plain Unix-domain socket with blocking POSIX
// read() and write() on both ends, the server on another thread. Each request is a prebuilt frame of the size the
// client's request had; the server reads it whole (its length, then its payload), takes the answer's size from the
// payload's first four bytes and writes a frame of the size the stand-in's reply had. Nothing of Qt's socket
// machinery, the protocol's coding or the design model is shared with the floor.
//
// Prints the time per call of both and `call ratio R` (walk / floor; target 2).

#include "cadstar/automation.h"
#include "cadstar/protocol.h"
#include "cadstar/socketclient.h"
#include "standinthread.h"
#include "standin-model/designmodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace hexlet::cadstar;

namespace {

constexpr int kComponents = 10000;
constexpr int kRounds = 5;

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

bool writeAll(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put <= 0)
            return false;
        p += put;
        n -= size_t(put);
    }
    return true;
}

// The floor's server: answers each frame on one connection with a frame of the payload size its first four
// payload bytes ask for, until the client hangs up.
void echoServe(int fd)
{
    std::vector<char> in;
    std::vector<char> out;
    for (;;) {
        quint32 length;
        if (!readExactly(fd, reinterpret_cast<char*>(&length), 4))
            break;
        in.resize(length);
        if (!readExactly(fd, in.data(), length) || length < 4)
            break;
        quint32 answer;
        std::memcpy(&answer, in.data(), 4);
        out.assign(size_t(answer) + 4, '\0');
        std::memcpy(out.data(), &answer, 4);
        if (!writeAll(fd, out.data(), out.size()))
            break;
    }
    ::close(fd);
}

// A connected pair of plain Unix-domain sockets, the server end served on a thread of its own.
class PlainSocketFloor {
public:
    PlainSocketFloor()
    {
        const QByteArray path = QFile::encodeName(QDir::tempPath() + QStringLiteral("/hexlet-bench-floor-") +
                                                  QString::number(QCoreApplication::applicationPid()));
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path, path.constData(), std::min<size_t>(size_t(path.size()), sizeof a.sun_path - 1));
        ::unlink(a.sun_path);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener, 1) != 0) {
            std::fprintf(stderr, "bench_cadstar: cannot listen on %s\n", path.constData());
            std::exit(1);
        }
        server_ = std::thread([listener] {
            const int fd = ::accept(listener, nullptr, nullptr);
            ::close(listener);
            if (fd >= 0)
                echoServe(fd);
        });
        client_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(client_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
            std::fprintf(stderr, "bench_cadstar: the floor's server does not answer\n");
            std::exit(1);
        }
        ::unlink(a.sun_path);
    }
    ~PlainSocketFloor()
    {
        ::close(client_);
        server_.join();
    }

    // The same frames, prebuilt, each written and its answer read whole before the next.
    double seconds(const std::vector<std::pair<qsizetype, qsizetype>>& sizes)
    {
        std::vector<std::vector<char>> frames;
        frames.reserve(sizes.size());
        for (const auto& [request, reply] : sizes) {
            std::vector<char> f(size_t(request), '\0');
            const quint32 length = quint32(request - 4);
            const quint32 answer = quint32(reply - 4);
            std::memcpy(f.data(), &length, 4);
            std::memcpy(f.data() + 4, &answer, 4);
            frames.push_back(std::move(f));
        }
        std::vector<char> in;
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < frames.size(); ++i) {
            if (!writeAll(client_, frames[i].data(), frames[i].size())) {
                std::fprintf(stderr, "bench_cadstar: the floor's server stopped\n");
                std::exit(1);
            }
            quint32 length;
            if (!readExactly(client_, reinterpret_cast<char*>(&length), 4)) {
                std::fprintf(stderr, "bench_cadstar: the floor's server stopped\n");
                std::exit(1);
            }
            in.resize(length);
            if (!readExactly(client_, in.data(), length) || qsizetype(length) + 4 != sizes[i].second) {
                std::fprintf(stderr, "bench_cadstar: the floor's answer is not the size asked for\n");
                std::exit(1);
            }
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::thread server_;
    int client_ = -1;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString standinName = QStringLiteral("hexlet-bench-cadstar-") + pid;

    auto sizing = std::make_shared<SizingChannel>(std::make_shared<DesignModel>(benchDesign()));
    const int calls = walkDesign(applicationOn(sizing));

    DesignModel served = benchDesign();
    hexlet::bench::StandinThread standin(served, standinName);
    standin.startAndWait();
    PlainSocketFloor floor;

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
        floorBest = std::min(floorBest, floor.seconds(sizing->sizes));
    }

    qsizetype bytes = 0;
    for (const auto& [request, reply] : sizing->sizes)
        bytes += request + reply;
    const double walkUs = walkBest * 1e6 / calls;
    const double floorUs = floorBest * 1e6 / calls;
    std::fprintf(stderr, "design walk: %d components, %d calls (%.1f bytes a call there and back), %.2f us per call\n",
                kComponents, calls, double(bytes) / calls, walkUs);
    std::fprintf(stderr, "floor: the same %d bare requests and answers over a plain Unix-domain socket, %.2f us per call\n",
                 calls, floorUs);
    std::printf("call ratio %.2f\n", walkUs / floorUs);
    return 0;
}
