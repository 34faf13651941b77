// Part search speed and the search grid's memory.
//
// Cases, each of which finds rows: one criterion (Description includes "class 3": a sixth of the library) and
// four criteria (a few thousand rows of 100,000) on a library of 100,000 parts and on one of 10,000; all
// libraries (20 libraries of 5,000 parts, 40,000 rows found). The program's side is the search as the Selector
// panel runs it (SearchParts) followed by reading the grid's first page of rows through its model.
//
// The floor does the same work by the plainest fast means, on a connection of its own opened with the plain
// sqlite3 API (SQLite's own LIKE and NOCASE collation, no functions of the program's): it runs the same selection
// for the row ids in the same order ("SELECT rowid ... WHERE ... LIKE '%...%' ... ORDER BY Part_Name") and reads
// the seventeen grid columns of the rows of the first page by row id. The all-libraries floor creates a
// temporary table of 17 columns without constraints, copies each library's rows into it with one INSERT ...
// SELECT, reads its row ids back, reads the first page and drops the table. The benchmark checks that both sides
// find the same keys in the same order and the same values on the first page.
//
// grid-mb is the growth of the resident memory when the grid, on screen, shows a result of 100,000 rows;
// grid-back-mb what stays of it once the result is replaced by an empty one. Given the argument "all", the
// benchmark runs only the all-libraries case.

#include "app/program.h"
#include "benchsupport.h"
#include "database/connectdatabase.h"
#include "database/librarytables.h"
#include "database/partsearch.h"
#include "database/recordsetmodel.h"
#include "platform/enginedb.h"
#include "platform/newdatabase.h"
#include "platform/programfolder.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSqlDriver>
#include <QTableView>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <unistd.h>

using namespace hexlet;
using namespace hexlet::bench;

namespace {

constexpr int kBigParts = 100000;
constexpr int kMidParts = 10000;
constexpr int kSmallLibraries = 20;
constexpr int kSmallParts = 5000;
constexpr int kRuns = 5;

const char* const kGridFields[17] = {"Part_Name", "Description", "Value", "Comp", "Part_Number", "Status",
                                     "Symbol", "Symbol_Alternate", "Info", "InfoType", "Cost1", "Cost2", "Cost3",
                                     "Cost4", "Notes", "StemName", "Comp_Alternate"};

[[noreturn]] void fail(const char* what, sqlite3* h = nullptr)
{
    std::fprintf(stderr, "%s%s%s\n", what, h ? ": " : "", h ? sqlite3_errmsg(h) : "");
    std::exit(1);
}

void exec(sqlite3* h, const QByteArray& sql)
{
    if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql.constData(), h);
}

sqlite3_stmt* prepare(sqlite3* h, const QByteArray& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        fail(sql.constData(), h);
    return st;
}

sqlite3* handleOf(const EngineDb& db) { return *static_cast<sqlite3* const*>(db.connection().driver()->handle().data()); }

// Part n of `table`: a sixth of the parts say "class 3"; two fifths have a footprint holding "R0".
void fill(sqlite3* h, const QString& table, int parts)
{
    sqlite3_stmt* st = prepare(h, QStringLiteral("INSERT INTO \"%1\" (Part_Name, Part_Number, Description, Comp, "
                                                 "Symbol, StemName, Cost1, Cost2, Status, Value, Notes) "
                                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?)")
                                      .arg(table)
                                      .toUtf8());
    const char* comps[] = {"R0805", "R0603", "C0805", "SOT23", "SO8"};
    const char* symbols[] = {"RES", "CAP", "NPN", "OPAMP"};
    for (int n = 0; n < parts; ++n) {
        // Stored out of name order, as parts come from several library files.
        const int k = int((qint64(n) * 7919) % parts);
        const QByteArray name = QStringLiteral("%1-%2").arg(table).arg(k, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray number = QStringLiteral("PN%1").arg(k * 31 % 1000003).toUtf8();
        const QByteArray desc = QStringLiteral("Part %1 class %2").arg(k).arg(k % 6).toUtf8();
        const QByteArray value = QStringLiteral("%1k").arg(k % 470).toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, desc.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, comps[k % 5], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, symbols[k % 4], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 6, "R", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 7, (k % 1000) / 10.0);
        sqlite3_bind_double(st, 8, (k % 300) / 7.0);
        sqlite3_bind_int(st, 9, 1 + k % 9);
        sqlite3_bind_text(st, 10, value.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 11, "stock item", -1, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE)
            fail("cannot fill", h);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// A database of the program's own making holding `libraries` of `parts` parts each.
void makeDatabase(const QString& path, const QList<QPair<QString, int>>& libraries)
{
    if (!createEngineeringDatabase(path, nullptr))
        fail("cannot create the database");
    EngineDb db;
    db.open(path);
    QList<FieldDef> fields = standardLibraryFields();
    fields.append({QStringLiteral("Value"), FieldType::Text});
    db.beginTransaction();
    for (const auto& [name, parts] : libraries) {
        db.createTable(TableDef{name, fields});
        fill(handleOf(db), name, parts);
    }
    db.commit();
}

QVariant columnValue(sqlite3_stmt* st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: return qint64(sqlite3_column_int64(st, c));
    case SQLITE_FLOAT: return sqlite3_column_double(st, c);
    case SQLITE_NULL: return {};
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                 sqlite3_column_bytes(st, c));
    }
}

