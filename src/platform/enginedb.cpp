#include "enginedb.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "platform/enginefunctions.h"
#include "platform/engineerror.h"
#include "platform/enginestatement.h"
#include "platform/tableholds.h"
#include "platform/transactionguard.h"
#include "platform/writecache.h"

namespace hexlet {

namespace {

const QLatin1String kOwnIndexPrefix("hexlet_idx_");
// The engine's own system table, which the catalogue lists as the original engine listed its own.
const QLatin1String kSystemTable("sqlite_schema");

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    if (!db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

// ---------------------------------------------------------------------------------------------------------------
// Errors.

DbError makeError(DbErrorKind kind, const QString& text)
{
    DbError e;
    e.kind = kind;
    e.text = text;
    return e;
}

void setError(DbError* out, DbErrorKind kind, const QString& text)
{
    if (out)
        *out = makeError(kind, text);
}

void clearError(DbError* out)
{
    if (out)
        *out = DbError{};
}

DbError fromSqlError(const QSqlError& err)
{
    const QString text = err.databaseText().isEmpty() ? err.text() : err.databaseText();
    bool ok = false;
    const int code = err.nativeErrorCode().toInt(&ok);
    return engineError(ok ? code : -1, text);
}

void setSqlError(DbError* out, const QSqlError& err)
{
    if (out)
        *out = fromSqlError(err);
}

// ---------------------------------------------------------------------------------------------------------------
// Names and column declarations.

// The names the original engine takes for tables and fields: 1 to 64 characters, no leading space, no
// control characters and none of . ! ` [ ].
bool isValidName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64 || name.front() == QLatin1Char(' ') || name.trimmed().isEmpty())
        return false;
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
        switch (c.unicode()) {
        case '.':
        case '!':
        case '`':
        case '[':
        case ']':
            return false;
        default:
            break;
        }
    }
    return true;
}

// Each numeric check is written with = and OR: SQLite builds a temporary table for every row it checks against
// an IN list, and none for these. (Tables an earlier version made hold `typeof(x) IN (...)`, which refuses the
// same values.) The text check compares without the column's NOCASE, which costs a collation call per value:
// only the empty text equals '' either way, so it refuses what the earlier `x <> ''` refuses.
QString columnDeclaration(const FieldDef& f)
{
    const QString q = EngineDb::quoteIdentifier(f.name);
    const QString isWhole = QStringLiteral("(typeof(%1) = 'integer' OR %1 IS NULL)").arg(q);
    switch (f.type) {
    case FieldType::Text:
        return QStringLiteral("%1 TEXT COLLATE NOCASE CHECK (%1 <> '' COLLATE BINARY)").arg(q);
    case FieldType::Double:
        return QStringLiteral("%1 DOUBLE CHECK (typeof(%1) = 'real' OR typeof(%1) = 'integer' OR %1 IS NULL)").arg(q);
    case FieldType::Byte:
        return QStringLiteral("%1 TINYINT CHECK (%2 AND %1 BETWEEN 0 AND 255)").arg(q, isWhole);
    case FieldType::Integer:
        return QStringLiteral("%1 SMALLINT CHECK (%2 AND %1 BETWEEN -32768 AND 32767)").arg(q, isWhole);
    case FieldType::Long:
        return QStringLiteral("%1 INTEGER CHECK (%2 AND %1 BETWEEN -2147483648 AND 2147483647)").arg(q, isWhole);
    case FieldType::Boolean:
        return QStringLiteral("%1 BOOLEAN CHECK %2").arg(q, isWhole);
    }
    return q;
}

// The field type a declared column type stands for: the layer's own names first, then SQLite's affinity rules.
FieldType fieldTypeFor(const QString& declared)
{
    const QString t = declared.trimmed().toUpper();
    if (t == QLatin1String("TEXT"))
        return FieldType::Text;
    if (t == QLatin1String("DOUBLE"))
        return FieldType::Double;
    if (t == QLatin1String("TINYINT"))
        return FieldType::Byte;
    if (t == QLatin1String("SMALLINT"))
        return FieldType::Integer;
    if (t == QLatin1String("INTEGER"))
        return FieldType::Long;
    if (t == QLatin1String("BOOLEAN") || t == QLatin1String("BOOL") || t == QLatin1String("BIT"))
        return FieldType::Boolean;
    if (t.contains(QLatin1String("INT")))
        return FieldType::Long;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return FieldType::Text;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return FieldType::Double;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return FieldType::Text;
    return FieldType::Double;  // NUMERIC affinity
}

