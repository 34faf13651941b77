// "Create Parts List" on a design of 10,000 components using 500 distinct parts, over 20 library tables of 2,000
// parts each, with two associations per part, a variant filter and ten output fields: from the request to the
// file written. Its floor is the same BOMData rows (every field the run kept) inserted into a plain SQLite table
// with one prepared statement in one transaction, plus writing the same lines to a file.
//
// Prints the best time of each over rounds run in turn and `partslist ratio R` (the run / its floor).

#include "benchsupport.h"
#include "cadstar/automation.h"
#include "standin-model/inprocesscadstar.h"
#include "cadstar/workingtables.h"
#include "partslist/createbom.h"
#include "platform/enginedb.h"
#include "platform/enginestatement.h"
#include "platform/launcher.h"
#include "platform/newdatabase.h"
#include "platform/progresssink.h"
#include "platform/transactionguard.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace hexlet;

namespace {

constexpr int kComponents = 10000;
constexpr int kDesignParts = 500;
constexpr int kLibraries = 20;
constexpr int kPartsPerLibrary = 2000;
constexpr int kRounds = 7;

// Counts from 0, so the tables are Lib00 to Lib19.
QString libraryName(int l) { return QStringLiteral("Lib%1").arg(l, 2, 10, QLatin1Char('0')); }
// Part numbers run through all the libraries, from 0 to 39999, so a name occurs in one library
// only. Number p belongs to library p / 2000: PART-06005 is in Lib03.
QString partName(int p) { return QStringLiteral("PART-%1").arg(p, 5, 10, QLatin1Char('0')); }

// Claims success without starting anything, so no other program is opened during the timed runs.
class QuietLauncher final : public Launcher {
public:
    bool start(const QString&, const QStringList&) override { return true; }
};

// Ends the program with code 1 at the first failure, so no time is printed for a run that went
// wrong. As a plain function it evaluates its argument in every build, unlike an assert, so calls
// with effects can stand inside it.
void must(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "bench_partslist: %s failed\n", what);
        std::exit(1);
    }
}

