// "Import new" of a library of 100,000 parts into an empty database, and "Update existing" of a changed copy over
// the imported table, each beside its floor: the same file read line by line and the same rows written (for the
// update the same look-ups by part name and the same writes) with prepared statements in one transaction through
// the sqlite3 API. Prints one line per figure: "import ratio R", "update ratio R", "peak-mb M".

#include "app/headless.h"
#include "app/program.h"
#include "database/librarytables.h"
#include "libimport/libraryimport.h"
#include "platform/dialogs.h"
#include "platform/enginedb.h"
#include "platform/newdatabase.h"
#include "platform/programfolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace hexlet;

namespace {

constexpr int kParts = 100000;
constexpr int kNewParts = 5000;  // parts only the changed copy has

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "bench_import: %s\n", why.c_str());
    std::exit(1);
}

// ---------------------------------------------------------------------------------------------------------------
// The generated library: each part's lines and the row they make.

struct Header {
    std::string name, number, description;
};

struct Part {
    std::vector<Header> headers;
    std::string comp, compAlt, stem, symbol, symbolAlt;
    std::vector<std::pair<std::string, std::string>> attributes;  // field name, value
};

const char* const kPackages[] = {"0402", "0603", "0805", "1206", "SOT23", "SO8"};

Part makePart(int i, bool changed)
{
    Part p;
    const std::string n = std::to_string(i);
    const char* pkg = kPackages[i % 6];
    const int headers = i % 37 == 0 ? 2 : 1;
    for (int h = 0; h < headers; ++h) {
        Header hd;
        hd.name = "PART-" + n + (h ? "-T" : "");
        hd.number = "PN" + n + (h ? "T" : "");
        if (changed && i % 5 == 0)
            hd.number += "-B";
        hd.description = "Part " + n + " in " + pkg + (changed && i % 7 == 0 ? " (revised)" : "");
        p.headers.push_back(hd);
    }
    p.comp = std::string("FP") + pkg;
    p.compAlt = (changed && i % 11 == 0) ? std::string("FPALT") + pkg : std::string("FP") + pkg + "W";
    p.stem = i % 3 == 0 ? "R" : "C";
    p.symbol = (changed && i % 13 == 0) ? "SYMNEW" : "SYM" + std::to_string(i % 50);
    p.symbolAlt = i % 2 ? "SYMALT" : "";
    p.attributes = {
        {"VAL", std::to_string(i % 1000) + "k"},
        {"Max_Voltage", std::to_string(10 + i % 90) + "V"},
        {"Tolerance", std::to_string(1 + i % 10) + "%"},
        {"Power", "0." + std::to_string(i % 9 + 1) + "W"},
        {"Package", pkg},
        {"Supplier", "Supplier " + std::to_string(i % 40)},
        {"Temp", changed && i % 17 == 0 ? "-55..125C" : "-40..85C"},
        {"Order_Code", "OC-" + n},
    };
    if (changed && i % 3 == 0)
        p.attributes.push_back({"Voltage", std::to_string(i % 400) + "V"});
    if (changed && i % 4 == 0)
        p.attributes.push_back({"Rated_Current", std::to_string(i % 20) + "A"});
    return p;
}

int partCount(bool changed) { return changed ? kParts + kNewParts : kParts; }