QString ownIndexName(const QString& table, const QString& field)
{
    return kOwnIndexPrefix + table + QLatin1Char('_') + field;
}

bool sameName(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }


std::atomic<quint64> connectionCounter{0};

// The database header's user version tells how the layer left the file: 0 for a file written while the layer
// replaced NOCASE with a collation of its own (whose indexes other SQLite programs read as out of order), 1 once
// its indexes are ordered by SQLite's own NOCASE.
constexpr int kOwnNocaseVersion = 1;

// Rebuilds once the indexes of a file an earlier version of the layer wrote. REINDEX comes first: should writing
// the version fail, the next open rebuilds them again, which does no harm.
bool bringIndexesUpToDate(QSqlQuery& q, DbError* failure)
{
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        *failure = fromSqlError(q.lastError());
        return false;
    }
    const int version = q.value(0).toInt();
    q.finish();
    if (version >= kOwnNocaseVersion)
        return true;
    if (!q.exec(QStringLiteral("REINDEX NOCASE"))
        || !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kOwnNocaseVersion))) {
        *failure = fromSqlError(q.lastError());
        return false;
    }
    return true;
}

// Whether this user can write `path`, as the engine will try to.
bool writable(const QString& path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

QString uriFor(const QString& path)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"))
           + QStringLiteral("?mode=rw");
}

}  // namespace

// -------------------------------------------------------------------------------------------------------------------

int TableDef::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (sameName(fields[i].name, name))
            return i;
    }
    return -1;
}

QStringList TableDef::fieldNames() const
{
    QStringList names;
    names.reserve(fields.size());
    for (const FieldDef& f : fields)
        names.append(f.name);
    return names;
}


// -------------------------------------------------------------------------------------------------------------------

struct ConnectionUse::Entry {
    ConnectionUser user;
    bool active = true;
    bool lost = false;
};

struct EngineDb::Impl {
    explicit Impl(const EngineDb& owner) : owner(owner) {}
    const EngineDb& owner;  // for the catalogue's statements, run straight through the engine
    QString connectionName;
    QSqlDatabase db;
    QString path;       // as given to open()
    QString canonical;  // the file itself, shared by every connection of this process
    sqlite3* handle = nullptr;
    quint64 id = 0;  // the number of the connection, unique in this process
    std::vector<std::shared_ptr<ConnectionUse::Entry>> uses;  // the procedures using this connection
    int lockWaitMs = EngineDb::kLockWaitMs;
    qint64 memoryBound = EngineDb::kMemoryBoundBytes;

    bool isOpen() const { return !connectionName.isEmpty() && db.isOpen(); }
    bool inUse()
    {
        std::erase_if(uses, [](const std::shared_ptr<ConnectionUse::Entry>& e) { return !e->active; });
        return !uses.empty();
    }

    // The table named `name` ignoring case, as it is written in the schema; empty when there is none.
    QString actualTableName(const QString& name, DbError* error) const;
    QString privateTableName(const QString& name) const;
    bool readFields(const QString& table, QList<FieldDef>* out, DbError* error) const;
    bool run(const QString& sql, const QVariantList& values, DbError* error);
    // Runs `steps` as one change of `db` (a transaction, or a savepoint within the one already open), so that a
    // failing step leaves nothing of the earlier ones behind.
    template <typename Steps>
    static bool asOneChange(EngineDb& db, Steps steps, DbError* error)
    {
        TransactionGuard change(db, TransactionGuard::OnExit::Rollback, error);
        if (!change.begun())
            return false;
        if (!steps())
            return false;  // the guard throws away what the steps wrote
        return change.commit(error);
    }
    bool createOwnIndex(const QString& table, const QString& field, DbError* error);
    bool dropOwnIndexesOn(const QString& table, const QString& field, DbError* error);
};

