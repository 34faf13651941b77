// "Import new" of a library of 100,000 parts into an empty database, and "Update existing" of a changed copy
// (5,000 parts more, a share of the fields changed, two attributes more) over the imported table, each run
// through the program's cores and each beside its floor, the same work done the plainest fast way with the
// sqlite3 API:
//  - the import floor reads and parses the same file once itself (its own cutting of the header, component,
//    stem, symbol and attribute lines), creates a table of the same fields with no constraint, and inserts the
//    same rows with one prepared statement in one transaction;
//  - the update floor reads and parses the changed file once itself, appends the two new fields, and for each
//    part name looks it up by name (through an index on Part_Name, as the program's table has one), adds the
//    parts the table lacks and updates only the fields whose values changed, all in one transaction.
// Both databases must hold the same rows afterwards. Prints "import ratio R" (target 1.5), "update ratio R"
// (target 3), "peak-mb M" and "reader-wait-ms N" (target 500), the longest wait of another connection's search
// during an import.

#include "libimport/importnew.h"
#include "libimport/libraryfile.h"
#include "libimport/updateexisting.h"
#include "platform/dialogs.h"
#include "platform/enginedb.h"
#include "platform/newdatabase.h"
#include "platform/progresssink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <sys/resource.h>

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <string_view>
#include <unordered_map>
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

// Brings a file into the page cache, so that neither side pays for the first read from disk.
void warm(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        die("cannot read " + path);
    char buffer[1 << 16];
    while (std::fread(buffer, 1, sizeof buffer, f) > 0) {
    }
    std::fclose(f);
}

double seconds(const std::chrono::steady_clock::time_point& t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// ---------------------------------------------------------------------------------------------------------------
// The floors' own reading of a library file: each part name with its number and description, and the values its
// definition shares.

struct FloorDefinition {
    std::string comp, compAlt, stem, symbol, symbolAlt;
    std::vector<std::pair<int, std::string>> attributes;  // attribute column, value
};
struct FloorRow {
    std::string name, number, description;
    size_t definition;
};
struct FloorLibrary {
    std::vector<std::string> attributes;  // in the order first met
    std::vector<FloorDefinition> definitions;
    std::vector<FloorRow> rows;
};

std::string_view trimmedRight(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == ','))
        s.remove_suffix(1);
    return s;
}

bool holdsEnd(std::string_view line)
{
    for (size_t i = 0; i + 3 < line.size(); ++i)
        if (line[i] == '.' && (line[i + 1] | 32) == 'e' && (line[i + 2] | 32) == 'n' && (line[i + 3] | 32) == 'd')
            return true;
    return false;
}

// "name (alternate)": the text before the "(" and the text after it without the line's last character.
void nameAndAlternate(std::string_view line, std::string& name, std::string& alternate)
{
    const size_t c = line.find('(');
    if (c == std::string_view::npos) {
        name = trimmedRight(line);
        alternate.clear();
    } else {
        name = trimmedRight(line.substr(0, c));
        alternate = line.substr(c + 1, line.size() - c - 2);
    }
}

