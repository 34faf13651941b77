// The design load of a 10,000-component PCB with two variants and three user attributes a component, through the
// stand-in Cadstar's socket, against a database of 20 libraries of 2,000 parts each (the design uses 300 distinct
// part names), cross-check and attribute update on.
//
// The floor: the same member walk through the program's socket client (whose own cost against a plain socket
// bench_cadstar measures), and one prepared insert a row, in one transaction, into a plain SQLite table.
//
// Prints the time of both and `load ratio R` (load / floor).
//
// Meanwhile another process inserts one row into a table of its own every 100 ms, through plain SQLite with a 10 s
// busy timeout, as another seat's write would; `writer-wait-ms N` is the longest any of those inserts waited
// (10000 or more when one gave up).

#include "benchsupport.h"
#include "cadstar/automation.h"
#include "cadstar/designload.h"
#include "cadstar/socketclient.h"
#include "database/librarytables.h"
#include "platform/enginedb.h"
#include "platform/enginestatement.h"
#include "platform/newdatabase.h"
#include "platform/progresssink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <poll.h>
#include <string_view>
#include <unistd.h>

using namespace hexlet;

namespace {

constexpr int kComponents = 10000;
constexpr int kLibraries = 20;
constexpr int kPartsPerLibrary = 2000;
// Parts repeat through i % 300, so the first 100 parts are used by 34 components and the other 200
// by 33. Part indexes passed to designPart run from 0 to 299.
constexpr int kDistinctParts = 300;
constexpr int kRounds = 3;

QString libraryName(int l) { return QStringLiteral("Lib%1").arg(l + 1, 2, 10, QLatin1Char('0')); }
// Both arguments count from 0 and the name counts from 1. designPart(45) takes library 5 and part
// (45 / 20) * 7 = 14, which gives PART-6-0015. The highest index, 299, gives part 98 of library
// 19, well inside the 2,000 parts a library holds, so the design's parts can all be found.
QString partName(int l, int p) { return QStringLiteral("PART-%1-%2").arg(l + 1).arg(p + 1, 4, 10, QLatin1Char('0')); }
// The design's k-th part: spread over every library.
QString designPart(int k) { return partName(k % kLibraries, (k / kLibraries) * 7); }

QByteArray designJson(const QString& name)
{
    QJsonArray components;
    for (int i = 0; i < kComponents; ++i) {
        const int k = i % kDistinctParts;
        // The second variant cycles by thirds: components 0, 3, 6 and so on name a replacement
        // part, the other two in three are Not-Fitted. Component 0 has part PART-1-0001 and the
        // replacement designPart(1), which is PART-2-0001.
        QJsonArray attributes{
            QJsonObject{{"name", "stv_Standard"}, {"value", "Fit"}},
            QJsonObject{{"name", "stv_Economy"}, {"value", i % 3 ? "Not-Fitted" : designPart((k + 1) % kDistinctParts)}},
            QJsonObject{{"name", "Tolerance"}, {"value", "1%"}},
            QJsonObject{{"name", "Supplier"}, {"value", QStringLiteral("Maker %1").arg(k % 7)}},
            QJsonObject{{"name", "Cost"}, {"value", QStringLiteral("0.%1").arg(k + 10)}},
        };
        // Orientation steps through 0, 900, 1800 and 2700, and mirroring alternates, so
        // neighbouring rows differ in the values that the floor converts before it stores them.
        components.append(QJsonObject{
            {"name", QStringLiteral("U%1").arg(i + 1)},
            {"part", QJsonObject{{"name", designPart(k)}, {"number", QStringLiteral("N%1").arg(k)},
                                 {"description", QStringLiteral("Part %1").arg(k)}}},
            {"footprint", "0805"}, {"alternate", "0805_HD"}, {"mirrored", bool(i % 2)},
            {"x", 100000 + i * 10}, {"y", 200000 + i * 7}, {"orientation", (i % 4) * 900},
            {"attributes", attributes}});
    }
    return QJsonDocument(QJsonObject{{"version", "4.1.0"}, {"type", 1}, {"name", name}, {"title", "Bench"},
                                     {"components", components}})
        .toJson(QJsonDocument::Compact);
}

// Builds the database file and fills the library tables, giving up with false at the first step
// that fails. main then stops before another process is started.
bool makeLibraries(const QString& path)
{
    QString why;
    if (!createEngineeringDatabase(path, &why))
        return false;
    EngineDb db;
    if (!db.open(path))
        return false;
    const QStringList attributes{QStringLiteral("Tolerance"), QStringLiteral("Power"), QStringLiteral("Voltage")};
    for (int l = 0; l < kLibraries; ++l) {
        TableDef t{libraryName(l), standardLibraryFields()};
        for (const QString& a : attributes)
            t.fields.append({a, FieldType::Text});
        if (!db.createTable(t))
            return false;
        // One transaction a library: its 2,000 rows share a single commit instead of paying for
        // one each. The table has been created before the transaction begins.
        db.beginTransaction();
        // Prepared anew for each library, because SQL takes no bound parameter for a table name.
        // The name therefore goes in as text, which works since libraryName gives plain
        // identifiers such as Lib01.
        EngineStatement insert;
        insert.prepare(db, QStringLiteral("INSERT INTO %1 (Part_Name, Part_Number, Description, Tolerance, Power, "
                                          "Voltage) VALUES (?, ?, ?, ?, ?, ?)")
                               .arg(libraryName(l)));
        for (int p = 0; p < kPartsPerLibrary; ++p) {
            insert.bindText(1, partName(l, p));
            insert.bindText(2, QStringLiteral("PN-%1-%2").arg(l).arg(p));
            insert.bindText(3, QStringLiteral("Library part %1").arg(p));
            insert.bindText(4, QStringLiteral("5%"));
            insert.bindText(5, QStringLiteral("0.1W"));
            // Voltage is stored as null in the library rows, while Tolerance and Power have text.
            // The design brings Tolerance but neither of the other two.
            insert.bindNull(6);
            if (!insert.run())
                return false;
        }
        db.commit();
    }
    return true;
}

// Stands in for the window during a load. It answers no to stop, closing and column format, so the
// panel never asks a load to end early, and it only counts the attribute and variant entries it is
// given.
class BenchPanel final : public DesignLoadPanel {
public:
    // Clearing both counters here keeps the printed counts from adding up over the rounds: they
    // are those gathered since the last reset.
    void resetFieldLists() override { attributes = variants = 0; }
    void addAttribEntry(const QString&) override { ++attributes; }
    void addVariantEntry(const QString&) override { ++variants; }
    void setLoadCaption(const QString&) override {}
    bool stopClicked() const override { return false; }
    bool windowClosing() const override { return false; }
    bool columnFormat() const override { return false; }
    void setBomFileName(const QString&) override {}
    void loadSettingsFile(const QString&) override {}
    void enableOutput(bool) override {}
    void updateLibraries() override {}
    int attributes = 0;
    int variants = 0;
};

// The floor: the member walk the load makes, each answer bound straight into a plain prepared insert.
int floorWalk(const cadstar::Application& app, sqlite3* db)
{
    cadstar::Design design = *app.GetCurrentDesign();
    cadstar::ComponentList list = *design.GetComponents();
    // The answer is dropped. The request itself is what matters, as it is part of the walk being
    // timed; the same goes for GetName and GetPartName below.
    list.GetCount();
    // Starts each round with an empty table, so the rows of an earlier round neither add up nor
    // slow the inserts.
    sqlite3_exec(db, "DROP TABLE IF EXISTS DesignData", nullptr, nullptr, nullptr);
    // Makes 38 columns, c0 to c37. The insert needs the same number of marks: the one in its first
    // literal and 37 from the loop.
    QString create = QStringLiteral("CREATE TABLE DesignData (c0 TEXT");
    for (int i = 1; i < 38; ++i)
        create += QStringLiteral(", c%1").arg(i);
    create += QStringLiteral(")");
    sqlite3_exec(db, create.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    QByteArray insertSql = "INSERT INTO DesignData VALUES (?";
    for (int i = 1; i < 38; ++i)
        insertSql += ",?";
    insertSql += ")";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, insertSql.constData(), -1, &insert, nullptr);
    // Takes a column number from 0, while SQLite counts parameters from 1. SQLITE_TRANSIENT makes
    // SQLite copy the bytes, which is needed because u is gone when the lambda returns, before the
    // step.
    const auto text = [insert](int column, const QString& s) {
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text(insert, column + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    };
    int rows = 0;
    cadstar::Component c;
    // A failed call ends the walk just as the end of the list does. The row count then falls
    // short, and main's comparison with kComponents catches it.
    while (list.Next(c).value_or(false)) {
        sqlite3_reset(insert);
        // A reset keeps the old bindings. Without this, a component with fewer attributes than the
        // one before would store that one's leftovers; now the columns not bound, such as c2 and
        // c3, stay null.
        sqlite3_clear_bindings(insert);
        text(0, c.Name().value_or(QString()));
        const std::optional<cadstar::Part> part = c.GetPart();
        std::optional<cadstar::AttributeList> attributes = c.GetAttributes();
        cadstar::Attribute a;
        int column = 7;
        while (attributes->Next(a).value_or(false)) {
            a.GetName();
            // Attributes fill c7 to c32, so 26 at most. The five in the design land in c7 to c11.
            // Past the limit the names are still requested, but the values are neither read nor
            // stored.
            if (column < 33)
                text(column++, a.Value().value_or(QString()));
        }
        c.GetPartName();
        text(1, part->GetName().value_or(QString()));
        text(4, c.GetRefName().value_or(QString()));
        text(5, c.GetAltName().value_or(QString()));
        // These two direct binds use SQLite's count from 1: parameter 7 is column c6 and parameter
        // 38 below is c37. Mirrored is stored as -1, not 1.
        sqlite3_bind_int(insert, 7, c.GetMirrored().value_or(false) ? -1 : 0);
        text(35, design.CoordToString(c.GetPositionX().value_or(0)).value_or(QString()));
        text(36, design.CoordToString(c.GetPositionY().value_or(0)).value_or(QString()));
        // Dividing by 10.0 keeps this a floating-point value: 2700 is stored as 270.0.
        sqlite3_bind_double(insert, 38, c.GetOrientation().value_or(0) / 10.0);
        if (sqlite3_step(insert) == SQLITE_DONE)
            ++rows;
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return rows;
}

// The other seat's writer (this program run with "--writer DB"): one insert every 100 ms until its standard input
// ends; prints "ready" once it has the database open, then the longest wait in ms and the number of inserts.
int writer(const char* path)
{
    sqlite3* db = nullptr;
    // Opened without the create flag, so a wrong path fails here instead of quietly making an
    // empty database.
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_busy_timeout(db, 10000);
    std::printf("ready\n");
    // Standard output is a pipe here and thus buffered. Without the flush the line would sit in
    // the buffer while main waits for it and gives up.
    std::fflush(stdout);
    qint64 longest = 0;
    int inserts = 0;
    int failures = 0;
    for (;;) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        // Zero means 100 ms passed in silence, so it is time for an insert. The end of the input
        // also wakes poll, so the writer leaves the pause at once when main closes the channel.
        if (::poll(&in, 1, 100) != 0)
            break;  // the input ended (or something came): the load is over
        // The timer covers the insert alone, not the pause. An insert that gives up with a busy
        // error counts towards the longest wait too, and as a failure.
        QElapsedTimer t;
        t.start();
        const int rc = sqlite3_exec(db, "INSERT INTO OtherSeatWrites (At) VALUES (datetime('now'))", nullptr,
                                    nullptr, nullptr);
        longest = std::max(longest, t.elapsed());
        ++inserts;
        if (rc != SQLITE_OK)
            ++failures;
    }
    sqlite3_close(db);
    std::printf("%lld %d %d\n", static_cast<long long>(longest), inserts, failures);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come first: in writer mode the process only inserts, and needs neither the Qt
    // application nor a database of its own.
    if (argc == 3 && std::string_view(argv[1]) == "--writer")
        return writer(argv[2]);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The process number keeps two runs at the same time from meeting on one socket name.
    const QString socket = QStringLiteral("hexlet-bench-load-%1").arg(QCoreApplication::applicationPid());
    const QString designFile = dir.filePath(QStringLiteral("bench.json"));
    {
        QFile f(designFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(designJson(QStringLiteral("bench.pcb"))) < 0)
            return 1;
    }
    const QString database = dir.filePath(QStringLiteral("bwhex.mdb"));
    if (!makeLibraries(database)) {
        std::fprintf(stderr, "could not make the libraries\n");
        return 1;
    }

    QProcess standin;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HEXLET_CADSTAR_SOCKET"), socket);
    standin.setProcessEnvironment(env);
    standin.start(QStringLiteral(HEXLET_CADSTAR_STANDIN), {designFile});
    if (!standin.waitForStarted(10000))
        return 1;
    QByteArray out;
    // The word may arrive in pieces, so the output is gathered and searched as a whole. The loop
    // also ends when 30 s pass with nothing new, or when the process ends; the check below tells
    // those cases apart.
    while (!out.contains("serving") && standin.waitForReadyRead(30000))
        out += standin.readAllStandardOutput();
    if (!out.contains("serving")) {
        std::fprintf(stderr, "the stand-in did not start: %s\n", standin.readAllStandardError().constData());
        return 1;
    }

    EngineDb db;
    // The table must exist before the writer starts, as the writer only inserts into it.
    if (!db.open(database) || !db.exec(QStringLiteral("CREATE TABLE OtherSeatWrites (At TEXT)")))
        return 1;
    QProcess otherSeat;
    otherSeat.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), database});
    // Reading the ready line here also takes it out of the output, so that the three numbers are
    // all that is left to scan at the end.
    if (!otherSeat.waitForStarted(10000) || !otherSeat.waitForReadyRead(10000)
        || !otherSeat.readLine().startsWith("ready")) {
        std::fprintf(stderr, "the other seat's writer did not start\n");
        return 1;
    }
    DesignLoadRequest request;
    for (int l = 0; l < kLibraries; ++l)
        request.libraries << libraryName(l);
    bench::NoDialogs dialogs;
    NullProgress progress;
    BenchPanel panel;
    TableHold current;
    DesignLoadResult result;
    // Called by the load to attach, so connecting is part of the timed work, as it is in the
    // floor. When a request gives no answer, an empty design or path takes its place.
    const auto connect = [&socket] {
        ConnectedDesign d;
        const cadstar::Application a = cadstar::attachToCadstar(socket);
        d.connected = !a.isNothing();
        d.design = a.GetCurrentDesign().value_or(cadstar::Design());
        d.designPath = d.design.Name().value_or(QString());
        return d;
    };
    // The floor has a file of its own, so it never waits for a lock held by the other seat, which
    // writes to the main database.
    sqlite3* plain = nullptr;
    sqlite3_open(dir.filePath(QStringLiteral("floor.db")).toUtf8().constData(), &plain);
    // Both rows and result are overwritten in each round, so the checks further down see the last
    // round only.
    int rows = 0;
    // In turn, so that a change in the machine's speed meets both alike; the other seat writes throughout.
    const auto [load, floor] = bench::bestOfInTurn(
        kRounds, [&] { result = LoadDesignData(request, connect, db, current, dialogs, progress, panel); },
        [&] { rows = floorWalk(cadstar::attachToCadstar(socket), plain); });
    sqlite3_close(plain);
    // Ends the writer's input, its signal to stop. An insert then waiting for a lock may need up
    // to 10 s more, which the 30 s below allow for.
    otherSeat.closeWriteChannel();
    if (!otherSeat.waitForFinished(30000))
        return 1;
    long long writerWait = -1;
    int inserts = 0;
    int failures = 0;
    if (std::sscanf(otherSeat.readAllStandardOutput().constData(), "%lld %d %d", &writerWait, &inserts, &failures)
        != 3)
        return 1;
    // A load that stopped early would look fast, so no ratio is printed unless all components were
    // stored.
    if (result.end != LoadEnd::Completed || result.rowsStored != kComponents) {
        std::fprintf(stderr, "the load ended early (%d rows)\n", result.rowsStored);
        return 1;
    }
    if (rows != kComponents)
        return 1;

    standin.kill();
    standin.waitForFinished();
    std::printf("load %.3f s, floor %.3f s (%d components, %d user attributes, %d variants)\n", load, floor,
                kComponents, panel.attributes, panel.variants);
    bench::printRatio("load", load, floor);
    // The target is only printed: neither a long wait nor inserts given up change the exit code.
    std::printf("writer-wait-ms %lld (%d inserts of another seat, %d given up; target at most 500)\n", writerWait,
                inserts, failures);
    return 0;
}