EngineDb::EngineDb() : d_(std::make_unique<Impl>(*this)) {}

EngineDb::~EngineDb() { close(); }

bool EngineDb::createFile(const QString& path, DbError* error)
{
    if (QFileInfo::exists(path)) {
        setError(error, DbErrorKind::AlreadyExists, QStringLiteral("The file %1 already exists.").arg(path));
        return false;
    }
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            setError(error, QFileInfo::exists(path) ? DbErrorKind::AlreadyExists : DbErrorKind::Other,
                     f.errorString());
            return false;
        }
    }
    // An empty file is already a database to SQLite; give it its header so that it shows as one.
    bool ok = false;
    {
        EngineDb db;
        ok = db.open(path, error) && db.exec(QStringLiteral("CREATE TABLE hexlet_new (x)"), {}, error)
             && db.exec(QStringLiteral("DROP TABLE hexlet_new"), {}, error)
             && db.exec(QStringLiteral("VACUUM"), {}, error);
    }
    if (!ok) {
        removeNewFile(path);
        return false;
    }
    clearError(error);
    return true;
}

void EngineDb::removeNewFile(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".holds"));
}

bool EngineDb::open(const QString& path, DbError* error)
{
    // The connection held so far stays until the new one is open.
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        setError(error, DbErrorKind::FileMissing, QStringLiteral("No file named %1.").arg(path));
        return false;
    }
    const QString canonical = info.canonicalFilePath();
    // A file this user cannot write, or whose folder cannot take the journal, would open read-only: every
    // write would fail later, so it does not open.
    if (!writable(canonical) || !writable(info.absolutePath())) {
        setError(error, DbErrorKind::ReadOnly, QStringLiteral("The database %1 cannot be written.").arg(path));
        return false;
    }
    // The connection in use already serves this file: it stays, and what its procedures wrote is kept.
    if (d_->isOpen() && canonical == d_->canonical && d_->inUse()) {
        const auto uses = d_->uses;
        for (const auto& use : uses)
            if (use->active && use->user.keepWork)
                use->user.keepWork();
        clearError(error);
        return true;
    }
    const quint64 id = ++connectionCounter;
    const QString name = QStringLiteral("hexlet-engine-%1").arg(id);

    // This seat shows as present before it reads the file, and stays out while another seat keeps it out.
    if (!seats::enter(canonical, d_->lockWaitMs)) {
        setError(error, DbErrorKind::Locked, QStringLiteral("Another seat has the database %1 to itself.").arg(path));
        return false;
    }
    DbError failure;
    bool ok = false;
    sqlite3* handle = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(d_->lockWaitMs));
        db.setDatabaseName(uriFor(canonical));
        if (!db.open()) {
            failure = fromSqlError(db.lastError());
            if (!QFileInfo::exists(canonical))
                failure.kind = DbErrorKind::FileMissing;
        } else if (!(handle = sqliteHandle(db)) || !registerEngineFunctions(handle)) {
            failure = makeError(DbErrorKind::Other, QStringLiteral("The database engine cannot be set up."));
        } else if (sqlite3_db_readonly(handle, "main") != 0) {
            // The engine fell back to reading only.
            failure = makeError(DbErrorKind::ReadOnly, QStringLiteral("The database %1 cannot be written.").arg(path));
        } else {
            sqlite3_busy_timeout(handle, d_->lockWaitMs);
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"))) {
                failure = fromSqlError(q.lastError());
            } else {
                q.finish();
                // Rollback journal, so that the file can be shared over a network; a file another program
                // keeps in WAL mode stays as it is.
                q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
                // This seat's own tables live in memory.
                q.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
                // Freed pages are zeroed only where that writes no page more (some builds zero every freed
                // page, which makes dropping a large table write and journal all of it).
                q.exec(QStringLiteral("PRAGMA secure_delete=FAST"));
                setWriteCache(handle, d_->memoryBound);
                ok = bringIndexesUpToDate(q, &failure);
            }
        }
        if (!ok)
            db.close();
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(name);
        seats::leave(canonical);
        if (error)
            *error = failure;
        return false;
    }
    close();
    d_->connectionName = name;
    d_->db = QSqlDatabase::database(name, false);
    d_->path = path;
    d_->canonical = canonical;
    d_->handle = handle;
    d_->id = id;
    clearError(error);
    return true;
}