// What a side has read: every key in order, and the values of the first page.
struct Shown {
    std::vector<qint64> keys;
    QVector<QVariant> page;
};

// The floor's reads: the keys of `select`, then the grid's columns of the first page's rows from `table`.
Shown floorRead(sqlite3* h, const QByteArray& select, const QList<QByteArray>& values, const QByteArray& table,
                bool tableHasValue = true)
{
    Shown out;
    sqlite3_stmt* st = prepare(h, select);
    for (int i = 0; i < values.size(); ++i)
        sqlite3_bind_text(st, i + 1, values[i].constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.keys.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    QByteArray columns;
    for (const char* f : kGridFields) {
        if (!columns.isEmpty())
            columns += ", ";
        columns += (!tableHasValue && qstrcmp(f, "Value") == 0) ? QByteArray("NULL") : QByteArray(f);
    }
    sqlite3_stmt* row = prepare(h, "SELECT " + columns + " FROM " + table + " WHERE rowid = ?");
    const size_t n = std::min(out.keys.size(), size_t(RecordsetModel::kPageRows));
    for (size_t r = 0; r < n; ++r) {
        sqlite3_bind_int64(row, 1, out.keys[r]);
        if (sqlite3_step(row) == SQLITE_ROW)
            for (int c = 0; c < 17; ++c)
                out.page.append(columnValue(row, c));
        sqlite3_reset(row);
    }
    sqlite3_finalize(row);
    return out;
}

// The program's grid after a search: its keys, and the first page as the view reads it.
Shown programRead(Selector& s)
{
    Shown out;
    const RecordsetModel& m = searchResults(s);
    const int n = std::min(m.rowCount(), RecordsetModel::kPageRows);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < 17; ++c)
            out.page.append(m.index(r, c).data());
    for (int r = 0; r < m.rowCount(); ++r)
        out.keys.push_back(m.rowId(r));
    return out;
}

// Reads what the grid shows first, as its view does: the first page.
void readFirstPage(Selector& s)
{
    const RecordsetModel& m = searchResults(s);
    const int n = std::min(m.rowCount(), RecordsetModel::kPageRows);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < 17; ++c)
            m.index(r, c).data();
}

void same(const char* name, const Shown& program, const Shown& floor)
{
    if (program.keys.empty())
        fail("a case found no rows");
    if (program.keys != floor.keys) {
        std::fprintf(stderr, "%s: the program shows %zu rows, the floor %zu, or in another order\n", name,
                     program.keys.size(), floor.keys.size());
        std::exit(1);
    }
    if (program.page != floor.page) {
        std::fprintf(stderr, "%s: the first page differs\n", name);
        std::exit(1);
    }
}

void choose(Selector& s, const QString& library)
{
    const QSignalBlocker quiet(s.PartType);
    s.PartType->setCurrentItem(s.PartType->findItems(library, Qt::MatchExactly).value(0));
    s.state().LibraryTableName = library;
}

void criterion(Selector& s, int n, const char* field, const char* value)
{
    const QSignalBlocker quiet(s.Field[n]);
    s.FieldCombo[n]->setEditText(QString::fromLatin1(field));
    s.Match[n]->setEditText(QStringLiteral("includes"));
    s.Field[n]->setText(QString::fromLatin1(value));
}

double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

sqlite3* openFloor(const QString& path)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail("the floor cannot open the database", h);
    return h;
}

struct Program {
    explicit Program(const QString& path, const QString& folderPath) : folder(folderPath)
    {
        state.DatabasePath = path;
        state.DatabaseReady = true;
        s = std::make_unique<Selector>(state, Services{dialogs, launcher, instance, folder});
        wireSelector(*s);
        ConnectDatabase(*s);
    }
    AppState state;
    NoDialogs dialogs;
    NoLauncher launcher;
    NoOtherInstance instance;
    const ProgramFolder folder;
    std::unique_ptr<Selector> s;
};

