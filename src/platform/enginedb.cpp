#include "enginedb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringDecoder>
#include <QThread>
#include <QUrl>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace hexlet {

namespace {

const char kTypeMismatchText[] = "Data type mismatch in criteria expression";
const QLatin1String kOwnIndexPrefix("hexlet_idx_");

// ---------------------------------------------------------------------------------------------------------------
// Case folding, one code point at a time.

inline char32_t foldChar(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

inline char32_t lowerChar(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toLower(c);
}

inline char32_t upperChar(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    return QChar::toUpper(c);
}

// Decodes one code point of UTF-8 at `p` (p < end), advancing `p`. A malformed sequence gives U+FFFD and
// consumes one byte.
inline char32_t decodeUtf8(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char b0 = *p;
    if (b0 < 0x80) {
        ++p;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++p;
        return 0xFFFD;
    }
    if (end - p < len) {
        ++p;
        return 0xFFFD;
    }
    for (int i = 1; i < len; ++i) {
        const unsigned char b = p[i];
        if ((b & 0xC0) != 0x80) {
            ++p;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++p;
        return 0xFFFD;
    }
    p += len;
    return cp;
}

struct Utf8Text {
    using Pos = const unsigned char*;
    Pos begin;
    Pos end;
    char32_t next(Pos& p) const { return decodeUtf8(p, end); }
};

struct Utf16Text {
    using Pos = const char16_t*;
    Pos begin;
    Pos end;
    char32_t next(Pos& p) const
    {
        const char16_t c = *p++;
        if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p))
            return QChar::surrogateToUcs4(c, *p++);
        return c;
    }
};

// ---------------------------------------------------------------------------------------------------------------
// The LIKE pattern language: compiled once into tokens, each of which (but *) matches exactly one character, so
// the match needs only the last * as its backtracking point and runs in O(pattern * text) at worst.

enum class TokenKind : quint8 { Star, AnyChar, Digit, Literal, Set };

struct Token {
    TokenKind kind;
    bool negated = false;
    char32_t ch = 0;  // Literal: folded
    int firstItem = 0;
    int itemCount = 0;
};

struct SetItem {
    char32_t lo, hi;          // as written
    char32_t foldLo, foldHi;  // folded
};

struct CompiledPattern {
    bool valid = true;
    char32_t escape = 0;
    bool hasEscape = false;
    std::vector<Token> tokens;
    std::vector<SetItem> items;
};

CompiledPattern compilePattern(const std::u32string_view cps, bool hasEscape, char32_t escape)
{
    CompiledPattern out;
    out.hasEscape = hasEscape;
    out.escape = escape;
    const size_t n = cps.size();
    size_t i = 0;
    while (i < n) {
        const char32_t c = cps[i];
        if (hasEscape && c == escape) {
            if (i + 1 >= n) {
                out.valid = false;
                return out;
            }
            out.tokens.push_back({TokenKind::Literal, false, foldChar(cps[i + 1]), 0, 0});
            i += 2;
            continue;
        }
        switch (c) {
        case U'*':
            if (out.tokens.empty() || out.tokens.back().kind != TokenKind::Star)
                out.tokens.push_back({TokenKind::Star});
            ++i;
            break;
        case U'?':
            out.tokens.push_back({TokenKind::AnyChar});
            ++i;
            break;
        case U'#':
            out.tokens.push_back({TokenKind::Digit});
            ++i;
            break;
        case U'[': {
            size_t j = i + 1;
            bool negated = false;
            if (j < n && cps[j] == U'!') {
                negated = true;
                ++j;
            }
            const int first = int(out.items.size());
            while (j < n && cps[j] != U']') {
                const char32_t lo = cps[j];
                char32_t hi = lo;
                if (j + 2 < n && cps[j + 1] == U'-' && cps[j + 2] != U']') {
                    hi = cps[j + 2];
                    j += 3;
                } else {
                    ++j;
                }
                out.items.push_back({lo, hi, foldChar(lo), foldChar(hi)});
            }
            if (j >= n) {  // no closing bracket
                out.valid = false;
                return out;
            }
            const int count = int(out.items.size()) - first;
            i = j + 1;
            if (count == 0 && !negated)
                break;  // "[]" stands for nothing at all
            if (count == 0) {
                out.tokens.push_back({TokenKind::AnyChar});  // "[!]": not one of nothing
                break;
            }
            out.tokens.push_back({TokenKind::Set, negated, 0, first, count});
            break;
        }
        default:
            out.tokens.push_back({TokenKind::Literal, false, foldChar(c), 0, 0});
            ++i;
            break;
        }
    }
    return out;
}

CompiledPattern compilePattern(const QString& pattern, bool hasEscape = false, char32_t escape = 0)
{
    const QList<uint> ucs = pattern.toUcs4();
    std::u32string cps(ucs.begin(), ucs.end());
    return compilePattern(cps, hasEscape, escape);
}

inline bool inRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool matchesSet(const CompiledPattern& p, const Token& t, char32_t c)
{
    const char32_t f = foldChar(c);
    bool found = false;
    for (int k = 0; k < t.itemCount && !found; ++k) {
        const SetItem& it = p.items[size_t(t.firstItem + k)];
        if (inRange(f, it.foldLo, it.foldHi) || inRange(c, it.lo, it.hi))
            found = true;
        else if (c >= 0x80 || it.lo != it.hi)
            found = inRange(lowerChar(c), it.lo, it.hi) || inRange(upperChar(c), it.lo, it.hi);
    }
    return found != t.negated;
}

inline bool matchesOne(const CompiledPattern& p, const Token& t, char32_t c)
{
    switch (t.kind) {
    case TokenKind::AnyChar:
        return true;
    case TokenKind::Digit:
        return c >= '0' && c <= '9';
    case TokenKind::Literal:
        return foldChar(c) == t.ch;
    case TokenKind::Set:
        return matchesSet(p, t, c);
    case TokenKind::Star:
        break;
    }
    return false;
}

template <class Text>
bool runPattern(const CompiledPattern& p, const Text& text)
{
    if (!p.valid)
        return false;
    using Pos = typename Text::Pos;
    const size_t m = p.tokens.size();
    size_t ti = 0;
    Pos pos = text.begin;
    size_t starToken = SIZE_MAX;
    Pos starPos = text.begin;
    for (;;) {
        if (ti < m && p.tokens[ti].kind == TokenKind::Star) {
            starToken = ti++;
            starPos = pos;
            continue;
        }
        if (pos == text.end) {
            while (ti < m && p.tokens[ti].kind == TokenKind::Star)
                ++ti;
            return ti == m;
        }
        if (ti < m) {
            Pos after = pos;
            const char32_t c = text.next(after);
            if (matchesOne(p, p.tokens[ti], c)) {
                ++ti;
                pos = after;
                continue;
            }
        }
        if (starToken == SIZE_MAX)
            return false;
        // Let the last * take one more character and try again from there.
        text.next(starPos);
        pos = starPos;
        ti = starToken + 1;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Functions and collation registered on each connection.

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL
        || (argc == 3 && sqlite3_value_type(argv[2]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    bool hasEscape = false;
    char32_t escape = 0;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        const int en = sqlite3_value_bytes(argv[2]);
        const unsigned char* ep = e;
        const unsigned char* eend = e + en;
        if (en > 0)
            escape = decodeUtf8(ep, eend);
        if (en == 0 || ep != eend) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        hasEscape = true;
    }

    auto* cached = static_cast<CompiledPattern*>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<CompiledPattern> fresh;
    if (!cached || cached->hasEscape != hasEscape || cached->escape != escape) {
        const char* pt = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const int pn = sqlite3_value_bytes(argv[0]);
        fresh = std::make_unique<CompiledPattern>(
            compilePattern(QString::fromUtf8(pt, pn), hasEscape, escape));
        cached = fresh.get();
    }

    const auto* t = sqlite3_value_text(argv[1]);
    const int tn = sqlite3_value_bytes(argv[1]);
    const bool matched = runPattern(*cached, Utf8Text{t, t + tn});
    sqlite3_result_int(ctx, matched ? 1 : 0);

    // The compiled pattern is kept for the following rows while the pattern stays the same; SQLite may drop
    // it at once, so it is handed over last.
    if (fresh)
        sqlite3_set_auxdata(ctx, 0, fresh.release(),
                            [](void* p) { delete static_cast<CompiledPattern*>(p); });
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Parses a text that is a number in full (spaces around it allowed): an integer or a decimal number with an
// optional exponent.
enum class NumberText { NotANumber, Integer, Real };

NumberText parseNumberText(const char* s, int n, qint64* integer, double* real)
{
    int b = 0;
    int e = n;
    while (b < e && isSpace(uchar(s[b])))
        ++b;
    while (e > b && isSpace(uchar(s[e - 1])))
        --e;
    int i = b;
    if (i < e && (s[i] == '+' || s[i] == '-'))
        ++i;
    int digits = 0;
    while (i < e && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    bool isReal = false;
    if (i < e && s[i] == '.') {
        isReal = true;
        ++i;
        while (i < e && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return NumberText::NotANumber;
    if (i < e && (s[i] == 'e' || s[i] == 'E')) {
        isReal = true;
        ++i;
        if (i < e && (s[i] == '+' || s[i] == '-'))
            ++i;
        int expDigits = 0;
        while (i < e && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return NumberText::NotANumber;
    }
    if (i != e)
        return NumberText::NotANumber;
    const QByteArray text = QByteArray::fromRawData(s + b, e - b);
    bool ok = false;
    if (!isReal) {
        *integer = text.toLongLong(&ok);
        if (ok)
            return NumberText::Integer;
    }
    *real = text.toDouble(&ok);
    return ok ? NumberText::Real : NumberText::NotANumber;
}

void tonumFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_value(ctx, argv[0]);
        return;
    case SQLITE_TEXT: {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const int n = sqlite3_value_bytes(argv[0]);
        qint64 integer = 0;
        double real = 0;
        switch (parseNumberText(s, n, &integer, &real)) {
        case NumberText::Integer:
            sqlite3_result_int64(ctx, integer);
            return;
        case NumberText::Real:
            sqlite3_result_double(ctx, real);
            return;
        case NumberText::NotANumber:
            break;
        }
        break;
    }
    default:
        break;
    }
    sqlite3_result_error(ctx, kTypeMismatchText, -1);
}

// NOCASE, Unicode-aware: texts compare as their case-folded forms. An equal ASCII prefix is skipped byte by
// byte; only the rest from the first non-ASCII byte on is decoded.
int nocaseCollation(void*, int n1, const void* v1, int n2, const void* v2)
{
    const auto* a = static_cast<const unsigned char*>(v1);
    const auto* b = static_cast<const unsigned char*>(v2);
    const int n = std::min(n1, n2);
    int i = 0;
    for (; i < n; ++i) {
        unsigned ca = a[i];
        unsigned cb = b[i];
        if ((ca | cb) & 0x80)
            break;
        if (ca != cb) {
            if (ca >= 'A' && ca <= 'Z')
                ca += 32;
            if (cb >= 'A' && cb <= 'Z')
                cb += 32;
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
    }
    if (i == n)
        return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);

    const int ra = n1 - i;
    const int rb = n2 - i;
    // UTF-16 never needs more code units than UTF-8 needs bytes.
    QVarLengthArray<QChar, 256> ba(ra);
    QVarLengthArray<QChar, 256> bb(rb);
    QStringDecoder da(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QStringDecoder db(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar* ea = da.appendToBuffer(ba.data(), QByteArrayView(a + i, ra));
    const QChar* eb = db.appendToBuffer(bb.data(), QByteArrayView(b + i, rb));
    const QStringView sa(ba.data(), ea - ba.data());
    const QStringView sb(bb.data(), eb - bb.data());
    const int r = sa.compare(sb, Qt::CaseInsensitive);
    return r == 0 ? 0 : (r < 0 ? -1 : 1);
}

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    if (!db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

bool registerFunctions(sqlite3* h)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // A delimited name is always a name: one that names no field is an error, never a text literal.
    return sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr) == SQLITE_OK
           && sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr) == SQLITE_OK
           && sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, nocaseCollation, nullptr) == SQLITE_OK
           && sqlite3_create_function_v2(h, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr)
                  == SQLITE_OK
           && sqlite3_create_function_v2(h, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr)
                  == SQLITE_OK
           && sqlite3_create_function_v2(h, "tonum", 1, flags, nullptr, tonumFunction, nullptr, nullptr, nullptr)
                  == SQLITE_OK;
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
    const int primary = ok ? (code & 0xFF) : -1;
    if (text.contains(QLatin1String(kTypeMismatchText)))
        return makeError(DbErrorKind::TypeMismatch, text);
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return makeError(DbErrorKind::Locked, text);
    case SQLITE_CONSTRAINT:
        return makeError(DbErrorKind::Constraint, text);
    case SQLITE_NOTADB:
        return makeError(DbErrorKind::NotADatabase, text);
    default:
        break;
    }
    if (text.startsWith(QLatin1String("no such table")))
        return makeError(DbErrorKind::NoSuchTable, text);
    if (text.startsWith(QLatin1String("no such column")))
        return makeError(DbErrorKind::NoSuchField, text);
    return makeError(DbErrorKind::Other, text);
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

QString columnDeclaration(const FieldDef& f)
{
    const QString q = EngineDb::quoteIdentifier(f.name);
    const QString isNumber = QStringLiteral("typeof(%1) IN ('integer','null')").arg(q);
    switch (f.type) {
    case FieldType::Text:
        return QStringLiteral("%1 TEXT COLLATE NOCASE CHECK (%1 <> '')").arg(q);
    case FieldType::Double:
        return QStringLiteral("%1 DOUBLE CHECK (typeof(%1) IN ('real','integer','null'))").arg(q);
    case FieldType::Byte:
        return QStringLiteral("%1 TINYINT CHECK (%2 AND %1 BETWEEN 0 AND 255)").arg(q, isNumber);
    case FieldType::Integer:
        return QStringLiteral("%1 SMALLINT CHECK (%2 AND %1 BETWEEN -32768 AND 32767)").arg(q, isNumber);
    case FieldType::Long:
        return QStringLiteral("%1 INTEGER CHECK (%2 AND %1 BETWEEN -2147483648 AND 2147483647)").arg(q, isNumber);
    case FieldType::Boolean:
        return QStringLiteral("%1 BOOLEAN CHECK (%2)").arg(q, isNumber);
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

// ---------------------------------------------------------------------------------------------------------------
// Table holds: an in-process count per table, and a shared lock on one byte of the database's ".holds" file so
// that other processes see them. POSIX locks belong to the process and go with the first close() of any
// descriptor of the file, so there is one descriptor per database file, kept while anything uses it.

struct LockedByte {
    int count = 0;
    bool locked = false;  // this process has a shared lock on it
};

struct HoldFile {
    int users = 0;
    bool tried = false;
    int fd = -1;
    QHash<quint32, LockedByte> bytes;
};

struct HoldRegistry {
    QMutex mutex;
    QHash<QString, HoldFile> files;  // by canonical database path
    QHash<QString, int> holds;       // by canonical database path + '\n' + folded table name
};

HoldRegistry& holdRegistry()
{
    static HoldRegistry* r = new HoldRegistry;  // never destroyed: holds may outlive static destruction order
    return *r;
}

QString holdKey(const QString& dbPath, const QString& folded) { return dbPath + QLatin1Char('\n') + folded; }

void addUser(const QString& dbPath)
{
    HoldRegistry& r = holdRegistry();
    QMutexLocker lock(&r.mutex);
    ++r.files[dbPath].users;
}

void removeUserLocked(HoldRegistry& r, const QString& dbPath)
{
    auto it = r.files.find(dbPath);
    if (it == r.files.end())
        return;
    if (--it->users > 0)
        return;
    if (it->fd >= 0)
        ::close(it->fd);
    r.files.erase(it);
}

void removeUser(const QString& dbPath)
{
    HoldRegistry& r = holdRegistry();
    QMutexLocker lock(&r.mutex);
    removeUserLocked(r, dbPath);
}

int holdFileFd(HoldFile& f, const QString& dbPath)
{
    if (!f.tried) {
        f.tried = true;
        const QByteArray name = QFile::encodeName(dbPath + QLatin1String(".holds"));
        f.fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    }
    return f.fd;
}

enum class LockResult { Done, Refused, Unsupported };

LockResult setByteLock(int fd, short type, quint32 offset)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = 1;
    for (;;) {
        if (::fcntl(fd, F_SETLK, &fl) == 0)
            return LockResult::Done;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EACCES)
            return LockResult::Refused;
        return LockResult::Unsupported;
    }
}

// Tries to take a lock on `offset`, waiting up to `waitMs` while another process refuses it. The registry's
// mutex is held throughout.
LockResult lockWithWait(int fd, short type, quint32 offset, int waitMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const LockResult r = setByteLock(fd, type, offset);
        if (r != LockResult::Refused || timer.elapsed() >= waitMs)
            return r;
        QThread::msleep(ulong(std::clamp<qint64>(waitMs - timer.elapsed(), 1, 50)));
    }
}

void releaseHold(const QString& dbPath, const QString& folded)
{
    HoldRegistry& r = holdRegistry();
    QMutexLocker lock(&r.mutex);
    const QString key = holdKey(dbPath, folded);
    auto h = r.holds.find(key);
    if (h != r.holds.end() && --h.value() <= 0)
        r.holds.erase(h);
    auto f = r.files.find(dbPath);
    if (f == r.files.end())
        return;
    const quint32 offset = EngineDb::holdLockOffset(folded);
    auto b = f->bytes.find(offset);
    if (b != f->bytes.end() && --b->count <= 0) {
        if (b->locked && f->fd >= 0)
            setByteLock(f->fd, F_UNLCK, offset);
        f->bytes.erase(b);
    }
    removeUserLocked(r, dbPath);
}

std::atomic<quint64> connectionCounter{0};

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

TableHold::TableHold(TableHold&& other) noexcept
    : registry_(std::move(other.registry_)), key_(std::move(other.key_))
{
    other.registry_.clear();
    other.key_.clear();
}

TableHold& TableHold::operator=(TableHold&& other) noexcept
{
    if (this != &other) {
        release();
        registry_ = std::move(other.registry_);
        key_ = std::move(other.key_);
        other.registry_.clear();
        other.key_.clear();
    }
    return *this;
}

TableHold::~TableHold() { release(); }

void TableHold::release()
{
    if (!holds())
        return;
    releaseHold(registry_, key_);
    registry_.clear();
    key_.clear();
}

// -------------------------------------------------------------------------------------------------------------------

struct EngineDb::Impl {
    QString connectionName;
    QSqlDatabase db;
    QString path;       // as given to open()
    QString canonical;  // the file itself, shared by every connection of this process
    sqlite3* handle = nullptr;
    int lockWaitMs = EngineDb::kLockWaitMs;

    bool isOpen() const { return !connectionName.isEmpty() && db.isOpen(); }

    // The table named `name` ignoring case, as it is written in the schema; empty when there is none.
    QString actualTableName(const QString& name, DbError* error) const;
    QString privateTableName(const QString& name) const;
    bool readFields(const QString& table, QList<FieldDef>* out, DbError* error) const;
    bool run(const QString& sql, const QVariantList& values, DbError* error);
    // Runs `steps` inside a savepoint, so that a failing step leaves nothing of the earlier ones behind.
    template <typename Steps>
    bool inSavepoint(Steps steps, DbError* error)
    {
        if (!run(QStringLiteral("SAVEPOINT hexlet_change"), {}, error))
            return false;
        if (!steps()) {
            run(QStringLiteral("ROLLBACK TO hexlet_change"), {}, nullptr);
            run(QStringLiteral("RELEASE hexlet_change"), {}, nullptr);
            return false;
        }
        return run(QStringLiteral("RELEASE hexlet_change"), {}, error);
    }
    bool createOwnIndex(const QString& table, const QString& field, DbError* error);
    bool dropOwnIndexesOn(const QString& table, const QString& field, DbError* error);
};

EngineDb::EngineDb() : d_(std::make_unique<Impl>()) {}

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
        QFile::remove(path);
        return false;
    }
    clearError(error);
    return true;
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
    const QString name = QStringLiteral("hexlet-engine-%1").arg(++connectionCounter);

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
        } else if (!(handle = sqliteHandle(db)) || !registerFunctions(handle)) {
            failure = makeError(DbErrorKind::Other, QStringLiteral("The database engine cannot be set up."));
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
                ok = true;
            }
        }
        if (!ok)
            db.close();
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(name);
        if (error)
            *error = failure;
        return false;
    }
    addUser(canonical);
    close();
    d_->connectionName = name;
    d_->db = QSqlDatabase::database(name, false);
    d_->path = path;
    d_->canonical = canonical;
    d_->handle = handle;
    clearError(error);
    return true;
}