// Library tables, associations and a loaded design, as the import, the Associations panel and the design load
// leave them.
void fill(EngineDb& db)
{
    // DesignData is made anew before the transaction opens. The 40,000 library rows, 1,000
    // associations and 10,000 components then share one commit.
    TableHold hold;
    must(RecreateDesignData(db, hold), "DesignData");
    TransactionGuard guard(db);
    for (int l = 0; l < kLibraries; ++l) {
        TableDef def{libraryName(l), {}};
        // The table has more fields than the insert below names: Symbol, StemName, Cost2 and
        // Notes, among others, get no value from it.
        for (const char* f : {"Part_Name", "Part_Number", "Description", "Comp", "Comp_Alternate", "Symbol",
                              "Symbol_Alternate", "StemName", "Info", "InfoType"})
            def.fields.append({QString::fromLatin1(f), FieldType::Text});
        for (const char* f : {"Cost1", "Cost2", "Cost3", "Cost4"})
            def.fields.append({QString::fromLatin1(f), FieldType::Double});
        def.fields.append({QStringLiteral("Notes"), FieldType::Text});
        def.fields.append({QStringLiteral("Status"), FieldType::Byte});
        def.fields.append({QStringLiteral("Value"), FieldType::Text});
        def.fields.append({QStringLiteral("Tolerance"), FieldType::Text});
        must(db.createTable(def), "library table");
        EngineStatement insert;
        must(insert.prepare(db, QStringLiteral("INSERT INTO %1 (Part_Name, Part_Number, Description, Comp, "
                                               "Comp_Alternate, Cost1, Value, Tolerance) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                    .arg(libraryName(l))),
             "library insert");
        for (int i = 0; i < kPartsPerLibrary; ++i) {
            // The number across all libraries: l = 3 and i = 5 give 6005, hence PART-06005, with
            // the value 5k and a cost of 0.01 * (88 + 1) = 0.89.
            const int p = l * kPartsPerLibrary + i;
            insert.bindText(1, partName(p));
            insert.bindText(2, QStringLiteral("PN-%1").arg(p));
            insert.bindText(3, QStringLiteral("Part number %1 of library %2").arg(i).arg(l));
            insert.bindText(4, QStringLiteral("0805"));
            // A single space, not an empty text or null. The associations and the design rows use
            // the same space for Comp_Alternate, and the design rows also share 0805 as Comp, so
            // these columns agree from table to table.
            insert.bindText(5, QStringLiteral(" "));
            insert.bindDouble(6, 0.01 * (p % 97 + 1));
            insert.bindText(7, QStringLiteral("%1k").arg(p % 100));
            insert.bindText(8, QStringLiteral("1%"));
            must(insert.run(), "library row");
        }
    }
    // The design's parts are spread over every library; each brings two associate parts.
    const auto designPart = [](int k) { return partName((k % kLibraries) * kPartsPerLibrary + k / kLibraries); };
    // Design part 45 is (45 % 20) * 2000 + 45 / 20 = 10002, the third part of Lib05. The largest,
    // for 499, is 38024, so the design's parts all exist in a library.
    EngineStatement associate;
    must(associate.prepare(db, QStringLiteral("INSERT INTO Associations (Part_Name, Comp, Comp_Alternate, "
                                              "Associate_Part_Name, Quantity) VALUES (?, ' ', ' ', ?, ?)")),
         "association insert");
    for (int k = 0; k < kDesignParts; ++k)
        for (int a = 0; a < 2; ++a) {
            associate.bindText(1, designPart(k));
            // Gives each design part two associates that no other has: 1000 and 1001 for k = 0, up
            // to 1998 and 1999 for k = 499. They all lie in Lib00, whose own design parts stop at
            // 24, so no associate is a design part as well.
            associate.bindText(2, partName(1000 + 2 * k + a));
            associate.bindInt64(3, 1);
            must(associate.run(), "association");
        }
    EngineStatement component;
    must(component.prepare(db, QStringLiteral("INSERT INTO DesignData (Component_Name, Part_Name, Part_Number, "
                                              "Description, Comp, Comp_Alternate, Side, Variant1, UserAttrib0, "
                                              "UserAttrib1, Cost) VALUES (?, ?, ?, ?, '0805', ' ', ?, ?, ?, ?, ?)")),
         "component insert");
    for (int c = 0; c < kComponents; ++c) {
        // A part is used by 20 components, 500 apart. Since 500 is a multiple of 20, they all get
        // the same variant value. The two special cases never overlap: 1,000 components are not
        // fitted, 500 are replaced and 8,500 fitted. Component 7 is replaced by design part 8,
        // PART-16000.
        const int k = c % kDesignParts;
        component.bindText(1, QStringLiteral("R%1").arg(c + 1));
        component.bindText(2, designPart(k));
        // Number, description and cost differ from what the library holds for the part, so it
        // shows in the rows which of the two a value came from.
        component.bindText(3, QStringLiteral("design number"));
        component.bindText(4, QStringLiteral("design description"));
        component.bindInt64(5, c % 2 ? -1 : 0);
        // Most fitted, one in ten not fitted, one in twenty replaced by an alternate.
        component.bindText(6, c % 10 == 3 ? QStringLiteral("False")
                                          : c % 20 == 7 ? designPart((k + 1) % kDesignParts) : QStringLiteral("True"));
        component.bindText(7, QStringLiteral("%1k").arg(k % 100));
        component.bindText(8, QStringLiteral("1%"));
        component.bindDouble(9, 0.02);
        must(component.run(), "component");
    }
    // Comes after the last insert, since the whole fill depends on this one commit.
    must(guard.commit(), "commit");
}

PartsListRequest benchRequest(const QString& file)
{
    PartsListRequest r;
    // The order counts: fill puts the value text into UserAttrib0 and the tolerance into
    // UserAttrib1, and the output rows below pair the names with those columns in the same way.
    r.fields.entries << QStringLiteral("Value") << QStringLiteral("Tolerance");
    // Without a key the source name serves as the key too, as for Part_Name. Value and Tolerance
    // need their own, because their data sits in numbered columns.
    const auto row = [](const QString& source, const QString& key = QString()) {
        return OutRow{source, QStringLiteral("15"), key.isEmpty() ? source : key, source};
    };
    r.outRows = {row(QStringLiteral("Part_Name")),  row(QStringLiteral("Part_Number")),
                 row(QStringLiteral("Description")), row(QStringLiteral("Value"), QStringLiteral("UserAttrib0")),
                 row(QStringLiteral("Tolerance"), QStringLiteral("UserAttrib1")),
                 row(QStringLiteral("Quantity")),   row(QStringLiteral("Component_Name")),
                 row(QStringLiteral("Used_By")),    row(QStringLiteral("Unit_Cost")),
                 row(QStringLiteral("Item_Cost"))};
    // Index 7 is the Used_By row. A row added before it in the list would shift the index and
    // widen the wrong column.
    r.outRows[7].width = QStringLiteral("400");  // the users of an associate part fit: no warning box
    r.csv = false;
    r.variants = {QStringLiteral("Standard")};
    // An index into variants, counted from 0; the text below has to name the same entry.
    r.chosenVariant = 0;
    r.chosenVariantText = QStringLiteral("Standard");
    r.quantitySum = true;
    r.costSum = true;
    r.boardQuantity = QStringLiteral("1");  // counts of two boards would pass 16 bits
    r.fileName = file;
    for (int l = 0; l < kLibraries; ++l)
        r.libraries << libraryName(l);
    return r;
}

// The floor: the same rows into a plain table, one prepared insert each in one transaction, and the same lines.
void storeFloor(const QString& folder, const QStringList& columns, const QList<QVariantList>& rows,
                const QByteArray& bytes)
{
    // Builds one mark a column, so the insert fits whatever fields the run kept. The columns are
    // declared without a type, so SQLite stores the values in the type they are bound with. The
    // names go in unquoted and must therefore be plain identifiers.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QByteArray create = QStringLiteral("CREATE TABLE BOMData (%1)").arg(columns.join(u',')).toUtf8();
    const QByteArray insertSql = QStringLiteral("INSERT INTO BOMData VALUES (%1)").arg(marks.join(u',')).toUtf8();
    {
        const QByteArray path = (folder + QStringLiteral("/floor.db")).toLocal8Bit();
        // Each round starts without a file; otherwise the table would already exist and the rows
        // would pile up.
        QFile::remove(QString::fromLocal8Bit(path));
        sqlite3* db = nullptr;
        sqlite3_open(path.constData(), &db);
        // Uses a rollback journal that is deleted at the commit, so the floor pays for a journal
        // as well.
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, insertSql.constData(), -1, &st, nullptr);
        for (const QVariantList& row : rows) {
            for (int i = 0; i < row.size(); ++i) {
                const QVariant& v = row[i];
                // Null is tested first, because a null value can still carry a type and would
                // otherwise be stored as 0 or as an empty text. Doubles and 64-bit integers keep
                // their type; the rest, including smaller integers, goes in as text.
                if (v.isNull()) {
                    sqlite3_bind_null(st, i + 1);
                } else if (v.typeId() == QMetaType::Double) {
                    sqlite3_bind_double(st, i + 1, v.toDouble());
                } else if (v.typeId() == QMetaType::LongLong) {
                    sqlite3_bind_int64(st, i + 1, v.toLongLong());
                } else {
                    const QByteArray t = v.toString().toUtf8();
                    // SQLite has to copy the text, as t is destroyed at the end of this branch,
                    // before the step.
                    sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                }
            }
            sqlite3_step(st);
            // Makes the statement ready for the next row. The bindings need no clearing, since a
            // row holds a value or a null for every column and replaces them all.
            sqlite3_reset(st);
        }
        // Has to come before the close: sqlite3_close refuses to close a connection that still has
        // a prepared statement.
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QFile f(folder + QStringLiteral("/floor.bom"));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString dbPath = folder.filePath(QStringLiteral("bench.mdb"));
    must(createEngineeringDatabase(dbPath, nullptr), "database");
    EngineDb db;
    must(db.open(dbPath), "open");
    fill(db);

    // The model holds no components. The parts list works on the rows fill put into DesignData,
    // and the model supplies just the version, name and type.
    auto model = std::make_shared<cadstar::DesignModel>();
    model->version = QStringLiteral("8.0.0");
    model->name = QStringLiteral("/designs/bench.pcb");
    model->type = 2;  // a schematic: no alternate check
    const cadstar::Design design = *cadstar::inProcessCadstar(model).GetCurrentDesign();
    bench::NoDialogs dialogs;
    NullProgress progress;
    QuietLauncher launcher;
    const QString file = folder.filePath(QStringLiteral("bench.bom"));
    const PartsListRequest request = benchRequest(file);

    const auto createPartsList = [&] {
        // Removing the old file makes each run create its own, so a file left by an earlier round
        // can't pass for a result.
        QFile::remove(file);
        PartsListServices services{db, design, dialogs, progress, launcher, {}};
        must(CreateBOM(request, services) == PartsListEnd::Written, "Create Parts List");
    };
    // An untimed run, which has to come first: the floor copies the BOMData rows and the file it
    // leaves behind.
    createPartsList();

    // What the run stored and wrote, for the floor to store and write again.
    const QStringList columns = db.table(QStringLiteral("BOMData"))->fieldNames();
    QList<QVariantList> rows;
    {
        // The inner block ends the query before the timed rounds, so no open read of BOMData is
        // left when the next run stores its rows.
        std::optional<QSqlQuery> q = db.query(QStringLiteral("SELECT * FROM BOMData"));
        must(q.has_value(), "BOMData");
        while (q->next()) {
            QVariantList row;
            for (int i = 0; i < columns.size(); ++i)
                row << q->value(i);
            rows << row;
        }
    }
    QFile written(file);
    must(written.open(QIODevice::ReadOnly), "the file");
    // Held in memory, so the floor's time covers the writing alone and not the reading. The file
    // is closed again before the next run removes it.
    const QByteArray bytes = written.readAll();
    written.close();

    // The floor repeats the rows and bytes of the first run in each round, while the parts list is
    // worked out afresh. Taking turns lets a change in the machine's speed affect both.
    const auto [work, floor] = bench::bestOfInTurn(
        kRounds, createPartsList, [&] { storeFloor(folder.path(), columns, rows, bytes); });

    std::printf("rows %lld, file %lld bytes\n", qlonglong(rows.size()), qlonglong(bytes.size()));
    std::printf("create parts list %.3f s, floor %.3f s\n", work, floor);
    bench::printRatio("partslist", work, floor);
    return 0;
}
