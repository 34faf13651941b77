// Part search speed: a single-library search by one criterion and by four, and an all-libraries search, each
// beside the same rows fetched with one prepared statement through the sqlite3 API.

#include "app/program.h"
#include "benchsupport.h"
#include "database/librarytables.h"
#include "database/partsearch.h"
#include "database/recordsetmodel.h"
#include "platform/enginedb.h"
#include "platform/newdatabase.h"
#include "platform/programfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <sqlite3.h>

using namespace hexlet;
using namespace hexlet::bench;

namespace {

constexpr int kBigParts = 100000;
constexpr int kSmallLibraries = 20;
constexpr int kSmallParts = 5000;
constexpr int kRuns = 5;

void fill(sqlite3* h, const QString& table, int parts)
{
    const QString sql =
        QStringLiteral("INSERT INTO \"%1\" (Part_Name, Part_Number, Description, Comp, Symbol, StemName, Cost1, "
                       "Cost2, Status, Value, Notes) VALUES (?,?,?,?,?,?,?,?,?,?,?)")
            .arg(table);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr);
    const char* comps[] = {"R0805", "R0603", "C0805", "SOT23", "SO8"};
    const char* symbols[] = {"RES", "CAP", "NPN", "OPAMP"};
    for (int n = 0; n < parts; ++n) {
        const QByteArray name = QStringLiteral("%1-%2").arg(table).arg(n, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray number = QStringLiteral("PN%1").arg(n * 7919 % 1000003).toUtf8();
        const QByteArray desc = QStringLiteral("Part %1 class %2").arg(n).arg(n % 10).toUtf8();
        const QByteArray value = QStringLiteral("%1k").arg(n % 470).toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, desc.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, comps[n % 5], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, symbols[n % 4], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 6, "R", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 7, (n % 1000) / 10.0);
        sqlite3_bind_double(st, 8, (n % 300) / 7.0);
        sqlite3_bind_int(st, 9, n % 4);
        sqlite3_bind_text(st, 10, value.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 11, "stock item", -1, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "cannot fill %s: %s\n", qPrintable(table), sqlite3_errmsg(h));
            std::exit(1);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

sqlite3* handleOf(const EngineDb& db) { return *static_cast<sqlite3* const*>(db.connection().driver()->handle().data()); }

// Steps `sql` to its end, reading every column as the grid's model does; returns the rows read.
int fetchAll(sqlite3* h, const QByteArray& sql, const QList<QByteArray>& values)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "floor query fails: %s\n", sqlite3_errmsg(h));
        std::exit(1);
    }
    for (int i = 0; i < values.size(); ++i)
        sqlite3_bind_text(st, i + 1, values[i].constData(), -1, SQLITE_TRANSIENT);
    int rows = 0;
    QVector<QVariant> row;
    QVector<QVector<QVariant>> all;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int n = sqlite3_column_count(st);
        row.resize(n);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: row[c] = qint64(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: row[c] = sqlite3_column_double(st, c); break;
            case SQLITE_NULL: row[c] = QVariant(); break;
            default:
                row[c] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                           sqlite3_column_bytes(st, c));
            }
        }
        all.append(row);
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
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

int shownRows(Selector& s) { return searchResults(s).rowCount(); }

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bwhex.mdb"));
    if (!createEngineeringDatabase(path, nullptr)) {
        std::fprintf(stderr, "cannot create the database\n");
        return 1;
    }
    {
        EngineDb db;
        db.open(path);
        QList<FieldDef> fields = standardLibraryFields();
        fields.append({QStringLiteral("Value"), FieldType::Text});
        QStringList names{QStringLiteral("BIG")};
        for (int i = 0; i < kSmallLibraries; ++i)
            names << QStringLiteral("LIB%1").arg(i, 2, 10, QLatin1Char('0'));
        db.beginTransaction();
        for (const QString& name : names) {
            db.createTable(TableDef{name, fields});
            fill(handleOf(db), name, name == QLatin1String("BIG") ? kBigParts : kSmallParts);
        }
        db.commit();
    }

    AppState state;
    state.DatabasePath = path;
    state.DatabaseReady = true;
    NoDialogs dialogs;
    NoLauncher launcher;
    NoOtherInstance instance;
    const ProgramFolder folder(dir.path());
    Selector s(state, {dialogs, launcher, instance, folder});
    wireSelector(s);
    ConnectDatabase(s);
    sqlite3* h = handleOf(state.EngineeringDb);

    // One criterion on the big library.
    choose(s, QStringLiteral("BIG"));
    criterion(s, 0, "Description", "class 3");
    int shown = 0;
    const double one = bestOf(kRuns, [&] {
        SearchParts(s, false);
        shown = shownRows(s);
    });
    int fetched = 0;
    const double oneFloor = bestOf(kRuns, [&] {
        fetched = fetchAll(h, "SELECT * FROM BIG WHERE Description LIKE ? ORDER BY Part_Name", {"*class 3*"});
    });
    if (shown != fetched) {
        std::fprintf(stderr, "search-one shows %d rows, the floor %d\n", shown, fetched);
        return 1;
    }
    printRatio("search-one", one, oneFloor);

    // Four criteria together.
    s.chkComplexSearch->setChecked(true);
    criterion(s, 0, "Part_Name", "1");
    criterion(s, 1, "Description", "class 3");
    criterion(s, 2, "Comp", "R0");
    criterion(s, 3, "Symbol", "");
    const double four = bestOf(kRuns, [&] {
        SearchParts(s, false);
        shown = shownRows(s);
    });
    const double fourFloor = bestOf(kRuns, [&] {
        fetched = fetchAll(h,
                           "SELECT * FROM BIG WHERE Part_Name LIKE ? AND Description LIKE ? AND Comp LIKE ? AND "
                           "Symbol LIKE '*' ORDER BY Part_Name",
                           {"*1*", "*class 3*", "*R0*"});
    });
    if (shown != fetched) {
        std::fprintf(stderr, "search-four shows %d rows, the floor %d\n", shown, fetched);
        return 1;
    }
    printRatio("search-four", four, fourFloor);

    // Every library, by the same four criteria.
    const double all = bestOf(kRuns, [&] {
        SearchParts(s, true);
        shown = shownRows(s);
    });
    QByteArray unionSql;
    for (int i = 0; i < s.PartType->count(); ++i) {
        if (i > 0)
            unionSql += " UNION ALL ";
        unionSql += "SELECT * FROM (SELECT Part_Name, Part_Number, Description, Comp, Comp_Alternate, Symbol, "
                    "Symbol_Alternate, Cost1, Cost2, Cost3, Cost4, Notes, Status, Value FROM \""
                    + s.PartType->item(i)->text().toUtf8()
                    + "\" WHERE Part_Name LIKE ? AND Description LIKE ? AND Comp LIKE ? AND Symbol LIKE '*' "
                      "ORDER BY Part_Name)";
    }
    QList<QByteArray> values;
    for (int i = 0; i < s.PartType->count(); ++i)
        values << "*1*" << "*class 3*" << "*R0*";
    const double allFloor = bestOf(kRuns, [&] { fetched = fetchAll(h, unionSql, values); });
    if (shown != fetched) {
        std::fprintf(stderr, "search-all shows %d rows, the floor %d\n", shown, fetched);
        return 1;
    }
    printRatio("search-all", all, allFloor);
    return 0;
}