void EngineDb::close()
{
    if (d_->connectionName.isEmpty())
        return;
    d_->db.close();
    d_->db = QSqlDatabase();
    d_->handle = nullptr;
    QSqlDatabase::removeDatabase(d_->connectionName);
    d_->connectionName.clear();
    removeUser(d_->canonical);
    d_->path.clear();
    d_->canonical.clear();
}

bool EngineDb::isOpen() const { return d_->isOpen(); }

bool EngineDb::requireOpen(DbError* error) const
{
    if (isOpen())
        return true;
    setError(error, DbErrorKind::NotOpen, QStringLiteral("No database is open."));
    return false;
}

sqlite3* EngineDb::engineHandle() const { return d_->handle; }

QString EngineDb::path() const { return d_->path; }

QSqlDatabase EngineDb::connection() const { return d_->db; }

void EngineDb::setLockWaitMs(int ms)
{
    d_->lockWaitMs = std::max(0, ms);
    if (d_->handle)
        sqlite3_busy_timeout(d_->handle, d_->lockWaitMs);
}

int EngineDb::lockWaitMs() const { return d_->lockWaitMs; }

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

QString EngineDb::Impl::privateTableName(const QString& name) const
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_temp_schema WHERE type = 'table'")))
        return {};
    while (q.next())
        if (sameName(q.value(0).toString(), name))
            return q.value(0).toString();
    return {};
}