// One criterion and four criteria on `library` of `parts`; prints the two ratios under `suffix`.
void singleLibrary(Selector& s, sqlite3* h, const char* library, const char* suffix)
{
    const QString name = QString::fromLatin1(library);
    choose(s, name);
    s.chkComplexSearch->setChecked(false);
    criterion(s, 0, "Description", "class 3");
    const double one = bestOf(kRuns, [&] {
        SearchParts(s, false);
        readFirstPage(s);
    });
    const QByteArray oneSql =
        QByteArray("SELECT rowid FROM ") + library + " WHERE Description LIKE '%class 3%' ORDER BY Part_Name";
    Shown floor;
    const double oneFloor = bestOf(kRuns, [&] { floor = floorRead(h, oneSql, {}, library); });
    same("search-one", programRead(s), floor);
    printRatio((QByteArray("search-one") + suffix).constData(), one, oneFloor);
    std::fprintf(stderr, "search-one%s finds %zu rows: %.2f ms, floor %.2f ms\n", suffix, floor.keys.size(), one * 1e3,
                 oneFloor * 1e3);

    s.chkComplexSearch->setChecked(true);
    criterion(s, 0, "Part_Name", "1");
    criterion(s, 1, "Description", "class 3");
    criterion(s, 2, "Comp", "R0");
    criterion(s, 3, "Symbol", "");
    const double four = bestOf(kRuns, [&] {
        SearchParts(s, false);
        readFirstPage(s);
    });
    const QByteArray fourSql = QByteArray("SELECT rowid FROM ") + library
                               + " WHERE Part_Name LIKE '%1%' AND Description LIKE '%class 3%' AND Comp LIKE '%R0%' "
                                 "AND Symbol LIKE '%' ORDER BY Part_Name";
    const double fourFloor = bestOf(kRuns, [&] { floor = floorRead(h, fourSql, {}, library); });
    same("search-four", programRead(s), floor);
    printRatio((QByteArray("search-four") + suffix).constData(), four, fourFloor);
    std::fprintf(stderr, "search-four%s finds %zu rows: %.2f ms, floor %.2f ms\n", suffix, floor.keys.size(),
                 four * 1e3, fourFloor * 1e3);
    for (int i = 0; i < 4; ++i)
        criterion(s, i, kGridFields[0], "");
    s.chkComplexSearch->setChecked(false);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool allOnly = argc > 1 && qstrcmp(argv[1], "all") == 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString bigPath = dir.filePath(QStringLiteral("bwhex.mdb"));
    const QString smallPath = dir.filePath(QStringLiteral("small.mdb"));
    if (!allOnly)
        makeDatabase(bigPath, {{QStringLiteral("BIG"), kBigParts}, {QStringLiteral("MID"), kMidParts}});
    QList<QPair<QString, int>> small;
    for (int i = 0; i < kSmallLibraries; ++i)
        small.append({QStringLiteral("LIB%1").arg(i, 2, 10, QLatin1Char('0')), kSmallParts});
    makeDatabase(smallPath, small);

    if (!allOnly) {
        Program p(bigPath, dir.path());
        Selector& s = *p.s;
        // First, before any other search: the grid on screen showing every part of the big library, then an
        // empty result.
        s.resize(px(7500), px(6000));
        s.show();
        s.bringToFront(s.fraSelector);
        choose(s, QStringLiteral("MID"));
        criterion(s, 0, "Part_Name", "zzz");
        SearchParts(s, false);
        settle();
        const double before = residentMb();
        choose(s, QStringLiteral("BIG"));
        criterion(s, 0, "Part_Name", "");
        SearchParts(s, false);
        settle();
        s.DBGrid->scrollToBottom();
        settle();
        if (searchResults(s).rowCount() != kBigParts)
            fail("the grid does not show every part");
        const double shown = residentMb();
        criterion(s, 0, "Part_Name", "zzz");
        SearchParts(s, false);
        settle();
        const double after = residentMb();
        std::printf("grid-mb %.1f\n", shown - before);
        std::printf("grid-back-mb %.1f\n", after - before);
        std::fflush(stdout);

        sqlite3* h = openFloor(bigPath);
        singleLibrary(s, h, "BIG", "");
        singleLibrary(s, h, "MID", "-10k");
        sqlite3_close(h);
    }

    {
        Program p(smallPath, dir.path());
        Selector& s = *p.s;
        sqlite3* h = openFloor(smallPath);
        criterion(s, 0, "Part_Name", "-");
        criterion(s, 1, "Description", "class");
        criterion(s, 2, "Comp", "R0");
        criterion(s, 3, "Symbol", "");
        const double all = bestOf(kRuns, [&] {
            SearchParts(s, true);
            readFirstPage(s);
        });
        QByteArray columns;
        for (const char* f : kGridFields)
            columns += QByteArray(columns.isEmpty() ? "" : ", ") + f;
        const QByteArray copied =
            "Part_Name, Part_Number, Description, Comp, Comp_Alternate, Symbol, Symbol_Alternate, Cost1, Cost2, "
            "Cost3, Cost4, Notes, Status, Value";
        Shown floor;
        const double allFloor = bestOf(kRuns, [&] {
            exec(h, "CREATE TEMP TABLE AllTables (" + columns + ")");
            for (const auto& [name, parts] : small)
                exec(h, "INSERT INTO AllTables (" + copied + ") SELECT " + copied + " FROM " + name.toUtf8()
                            + " WHERE Part_Name LIKE '%-%' AND Description LIKE '%class%' AND Comp LIKE '%R0%' "
                              "AND Symbol LIKE '%' ORDER BY Part_Name");
            floor = floorRead(h, "SELECT rowid FROM AllTables", {}, "AllTables");
            exec(h, "DROP TABLE AllTables");
        });
        same("search-all", programRead(s), floor);
        printRatio("search-all", all, allFloor);
        std::fprintf(stderr, "search-all finds %zu rows: %.1f ms, floor %.1f ms\n", floor.keys.size(), all * 1e3,
                     allFloor * 1e3);
        sqlite3_close(h);
    }
    return 0;
}