void writeLibrary(const std::string& path, bool changed)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        die("cannot write " + path);
    std::fputs("Generated parts library\r\n", f);
    for (int i = 0; i < partCount(changed); ++i) {
        const Part p = makePart(i, changed);
        for (const Header& h : p.headers)
            std::fprintf(f, ".%s (%s) ;%s\r\n", h.name.c_str(), h.number.c_str(), h.description.c_str());
        std::fprintf(f, "%s (%s)\r\n", p.comp.c_str(), p.compAlt.c_str());
        std::fprintf(f, "*STM %s\r\n", p.stem.c_str());
        if (p.symbolAlt.empty())
            std::fprintf(f, "%s\r\n", p.symbol.c_str());
        else
            std::fprintf(f, "%s (%s)\r\n", p.symbol.c_str(), p.symbolAlt.c_str());
        for (const auto& [name, value] : p.attributes) {
            if (name == "VAL")
                std::fprintf(f, "*VAL %s\r\n", value.c_str());
            else if (name == "Max_Voltage")
                std::fprintf(f, "*\"Max Voltage\" %s\r\n", value.c_str());
            else if (name == "Order_Code")
                std::fprintf(f, "*\"Order Code\" %s\r\n", value.c_str());
            else if (name == "Rated_Current")
                std::fprintf(f, "*\"Rated Current\" %s\r\n", value.c_str());
            else if (name == "Tolerance")
                std::fprintf(f, "@Tolerance(%s)\r\n", value.c_str());
            else if (name == "Power")
                std::fprintf(f, "~Power(%s)\r\n", value.c_str());
            else if (name == "Package")
                std::fprintf(f, "%%Package(%s)\r\n", value.c_str());
            else if (name == "Supplier")
                std::fprintf(f, "$Supplier(%s)\r\n", value.c_str());
            else if (name == "Voltage")
                std::fprintf(f, "@Voltage(%s)\r\n", value.c_str());
            else
                std::fprintf(f, "*%s %s\r\n", name.c_str(), value.c_str());
        }
        std::fputs("*REM generated\r\n*SYM 1\r\n*PNM 2\r\n", f);
    }
    std::fputs(".END\r\n", f);
    if (std::fclose(f) != 0)
        die("cannot write " + path);
}

// Reads the file line by line, as the floors do; also used to bring it into the page cache first.
long readLines(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        die("cannot read " + path);
    char line[4096];
    long n = 0;
    while (std::fgets(line, sizeof line, f))
        ++n;
    std::fclose(f);
    benchmark::DoNotOptimize(n);
    return n;
}

// ---------------------------------------------------------------------------------------------------------------
// The floors.

const std::vector<std::string> kImportAttributes = {"VAL", "Max_Voltage", "Tolerance", "Power",
                                                    "Package", "Supplier", "Temp", "Order_Code"};

struct Raw {
    sqlite3* db = nullptr;
    explicit Raw(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            die("cannot open " + path);
    }
    ~Raw()
    {
        for (auto& [k, s] : statements)
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    void exec(const std::string& sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK)
            die(sql + ": " + (err ? err : "?"));
    }
    sqlite3_stmt* statement(const std::string& sql)
    {
        auto it = statements.find(sql);
        if (it != statements.end())
            return it->second;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            die(sql + ": " + sqlite3_errmsg(db));
        statements[sql] = s;
        return s;
    }
    void run(sqlite3_stmt* s)
    {
        if (sqlite3_step(s) != SQLITE_DONE)
            die(std::string("step: ") + sqlite3_errmsg(db));
        sqlite3_reset(s);
    }
    std::map<std::string, sqlite3_stmt*> statements;
};

void bindText(sqlite3_stmt* s, int i, const std::string& v)
{
    if (v.empty())
        sqlite3_bind_null(s, i);
    else
        sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_STATIC);
}

std::string insertSql(const std::vector<std::string>& attributes)
{
    std::string cols = "Part_Name, Part_Number, Description, Comp, Comp_Alternate, Symbol, Symbol_Alternate, "
                       "StemName, Cost1, Cost2, Cost3, Cost4";
    std::string marks = "?,?,?,?,?,?,?,?,?,?,?,?";
    for (const std::string& a : attributes) {
        cols += ", \"" + a + "\"";
        marks += ",?";
    }
    return "INSERT INTO Library (" + cols + ") VALUES (" + marks + ")";
}