void EngineDb::close()
{
    if (d_->connectionName.isEmpty())
        return;
    // The procedures still using the connection keep their work and let go of it first.
    const auto uses = std::exchange(d_->uses, {});
    for (const auto& use : uses) {
        if (!use->active)
            continue;
        use->active = false;
        use->lost = true;
        if (use->user.release)
            use->user.release();
    }
    // Nothing is left in a transaction that holds the file locked for the other seats.
    if (d_->handle && sqlite3_get_autocommit(d_->handle) == 0)
        sqlite3_exec(d_->handle, "ROLLBACK", nullptr, nullptr, nullptr);
    d_->db.close();
    d_->db = QSqlDatabase();
    d_->handle = nullptr;
    QSqlDatabase::removeDatabase(d_->connectionName);
    d_->connectionName.clear();
    seats::leave(d_->canonical);
    d_->path.clear();
    d_->canonical.clear();
    d_->id = 0;
}

bool EngineDb::isOpen() const { return d_->isOpen(); }

quint64 EngineDb::connectionId() const { return d_->id; }

ConnectionUse EngineDb::use(ConnectionUser user)
{
    ConnectionUse use;
    if (!isOpen())
        return use;
    use.entry_ = std::make_shared<ConnectionUse::Entry>();
    use.entry_->user = std::move(user);
    d_->uses.push_back(use.entry_);
    return use;
}

ConnectionUse::ConnectionUse(ConnectionUse&& other) noexcept : entry_(std::move(other.entry_)) {}

ConnectionUse& ConnectionUse::operator=(ConnectionUse&& other) noexcept
{
    if (this != &other) {
        end();
        entry_ = std::move(other.entry_);
    }
    return *this;
}

ConnectionUse::~ConnectionUse() { end(); }

bool ConnectionUse::lost() const { return entry_ && entry_->lost; }

void ConnectionUse::end()
{
    if (entry_)
        entry_->active = false;
    entry_.reset();
}

bool EngineDb::requireOpen(DbError* error) const
{
    if (isOpen())
        return true;
    setError(error, DbErrorKind::NotOpen, QStringLiteral("No database is open."));
    return false;
}

sqlite3* EngineDb::engineHandle() const { return d_->handle; }

QString EngineDb::path() const { return d_->path; }

bool EngineDb::comparesIgnoringCase(const QString& table, const QString& field) const
{
    if (!isOpen())
        return false;
    const QByteArray t = table.toUtf8();
    const QByteArray f = field.toUtf8();
    const char* collation = nullptr;
    if (sqlite3_table_column_metadata(d_->handle, nullptr, t.constData(), f.constData(), nullptr, &collation, nullptr,
                                      nullptr, nullptr)
        != SQLITE_OK)
        return false;
    return collation && sqlite3_stricmp(collation, "NOCASE") == 0;
}

QSqlDatabase EngineDb::connection() const { return d_->db; }

void EngineDb::setLockWaitMs(int ms)
{
    d_->lockWaitMs = std::max(0, ms);
    if (d_->handle)
        sqlite3_busy_timeout(d_->handle, d_->lockWaitMs);
}

int EngineDb::lockWaitMs() const { return d_->lockWaitMs; }

void EngineDb::setMemoryBoundBytes(qint64 bytes)
{
    d_->memoryBound = std::max<qint64>(0, bytes);
    if (d_->handle)
        setWriteCache(d_->handle, d_->memoryBound);
}

qint64 EngineDb::memoryBoundBytes() const { return d_->memoryBound; }

// -------------------------------------------------------------------------------------------------------------------