FloorLibrary parseLibrary(const std::string& path)
{
    std::string text;
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f)
            die("cannot read " + path);
        std::fseek(f, 0, SEEK_END);
        text.resize(size_t(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(text.data(), 1, text.size(), f) != text.size())
            die("cannot read " + path);
        std::fclose(f);
    }
    FloorLibrary lib;
    std::unordered_map<std::string, int> columns;
    const auto column = [&](std::string&& name) {
        auto it = columns.find(name);
        if (it == columns.end()) {
            it = columns.emplace(name, int(lib.attributes.size())).first;
            lib.attributes.push_back(std::move(name));
        }
        return it->second;
    };
    enum { Outside, Headers, Body } state = Outside;
    FloorDefinition def;
    bool symbolTaken = false;
    const auto finish = [&] {
        if (state == Body)
            lib.definitions.push_back(std::move(def));
        def = FloorDefinition();
        symbolTaken = false;
    };
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + pos, end - pos);
        pos = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);

        if (!line.empty() && line[0] == '.') {
            finish();
            if (holdsEnd(line)) {
                state = Outside;
                continue;
            }
            const size_t s = line.find(';'), p = line.find('('), q = line.find(')');
            const bool semicolon = s != std::string_view::npos;
            FloorRow row;
            row.definition = lib.definitions.size();
            row.description = semicolon ? trimmedRight(line.substr(s + 1)) : std::string_view();
            if (p != std::string_view::npos && q != std::string_view::npos && (!semicolon || q <= s))
                row.number = trimmedRight(line.substr(p + 1, q - p - 1));
            const size_t nameEnd = p != std::string_view::npos && (!semicolon || p < s) ? p : semicolon ? s : line.size();
            row.name = trimmedRight(line.substr(1, nameEnd - 1));
            lib.rows.push_back(std::move(row));
            state = Headers;
            continue;
        }
        if (state == Headers) {
            nameAndAlternate(line, def.comp, def.compAlt);
            state = Body;
            continue;
        }
        if (state != Body || line.empty())
            continue;
        const char c = line[0];
        if (c == '*') {
            const std::string_view word = line.substr(1, 3);
            if (word == "STM") {
                def.stem = line.substr(5);
            } else if (word == "SYM" || word == "EXT" || word == "INT" || word == "EQU" || word == "DFN"
                       || word == "MXP" || word == "NGS" || word == "NPV" || word == "PNM" || word == "REM") {
            } else if (line.size() > 1 && line[1] == '"') {
                const size_t close = line.find('"', 2);
                std::string name(line.substr(2, close - 2));
                if (name.find(' ') != std::string::npos)
                    for (char& ch : name)
                        if (ch == ' ' || ch == '\\' || ch == '/' || ch == '.')
                            ch = '_';
                def.attributes.emplace_back(column(std::move(name)), std::string(line.substr(close + 2)));
            } else {
                const size_t space = line.find(' ', 2);
                def.attributes.emplace_back(column(std::string(line.substr(1, space - 1))),
                                            std::string(line.substr(space + 1)));
            }
        } else if (c == '@' || c == '~' || c == '%' || c == '$') {
            const size_t start = line.size() > 1 && line[1] == '!' ? 2 : 1;
            const size_t open = line.find('(', 1);
            def.attributes.emplace_back(column(std::string(trimmedRight(line.substr(start, open - start)))),
                                        std::string(line.substr(open + 1, line.size() - open - 2)));
        } else if (!symbolTaken && (std::isalpha(static_cast<unsigned char>(c)) || c == '"')) {
            nameAndAlternate(line, def.symbol, def.symbolAlt);
            symbolTaken = true;
        }
    }
    finish();
    return lib;
}

// ---------------------------------------------------------------------------------------------------------------
// The floors' database work, through the sqlite3 API.

const char* const kStandard[] = {"Part_Name", "Part_Number", "Description", "Comp",  "Comp_Alternate", "Symbol",
                                 "Symbol_Alternate", "StemName", "Info",   "InfoType", "Cost1",        "Cost2",
                                 "Cost3",     "Cost4",    "Notes",  "Status"};

struct Raw {
    sqlite3* db = nullptr;
    explicit Raw(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            die("cannot open " + path);
    }
    ~Raw()
    {
        for (sqlite3_stmt* s : statements)
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    void exec(const std::string& sql)
    {
        char* err = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK)
            die(sql + ": " + (err ? err : "?"));
    }
    sqlite3_stmt* prepare(const std::string& sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            die(sql + ": " + sqlite3_errmsg(db));
        statements.push_back(s);
        return s;
    }
    void run(sqlite3_stmt* s)
    {
        if (sqlite3_step(s) != SQLITE_DONE)
            die(std::string("step: ") + sqlite3_errmsg(db));
        sqlite3_reset(s);
    }
    std::vector<sqlite3_stmt*> statements;
};

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

void bindText(sqlite3_stmt* s, int i, const std::string& v)
{
    sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_STATIC);
}
// What the program stores: a value only when there is one.
void bindWhenGiven(sqlite3_stmt* s, int i, const std::string& v)
{
    if (v.empty())
        sqlite3_bind_null(s, i);
    else
        bindText(s, i, v);
}
const std::string kSpace = " ";
// Library text fields take no empty text: an empty value is stored as a space.
const std::string& textValue(const std::string& v) { return v.empty() ? kSpace : v; }

// The insert of one row per part name: the standard fields the import writes, then every attribute field.
sqlite3_stmt* prepareInsert(Raw& raw, const std::vector<std::string>& attributes)
{
    std::string cols = "Part_Name, Part_Number, Description, Comp, Comp_Alternate, Symbol, Symbol_Alternate, "
                       "StemName, Cost1, Cost2, Cost3, Cost4";
    std::string marks = "?,?,?,?,?,?,?,?,?,?,?,?";
    for (const std::string& a : attributes) {
        cols += ", " + quoted(a);
        marks += ",?";
    }
    return raw.prepare("INSERT INTO Library (" + cols + ") VALUES (" + marks + ")");
}

