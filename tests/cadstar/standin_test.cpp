// The stand-in Cadstar program: the design files it refuses, one server per socket name, and the sample designs.

#include "standin-model/designmodel.h"
#include "cadstar/socketclient.h"
#include "cadstartesting.h"
#include "qtprint.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

using namespace hexlet::test;
using hexlet::cadstar::DesignComponent;
using hexlet::cadstar::DesignModel;

namespace {

// What one run of the program left behind. When it did not start, did not end in time or crashed,
// exitCode keeps its -1 and err stays empty; the tests expect 1 or 2, so such a run cannot pass
// for a refusal.
struct StandinRun {
    int exitCode = -1;
    QString err;
};

StandinRun runStandin(const QStringList& args, const QString& socket = uniqueSocketName())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HEXLET_CADSTAR_SOCKET"), socket);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HEXLET_CADSTAR_STANDIN), args);
    StandinRun r;
    if (!p.waitForStarted() || !p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

TEST(Standin, ADesignFileItCannotReadStopsItWithTheReason)
{
    // The reasons are matched as parts of the error text. Indexes in them count from 0, so the
    // second component, the one without a name, is components[1]. Types 0 and 6 lie just outside
    // the range 1 to 5.
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {"{\"version\": \"4.0\", \"type\": 1", "not a design file (JSON)"},
        {"[1, 2]", "design: must be a JSON object"},
        {"{\"type\": 1}", "design: \"version\" is missing"},
        {"{\"version\": \"4.0\", \"type\": \"PCB\"}", "design: \"type\" must be a whole number"},
        {"{\"version\": \"4.0\", \"type\": 0}", "design: \"type\" must be 1 to 5 (1 PCB, 2 schematic, 3 to 5 other types), not 0"},
        {"{\"version\": \"4.0\", \"type\": 6}", "\"type\" must be 1 to 5 (1 PCB, 2 schematic, 3 to 5 other types), not 6"},
        {"{\"version\": \"4.0\", \"type\": -2147483648}", "not -2147483648"},
        {"{\"version\": \"4.0\", \"type\": 1, \"components\": [{\"name\": \"R1\"}, {\"x\": 5}]}",
         "components[1]: \"name\" is missing"},
        {"{\"version\": \"4.0\", \"type\": 1, \"components\": [{\"name\": \"R1\", \"x\": 1.5}]}",
         "components[0]: \"x\" must be a whole number"},
        {"{\"version\": \"4.0\", \"type\": 1, \"components\": [{\"name\": \"R1\", \"attributes\": [\"Cost\"]}]}",
         "components[0].attributes[0]: must be an object"},
        {"{\"version\": \"4.0\", \"type\": 1, \"selection\": [\"R9\"]}", "selection[0]: no component \"R9\""},
        {"{\"version\": \"4.0\", \"type\": 1, \"library\": [{\"number\": \"X\"}]}", "library[0]: \"name\" is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        TestFolder dir;
        dir.write(QStringLiteral("bad.json"), QByteArray(c.json));
        const StandinRun r = runStandin({dir.file(QStringLiteral("bad.json"))});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("cadstar-standin: ") + dir.file(QStringLiteral("bad.json"))))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.reason))) << r.err.toStdString();
    }

    TestFolder dir;
    const StandinRun missing = runStandin({dir.file(QStringLiteral("none.json"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QLatin1String("cannot open"))) << missing.err.toStdString();
    // Exit code 2 stands for a command line the program cannot use, apart from 1 for a design file
    // it cannot use: here no file at all, then a --stop-after value that is not a number.
    EXPECT_EQ(runStandin({}).exitCode, 2);
    EXPECT_EQ(runStandin({QStringLiteral("--stop-after"), QStringLiteral("x"), QStringLiteral("d.json")}).exitCode, 2);
}

TEST(Standin, ASecondStandinOnTheSameSocketIsRefused)
{
    const QString socket = uniqueSocketName();
    TestFolder dir;
    dir.write(QStringLiteral("d.json"), QByteArray("{\"version\": \"4.0\", \"type\": 1}"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HEXLET_CADSTAR_SOCKET"), socket);
    QProcess holder;
    holder.setProcessEnvironment(env);
    holder.start(QStringLiteral(HEXLET_CADSTAR_STANDIN), {dir.file(QStringLiteral("d.json"))});
    ASSERT_TRUE(holder.waitForStarted());
    // The holder must be serving before the next one starts, or the two would race for the socket.
    // Its first output is taken as the sign; the third run below checks that this output says
    // "serving".
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    const StandinRun second = runStandin({dir.file(QStringLiteral("d.json"))}, socket);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.err.contains(QLatin1String("another Cadstar already serves"))) << second.err.toStdString();
    // A socket file left behind by a stand-in that ended is taken over.
    holder.kill();
    holder.waitForFinished();

    QProcess third;
    third.setProcessEnvironment(env);
    third.start(QStringLiteral(HEXLET_CADSTAR_STANDIN), {dir.file(QStringLiteral("d.json"))});
    ASSERT_TRUE(third.waitForStarted());
    ASSERT_TRUE(third.waitForReadyRead(10000));
    EXPECT_TRUE(third.readAllStandardOutput().contains("serving"));
    // A failed call gives an empty optional, which value_or turns into an empty version, so a
    // failure and an empty answer both fail here.
    EXPECT_FALSE(hexlet::cadstar::attachToCadstar(socket).GetCadstarVersion().value_or(QString()).isEmpty());
    third.kill();
    third.waitForFinished();
}

// Collects the values of the attributes called name over the whole design, in component order and
// with repeats kept. A component whose attributes are absent counts as one with an empty list.
QStringList attributeValues(const DesignModel& m, const QString& name)
{
    QStringList out;
    for (const DesignComponent& c : m.components)
        for (const auto& a : c.attributes.value_or(std::vector<hexlet::cadstar::DesignAttribute>{}))
            if (a.name == name)
                out << a.value;
    return out;
}

TEST(Standin, SampleDesignsHoldWhatTheDemoShows)
{
    // The fixtures folder lies in tests/, beside which the samples are.
    const QDir samples(QDir::cleanPath(QStringLiteral(HEXLET_FIXTURES "/../../samples/designs")));
    QString why;
    const std::optional<DesignModel> pcb = DesignModel::load(samples.filePath(QStringLiteral("demo-board.json")), &why);
    ASSERT_TRUE(pcb) << why.toStdString();
    const std::optional<DesignModel> sch =
        DesignModel::load(samples.filePath(QStringLiteral("demo-schematic.json")), &why);
    ASSERT_TRUE(sch) << why.toStdString();
    EXPECT_EQ(pcb->type, 1);
    EXPECT_EQ(sch->type, 2);
    EXPECT_EQ(DesignModel::windowTitleFor(sch->version), QStringLiteral("Zuken-Redac Cadstar"));

    // Cadstar's library holds every part of the sample parts library, but for one the PCB leaves out so that
    // "Add to design" can show "Part not found in Cadstar library".
    QStringList parts;
    QFile lib(QDir::cleanPath(QStringLiteral(HEXLET_FIXTURES "/../../samples/library/hexdemo.lib")));
    ASSERT_TRUE(lib.open(QIODevice::ReadOnly));
    // A part's entry starts with a dot and its name runs to the first space. In a line starting
    // ".SW-TACT-6MM " the space is at index 12, so mid(1, 11) takes the 11 characters of the name.
    // The .END line starts with a dot as well and has to be left out.
    for (const QByteArray& line : lib.readAll().split('\n'))
        if (line.startsWith('.') && !line.startsWith(".END"))
            parts << QString::fromUtf8(line.mid(1, line.indexOf(' ') - 1));
    // A part added to hexdemo.lib changes this count and must go into the sample designs'
    // libraries too, at the same place in the order.
    ASSERT_EQ(parts.size(), 36);
    // Cadstar's library also holds the trimmer POT-10K-3362, which the sample parts library lacks, so that the
    // design load's cross-check asks about it.
    parts << QStringLiteral("POT-10K-3362");
    for (const DesignModel* m : {&*pcb, &*sch}) {
        QStringList library;
        for (const auto& p : m->library)
            library << p.name;
        QStringList expected = parts;
        if (m == &*pcb)
            expected.removeOne(QStringLiteral("SW-TACT-6MM"));
        // Lists are equal only in the same order, so each design's library must follow hexdemo.lib
        // and end with the trimmer.
        EXPECT_EQ(library, expected);
        // Every part used is one the library holds, and one component has none.
        int partless = 0;
        // Parts are checked against the full list and not against the design's own library, so the
        // PCB may use SW-TACT-6MM although its library leaves it out.
        for (const DesignComponent& c : m->components) {
            if (c.part)
                EXPECT_TRUE(parts.contains(c.part->name)) << c.part->name.toStdString();
            else
                ++partless;
        }
        EXPECT_GE(partless, 1);
        // The values of the two variants are pooled, so a value asked for below need occur in just
        // one of them.
        QSet<QString> values;
        for (const QString& v : attributeValues(*m, QStringLiteral("stv_Economy")) + attributeValues(*m, QStringLiteral("stv_Standard")))
            values.insert(v);
        EXPECT_TRUE(values.contains(QStringLiteral("Fit")));
        EXPECT_TRUE(values.contains(QStringLiteral("Not-Fitted")));
        EXPECT_TRUE(values.contains(QStringLiteral(".")));
        EXPECT_TRUE(values.contains(QStringLiteral("RES-10K-0805")));  // an alternate part
        EXPECT_FALSE(attributeValues(*m, QStringLiteral("Cost")).isEmpty());
        EXPECT_FALSE(attributeValues(*m, QStringLiteral("Supplier")).isEmpty());
    }
    // The schematic draws U1 twice, first without its part name.
    QStringList u1;
    for (const DesignComponent& c : sch->components)
        if (c.name == QLatin1String("U1"))
            u1 << (c.part ? c.part->name : QString());
    // A component without a part adds an empty string, so the order of the two U1 entries is part
    // of what is checked.
    EXPECT_EQ(u1, (QStringList{QString(), QStringLiteral("IC-LM358-SO8")}));
}

}  // namespace

namespace {

// Reads a sample design as raw JSON. ASSERT macros work only in functions that return void, so a
// file that does not open is reported with EXPECT and the caller gets an empty array.
QByteArray sampleDesign(const char* file)
{
    QFile f(QDir::cleanPath(QStringLiteral(HEXLET_FIXTURES "/../../samples/designs/")) + QLatin1Char('/') +
            QLatin1String(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    return f.readAll();
}

// What the stand-in writes back, it reads again as the same design: writing what it read gives the same text.
TEST(Standin, WhatItWritesItReadsBackAsTheSameDesign)
{
    // The cases written out here hold what is easily lost in writing: a part that is there but has
    // an empty name, a design that is not open, attributes given as null, and type 0, which
    // fromJson takes although the program refuses a file with it.
    const struct {
        const char* what;
        QByteArray json;
    } cases[] = {
        {"the sample PCB", sampleDesign("demo-board.json")},
        {"the sample schematic", sampleDesign("demo-schematic.json")},
        {"the test design", QJsonDocument(testDesign()).toJson()},
        {"a part given as \"\"", "{\"version\": \"4.0\", \"type\": 2, \"components\": [{\"name\": \"U1\", \"part\": \"\"},"
                                 " {\"name\": \"U2\", \"part\": \"IC-1\"}], \"library\": [\"\", \"IC-1\"]}"},
        {"no design open, a one-line title", "{\"version\": \"3.0.1\", \"type\": 5, \"open\": false, \"title\": \"T\","
                                             " \"name\": \"rel.pcb\", \"components\": [{\"name\": \"X\","
                                             " \"attributes\": null}]}"},
        {"only what is required", "{\"version\": \"\", \"type\": 0}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        const std::optional<DesignModel> read = DesignModel::fromJson(c.json, QStringLiteral("/f"), &why);
        ASSERT_TRUE(read) << why.toStdString();
        const QByteArray written = read->toJson();
        const std::optional<DesignModel> again = DesignModel::fromJson(written, QStringLiteral("/f"), &why);
        ASSERT_TRUE(again) << why.toStdString() << "\n" << written.toStdString();
        // The two written texts are compared, not the source, whose spacing and left-out fields
        // may differ. Equal texts alone prove too little: a part dropped in writing would be
        // missing from both. The comparisons with the first reading below catch that.
        EXPECT_EQ(QString::fromUtf8(again->toJson()), QString::fromUtf8(written));
        EXPECT_EQ(again->components.size(), read->components.size());
        EXPECT_EQ(again->library.size(), read->library.size());
        for (size_t i = 0; i < read->components.size(); ++i) {
            const DesignComponent& a = read->components[i];
            const DesignComponent& b = again->components[i];
            // Presence is compared apart from the name, because a missing part and a part named ""
            // both give an empty string in the next check.
            EXPECT_EQ(a.part.has_value(), b.part.has_value()) << i;
            EXPECT_EQ(a.part ? a.part->name : QString(), b.part ? b.part->name : QString()) << i;
            EXPECT_EQ(a.attributes.has_value(), b.attributes.has_value()) << i;
        }
    }
}

// The stand-in saves a design holding a part given as "" and a second stand-in serves the saved file: the part
// is still there, with an empty name.
TEST(Standin, ReopensADesignItSaved)
{
    QJsonObject design = testDesign();
    QJsonArray comps = design.value(QStringLiteral("components")).toArray();
    comps.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("U1")}, {QStringLiteral("part"), QString()}});
    // toArray() returned a copy, so the lengthened array has to be put back.
    design.insert(QStringLiteral("components"), comps);
    TestCadstar first(Via::Socket, design);
    ASSERT_TRUE(first.running());
    const std::optional<hexlet::cadstar::Design> d = first.attach().GetCurrentDesign();
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->SaveDesign());

    TestFolder dir;
    QFile::copy(first.designFile(), dir.file(QStringLiteral("saved.json")));
    QString why;
    const std::optional<DesignModel> saved = DesignModel::load(dir.file(QStringLiteral("saved.json")), &why);
    ASSERT_TRUE(saved) << why.toStdString();
    QFile f(dir.file(QStringLiteral("saved.json")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject savedJson = QJsonDocument::fromJson(f.readAll()).object();
    TestCadstar second(Via::Socket, savedJson);
    ASSERT_TRUE(second.running());
    hexlet::cadstar::Component u1;
    // The optional must hold true: neither false nor an empty optional passes.
    ASSERT_EQ(second.attach().GetCurrentDesign()->GetComponents()->Find(QStringLiteral("U1"), u1),
              std::optional<bool>(true));
    EXPECT_EQ(u1.GetPartName(), QString());
    const std::optional<hexlet::cadstar::Part> part = u1.GetPart();
    // GetPart has to give a part that is not Nothing, which sets a part named "" apart from no
    // part at all.
    ASSERT_TRUE(part);
    EXPECT_FALSE(part->isNothing());
    EXPECT_EQ(part->GetName(), QString());
}

}  // namespace