bool EngineDb::Impl::run(const QString& sql, const QVariantList& values, DbError* error)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        setSqlError(error, q.lastError());
        return false;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        setSqlError(error, q.lastError());
        return false;
    }
    clearError(error);
    return true;
}

namespace {

// The rows of a catalogue statement, each handed to `row`; false when the statement fails.
template <typename Row>
bool readCatalogue(const EngineDb& db, const QString& sql, const QString& bound, Row row, DbError* error)
{
    EngineStatement st;
    if (!st.prepare(db, sql, error))
        return false;
    if (!bound.isNull())
        st.bindText(1, bound);
    for (;;) {
        const EngineStatement::Step step = st.step(error);
        if (step == EngineStatement::Step::Failed)
            return false;
        if (step == EngineStatement::Step::Done)
            return true;
        if (!row(st))
            return true;
    }
}

}  // namespace

QString EngineDb::Impl::privateTableName(const QString& name) const
{
    QString found;
    readCatalogue(
        owner, QStringLiteral("SELECT name FROM sqlite_temp_schema WHERE type = 'table'"), QString(),
        [&](const EngineStatement& st) {
            const QString table = st.columnValue(0).toString();
            if (!sameName(table, name))
                return true;
            found = table;
            return false;
        },
        nullptr);
    return found;
}

QString EngineDb::Impl::actualTableName(const QString& name, DbError* error) const
{
    QString found;
    // This seat's own tables come first: a name finds them before a shared table of the same name.
    if (!readCatalogue(
            owner,
            QStringLiteral("SELECT name FROM sqlite_temp_schema WHERE type = 'table' "
                           "UNION ALL SELECT name FROM sqlite_schema WHERE type = 'table'"),
            QString(),
            [&](const EngineStatement& st) {
                const QString table = st.columnValue(0).toString();
                if (!sameName(table, name))
                    return true;
                found = table;
                return false;
            },
            error))
        return {};
    if (found.isEmpty() && sameName(name, kSystemTable))
        found = kSystemTable;
    if (found.isEmpty()) {
        setError(error, DbErrorKind::NoSuchTable, QStringLiteral("No table named %1.").arg(name));
        return {};
    }
    clearError(error);
    return found;
}

bool EngineDb::Impl::readFields(const QString& table, QList<FieldDef>* out, DbError* error) const
{
    QList<FieldDef> fields;
    if (!readCatalogue(
            owner, QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), table,
            [&](const EngineStatement& st) {
                fields.append(FieldDef{st.columnValue(0).toString(), fieldTypeFor(st.columnValue(1).toString())});
                return true;
            },
            error))
        return false;
    *out = std::move(fields);
    return true;
}

bool EngineDb::Impl::createOwnIndex(const QString& table, const QString& field, DbError* error)
{
    return run(QStringLiteral("CREATE INDEX %1 ON %2 (%3 COLLATE NOCASE)")
                   .arg(quoteIdentifier(ownIndexName(table, field)), quoteIdentifier(table),
                        quoteIdentifier(field)),
               {}, error);
}

bool EngineDb::Impl::dropOwnIndexesOn(const QString& table, const QString& field, DbError* error)
{
    QStringList names;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT il.name, ii.name FROM pragma_index_list(?) AS il, "
                                 "pragma_index_info(il.name) AS ii"));
        q.addBindValue(table);
        if (!q.exec()) {
            setSqlError(error, q.lastError());
            return false;
        }
        while (q.next()) {
            const QString index = q.value(0).toString();
            if (index.startsWith(kOwnIndexPrefix) && sameName(q.value(1).toString(), field) && !names.contains(index))
                names.append(index);
        }
    }
    for (const QString& index : std::as_const(names)) {
        if (!run(QStringLiteral("DROP INDEX %1").arg(quoteIdentifier(index)), {}, error))
            return false;
    }
    return true;
}