void insertRow(Raw& raw, sqlite3_stmt* s, const FloorRow& row, const FloorDefinition& d, size_t attributeCount)
{
    bindText(s, 1, textValue(row.name));
    bindWhenGiven(s, 2, row.number);
    bindText(s, 3, textValue(row.description));
    bindText(s, 4, textValue(d.comp));
    bindWhenGiven(s, 5, d.compAlt);
    bindWhenGiven(s, 6, d.symbol);
    bindWhenGiven(s, 7, d.symbolAlt);
    bindWhenGiven(s, 8, d.stem);
    for (int c = 9; c <= 12; ++c)
        sqlite3_bind_double(s, c, 0.0);
    for (size_t a = 0; a < attributeCount; ++a)
        sqlite3_bind_null(s, int(13 + a));
    for (const auto& [column, value] : d.attributes)
        bindText(s, 13 + column, textValue(value));
    raw.run(s);
}

double floorImport(const std::string& dbPath, const std::string& libPath)
{
    const auto t0 = std::chrono::steady_clock::now();
    const FloorLibrary lib = parseLibrary(libPath);
    Raw raw(dbPath);
    raw.exec("BEGIN IMMEDIATE");
    std::string create = "CREATE TABLE Library (";
    for (const char* f : kStandard) {
        const std::string name = f;
        const bool number = name.rfind("Cost", 0) == 0 || name == "Status";
        create += quoted(name) + (number ? " REAL, " : " TEXT, ");
    }
    for (const std::string& a : lib.attributes)
        create += quoted(a) + " TEXT, ";
    create.resize(create.size() - 2);
    raw.exec(create + ")");
    sqlite3_stmt* insert = prepareInsert(raw, lib.attributes);
    for (const FloorRow& row : lib.rows)
        insertRow(raw, insert, row, lib.definitions[row.definition], lib.attributes.size());
    raw.exec("COMMIT");
    return seconds(t0);
}

// Where a stored value and the library's differ for the update: NULL never differs, letter case does not count.
bool differs(sqlite3_stmt* s, int column, const std::string& value)
{
    if (sqlite3_column_type(s, column) == SQLITE_NULL)
        return false;
    const char* stored = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return size_t(sqlite3_column_bytes(s, column)) != value.size() || strncasecmp(stored, value.data(), value.size()) != 0;
}
bool sameText(sqlite3_stmt* s, int column, const std::string& value)
{
    return sqlite3_column_type(s, column) != SQLITE_NULL && size_t(sqlite3_column_bytes(s, column)) == value.size()
           && std::memcmp(sqlite3_column_text(s, column), value.data(), value.size()) == 0;
}

double floorUpdate(const std::string& dbPath, const std::string& libPath)
{
    const auto t0 = std::chrono::steady_clock::now();
    const FloorLibrary lib = parseLibrary(libPath);
    Raw raw(dbPath);
    raw.exec("BEGIN IMMEDIATE");
    {  // The attribute fields the table lacks.
        std::vector<std::string> present;
        sqlite3_stmt* info = raw.prepare("PRAGMA table_info(Library)");
        while (sqlite3_step(info) == SQLITE_ROW)
            present.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
        sqlite3_reset(info);
        for (const std::string& a : lib.attributes)
            if (std::find(present.begin(), present.end(), a) == present.end())
                raw.exec("ALTER TABLE Library ADD COLUMN " + quoted(a) + " TEXT");
    }
    const char* const rewritable[] = {"Part_Number", "Description", "Comp", "Comp_Alternate", "Symbol",
                                      "Symbol_Alternate"};
    std::string select = "SELECT rowid";
    for (const char* f : rewritable)
        select += std::string(", ") + f;
    for (const std::string& a : lib.attributes)
        select += ", " + quoted(a);
    sqlite3_stmt* lookup = raw.prepare(select + " FROM Library WHERE Part_Name = ? COLLATE NOCASE LIMIT 2");
    sqlite3_stmt* insert = prepareInsert(raw, lib.attributes);
    // One statement per set of changed fields: 6 standard fields, then the attribute fields.
    std::unordered_map<std::string, sqlite3_stmt*> updates;
    std::string key;
    std::vector<const std::string*> values;
    std::vector<const std::string*> attributeValues;
    for (const FloorRow& row : lib.rows) {
        const FloorDefinition& d = lib.definitions[row.definition];
        bindText(lookup, 1, row.name);
        if (sqlite3_step(lookup) != SQLITE_ROW) {
            sqlite3_reset(lookup);
            insertRow(raw, insert, row, d, lib.attributes.size());
            continue;
        }
        // The stored row stays readable in `lookup` until it is reset.
        key.assign(6 + lib.attributes.size(), '0');
        values.clear();
        const std::string* library[6] = {&row.number, &row.description, &d.comp, &d.compAlt, &d.symbol, &d.symbolAlt};
        for (int c = 0; c < 6; ++c) {
            if (differs(lookup, 1 + c, *library[c])) {
                key[size_t(c)] = '1';
                values.push_back(&textValue(*library[c]));
            }
        }
        attributeValues.assign(lib.attributes.size(), nullptr);
        for (const auto& [column, value] : d.attributes)
            attributeValues[size_t(column)] = &value;  // a later value of a name replaces an earlier one
        for (size_t c = 0; c < attributeValues.size(); ++c) {
            if (attributeValues[c] && !sameText(lookup, int(7 + c), textValue(*attributeValues[c]))) {
                key[6 + c] = '1';
                values.push_back(&textValue(*attributeValues[c]));
            }
        }
        const sqlite3_int64 rowid = sqlite3_column_int64(lookup, 0);
        const bool twice = sqlite3_step(lookup) == SQLITE_ROW;  // a name held twice is left alone
        sqlite3_reset(lookup);
        if (twice || values.empty())
            continue;
        sqlite3_stmt*& update = updates[key];
        if (!update) {
            std::string sql = "UPDATE Library SET ";
            for (size_t c = 0; c < key.size(); ++c)
                if (key[c] == '1')
                    sql += (c < 6 ? std::string(rewritable[c]) : quoted(lib.attributes[c - 6])) + " = ?, ";
            sql.resize(sql.size() - 2);
            update = raw.prepare(sql + " WHERE rowid = ?");
        }
        for (size_t v = 0; v < values.size(); ++v)
            bindText(update, int(v + 1), *values[v]);
        sqlite3_bind_int64(update, int(values.size() + 1), rowid);
        raw.run(update);
    }
    raw.exec("COMMIT");
    return seconds(t0);
}