void insertRow(Raw& raw, sqlite3_stmt* s, const Part& p, const Header& h, const std::vector<std::string>& attributes)
{
    bindText(s, 1, h.name);
    bindText(s, 2, h.number);
    bindText(s, 3, h.description);  // never empty here
    bindText(s, 4, p.comp);
    bindText(s, 5, p.compAlt);
    bindText(s, 6, p.symbol);
    bindText(s, 7, p.symbolAlt);
    bindText(s, 8, p.stem);
    for (int c = 9; c <= 12; ++c)
        sqlite3_bind_double(s, c, 0.0);
    // Bound without a copy: the values must live until the row is written.
    for (size_t a = 0; a < attributes.size(); ++a) {
        const std::string* value = nullptr;
        for (const auto& [name, v] : p.attributes)
            if (name == attributes[a])
                value = &v;
        if (value)
            bindText(s, int(13 + a), *value);
        else
            sqlite3_bind_null(s, int(13 + a));
    }
    raw.run(s);
}

// The time the floors spend making their rows with the generator, which is not part of the work measured.
double generationTime(bool update)
{
    const auto t0 = std::chrono::steady_clock::now();
    size_t n = 0;
    for (int i = 0; i < partCount(update); ++i) {
        const Part p = makePart(i, update);
        n += p.attributes.size();
        if (update) {
            const Part old = makePart(i, false);
            n += old.attributes.size();
        }
    }
    benchmark::DoNotOptimize(n);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double floorImport(const std::string& dbPath, const std::string& libPath)
{
    const auto t0 = std::chrono::steady_clock::now();
    Raw raw(dbPath);
    readLines(libPath);
    raw.exec("BEGIN IMMEDIATE");
    sqlite3_stmt* insert = raw.statement(insertSql(kImportAttributes));
    for (int i = 0; i < partCount(false); ++i) {
        const Part p = makePart(i, false);
        for (const Header& h : p.headers)
            insertRow(raw, insert, p, h, kImportAttributes);
    }
    raw.exec("COMMIT");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double floorUpdate(const std::string& dbPath, const std::string& libPath)
{
    const auto t0 = std::chrono::steady_clock::now();
    Raw raw(dbPath);
    readLines(libPath);
    raw.exec("BEGIN IMMEDIATE");
    std::vector<std::string> attributes = kImportAttributes;
    for (const char* added : {"Voltage", "Rated_Current"}) {
        raw.exec(std::string("ALTER TABLE Library ADD COLUMN \"") + added + "\" TEXT COLLATE NOCASE CHECK (\"" + added
                 + "\" <> '')");
        attributes.push_back(added);
    }
    sqlite3_stmt* lookup = raw.statement(
        "SELECT rowid, Part_Number, Description, Comp, Comp_Alternate, Symbol, Symbol_Alternate FROM Library "
        "WHERE Part_Name = ? COLLATE NOCASE LIMIT 2");
    sqlite3_stmt* insert = raw.statement(insertSql(attributes));
    std::vector<sqlite3_stmt*> updates(1u << 8, nullptr);
    const char* const standard[] = {"Part_Number", "Description", "Comp", "Comp_Alternate", "Symbol",
                                    "Symbol_Alternate"};
    for (int i = 0; i < partCount(true); ++i) {
        const Part p = makePart(i, true);
        const Part old = makePart(i, false);
        for (size_t hi = 0; hi < p.headers.size(); ++hi) {
            const Header& h = p.headers[hi];
            sqlite3_bind_text(lookup, 1, h.name.data(), int(h.name.size()), SQLITE_STATIC);
            int rows = 0;
            sqlite3_int64 rowid = 0;
            while (sqlite3_step(lookup) == SQLITE_ROW)
                if (++rows == 1)
                    rowid = sqlite3_column_int64(lookup, 0);
            sqlite3_reset(lookup);
            if (rows == 0) {
                insertRow(raw, insert, p, h, attributes);
                continue;
            }
            // The fields that changed, and every attribute of the definition; one statement per such set.
            const Header& was = old.headers[hi];
            const std::string now[6] = {h.number, h.description, p.comp, p.compAlt, p.symbol, p.symbolAlt};
            const std::string before[6] = {was.number, was.description, old.comp, old.compAlt, old.symbol, old.symbolAlt};
            std::vector<const std::string*> values;
            unsigned key = 0;
            for (int c = 0; c < 6; ++c) {
                if (now[c] != before[c]) {
                    key |= 1u << c;
                    values.push_back(&now[c]);
                }
            }
            for (const auto& [name, value] : p.attributes)
                values.push_back(&value);
            key = key << 2 | (i % 3 == 0 ? 2u : 0u) | (i % 4 == 0 ? 1u : 0u);
            sqlite3_stmt*& update = updates[key];
            if (!update) {
                std::string sql = "UPDATE Library SET ";
                bool first = true;
                for (int c = 0; c < 6; ++c) {
                    if (key >> 2 & 1u << c) {
                        sql += std::string(first ? "" : ", ") + standard[c] + " = ?";
                        first = false;
                    }
                }
                for (const auto& [name, value] : p.attributes) {
                    sql += std::string(first ? "\"" : ", \"") + name + "\" = ?";
                    first = false;
                }
                update = raw.statement(sql + " WHERE rowid = ?");
            }
            for (size_t v = 0; v < values.size(); ++v)
                bindText(update, int(v + 1), *values[v]);
            sqlite3_bind_int64(update, int(values.size() + 1), rowid);
            raw.run(update);
        }
    }
    raw.exec("COMMIT");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// ---------------------------------------------------------------------------------------------------------------
// The program's own "Import new" and "Update existing", through the Import/Export panel's buttons.

class BenchDialogs final : public Dialogs {
public:
    QString file;
    Answer message(const QString& text, const QString& title, MessageIcon, MessageButtons) override
    {
        die("unexpected message: " + title.toStdString() + ": " + text.toStdString());
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override
    {
        die("unexpected input box: " + prompt.toStdString());
    }
    std::optional<QString> openFile(const FileDialogRequest&) override { return file; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
};

double timed(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

QString q(const std::string& s) { return QString::fromStdString(s); }

void newDatabase(const std::string& path)
{
    QString why;
    if (!createEngineeringDatabase(q(path), &why))
        die(why.toStdString());
}

// The longest wait of another connection's search during "Import new" (the block at the end of this file).
double readerWaitMs(Selector& window, AppState& state, BenchDialogs& dialogs, const std::string& root,
                    const std::string& library);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        die("no temporary folder");
    const std::string root = dir.path().toStdString();
    // Both files are named after the table, in folders of their own.
    QDir(dir.path()).mkdir(QStringLiteral("old"));
    QDir(dir.path()).mkdir(QStringLiteral("new"));
    const std::string oldLib = root + "/old/Library.lib";
    const std::string newLib = root + "/new/Library.lib";
    writeLibrary(oldLib, false);
    writeLibrary(newLib, true);
    readLines(oldLib);
    readLines(newLib);

    AppState state;
    BenchDialogs dialogs;
    NoLauncher launcher;
    NoOtherInstance instance;
    const ProgramFolder folder(dir.path());
    Selector window(state, Services{dialogs, launcher, instance, folder});
    wireSelector(window);

    // Each figure is the best of a few runs, each on new databases, so that other work on the machine counts less.
    constexpr int kRuns = 3;
    double importFloor = 1e9, updateFloor = 1e9, importTime = 1e9, updateTime = 1e9;
    const double importGeneration = generationTime(false);
    const double updateGeneration = generationTime(true);
    for (int run = 0; run < kRuns; ++run) {
        // The floors, on a table of the same layout made through the engine layer.
        const std::string floorDb = root + "/floor" + std::to_string(run) + ".mdb";
        newDatabase(floorDb);
        {
            EngineDb db;
            TableDef def{QStringLiteral("Library"), standardLibraryFields()};
            for (const std::string& a : kImportAttributes)
                def.fields.append({q(a), FieldType::Text});
            if (!db.open(q(floorDb)) || !db.createTable(def))
                die("cannot make the floor's table");
        }
        importFloor = std::min(importFloor, floorImport(floorDb, oldLib) - importGeneration);
        updateFloor = std::min(updateFloor, floorUpdate(floorDb, newLib) - updateGeneration);

        // The program, through the Import/Export panel's buttons.
        const std::string programDb = root + "/bwhex" + std::to_string(run) + ".mdb";
        newDatabase(programDb);
        state.DatabasePath = q(programDb);
        state.DatabaseReady = true;
        if (!state.EngineeringDb.open(state.DatabasePath))
            die("cannot open the database");
        dialogs.file = q(oldLib);
        importTime = std::min(importTime, timed([&] { ImportLibraryButton_Click(window); }));
        dialogs.file = q(newLib);
        updateTime = std::min(updateTime, timed([&] { UpdateLibraryButton_Click(window); }));
        if (!state.DatabaseReady)
            die("the import or the update failed");

        // Both databases must now hold the same rows.
        QStringList counts;
        for (const std::string& path : {floorDb, programDb}) {
            EngineDb db;
            if (!db.open(q(path)))
                die("cannot reopen " + path);
            auto rows = db.query(QStringLiteral("SELECT count(*), count(Part_Number), count(Voltage), "
                                                "count(Rated_Current), count(DISTINCT Description) FROM Library"));
            if (!rows || !rows->next())
                die("cannot count the rows");
            QStringList c;
            for (int i = 0; i < 5; ++i)
                c << rows->value(i).toString();
            counts << c.join(QLatin1Char(' '));
        }
        if (counts[0] != counts[1])
            die("the program's rows differ from the floor's: " + counts.join(QStringLiteral(" / ")).toStdString());
        QFile::remove(q(floorDb));
        QFile::remove(q(programDb));
    }
    std::fprintf(stderr, "import %.3f s (floor %.3f s), update %.3f s (floor %.3f s)\n", importTime, importFloor,
                 updateTime, updateFloor);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("import ratio %.2f\n", importTime / importFloor);
    std::printf("update ratio %.2f\n", updateTime / updateFloor);
    std::printf("peak-mb %.1f\n", double(usage.ru_maxrss) / 1024.0);
    std::printf("reader-wait-ms %.0f\n", readerWaitMs(window, state, dialogs, root, oldLib));
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// reader-wait-ms: while "Import new" of the 100,000 parts runs, another connection of the engine layer (another
// seat, on a thread of its own) searches every few milliseconds: it looks a part up by name once the imported
// table shows, and reads the catalogue until then, as choosing a library does. The figure is the longest time one
// such search took, which is the time it waited for the import's locks; the target is 500 ms.

namespace {

double readerWaitMs(Selector& window, AppState& state, BenchDialogs& dialogs, const std::string& root,
                    const std::string& library)
{
    const std::string path = root + "/readers.mdb";
    newDatabase(path);
    state.DatabasePath = q(path);
    state.DatabaseReady = true;
    if (!state.EngineeringDb.open(state.DatabasePath))
        die("cannot open the database");

    std::atomic<bool> importing{true};
    std::atomic<bool> ready{false};
    std::atomic<bool> failed{false};
    double longest = 0;
    long searches = 0;
    std::thread reader([&] {
        EngineDb seat;
        if (!seat.open(q(path))) {
            failed = true;
            ready = true;
            return;
        }
        ready = true;
        const QString table = QStringLiteral("Library");
        for (long i = 0; importing; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            bool ok = false;
            if (seat.hasTable(table)) {
                const std::optional<QSqlQuery> rows =
                    seat.query(QStringLiteral("SELECT Part_Name, Description FROM Library WHERE Part_Name = ?"),
                               {QStringLiteral("PART-%1").arg(i * 7919 % kParts)});
                ok = rows.has_value();
            } else {
                QList<TableDef> tables;
                ok = seat.tables(&tables);
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            longest = std::max(longest, ms);
            ++searches;
            if (!ok)
                failed = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    while (!ready)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    dialogs.file = q(library);
    const double importTime = timed([&] { ImportLibraryButton_Click(window); });
    importing = false;
    reader.join();
    if (failed)
        die("a search of the other connection failed during the import");
    if (!state.DatabaseReady)
        die("the import failed");
    std::fprintf(stderr, "import with a reader %.3f s, %ld searches, the longest %.1f ms\n", importTime, searches,
                 longest);
    state.EngineeringDb.close();
    QFile::remove(q(path));
    return longest;
}

}  // namespace