bool EngineDb::tables(QList<TableDef>* out, DbError* error) const
{
    out->clear();
    if (!requireOpen(error))
        return false;
    QSqlQuery q(d_->db);
    q.setForwardOnly(true);
    // This seat's own tables, then the shared ones that none of them hides, and the engine's own system table,
    // which a catalogue of this kind has always held.
    if (!q.exec(QStringLiteral(
            "SELECT 0, m.name, p.name, p.type, p.cid FROM sqlite_temp_schema AS m, pragma_table_info(m.name, 'temp') AS p "
            "WHERE m.type = 'table' "
            "UNION ALL SELECT 1, m.name, p.name, p.type, p.cid FROM sqlite_schema AS m, pragma_table_info(m.name, 'main') AS p "
            "WHERE m.type = 'table' "
            "UNION ALL SELECT 1, 'sqlite_schema', p.name, p.type, p.cid FROM pragma_table_info('sqlite_schema', 'main') AS p "
            "ORDER BY 1, 2, 5"))) {
        setSqlError(error, q.lastError());
        return false;
    }
    QSet<QString> own;
    while (q.next()) {
        const bool shared = q.value(0).toInt() == 1;
        const QString table = q.value(1).toString();
        if (shared && own.contains(table.toCaseFolded()))
            continue;
        if (out->isEmpty() || out->back().name != table) {
            out->append(TableDef{table, {}});
            if (!shared)
                own.insert(table.toCaseFolded());
        }
        out->back().fields.append(FieldDef{q.value(2).toString(), fieldTypeFor(q.value(3).toString())});
    }
    std::stable_sort(out->begin(), out->end(), [](const TableDef& a, const TableDef& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    clearError(error);
    return true;
}

std::optional<TableDef> EngineDb::table(const QString& name, DbError* error) const
{
    if (!requireOpen(error))
        return std::nullopt;
    const QString actual = d_->actualTableName(name, error);
    if (actual.isEmpty())
        return std::nullopt;
    TableDef def;
    def.name = actual;
    if (!d_->readFields(actual, &def.fields, error))
        return std::nullopt;
    clearError(error);
    return def;
}

bool EngineDb::hasTable(const QString& name) const
{
    return isOpen() && !d_->actualTableName(name, nullptr).isEmpty();
}

bool EngineDb::hasPrivateTable(const QString& name) const
{
    return isOpen() && !d_->privateTableName(name).isEmpty();
}

bool EngineDb::createTable(const TableDef& def, DbError* error, TableScope scope, OwnIndex ownIndex)
{
    if (!requireOpen(error))
        return false;
    if (!isValidName(def.name)) {
        setError(error, DbErrorKind::Other, QStringLiteral("'%1' is not a valid table name.").arg(def.name));
        return false;
    }
    if (def.fields.isEmpty()) {
        setError(error, DbErrorKind::Other, QStringLiteral("The table %1 has no fields.").arg(def.name));
        return false;
    }
    QStringList columns;
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        if (!isValidName(f.name)) {
            setError(error, DbErrorKind::Other, QStringLiteral("'%1' is not a valid field name.").arg(f.name));
            return false;
        }
        if (def.fieldIndex(f.name) != i) {
            setError(error, DbErrorKind::AlreadyExists,
                     QStringLiteral("The field %1 is defined more than once.").arg(f.name));
            return false;
        }
        columns.append(columnDeclaration(f));
    }
    DbError lookup;
    // A private table may take the name of a shared one, which it then hides.
    if (scope == TableScope::Private ? !d_->privateTableName(def.name).isEmpty()
                                     : !d_->actualTableName(def.name, &lookup).isEmpty()) {
        setError(error, DbErrorKind::AlreadyExists, QStringLiteral("The table %1 already exists.").arg(def.name));
        return false;
    }
    if (scope == TableScope::Shared && lookup.kind != DbErrorKind::NoSuchTable) {
        if (error)
            *error = lookup;
        return false;
    }

    const int partName = scope == TableScope::Shared && ownIndex == OwnIndex::Now
                             ? def.fieldIndex(QStringLiteral("Part_Name"))
                             : -1;
    const QString create = scope == TableScope::Shared ? QStringLiteral("CREATE TABLE %1 (%2)")
                                                       : QStringLiteral("CREATE TEMP TABLE %1 (%2)");
    const auto createIt = [&] { return d_->run(create.arg(quoteIdentifier(def.name), columns.join(u", ")), {}, error); };
    // One statement is a change of its own; a private table so takes no lock on the shared file.
    if (partName < 0)
        return createIt();
    return Impl::asOneChange(
        *this, [&] { return createIt() && d_->createOwnIndex(def.name, def.fields[partName].name, error); }, error);
}

bool EngineDb::buildOwnIndexes(const QString& table, DbError* error)
{
    if (!requireOpen(error))
        return false;
    const std::optional<TableDef> def = this->table(table, error);
    if (!def)
        return false;
    const int partName = def->fieldIndex(QStringLiteral("Part_Name"));
    if (partName < 0 || d_->privateTableName(def->name) == def->name) {
        clearError(error);
        return true;
    }
    {
        QSqlQuery q(d_->db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ? AND tbl_name = ?"));
        q.addBindValue(ownIndexName(def->name, def->fields[partName].name));
        q.addBindValue(def->name);
        if (!q.exec()) {
            setSqlError(error, q.lastError());
            return false;
        }
        if (q.next()) {
            clearError(error);
            return true;
        }
    }
    // The index is ordered by one sort of the rows already stored, rather than kept in order row by row.
    return d_->createOwnIndex(def->name, def->fields[partName].name, error);
}

bool EngineDb::dropTable(const QString& name, DbError* error)
{
    if (!requireOpen(error))
        return false;
    const QString actual = d_->actualTableName(name, error);
    if (actual.isEmpty())
        return false;
    // No other seat sees a private table, so no hold can cover it.
    if (d_->privateTableName(actual) == actual)
        return d_->run(QStringLiteral("DROP TABLE temp.%1").arg(quoteIdentifier(actual)), {}, error);

    bool held = false;
    const bool ok = tableholds::dropUnlessHeld(
        d_->canonical, actual.toCaseFolded(), holdWaitMs(),
        [&] { return d_->run(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(actual)), {}, error); }, &held);
    if (held)
        setError(error, DbErrorKind::Locked,
                 tableholds::holdFileReadOnly(d_->canonical)
                     ? QStringLiteral("The hold file of the database cannot be written: the table '%1' is not dropped.")
                           .arg(actual)
                     : QStringLiteral("The table '%1' is held open by another seat.").arg(actual));
    return ok;
}

bool EngineDb::addField(const QString& table, const FieldDef& field, DbError* error)
{
    if (!requireOpen(error))
        return false;
    const std::optional<TableDef> def = this->table(table, error);
    if (!def)
        return false;
    if (!isValidName(field.name)) {
        setError(error, DbErrorKind::Other, QStringLiteral("'%1' is not a valid field name.").arg(field.name));
        return false;
    }
    if (def->fieldIndex(field.name) >= 0) {
        setError(error, DbErrorKind::AlreadyExists,
                 QStringLiteral("The table %1 already has a field %2.").arg(def->name, field.name));
        return false;
    }
    return Impl::asOneChange(
        *this,
        [&] {
            return d_->run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                               .arg(quoteIdentifier(def->name), columnDeclaration(field)),
                           {}, error)
                   && (!sameName(field.name, QStringLiteral("Part_Name"))
                       || d_->createOwnIndex(def->name, field.name, error));
        },
        error);
}