// A digest of every value of the table Library, field by field in the order of `fields`, row by row.
std::string tableDigest(const std::string& dbPath, const std::vector<std::string>& fields)
{
    Raw raw(dbPath);
    std::string sql = "SELECT ";
    for (const std::string& f : fields)
        sql += quoted(f) + ", ";
    sql.resize(sql.size() - 2);
    sqlite3_stmt* s = raw.prepare(sql + " FROM Library ORDER BY rowid");
    unsigned long long hash = 1469598103934665603ull;
    long rows = 0;
    const auto mix = [&hash](const void* data, size_t n) {
        for (size_t i = 0; i < n; ++i)
            hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
    };
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < int(fields.size()); ++c) {
            const int type = sqlite3_column_type(s, c);
            const char kind = type == SQLITE_NULL ? 'n' : type == SQLITE_TEXT ? 't' : 'v';
            mix(&kind, 1);
            if (type == SQLITE_TEXT)
                mix(sqlite3_column_text(s, c), size_t(sqlite3_column_bytes(s, c)));
            else if (type != SQLITE_NULL) {
                const double d = sqlite3_column_double(s, c);
                mix(&d, sizeof d);
            }
        }
    }
    return std::to_string(rows) + " rows, digest " + std::to_string(hash);
}

std::vector<std::string> fieldsOf(const std::string& dbPath)
{
    Raw raw(dbPath);
    std::vector<std::string> fields;
    sqlite3_stmt* info = raw.prepare("PRAGMA table_info(Library)");
    while (sqlite3_step(info) == SQLITE_ROW)
        fields.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
    return fields;
}

// ---------------------------------------------------------------------------------------------------------------
// The program's own "Import new" and "Update existing", through their cores.