QString EngineDb::Impl::actualTableName(const QString& name, DbError* error) const
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // This seat's own tables come first: a name finds them before a shared table of the same name.
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_temp_schema WHERE type = 'table' "
                               "UNION ALL SELECT name FROM sqlite_schema WHERE type = 'table'"))) {
        setSqlError(error, q.lastError());
        return {};
    }
    while (q.next()) {
        const QString found = q.value(0).toString();
        if (sameName(found, name)) {
            clearError(error);
            return found;
        }
    }
    setError(error, DbErrorKind::NoSuchTable, QStringLiteral("No table named %1.").arg(name));
    return {};
}

bool EngineDb::Impl::readFields(const QString& table, QList<FieldDef>* out, DbError* error) const
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"))) {
        setSqlError(error, q.lastError());
        return false;
    }
    q.addBindValue(table);
    if (!q.exec()) {
        setSqlError(error, q.lastError());
        return false;
    }
    out->clear();
    while (q.next())
        out->append(FieldDef{q.value(0).toString(), fieldTypeFor(q.value(1).toString())});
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
    // This seat's own tables, then the shared ones that none of them hides.
    if (!q.exec(QStringLiteral(
            "SELECT 0, m.name, p.name, p.type, p.cid FROM sqlite_temp_schema AS m, pragma_table_info(m.name, 'temp') AS p "
            "WHERE m.type = 'table' "
            "UNION ALL SELECT 1, m.name, p.name, p.type, p.cid FROM sqlite_schema AS m, pragma_table_info(m.name, 'main') AS p "
            "WHERE m.type = 'table' ORDER BY 1, 2, 5"))) {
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

bool EngineDb::createTable(const TableDef& def, DbError* error, TableScope scope)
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

    const int partName = scope == TableScope::Shared ? def.fieldIndex(QStringLiteral("Part_Name")) : -1;
    const QString create = scope == TableScope::Shared ? QStringLiteral("CREATE TABLE %1 (%2)")
                                                       : QStringLiteral("CREATE TEMP TABLE %1 (%2)");
    return d_->inSavepoint(
        [&] {
            return d_->run(create.arg(quoteIdentifier(def.name), columns.join(u", ")), {}, error)
                   && (partName < 0 || d_->createOwnIndex(def.name, def.fields[partName].name, error));
        },
        error);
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

    const QString folded = actual.toCaseFolded();
    const quint32 offset = holdLockOffset(folded);
    HoldRegistry& r = holdRegistry();
    QMutexLocker lock(&r.mutex);
    const QString lockedText = QStringLiteral("The table '%1' is held open by another seat.").arg(actual);
    if (r.holds.value(holdKey(d_->canonical, folded)) > 0) {
        setError(error, DbErrorKind::Locked, lockedText);
        return false;
    }
    HoldFile& file = r.files[d_->canonical];
    const int fd = holdFileFd(file, d_->canonical);
    bool exclusive = false;
    if (fd >= 0) {
        const LockResult got = lockWithWait(fd, F_WRLCK, offset, d_->lockWaitMs);
        if (got == LockResult::Refused) {
            setError(error, DbErrorKind::Locked, lockedText);
            return false;
        }
        exclusive = got == LockResult::Done;
    }
    const bool ok = d_->run(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(actual)), {}, error);
    if (exclusive) {
        // The same byte may stand for another table this process holds: give its shared lock back.
        const auto b = file.bytes.constFind(offset);
        const bool keepShared = b != file.bytes.constEnd() && b->locked;
        setByteLock(fd, keepShared ? F_RDLCK : F_UNLCK, offset);
    }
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
    return d_->inSavepoint(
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
    return d_->inSavepoint(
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
    const quint32 offset = holdLockOffset(folded);
    HoldRegistry& r = holdRegistry();
    QMutexLocker lock(&r.mutex);
    HoldFile& file = r.files[d_->canonical];
    LockedByte& byte = file.bytes[offset];
    if (byte.count == 0) {
        const int fd = holdFileFd(file, d_->canonical);
        if (fd >= 0) {
            // Refused only while another seat is dropping a table with this byte.
            const LockResult got = lockWithWait(fd, F_RDLCK, offset, d_->lockWaitMs);
            if (got == LockResult::Refused) {
                file.bytes.remove(offset);
                setError(error, DbErrorKind::Locked,
                         QStringLiteral("The table '%1' cannot be held open now.").arg(table));
                return held;
            }
            byte.locked = got == LockResult::Done;
        }
    }
    ++byte.count;
    ++r.holds[holdKey(d_->canonical, folded)];
    ++file.users;
    held.registry_ = d_->canonical;
    held.key_ = folded;
    clearError(error);
    return held;
}

quint32 EngineDb::holdLockOffset(const QString& table)
{
    // FNV-1a over the UTF-8 of the folded name: the same in every process and on every machine.
    const QByteArray bytes = table.toCaseFolded().toUtf8();
    quint32 h = 2166136261u;
    for (const char c : bytes) {
        h ^= quint32(uchar(c));
        h *= 16777619u;
    }
    return h % (1u << 30);
}

QString EngineDb::sqlColumnDeclaration(const QString& name, const QString& sqlType)
{
    const FieldDef field{name, fieldTypeFor(sqlType)};
    if (field.type == FieldType::Text)
        return QStringLiteral("%1 TEXT COLLATE NOCASE").arg(quoteIdentifier(name));
    return columnDeclaration(field);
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

bool likeMatch(const QString& pattern, const QString& text)
{
    const CompiledPattern p = compilePattern(pattern);
    const auto* t = reinterpret_cast<const char16_t*>(text.utf16());
    return runPattern(p, Utf16Text{t, t + text.size()});
}

}  // namespace hexlet