bool EngineDb::dropField(const QString& table, const QString& field, DbError* error)
{
    if (!requireOpen(error))
        return false;
    const std::optional<TableDef> def = this->table(table, error);
    if (!def)
        return false;
    const int index = def->fieldIndex(field);
    if (index < 0) {
        setError(error, DbErrorKind::NoSuchField,
                 QStringLiteral("The table %1 has no field %2.").arg(def->name, field));
        return false;
    }
    const QString actual = def->fields[index].name;
    return Impl::asOneChange(
        *this,
        [&] {
            return d_->dropOwnIndexesOn(def->name, actual, error)
                   && d_->run(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                                  .arg(quoteIdentifier(def->name), quoteIdentifier(actual)),
                              {}, error);
        },
        error);
}

bool EngineDb::exec(const QString& sql, const QVariantList& values, DbError* error)
{
    if (!requireOpen(error))
        return false;
    return d_->run(sql, values, error);
}

std::optional<QSqlQuery> EngineDb::query(const QString& sql, const QVariantList& values, DbError* error) const
{
    if (!requireOpen(error))
        return std::nullopt;
    QSqlQuery q(d_->db);
    if (!q.prepare(sql)) {
        setSqlError(error, q.lastError());
        return std::nullopt;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        setSqlError(error, q.lastError());
        return std::nullopt;
    }
    clearError(error);
    return q;
}