class BenchDialogs final : public Dialogs {
public:
    Answer message(const QString& text, const QString& title, MessageIcon, MessageButtons) override
    {
        die("unexpected message: " + title.toStdString() + ": " + text.toStdString());
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override
    {
        die("unexpected input box: " + prompt.toStdString());
    }
    std::optional<QString> openFile(const FileDialogRequest&) override { die("unexpected file dialog"); }
    std::optional<QString> saveFile(const FileDialogRequest&) override { die("unexpected file dialog"); }
};

QString q(const std::string& s) { return QString::fromStdString(s); }

LibraryFile libraryFile(const std::string& path)
{
    const QString p = q(path);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    return {p.left(slash + 1), p.mid(slash + 1)};
}

double programImport(const std::string& dbPath, const std::string& libPath)
{
    QString why;
    if (!createEngineeringDatabase(q(dbPath), &why))
        die(why.toStdString());
    BenchDialogs dialogs;
    NullProgress progress;
    EngineDb db;
    ImportRequest request;
    request.file = libraryFile(libPath);
    request.databasePath = q(dbPath);
    const auto t0 = std::chrono::steady_clock::now();
    if (importNewLibrary(request, db, dialogs, progress).failed)
        die("the import failed");
    return seconds(t0);
}

double programUpdate(const std::string& dbPath, const std::string& libPath)
{
    BenchDialogs dialogs;
    NullProgress progress;
    EngineDb db;
    if (!db.open(q(dbPath)))
        die("cannot open " + dbPath);
    const auto t0 = std::chrono::steady_clock::now();
    if (updateExistingLibrary(UpdateRequest{libraryFile(libPath), UpdateChoice{}}, db, dialogs, progress).failed)
        die("the update failed");
    return seconds(t0);
}

// ---------------------------------------------------------------------------------------------------------------

struct Figures {
    double importFloor = 1e9, updateFloor = 1e9, importTime = 1e9, updateTime = 1e9;
};

// Each figure is the best of a few runs, each on new databases, so that other work on the machine counts less.
Figures measureImportAndUpdate(const std::string& root, const std::string& oldLib, const std::string& newLib)
{
    constexpr int kRuns = 3;
    Figures f;
    for (int run = 0; run < kRuns; ++run) {
        const std::string floorDb = root + "/floor" + std::to_string(run) + ".db";
        const std::string programDb = root + "/bwhex" + std::to_string(run) + ".mdb";
        f.importFloor = std::min(f.importFloor, floorImport(floorDb, oldLib));
        f.importTime = std::min(f.importTime, programImport(programDb, oldLib));
        {  // The floor looks parts up by name through an index, as the program's table has one.
            Raw raw(floorDb);
            raw.exec("CREATE INDEX floor_part_name ON Library (Part_Name COLLATE NOCASE)");
        }
        const std::vector<std::string> imported = fieldsOf(programDb);
        if (tableDigest(floorDb, imported) != tableDigest(programDb, imported))
            die("the program's import differs from the floor's");
        f.updateFloor = std::min(f.updateFloor, floorUpdate(floorDb, newLib));
        f.updateTime = std::min(f.updateTime, programUpdate(programDb, newLib));
        const std::vector<std::string> updated = fieldsOf(programDb);
        const std::string floorDigest = tableDigest(floorDb, updated);
        const std::string programDigest = tableDigest(programDb, updated);
        if (floorDigest != programDigest)
            die("the program's update differs from the floor's: " + programDigest + " / " + floorDigest);
        for (const std::string& path : {floorDb, programDb}) {
            QFile::remove(q(path));
            QFile::remove(q(path + ".holds"));
        }
    }
    return f;
}

// The longest wait of another connection's search during "Import new" (the block at the end of this file).
double readerWaitMs(const std::string& root, const std::string& library);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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
    warm(oldLib);
    warm(newLib);

    const Figures f = measureImportAndUpdate(root, oldLib, newLib);
    std::fprintf(stderr, "import %.3f s (floor %.3f s), update %.3f s (floor %.3f s)\n", f.importTime, f.importFloor,
                 f.updateTime, f.updateFloor);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("import ratio %.2f\n", f.importTime / f.importFloor);
    std::printf("update ratio %.2f\n", f.updateTime / f.updateFloor);
    std::printf("peak-mb %.1f\n", double(usage.ru_maxrss) / 1024.0);
    std::printf("reader-wait-ms %.0f\n", readerWaitMs(root, oldLib));
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// reader-wait-ms: while "Import new" of the 100,000 parts runs, another connection of the engine layer (another
// seat, on a thread of its own) searches every few milliseconds: it looks a part up by name once the imported
// table shows, and reads the catalogue until then, as choosing a library does. The figure is the longest time one
// such search took, which is the time it waited for the import's locks; the target is 500 ms.

namespace {

double readerWaitMs(const std::string& root, const std::string& library)
{
    const std::string path = root + "/readers.mdb";
    QString why;
    if (!createEngineeringDatabase(q(path), &why))
        die(why.toStdString());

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
    BenchDialogs dialogs;
    NullProgress progress;
    EngineDb db;
    ImportRequest request;
    request.file = libraryFile(library);
    request.databasePath = q(path);
    const auto t0 = std::chrono::steady_clock::now();
    const bool importFailed = importNewLibrary(request, db, dialogs, progress).failed;
    const double importTime = seconds(t0);
    importing = false;
    reader.join();
    if (failed)
        die("a search of the other connection failed during the import");
    if (importFailed)
        die("the import failed");
    std::fprintf(stderr, "import with a reader %.3f s, %ld searches, the longest %.1f ms\n", importTime, searches,
                 longest);
    db.close();
    QFile::remove(q(path));
    return longest;
}

}  // namespace