bool EngineDb::beginTransaction(DbError* error)
{
    // IMMEDIATE takes the write lock at once, so a seat that is writing is waited for here rather than
    // running into it halfway through.
    return exec(QStringLiteral("BEGIN IMMEDIATE"), {}, error);
}

bool EngineDb::commit(DbError* error) { return exec(QStringLiteral("COMMIT"), {}, error); }

bool EngineDb::rollback() { return exec(QStringLiteral("ROLLBACK"), {}, nullptr); }

bool EngineDb::compactInto(const QString& newPath, DbError* error)
{
    if (!requireOpen(error))
        return false;
    if (QFileInfo::exists(newPath)) {
        setError(error, DbErrorKind::AlreadyExists, QStringLiteral("The file %1 already exists.").arg(newPath));
        return false;
    }
    const QString target = QFileInfo(newPath).absoluteFilePath();
    if (!d_->run(QStringLiteral("VACUUM INTO ?"), {target}, error)) {
        QFile::remove(target);
        return false;
    }
    return true;
}

QString EngineDb::versionText() const { return QStringLiteral("SQLite ") + QString::fromLatin1(sqlite3_libversion()); }

TableHold EngineDb::hold(const QString& table, DbError* error)
{
    TableHold held;
    if (!requireOpen(error))
        return held;
    if (table.isEmpty()) {
        setError(error, DbErrorKind::Other, QStringLiteral("No table is named."));
        return held;
    }
    const QString folded = table.toCaseFolded();
    if (!tableholds::take(d_->canonical, folded, holdWaitMs())) {
        setError(error, DbErrorKind::Locked,
                 tableholds::holdFileReadOnly(d_->canonical)
                     ? QStringLiteral("The hold file of the database cannot be read: the table '%1' is not held.")
                           .arg(table)
                     : QStringLiteral("The table '%1' cannot be held open now.").arg(table));
        return held;
    }
    held.registry_ = d_->canonical;
    held.key_ = folded;
    clearError(error);
    return held;
}

quint32 EngineDb::holdLockOffset(const QString& table) { return tableholds::lockOffset(table); }

QString EngineDb::sqlColumnDeclaration(const QString& name, const QString& sqlType)
{
    const FieldDef field{name, fieldTypeFor(sqlType)};
    if (field.type == FieldType::Text)
        return QStringLiteral("%1 TEXT COLLATE NOCASE").arg(quoteIdentifier(name));
    return columnDeclaration(field);
}

bool EngineDb::otherSeatsPresent() const { return isOpen() && seats::othersPresent(d_->canonical); }

SeatExclusion EngineDb::excludeOtherSeats(DbError* error)
{
    SeatExclusion exclusion;
    if (!requireOpen(error))
        return exclusion;
    if (!seats::exclude(d_->canonical)) {
        setError(error, DbErrorKind::Locked,
                 tableholds::holdFileReadOnly(d_->canonical)
                     ? QStringLiteral("The hold file of the database cannot be written: other seats cannot be kept out.")
                     : QStringLiteral("Another seat has the database open."));
        return exclusion;
    }
    exclusion.dbPath_ = d_->canonical;
    clearError(error);
    return exclusion;
}

QString EngineDb::quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString EngineDb::comparisonPlaceholder(FieldType type)
{
    return type == FieldType::Text ? QStringLiteral("?") : QStringLiteral("tonum(?)");
}

bool EngineDb::hasDatabaseHeader(const QByteArray& firstLine)
{
    return firstLine.toLower().contains("sqlite format 3");
}

}  // namespace hexlet
