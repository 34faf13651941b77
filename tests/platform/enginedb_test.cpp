/*
 * Exercises the SQLite-backed database layer through real files in a temporary folder, from
 * pattern matching and text comparison up to locks between processes. Most tests start from a
 * fixture that creates and opens an empty database, add tables through the layer or by plain SQL,
 * and then check results together with the kind of error reported. Expected values often depend on
 * SQLite's own rules, such as column affinity, so both the layer's checks and the engine's
 * behaviour are pinned. The last group covers holds, which keep a table from being dropped, and
 * looks at their file locks from a second process.
 */
#include "platform/enginedb.h"
#include "platform/enginefunctions.h"
#include "platform/transactionguard.h"

#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using hexlet::DbError;
using hexlet::DbErrorKind;
using hexlet::EngineDb;
using hexlet::FieldDef;
using hexlet::FieldType;
using hexlet::TableDef;
using hexlet::TableHold;
using hexlet::test::TestFolder;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Runs in a child process: whether a process other than this one finds a lock on byte `offset` of `file`.
// 1: locked, 0: free, anything else: the probe failed.
int probeLockFromAnotherProcess(const QString& file, quint32 offset)
{
    // The name is encoded before the fork, so that the child does nothing but open, fcntl and
    // _exit. After a fork in a program with several threads, a child may safely make no more than
    // such plain system calls.
    const QByteArray name = QFile::encodeName(file);
    // The probe needs a process of its own because POSIX record locks belong to a process: F_GETLK
    // does not report the caller's own locks. Opening and closing the file here would also be
    // harmful, since closing any descriptor of a file drops all locks this process has on it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(name.constData(), O_RDWR);
        // _exit leaves without running the exit handlers and without flushing the output buffers
        // the child inherited from the test program.
        if (fd < 0)
            ::_exit(2);
        struct flock fl = {};
        // Asking about a write lock finds shared locks as well as exclusive ones, since it
        // conflicts with both. F_GETLK takes no lock: it sets l_type to F_UNLCK if the lock could
        // be had, and otherwise describes the one in the way.
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = off_t(offset);
        fl.l_len = 1;
        if (::fcntl(fd, F_GETLK, &fl) != 0)
            ::_exit(3);
        ::_exit(fl.l_type == F_UNLCK ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a failed wait or a child that was killed gives -1; the child's own failures
    // arrive as 2 or 3. A test that expects exactly 0 or 1 therefore fails on a broken probe and
    // does not mistake it for a free byte.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class EngineDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new folder and file for each test, so no table or hold file is left over from another.
        // A failed ASSERT in SetUp() keeps the test body from running on a closed database.
        path = folder.file(QStringLiteral("engine.mdb"));
        DbError e;
        ASSERT_TRUE(EngineDb::createFile(path, &e)) << e.text.toStdString();
        ASSERT_TRUE(db.open(path, &e)) << e.text.toStdString();
    }

    // A library-style table: Part_Name Text, Cost1 Double, Qty Integer.
    void createParts(const QString& name = QStringLiteral("Parts"))
    {
        // An ASSERT in a helper like this one returns from the helper and not from the test. The
        // failure is recorded, but the test's next line still runs.
        DbError e;
        ASSERT_TRUE(db.createTable(TableDef{name,
                                            {{QStringLiteral("Part_Name"), FieldType::Text},
                                             {QStringLiteral("Cost1"), FieldType::Double},
                                             {QStringLiteral("Qty"), FieldType::Integer}}},
                                   &e))
            << e.text.toStdString();
    }

    void insertPart(const QString& name, const QVariant& cost = {}, const QVariant& qty = {})
    {
        // Values left out arrive as invalid QVariants, which are bound as NULL. insertPart("R1")
        // thus makes a row whose Cost1 and Qty are NULL, and several tests below count on that.
        DbError e;
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Parts (Part_Name, Cost1, Qty) VALUES (?, ?, ?)"),
                            {name, cost, qty}, &e))
            << e.text.toStdString();
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {}, DbError* error = nullptr)
    {
        DbError e;
        auto q = db.query(sql, values, &e);
        // A caller that passes `error` expects to judge the failure itself, so nothing is reported
        // then. Without it, a failed statement or an empty result counts as a test failure. This
        // matters because the invalid value returned reads as 0 and as null, and could otherwise
        // pass for a real answer.
        if (error)
            *error = e;
        if (!q || !q->next()) {
            if (!error)
                ADD_FAILURE() << sql.toStdString() << ": " << e.text.toStdString();
            return {};
        }
        return q->value(0);
    }

    QStringList column(const QString& sql, const QVariantList& values = {})
    {
        DbError e;
        auto q = db.query(sql, values, &e);
        EXPECT_TRUE(q.has_value()) << e.text.toStdString();
        QStringList out;
        while (q && q->next())
            out.append(q->value(0).toString());
        // Values come in the order the statement delivers them, so a test that compares lists
        // needs an ORDER BY unless one row is expected. NULL would appear as an empty string.
        return out;
    }

    QStringList tableNames()
    {
        // The list is returned in the catalogue's own order, without sorting it here, so the tests
        // can check that order too.
        QList<TableDef> list;
        DbError e;
        EXPECT_TRUE(db.tables(&list, &e)) << e.text.toStdString();
        QStringList names;
        for (const TableDef& t : list)
            names.append(t.name);
        return names;
    }

    // Members are destroyed in reverse order of declaration: the database closes its connection
    // before the folder object goes. Keep `folder` ahead of `db`.
    TestFolder folder;
    QString path;
    EngineDb db;
};

// ----------------------------------------------------------------------------------------------------------------
// LIKE

struct LikeCase {
    const char* text;
    const char* pattern;
    bool matches;
};

// One table feeds both likeMatch() and the SQL operator, so the two cannot drift apart. Some
// literals are split, as in "\x84" "B", because a hex escape swallows every hex digit that follows
// it, and B is one. In "[]ab" the empty brackets stand for nothing, so the pattern matches "ab".
const LikeCase kLikeCases[] = {
    {"RES 10xK 1%", "*10?K*", true},
    {"RES 10K", "*10?K*", false},  // ? is exactly one character
    {"R1", "R#", true},
    {"RA", "R#", false},
    {"R12", "R#", false},
    {"r1", "R#", true},
    {"b12", "[a-c]*", true},
    {"B12", "[a-c]*", true},  // ranges ignore case too
    {"d12", "[a-c]*", false},
    {"d12", "[!a-c]*", true},
    {"A12", "[!a-c]*", false},
    {"Y1", "[xyz]1", true},
    {"w1", "[xyz]1", false},
    // Case is folded for ASCII letters only, as text comparisons fold it.
    {"\xC3\x84" "B", "\xC3\x84" "b", true},          // ÄB / Äb
    {"\xC3\x84" "B", "\xC3\xA4" "b", false},         // ÄB / äb
    {"GR\xC3\x9C" "NE", "*gr\xC3\x9C" "n*", true},   // GRÜNE / *grÜn*
    {"GR\xC3\x9C" "NE", "*gr\xC3\xBC" "n*", false},  // GRÜNE / *grün*
    {"\xC3\xB6", "[\xC3\xA4-\xC3\xB6]", true},       // ö in [ä-ö]
    {"\xC3\x96", "[\xC3\xA4-\xC3\xB6]", false},      // Ö in [ä-ö]
    {"\xC3\xA9", "?", true},                         // é is one character
    {"\xC3\xA9", "??", false},
    {"a\xF0\x9F\x98\x80" "c", "a?c", true},          // a😀c: a character outside the BMP
    {"", "*", true},
    {"", "", true},
    {"a", "", false},
    {"", "a*", false},
    {"a", "**a", true},
    {"*x", "[*]x", true},
    {"ax", "[*]x", false},
    {"?", "[?]", true},
    {"#", "[#]", true},
    {"[", "[[]", true},
    {"-", "[-a]", true},
    {"-", "[a-]", true},
    {"a]", "a]", true},
    {"ab", "[]ab", true},
    {"a", "[abc", false},  // unclosed bracket
    {"a[", "a[", false},
    {"file.txt", "*.*", true},
    {"file", "*.*", false},
    {"aXbYc", "a*b*c", true},
    {"aXcYb", "a*b*c", false},
    {"aab", "*ab", true},
    {"a%_", "a%_", true},  // SQL's own wildcards are plain characters
    {"abc", "%", false},
    {"abc", "a_c", false},
};

TEST(LikeMatch, PatternLanguage)
{
    for (const LikeCase& c : kLikeCases)
        EXPECT_EQ(hexlet::likeMatch(u8(c.pattern), u8(c.text)), c.matches)
            << "'" << c.text << "' LIKE '" << c.pattern << "'";
}

TEST(LikeMatch, ManyStarsOnLongTextFinish)
{
    // The text has no b, so the first pattern fails however the stars share out the letters. A
    // matcher that tried every division among seven stars over 20000 characters would practically
    // never end; this test passes if the matcher gives up early enough.
    const QString text(20000, QLatin1Char('a'));
    EXPECT_FALSE(hexlet::likeMatch(QStringLiteral("*a*a*a*a*a*a*b"), text));
    EXPECT_TRUE(hexlet::likeMatch(QStringLiteral("*a*a*a*a*a*a*"), text));
}

// Patterns the language cannot read: likeMatch() finds nothing with them, a statement fails.
const char* const kInvalidPatterns[] = {"[abc", "a[", "*[*", "[!", "R#[0-9"};

bool isInvalidPattern(const char* pattern)
{
    // Compares contents, since equal literals need not share an address. The function marks those
    // rows of kLikeCases, "[abc" and "a[", for which likeMatch() says false but a statement has to
    // fail.
    for (const char* p : kInvalidPatterns)
        if (qstrcmp(p, pattern) == 0)
            return true;
    return false;
}

TEST(LikeMatch, InvalidPatternsMatchNothing)
{
    for (const char* p : kInvalidPatterns) {
        // Even a text identical to the broken pattern is no match, so there is no fallback to
        // plain comparison. The empty text checks that the pattern is refused when there is
        // nothing to compare.
        EXPECT_FALSE(hexlet::likeMatch(u8(p), u8(p))) << p;
        EXPECT_FALSE(hexlet::likeMatch(u8(p), QString())) << p;
    }
}

TEST_F(EngineDbTest, LikeInSqlSpeaksThePatternLanguage)
{
    for (const LikeCase& c : kLikeCases) {
        DbError e;
        // In SQL the text stands before the pattern, while likeMatch() takes the pattern first.
        const QVariant v = scalar(QStringLiteral("SELECT ? LIKE ?"), {u8(c.text), u8(c.pattern)}, &e);
        if (isInvalidPattern(c.pattern)) {
            EXPECT_TRUE(e.isError()) << "'" << c.text << "' LIKE '" << c.pattern << "'";
            continue;
        }
        ASSERT_FALSE(e.isError()) << e.text.toStdString();
        EXPECT_EQ(v.toInt(), c.matches ? 1 : 0) << "'" << c.text << "' LIKE '" << c.pattern << "'";
    }
}

TEST_F(EngineDbTest, InvalidPatternFailsTheStatement)
{
    createParts();
    insertPart(QStringLiteral("R1"));
    insertPart(QStringLiteral("R2"), 5.0);
    const QString sql = QStringLiteral("SELECT * FROM Parts WHERE %1 LIKE ? ORDER BY Part_Name");
    for (const char* pattern : kInvalidPatterns) {
        for (const char* field : {"Part_Name", "Cost1"}) {  // Cost1 of the first row is NULL
            DbError e;
            auto q = db.query(sql.arg(QLatin1String(field)), {u8(pattern)}, &e);
            // The error may come out of query() itself or when the first row is fetched, so each
            // way counts as a failure. What must not happen is an empty result without an error,
            // which would look like a search that found nothing.
            const bool failed = !q.has_value() || q->next() || q->lastError().isValid();
            EXPECT_TRUE(failed) << pattern << " on " << field;
            if (!q.has_value()) {
                EXPECT_EQ(e.kind, DbErrorKind::Other);
                EXPECT_TRUE(e.text.contains(QLatin1String("Invalid pattern string"))) << e.text.toStdString();
            }
        }
    }
    // A closed bracket is a pattern like any other.
    EXPECT_EQ(column(sql.arg(QLatin1String("Part_Name")), {QStringLiteral("R[2-9]")}), QStringList{"R2"});
}

TEST(EngineNumberText, AsTheOriginalEngineWroteNumbers)
{
    // At most 15 significant digits are written. 0.1 + 0.2, really 0.30000000000000004, shrinks to
    // 0.3, and 123456789012345 still fits, but 1e15 has 16 digits and turns to an exponent.
    // Exponents have a sign and at least two digits, 0.0001 is still written out while 0.00001 is
    // not, and negative zero loses its sign.
    const std::pair<double, const char*> cases[] = {
        {5.0, "5"},          {0.25, "0.25"},           {-1.5, "-1.5"},      {-0.0, "0"},
        {0.1 + 0.2, "0.3"},  {1234567.5, "1234567.5"}, {1e15, "1E+15"},     {123456789012345.0, "123456789012345"},
        {1e-5, "1E-05"},     {0.0001, "0.0001"},       {1.0 / 3, "0.333333333333333"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(hexlet::numberText(value), QString::fromLatin1(text)) << value;
}

TEST_F(EngineDbTest, NumberMeetsAPatternAsTheOriginalEngineWroteIt)
{
    createParts();
    insertPart(QStringLiteral("five"), 5, 0);
    insertPart(QStringLiteral("quarter"), 0.25, 10);
    insertPart(QStringLiteral("ten-and-a-half"), 10.5, -3);
    // Stored as 0.30000000000000004, so the pattern "0.3" below finds this row only if the number
    // is rounded to text before matching. Its Qty stays NULL, which keeps it out of the Qty
    // searches.
    insertPart(QStringLiteral("tenth-sum"), 0.1 + 0.2);
    insertPart(QStringLiteral("none"));
    const auto found = [&](const char* field, const char* pattern) {
        return column(QStringLiteral("SELECT Part_Name FROM Parts WHERE %1 LIKE ? ORDER BY Part_Name")
                          .arg(QLatin1String(field)),
                      {QString::fromLatin1(pattern)});
    };
    // "Cost1 includes 0" finds what shows a 0, never a whole number because of SQLite's "5.0".
    EXPECT_EQ(found("Cost1", "*0*"), (QStringList{"quarter", "ten-and-a-half", "tenth-sum"}));
    EXPECT_EQ(found("Cost1", "*.0*"), QStringList{});
    EXPECT_EQ(found("Cost1", "5"), QStringList{"five"});
    EXPECT_EQ(found("Cost1", "*5"), (QStringList{"five", "quarter", "ten-and-a-half"}));
    EXPECT_EQ(found("Cost1", "0.3"), QStringList{"tenth-sum"});
    // A lone star matches any text, but "none" is missing from the result: its Cost1 is NULL, NULL
    // LIKE anything is NULL, and WHERE does not take NULL for true.
    EXPECT_EQ(found("Cost1", "*"), (QStringList{"five", "quarter", "ten-and-a-half", "tenth-sum"}));
    EXPECT_EQ(found("Qty", "*0*"), (QStringList{"five", "quarter"}));
    EXPECT_EQ(found("Qty", "-#"), QStringList{"ten-and-a-half"});
    // A number as the pattern reads the same way.
    EXPECT_EQ(scalar(QStringLiteral("SELECT '5' LIKE 5.0")).toInt(), 1);
}

TEST_F(EngineDbTest, LikeOverTableRows)
{
    createParts();
    for (const char* name : {"RES 10xK", "res 10k", "R1", "R12", "CAP 1n", "\xC3\x84RGER"})
        insertPart(u8(name));
    const QString sql = QStringLiteral("SELECT count(*) FROM Parts WHERE Part_Name LIKE ?");
    // Four names start with R in either case: RES 10xK, res 10k, R1 and R12. The next pattern
    // wants exactly one character between 10 and K, so "res 10k" drops out. "r#" wants exactly one
    // digit after the letter and leaves R1.
    EXPECT_EQ(scalar(sql, {QStringLiteral("R*")}).toInt(), 4);
    EXPECT_EQ(scalar(sql, {QStringLiteral("*10?K")}).toInt(), 1);
    EXPECT_EQ(scalar(sql, {QStringLiteral("r#")}).toInt(), 1);
    EXPECT_EQ(scalar(sql, {u8("\xC3\x84rger")}).toInt(), 1);
    EXPECT_EQ(scalar(sql, {u8("\xC3\xA4rger")}).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Parts WHERE Part_Name NOT LIKE ?"), {QStringLiteral("R*")})
                  .toInt(),
              2);
}

TEST_F(EngineDbTest, LikeWithNullOrEscape)
{
    EXPECT_TRUE(scalar(QStringLiteral("SELECT NULL LIKE 'a'")).isNull());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT 'a' LIKE NULL")).isNull());
    // With an escape character the star after the backslash is an ordinary star, so "a*b" matches
    // and "axb" does not. An escape text of two characters is refused as an error.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'"), {QStringLiteral("a*b"), QStringLiteral("a\\*b")})
                  .toInt(),
              1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'"), {QStringLiteral("axb"), QStringLiteral("a\\*b")})
                  .toInt(),
              0);
    DbError e;
    EXPECT_FALSE(db.query(QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE 'xy'"), {}, &e).has_value());
    EXPECT_EQ(e.kind, DbErrorKind::Other);
}

// ----------------------------------------------------------------------------------------------------------------
// Text compares ignoring case

TEST_F(EngineDbTest, NocaseCollationComparesIgnoringCase)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"abc", "ABC", 0},
        {"abc", "abd", -1},
        {"ABD", "abc", 1},
        {"a", "ab", -1},
        {"", "a", -1},
        {"\xC3\x84RGER", "\xC3\x84rger", 0},      // ÄRGER = Ärger: ASCII letters fold
        {"\xC3\x84RGER", "\xC3\xA4rger", -1},     // ÄRGER < ärger: other letters do not
        {"ab\xC3\x84", "AB\xC3\xA4", -1},         // abÄ < ABä
        {"a", "a\xC3\xA9", -1},                   // a < aé
        {"b", "a\xC3\xA9", 1},                    // b > aé
        {"\xC3\x89" "clair", "eclair", 1},        // Éclair > eclair
        {"zz", "\xC3\x84", -1},                   // zz < Ä
        {"\xCE\xA9", "\xCF\x89", -1},             // Ω < ω
    };
    // The texts are bound twice, once for the equality test and once for the less-than test; what
    // is left counts as greater. COLLATE after the right operand governs the whole comparison.
    // After A to Z are folded, the order is that of the character codes, which puts Ä after zz and
    // É after e.
    const QString sql = QStringLiteral("SELECT CASE WHEN ? = ? COLLATE NOCASE THEN 0 "
                                       "WHEN ? < ? COLLATE NOCASE THEN -1 ELSE 1 END");
    for (const Case& c : cases)
        EXPECT_EQ(scalar(sql, {u8(c.a), u8(c.b), u8(c.a), u8(c.b)}).toInt(), c.order) << c.a << " vs " << c.b;
}

TEST_F(EngineDbTest, TextFieldsSortMatchAndCollapseIgnoringCase)
{
    createParts();
    for (const char* name : {"b", "A", "c"})
        insertPart(u8(name));
    EXPECT_EQ(column(QStringLiteral("SELECT Part_Name FROM Parts ORDER BY Part_Name")),
              (QStringList{"A", "b", "c"}));

    // The table now holds b, A, c, ÄRGER, ärger and B. "äRGER" equals ärger alone, because ä and Ä
    // stay different. Below C lie A, b and B. DISTINCT merges b with B and nothing else, which
    // leaves five.
    for (const char* name : {"\xC3\x84RGER", "\xC3\xA4rger", "B"})
        insertPart(u8(name));
    // '=' goes through the Part_Name index, which must agree with the comparison.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Parts WHERE Part_Name = ?"), {u8("\xC3\xA4RGER")}).toInt(),
              1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Parts WHERE Part_Name = ?"), {QStringLiteral("a")}).toInt(),
              1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Parts WHERE Part_Name < ?"), {QStringLiteral("C")}).toInt(),
              3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(DISTINCT Part_Name) FROM Parts")).toInt(), 5);
}

TEST_F(EngineDbTest, PartNameLookupUsesTheLayersIndexUnseenByTheCatalogue)
{
    createParts();
    // The plan's detail is its fourth column.
    auto q = db.query(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM Parts WHERE Part_Name = ?"),
                      {QStringLiteral("x")});
    ASSERT_TRUE(q.has_value());
    QString detail;
    while (q->next())
        detail += q->value(3).toString();
    // SQLite names the index in the plan when it searches by one; a plan that reads the whole
    // table would say SCAN without it. The index is an internal matter of the layer, so the checks
    // that follow make sure neither the table list nor the field list shows it.
    EXPECT_TRUE(detail.contains(QLatin1String("INDEX"))) << detail.toStdString();

    EXPECT_EQ(tableNames(), (QStringList{"Parts", "sqlite_schema"}));
    const auto parts = db.table(QStringLiteral("Parts"));
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->fieldNames(), (QStringList{"Part_Name", "Cost1", "Qty"}));
}

// ----------------------------------------------------------------------------------------------------------------
// Numbers

TEST_F(EngineDbTest, TonumConvertsNumbersAndRefusesTheRest)
{
    struct Case {
        QVariant in;
        QVariant out;  // invalid: a type mismatch
        // The type is checked apart from the value because 5 and 5.0 are equal as doubles. "5."
        // must give a real and " 7 " an integer. The long row of nines exceeds 64 bits and becomes
        // the real 1e20.
        const char* type;
    };
    const Case cases[] = {
        {5, 5, "integer"},
        {2.5, 2.5, "real"},
        {QStringLiteral(" 7 "), 7, "integer"},
        {QStringLiteral("+4"), 4, "integer"},
        {QStringLiteral("-3.25"), -3.25, "real"},
        {QStringLiteral("1e3"), 1000.0, "real"},
        {QStringLiteral(".5"), 0.5, "real"},
        {QStringLiteral("5."), 5.0, "real"},
        {QStringLiteral("99999999999999999999"), 1e20, "real"},
        {QStringLiteral(""), {}, nullptr},
        {QStringLiteral("abc"), {}, nullptr},
        {QStringLiteral("12abc"), {}, nullptr},
        {QStringLiteral("1 2"), {}, nullptr},
        {QStringLiteral("1,5"), {}, nullptr},
        {QStringLiteral("inf"), {}, nullptr},
        {QStringLiteral("0x10"), {}, nullptr},
        {QByteArray("\x01\x02", 2), {}, nullptr},
    };
    for (const Case& c : cases) {
        const std::string label = c.in.toString().toStdString();
        DbError e;
        // The value is bound twice, once to read the number and once to ask for its type. For a
        // refused value query() itself must report the mismatch, before a row is fetched.
        auto q = db.query(QStringLiteral("SELECT tonum(?), typeof(tonum(?))"), {c.in, c.in}, &e);
        if (!c.out.isValid()) {
            EXPECT_FALSE(q.has_value()) << label;
            EXPECT_EQ(e.kind, DbErrorKind::TypeMismatch) << label << ": " << e.text.toStdString();
            continue;
        }
        ASSERT_TRUE(q.has_value() && q->next()) << label << ": " << e.text.toStdString();
        EXPECT_EQ(q->value(0).toDouble(), c.out.toDouble()) << label;
        EXPECT_EQ(q->value(1).toString(), QString::fromLatin1(c.type)) << label;
    }
    // NULL is no mismatch: it passes through as NULL, so a comparison with it is neither true nor
    // an error.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT tonum(NULL)")).isNull());
}

TEST_F(EngineDbTest, ComparisonWithNumericFieldConvertsOrFails)
{
    createParts();
    insertPart(QStringLiteral("a"), 1.0);
    insertPart(QStringLiteral("b"), 2.5);
    insertPart(QStringLiteral("c"), 3.0);
    // Without tonum(), SQLite would leave "abc" as text and rank every number below it, so Cost1
    // >= 'abc' would quietly find nothing. The conversion turns that into a type mismatch. "2.5"
    // finds 2.5 and 3, and " 3 " finds 3.
    const QString sql = QStringLiteral("SELECT count(*) FROM Parts WHERE Cost1 >= %1")
                            .arg(EngineDb::comparisonPlaceholder(FieldType::Double));
    EXPECT_EQ(scalar(sql, {QStringLiteral("2.5")}).toInt(), 2);
    EXPECT_EQ(scalar(sql, {QStringLiteral(" 3 ")}).toInt(), 1);

    DbError e;
    EXPECT_FALSE(db.query(sql, {QStringLiteral("abc")}, &e).has_value());
    EXPECT_EQ(e.kind, DbErrorKind::TypeMismatch) << e.text.toStdString();
    EXPECT_TRUE(e.text.contains(QLatin1String("Data type mismatch in criteria expression")));

    EXPECT_EQ(EngineDb::comparisonPlaceholder(FieldType::Text), QStringLiteral("?"));
    // Every type other than Text gets the conversion, Boolean included. Text is bound as it is,
    // since digits in a text field are compared as characters.
    for (FieldType t : {FieldType::Double, FieldType::Byte, FieldType::Integer, FieldType::Long, FieldType::Boolean})
        EXPECT_EQ(EngineDb::comparisonPlaceholder(t), QStringLiteral("tonum(?)"));
}

// ----------------------------------------------------------------------------------------------------------------
// Field types

const TableDef kKinds{QStringLiteral("Kinds"),
                      {{QStringLiteral("T"), FieldType::Text},
                       {QStringLiteral("D"), FieldType::Double},
                       {QStringLiteral("By"), FieldType::Byte},
                       {QStringLiteral("I"), FieldType::Integer},
                       {QStringLiteral("L"), FieldType::Long},
                       {QStringLiteral("Bo"), FieldType::Boolean}}};

// The fields of kKinds as an earlier version of the layer declared them, with its `typeof(x) IN (...)` checks.
const char kKindsOfTheEarlierLayer[] =
    "CREATE TABLE Kinds (\"T\" TEXT COLLATE NOCASE CHECK (\"T\" <> ''), "
    "\"D\" DOUBLE CHECK (typeof(\"D\") IN ('real','integer','null')), "
    "\"By\" TINYINT CHECK (typeof(\"By\") IN ('integer','null') AND \"By\" BETWEEN 0 AND 255), "
    "\"I\" SMALLINT CHECK (typeof(\"I\") IN ('integer','null') AND \"I\" BETWEEN -32768 AND 32767), "
    "\"L\" INTEGER CHECK (typeof(\"L\") IN ('integer','null') AND \"L\" BETWEEN -2147483648 AND 2147483647), "
    "\"Bo\" BOOLEAN CHECK (typeof(\"Bo\") IN ('integer','null')))";

// Writes each value into its field of Kinds, on its own row and then over an existing row, and checks what is
// stored or that it is refused.
void expectEachKindTakesOnlyItsValues(EngineDb& db, const std::string& made)
{
    // The table is looked up in another spelling and its types are read back from the declaration
    // in the file. The function runs on both forms of the table, so the older declarations must be
    // recognised as the same six types.
    const auto readBack = db.table(QStringLiteral("kinds"));
    ASSERT_TRUE(readBack.has_value());
    ASSERT_EQ(readBack->fields.size(), kKinds.fields.size());
    for (int i = 0; i < kKinds.fields.size(); ++i) {
        EXPECT_EQ(readBack->fields[i].name, kKinds.fields[i].name);
        EXPECT_EQ(readBack->fields[i].type, kKinds.fields[i].type) << made << kKinds.fields[i].name.toStdString();
    }

    struct Case {
        const char* field;
        QVariant value;
        QVariant stored;  // invalid: refused
        const char* type;
    };
    const QVariant refused;
    // Column affinity acts before the check does. The text "12" becomes the integer 12 in a
    // SMALLINT field and 3 becomes 3.0 in a DOUBLE field, and both are taken. "abc", the empty
    // text and a blob cannot be converted, reach the check as they are and are refused. The limits
    // are tried on both sides: 255 and 256, 32767 and 32768, 2147483647 and 2147483648.
    const Case cases[] = {
        {"T", QStringLiteral(""), refused, nullptr},
        {"T", QStringLiteral("x"), QStringLiteral("x"), "text"},
        {"T", QStringLiteral(" "), QStringLiteral(" "), "text"},
        {"T", QVariant(), QVariant(), "null"},
        {"D", QStringLiteral("1.5"), 1.5, "real"},
        {"D", QStringLiteral("abc"), refused, nullptr},
        {"D", QStringLiteral(""), refused, nullptr},
        {"D", 3, 3.0, "real"},
        {"D", QVariant(), QVariant(), "null"},
        {"D", QByteArray("\x01\x02"), refused, nullptr},
        {"By", 0, 0, "integer"},
        {"By", 255, 255, "integer"},
        {"By", 256, refused, nullptr},
        {"By", -1, refused, nullptr},
        {"By", 1.5, refused, nullptr},
        {"By", QStringLiteral("x"), refused, nullptr},
        {"By", QVariant(), QVariant(), "null"},
        {"I", 32767, 32767, "integer"},
        {"I", -32768, -32768, "integer"},
        {"I", 32768, refused, nullptr},
        {"I", 3.5, refused, nullptr},
        {"I", QStringLiteral("12"), 12, "integer"},
        {"I", QStringLiteral("x"), refused, nullptr},
        {"L", qint64(2147483647), qint64(2147483647), "integer"},
        {"L", qint64(-2147483648LL), qint64(-2147483648LL), "integer"},
        {"L", qint64(2147483648LL), refused, nullptr},
        {"L", 1.5, refused, nullptr},
        {"L", QVariant(), QVariant(), "null"},
        {"Bo", -1, -1, "integer"},
        {"Bo", 0, 0, "integer"},
        {"Bo", QStringLiteral("x"), refused, nullptr},
        {"Bo", 0.5, refused, nullptr},
        {"Bo", QVariant(), QVariant(), "null"},
    };
    DbError e;
    // Row 1 is the fixed target for the UPDATE statements. The inserts in the loop get new row
    // numbers of their own and leave it alone.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Kinds (rowid, T) VALUES (1, 'updated')"), {}, &e))
        << e.text.toStdString();
    for (const Case& c : cases) {
        const std::string label = made + ": " + c.field + " <- " + c.value.toString().toStdString();
        const QString field = EngineDb::quoteIdentifier(QString::fromLatin1(c.field));
        // Both ways of writing are tried, because a value refused on insert must not get in by
        // changing an existing row.
        for (const char* statement : {"INSERT INTO Kinds (%1) VALUES (?)", "UPDATE Kinds SET %1 = ? WHERE rowid = 1"}) {
            const bool ok = db.exec(QString::fromLatin1(statement).arg(field), {c.value}, &e);
            // A missing type name marks a refusal. `stored` cannot tell, because it is invalid for
            // an accepted NULL as well.
            if (!c.type) {
                EXPECT_FALSE(ok) << label << " by " << statement;
                EXPECT_EQ(e.kind, DbErrorKind::Constraint) << label << ": " << e.text.toStdString();
                continue;
            }
            ASSERT_TRUE(ok) << label << " by " << statement << ": " << e.text.toStdString();
            // The two statements are told apart by their first letter. An INSERT is read back
            // through the row number it just got, an UPDATE through row 1.
            const QString row = statement[0] == 'I' ? QStringLiteral("rowid = last_insert_rowid()")
                                                    : QStringLiteral("rowid = 1");
            auto q = db.query(QStringLiteral("SELECT %1, typeof(%1) FROM Kinds WHERE %2").arg(field, row));
            ASSERT_TRUE(q.has_value() && q->next()) << label;
            // The type is compared as well because 3 and 3.0 both print as "3". For NULL it is the
            // whole check, since there is no value to compare.
            EXPECT_EQ(q->value(1).toString(), QString::fromLatin1(c.type)) << label;
            if (c.stored.isValid()) {
                EXPECT_EQ(q->value(0).toString(), c.stored.toString()) << label;
            }
        }
    }
}

TEST_F(EngineDbTest, FieldsTakeOnlyValuesOfTheirKind)
{
    DbError e;
    ASSERT_TRUE(db.createTable(kKinds, &e)) << e.text.toStdString();
    expectEachKindTakesOnlyItsValues(db, "made by the layer");
}

TEST_F(EngineDbTest, FieldsOfTheEarlierChecksRefuseTheSameValues)
{
    DbError e;
    // The table is made by plain SQL with the older checks, which stands for a file that already
    // contains them. The same expectations then run over it, so either form of check must accept
    // and refuse the same values.
    ASSERT_TRUE(db.exec(QString::fromLatin1(kKindsOfTheEarlierLayer), {}, &e)) << e.text.toStdString();
    expectEachKindTakesOnlyItsValues(db, "made with typeof() IN");
    // Such a table takes new fields of the present form beside its own.
    ASSERT_TRUE(db.addField(QStringLiteral("Kinds"), FieldDef{QStringLiteral("Cost9"), FieldType::Double}, &e))
        << e.text.toStdString();
    EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO Kinds (Cost9, D) VALUES (2.5, 1)"), {}, &e)) << e.text.toStdString();
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO Kinds (Cost9) VALUES ('x')"), {}, &e));
    EXPECT_EQ(e.kind, DbErrorKind::Constraint);
}

TEST_F(EngineDbTest, NumericChecksBuildNoTemporaryTablePerRow)
{
    DbError e;
    ASSERT_TRUE(db.createTable(kKinds, &e)) << e.text.toStdString();
    ASSERT_TRUE(db.addField(QStringLiteral("Kinds"), FieldDef{QStringLiteral("Cost1"), FieldType::Double}, &e));
    // EXPLAIN lists the program SQLite would run without running it; the second column holds the
    // opcode. An IN list of constants can make SQLite build a temporary index, seen as
    // OpenEphemeral, and inside a check that would happen for each row written.
    for (const char* statement : {"EXPLAIN INSERT INTO Kinds (T, D, By, I, L, Bo, Cost1) VALUES ('a', 1.5, 1, 2, 3, 1, 2)",
                                  "EXPLAIN UPDATE Kinds SET D = 2, By = 3, Cost1 = 4"}) {
        auto q = db.query(QString::fromLatin1(statement), {}, &e);
        ASSERT_TRUE(q.has_value()) << e.text.toStdString();
        QStringList opcodes;
        while (q->next())
            opcodes << q->value(1).toString();
        EXPECT_FALSE(opcodes.contains(QStringLiteral("OpenEphemeral"))) << statement;
        // SQLite's programs contain a Halt, so finding it proves that opcodes were really read.
        // Without this line an empty list would satisfy the check above.
        EXPECT_TRUE(opcodes.contains(QStringLiteral("Halt"))) << statement;
    }
}

TEST_F(EngineDbTest, LongFieldIsNoRowidAlias)
{
    DbError e;
    // In SQLite a column declared INTEGER PRIMARY KEY is another name for the row number: it would
    // fill in a NULL by itself and refuse a second 7. Two NULLs and two sevens surviving side by
    // side show that a Long field is an ordinary column.
    ASSERT_TRUE(db.createTable(TableDef{QStringLiteral("Ids"), {{QStringLiteral("ID"), FieldType::Long}}}, &e));
    for (const QVariant& v : {QVariant(), QVariant(), QVariant(7), QVariant(7)})
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Ids (ID) VALUES (?)"), {v}, &e)) << e.text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Ids WHERE ID IS NULL")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Ids WHERE ID = 7")).toInt(), 2);
}

TEST_F(EngineDbTest, SqlCreatedTableReadsBackByAffinityAndTakesEmptyText)
{
    DbError e;
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Plain (Name TEXT, Code VARCHAR(10), Amount REAL, N INT, "
                                       "Big BIGINT, F FLOAT, Anything, Num NUMERIC)"),
                        {}, &e))
        << e.text.toStdString();
    const auto plain = db.table(QStringLiteral("PLAIN"));
    ASSERT_TRUE(plain.has_value());
    // The types follow SQLite's affinity rules, which look for parts of the declared name. INT and
    // BIGINT contain INT and read as Long, VARCHAR(10) contains CHAR and reads as Text, and FLOAT
    // contains FLOA and reads as Double. NUMERIC is read as Double and a column without a type as
    // Text.
    const QList<FieldType> expected{FieldType::Text, FieldType::Text, FieldType::Double, FieldType::Long,
                                    FieldType::Long, FieldType::Double, FieldType::Text, FieldType::Double};
    ASSERT_EQ(plain->fields.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(plain->fields[i].type, expected[i]) << plain->fields[i].name.toStdString();

    // The refusal of empty text is a check the layer writes into the tables it creates. A table
    // made by plain SQL has no such check and takes the value.
    EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO Plain (Name) VALUES (?)"), {QStringLiteral("")}, &e))
        << e.text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Plain WHERE Name = ''")).toInt(), 1);
}

// ----------------------------------------------------------------------------------------------------------------
// Catalogue, tables and fields

TEST_F(EngineDbTest, CatalogueIsSortedIgnoringCaseAndLooksUpIgnoringCase)
{
    DbError e;
    // The tables are created out of order and their fields run B, A. The catalogue must sort the
    // tables and still keep the fields in the order of their declaration.
    for (const char* name : {"zeta", "Alpha", "beta"})
        ASSERT_TRUE(db.createTable(TableDef{QString::fromLatin1(name),
                                            {{QStringLiteral("B"), FieldType::Text}, {QStringLiteral("A"), FieldType::Long}}},
                                   &e))
            << e.text.toStdString();
    // The engine's own table stands among them, as the original engine's system tables did.
    EXPECT_EQ(tableNames(), (QStringList{"Alpha", "beta", "sqlite_schema", "zeta"}));

    const auto alpha = db.table(QStringLiteral("ALPHA"), &e);
    ASSERT_TRUE(alpha.has_value());
    EXPECT_EQ(alpha->name, QStringLiteral("Alpha"));
    EXPECT_EQ(alpha->fieldNames(), (QStringList{"B", "A"}));
    EXPECT_EQ(alpha->fieldIndex(QStringLiteral("a")), 1);
    EXPECT_EQ(alpha->fieldIndex(QStringLiteral("c")), -1);
    EXPECT_TRUE(db.hasTable(QStringLiteral("BETA")));
    EXPECT_FALSE(db.hasTable(QStringLiteral("gamma")));
    EXPECT_FALSE(db.table(QStringLiteral("gamma"), &e).has_value());
    EXPECT_EQ(e.kind, DbErrorKind::NoSuchTable);

    // Beyond ASCII, too.
    ASSERT_TRUE(db.createTable(TableDef{u8("\xC3\x84rger"), {{QStringLiteral("X"), FieldType::Text}}}, &e));
    const auto aerger = db.table(u8("\xC3\xA4RGER"));
    ASSERT_TRUE(aerger.has_value());
    EXPECT_EQ(aerger->name, u8("\xC3\x84rger"));
    // SQLite folds ASCII letters alone in names and would accept Ärger and äRGER as two tables.
    // The refusal therefore has to come from the layer's own comparison of names, which folds
    // wider here than text comparison in fields does.
    EXPECT_FALSE(db.createTable(TableDef{u8("\xC3\xA4RGER"), {{QStringLiteral("X"), FieldType::Text}}}, &e));
    EXPECT_EQ(e.kind, DbErrorKind::AlreadyExists);

    // The engine's own tables show when present.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Auto (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)"), {}, &e));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Auto (v) VALUES ('x')"), {}, &e));
    // SQLite adds sqlite_sequence by itself with the first AUTOINCREMENT table. Ärger stands last
    // because Ä sorts after z, as it does in text comparisons.
    EXPECT_EQ(tableNames(),
              (QStringList{"Alpha", "Auto", "beta", "sqlite_schema", "sqlite_sequence", "zeta", u8("\xC3\x84rger")}));

    // The system table is a definition like the others, found by name, and it cannot be dropped.
    const auto system = db.table(QStringLiteral("SQLITE_SCHEMA"), &e);
    ASSERT_TRUE(system.has_value()) << e.text.toStdString();
    EXPECT_EQ(system->name, QStringLiteral("sqlite_schema"));
    EXPECT_EQ(system->fieldNames(), (QStringList{"type", "name", "tbl_name", "rootpage", "sql"}));
    EXPECT_TRUE(db.hasTable(QStringLiteral("sqlite_schema")));
    EXPECT_FALSE(db.dropTable(QStringLiteral("sqlite_schema"), &e));
    EXPECT_EQ(e.kind, DbErrorKind::Other);
    EXPECT_FALSE(db.addField(QStringLiteral("sqlite_schema"), FieldDef{QStringLiteral("X"), FieldType::Text}, &e));
    EXPECT_TRUE(db.hasTable(QStringLiteral("Alpha")));
}

TEST_F(EngineDbTest, CreateTableRefusals)
{
    createParts(QStringLiteral("Existing"));
    struct Case {
        TableDef def;
        DbErrorKind kind;
    };
    const QList<FieldDef> oneField{{QStringLiteral("X"), FieldType::Text}};
    // SQLite would take several of these names if they were quoted, such as "a.b" or one with a
    // leading space, so the layer has to refuse them itself. A field named twice is noticed across
    // letter case, X and x, and counts as already existing.
    const Case cases[] = {
        {{QStringLiteral("existing"), oneField}, DbErrorKind::AlreadyExists},
        {{QStringLiteral(""), oneField}, DbErrorKind::Other},
        {{QStringLiteral("a.b"), oneField}, DbErrorKind::Other},
        {{QStringLiteral(" lead"), oneField}, DbErrorKind::Other},
        {{QStringLiteral("br[ack]"), oneField}, DbErrorKind::Other},
        {{QStringLiteral("NoFields"), {}}, DbErrorKind::Other},
        {{QStringLiteral("BadField"), {{QStringLiteral(""), FieldType::Text}}}, DbErrorKind::Other},
        {{QStringLiteral("Twice"), {{QStringLiteral("X"), FieldType::Text}, {QStringLiteral("x"), FieldType::Long}}},
         DbErrorKind::AlreadyExists},
    };
    for (const Case& c : cases) {
        DbError e;
        EXPECT_FALSE(db.createTable(c.def, &e)) << c.def.name.toStdString();
        EXPECT_EQ(e.kind, c.kind) << c.def.name.toStdString() << ": " << e.text.toStdString();
    }
    // No refusal may leave a table behind, so the list is still the one from before the loop.
    EXPECT_EQ(tableNames(), (QStringList{"Existing", "sqlite_schema"}));
}

TEST_F(EngineDbTest, AFailingTableChangeLeavesNothingAndKeepsTheTransactionItRanIn)
{
    DbError e;
    // An index of the name the layer gives its Part_Name index on a table "T" makes the second step fail.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Other (x)"), {}, &e));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE INDEX \"hexlet_idx_T_Part_Name\" ON Other (x)"), {}, &e));
    const TableDef t{QStringLiteral("T"), {{QStringLiteral("Part_Name"), FieldType::Text}}};

    EXPECT_FALSE(db.createTable(t, &e));
    EXPECT_FALSE(db.hasTable(QStringLiteral("T")));
    {
        hexlet::TransactionGuard outer(db);
        ASSERT_TRUE(outer.begun());
        // This row is the witness. If the failing createTable() rolled back more than its own
        // steps, the row would be gone and the count after the commit would be 0 and not 1.
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Other VALUES (1)"), {}, &e));
        EXPECT_FALSE(db.createTable(t, &e));
        EXPECT_FALSE(db.hasTable(QStringLiteral("T")));
        // The outer transaction is still open and goes on.
        ASSERT_TRUE(db.addField(QStringLiteral("Other"), FieldDef{QStringLiteral("Part_Name"), FieldType::Text}, &e))
            << e.text.toStdString();
        ASSERT_TRUE(outer.commit(&e)) << e.text.toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Other")).toInt(), 1);
    EXPECT_EQ(db.table(QStringLiteral("Other"))->fieldNames(), (QStringList{"x", "Part_Name"}));
    {
        // With this guard nothing is committed on leaving the block. The table is visible inside
        // the transaction and gone afterwards, which it would not be if createTable() committed on
        // its own.
        hexlet::TransactionGuard outer(db, hexlet::TransactionGuard::OnExit::Rollback);
        ASSERT_TRUE(db.createTable(TableDef{QStringLiteral("U"), {{QStringLiteral("Part_Name"), FieldType::Text}}}, &e));
        EXPECT_TRUE(db.hasTable(QStringLiteral("U")));
    }  // thrown away with the transaction it ran in
    EXPECT_FALSE(db.hasTable(QStringLiteral("U")));
}

TEST_F(EngineDbTest, FieldsAreAddedAndDroppedKeepingTheData)
{
    createParts();
    insertPart(QStringLiteral("R1"), 1.5, 3);
    insertPart(QStringLiteral("C2"), 2.5, 4);
    DbError e;

    ASSERT_TRUE(db.addField(QStringLiteral("PARTS"), FieldDef{QStringLiteral("Note"), FieldType::Text}, &e))
        << e.text.toStdString();
    auto parts = db.table(QStringLiteral("Parts"));
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->fieldNames(), (QStringList{"Part_Name", "Cost1", "Qty", "Note"}));
    EXPECT_EQ(parts->fields.back().type, FieldType::Text);
    // The existing rows have NULL in the new field, which its check allows. An empty text is
    // refused there just as in a field declared with the table.
    EXPECT_FALSE(db.exec(QStringLiteral("UPDATE Parts SET Note = ''"), {}, &e));  // the new field's own check
    EXPECT_EQ(e.kind, DbErrorKind::Constraint);
    // Note is filled because the query further down joins the fields with ||, and a NULL in any of
    // them would make the whole joined text NULL.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Parts SET Note = 'n'"), {}, &e));

    ASSERT_TRUE(db.dropField(QStringLiteral("parts"), QStringLiteral("COST1"), &e)) << e.text.toStdString();
    parts = db.table(QStringLiteral("Parts"));
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->fieldNames(), (QStringList{"Part_Name", "Qty", "Note"}));
    // The surviving values must still belong to their rows after the field in the middle is gone:
    // Qty 4 with C2 and Qty 3 with R1.
    EXPECT_EQ(column(QStringLiteral("SELECT Part_Name || '/' || Qty || '/' || Note FROM Parts ORDER BY Part_Name")),
              (QStringList{"C2/4/n", "R1/3/n"}));

    // Part_Name carries the layer's index; dropping it and then the table still works.
    ASSERT_TRUE(db.dropField(QStringLiteral("Parts"), QStringLiteral("part_name"), &e)) << e.text.toStdString();
    EXPECT_EQ(db.table(QStringLiteral("Parts"))->fieldNames(), (QStringList{"Qty", "Note"}));
    ASSERT_TRUE(db.addField(QStringLiteral("Parts"), FieldDef{QStringLiteral("Part_Name"), FieldType::Text}, &e))
        << e.text.toStdString();
    ASSERT_TRUE(db.dropTable(QStringLiteral("parts"), &e)) << e.text.toStdString();
    EXPECT_EQ(tableNames(), QStringList{"sqlite_schema"});
    // The schema table lists indexes as well as tables, so a count of zero also proves that the
    // layer's Part_Name index, made again with the new field, went with the table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema")).toInt(), 0);
}

TEST_F(EngineDbTest, MissingTablesAndFields)
{
    createParts();
    DbError e;
    EXPECT_FALSE(db.dropField(QStringLiteral("Parts"), QStringLiteral("Nope"), &e));
    EXPECT_EQ(e.kind, DbErrorKind::NoSuchField);
    // Qty does exist in Parts, but the table named here does not, and the missing table is what
    // gets reported.
    EXPECT_FALSE(db.dropField(QStringLiteral("Nope"), QStringLiteral("Qty"), &e));
    EXPECT_EQ(e.kind, DbErrorKind::NoSuchTable);
    EXPECT_FALSE(db.addField(QStringLiteral("Nope"), FieldDef{QStringLiteral("X"), FieldType::Text}, &e));
    EXPECT_EQ(e.kind, DbErrorKind::NoSuchTable);
    EXPECT_FALSE(db.addField(QStringLiteral("Parts"), FieldDef{QStringLiteral("qty"), FieldType::Long}, &e));
    EXPECT_EQ(e.kind, DbErrorKind::AlreadyExists);
    EXPECT_FALSE(db.dropTable(QStringLiteral("Nope"), &e));
    EXPECT_EQ(e.kind, DbErrorKind::NoSuchTable);
    // From here on the errors come from SQLite's own parser and not from the layer's lookups. They
    // must be sorted into the same kinds, so that callers can treat a missing table alike wherever
    // it was noticed. Bad syntax falls under Other.
    EXPECT_FALSE(db.exec(QStringLiteral("SELECT * FROM Nope"), {}, &e));
    EXPECT_EQ(e.kind, DbErrorKind::NoSuchTable);
    EXPECT_FALSE(db.exec(QStringLiteral("SELECT Nope FROM Parts"), {}, &e));
    EXPECT_EQ(e.kind, DbErrorKind::NoSuchField);
    EXPECT_FALSE(db.exec(QStringLiteral("SELEKT 1"), {}, &e));
    EXPECT_EQ(e.kind, DbErrorKind::Other);
}

TEST_F(EngineDbTest, QuotedNamesReachSqlIntact)
{
    const QString odd = QStringLiteral("Cost \"A\" 'x'");
    // A double quote inside the name is doubled, as SQL requires, while the single quotes stay as
    // they are. Without the doubling the name would end early and the rest would be read as SQL.
    EXPECT_EQ(EngineDb::quoteIdentifier(odd), QStringLiteral("\"Cost \"\"A\"\" 'x'\""));
    EXPECT_EQ(EngineDb::quoteIdentifier(QStringLiteral("Part_Name")), QStringLiteral("\"Part_Name\""));
    DbError e;
    ASSERT_TRUE(db.createTable(TableDef{QStringLiteral("My \"Table\""), {{odd, FieldType::Double}}}, &e))
        << e.text.toStdString();
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                            .arg(EngineDb::quoteIdentifier(QStringLiteral("My \"Table\"")), EngineDb::quoteIdentifier(odd)),
                        {2.5}, &e))
        << e.text.toStdString();
    EXPECT_EQ(db.table(QStringLiteral("my \"table\""))->fieldNames(), QStringList{odd});
}

TEST_F(EngineDbTest, DelimitedNameOfNoFieldIsAnErrorNotText)
{
    createParts();
    insertPart(QStringLiteral("R1"));
    DbError e;
    // SQLite can be built to take a double-quoted name that fits no column as a text. This
    // condition would then compare the text "No Field" with a star and return every row, so a
    // mistyped field has to be an error.
    EXPECT_FALSE(db.query(QStringLiteral("SELECT * FROM Parts WHERE \"No Field\" LIKE '*'"), {}, &e).has_value());
    EXPECT_EQ(e.kind, DbErrorKind::NoSuchField);
}

TEST_F(EngineDbTest, PrivateTableIsThisConnectionsOwnAndHidesASharedOne)
{
    createParts(QStringLiteral("Scratch"));
    db.exec(QStringLiteral("INSERT INTO Scratch (Part_Name) VALUES ('shared')"));
    EngineDb other;
    ASSERT_TRUE(other.open(path));
    const TableDef def{QStringLiteral("scratch"), {{QStringLiteral("Part_Name"), FieldType::Text},
                                                   {QStringLiteral("Extra"), FieldType::Text}}};
    DbError e;
    // No scope is given here, which means a shared table, and its name is already taken, whatever
    // the letter case. The same definition goes through as a private table, once; a second private
    // one is refused.
    EXPECT_FALSE(db.createTable(def, &e));  // a shared table of that name exists
    EXPECT_EQ(e.kind, DbErrorKind::AlreadyExists);
    ASSERT_TRUE(db.createTable(def, &e, hexlet::TableScope::Private)) << e.text.toStdString();
    EXPECT_FALSE(db.createTable(def, &e, hexlet::TableScope::Private));
    EXPECT_TRUE(db.hasPrivateTable(QStringLiteral("SCRATCH")));
    EXPECT_FALSE(other.hasPrivateTable(QStringLiteral("Scratch")));
    // The catalogue and every statement see the private table in place of the shared one.
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("scratch"), QStringLiteral("sqlite_schema")}));
    // Two fields belong to the private table. The shared one, made by createParts(), has three, so
    // the count tells which of them was looked up.
    EXPECT_EQ(db.table(QStringLiteral("Scratch"))->fields.size(), 2);
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Scratch (Part_Name, Extra) VALUES ('own', 'x')")));
    EXPECT_EQ(column(QStringLiteral("SELECT Part_Name FROM Scratch")), QStringList{QStringLiteral("own")});
    auto q = other.query(QStringLiteral("SELECT Part_Name FROM Scratch"));
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toString(), QStringLiteral("shared"));
    // Ends the read before the test goes on: an unfinished statement in SQLite can keep its shared
    // lock on the file.
    q.reset();
    // A hold on the shared table does not keep the private one, and dropping it leaves the shared one.
    TableHold held = other.hold(QStringLiteral("Scratch"));
    EXPECT_TRUE(db.dropTable(QStringLiteral("Scratch"), &e)) << e.text.toStdString();
    EXPECT_FALSE(db.hasPrivateTable(QStringLiteral("Scratch")));
    EXPECT_EQ(column(QStringLiteral("SELECT Part_Name FROM Scratch")), QStringList{QStringLiteral("shared")});
}

// ----------------------------------------------------------------------------------------------------------------
// Opening and creating files

TEST(EngineDbOpen, MissingFileIsNeitherOpenedNorCreated)
{
    TestFolder folder;
    // The second name is full of characters that mean something in a file URI: ? starts the
    // parameters, # the fragment, and %41 decodes to A. If the name were passed on without
    // escaping, another file could be opened or created.
    for (const char* name : {"missing.mdb", "odd ?#%41 name.mdb"}) {
        EngineDb db;
        DbError e;
        EXPECT_FALSE(db.open(folder.file(QString::fromLatin1(name)), &e));
        EXPECT_EQ(e.kind, DbErrorKind::FileMissing) << name;
        EXPECT_FALSE(db.isOpen());
    }
    // Hidden files are listed as well, so a stray journal or hold file would be noticed, not just
    // a new database.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(EngineDbOpen, TextFileIsNotADatabase)
{
    TestFolder folder;
    folder.write(QStringLiteral("notes.mdb"), "Standard Jet DB? no, just some text\r\nand another line\r\n");
    EngineDb db;
    DbError e;
    EXPECT_FALSE(db.open(folder.file(QStringLiteral("notes.mdb")), &e));
    EXPECT_EQ(e.kind, DbErrorKind::NotADatabase) << e.text.toStdString();
    EXPECT_FALSE(db.isOpen());
    // After the failed open there is no connection, and statements and catalogue calls must answer
    // with NotOpen. The file itself has to keep its bytes, as the last check confirms.
    EXPECT_FALSE(db.exec(QStringLiteral("SELECT 1"), {}, &e));
    EXPECT_EQ(e.kind, DbErrorKind::NotOpen);
    QList<TableDef> tables;
    EXPECT_FALSE(db.tables(&tables, &e));
    EXPECT_EQ(e.kind, DbErrorKind::NotOpen);
    EXPECT_EQ(folder.read(QStringLiteral("notes.mdb")),
              QByteArray("Standard Jet DB? no, just some text\r\nand another line\r\n"));
}

TEST(EngineDbOpen, CreatedFileHasTheHeaderAndOpensWithRollbackJournal)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("odd ?#%41 name.mdb"));
    DbError e;
    ASSERT_TRUE(EngineDb::createFile(path, &e)) << e.text.toStdString();
    // SQLite's file header is 100 bytes long and is written along with the first page. SQLite
    // leaves a new file empty until something is stored, so createFile() has to do more than open
    // it once.
    EXPECT_TRUE(EngineDb::hasDatabaseHeader(folder.read(QStringLiteral("odd ?#%41 name.mdb")).left(100)));

    const QByteArray before = folder.read(QStringLiteral("odd ?#%41 name.mdb"));
    EXPECT_FALSE(EngineDb::createFile(path, &e));
    EXPECT_EQ(e.kind, DbErrorKind::AlreadyExists);
    EXPECT_EQ(folder.read(QStringLiteral("odd ?#%41 name.mdb")), before);

    EngineDb db;
    ASSERT_TRUE(db.open(path, &e)) << e.text.toStdString();
    EXPECT_EQ(db.path(), path);
    // The mode "delete" is SQLite's rollback journal, whose file is removed after each
    // transaction. This is also why no journal shows up in the folder listing at the end.
    auto q = db.query(QStringLiteral("PRAGMA journal_mode"));
    ASSERT_TRUE(q.has_value() && q->next());
    EXPECT_EQ(q->value(0).toString(), QStringLiteral("delete"));
    q.reset();
    // The file opened is the one named, not one with the name's escapes decoded.
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (x)"), {}, &e));
    // Beside it stands its hold file, named after it as well.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{"odd ?#%41 name.mdb", "odd ?#%41 name.mdb.holds"}));
}

TEST(EngineDbOpen, OpeningAnotherFileReplacesTheConnection)
{
    TestFolder folder;
    const QString a = folder.file(QStringLiteral("a.mdb"));
    const QString b = folder.file(QStringLiteral("b.mdb"));
    ASSERT_TRUE(EngineDb::createFile(a));
    ASSERT_TRUE(EngineDb::createFile(b));
    EngineDb db;
    ASSERT_TRUE(db.open(a));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE OnlyInA (x)")));
    // A failed open keeps the connection held so far.
    for (const QString& bad : {folder.file(QStringLiteral("missing.mdb")), QString()}) {
        EXPECT_FALSE(db.open(bad));
        EXPECT_TRUE(db.isOpen());
        EXPECT_EQ(db.path(), a);
        EXPECT_TRUE(db.hasTable(QStringLiteral("OnlyInA")));
    }
    ASSERT_TRUE(db.open(b));
    EXPECT_EQ(db.path(), b);
    EXPECT_FALSE(db.hasTable(QStringLiteral("OnlyInA")));
    db.close();
    EXPECT_FALSE(db.isOpen());
}

TEST(EngineDbStatic, HeaderAndVersion)
{
    struct Case {
        QByteArray line;
        bool isDatabase;
    };
    // The signature counts in any letter case and at any place in the line, with other characters
    // before or after it. The length is given for the first entry because its literal contains
    // zero bytes, at which a plain conversion from char* would stop.
    const Case cases[] = {
        {QByteArray("SQLite format 3\0\x10\0", 19), true},
        {"sqlite FORMAT 3", true},
        {"xxSQLite format 3xx", true},
        {"\0\x01\0\0Standard Jet DB", false},
        {"SQLite format 2", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EngineDb::hasDatabaseHeader(c.line), c.isDatabase) << c.line.toStdString();

    TestFolder folder;
    const QString path = folder.file(QStringLiteral("v.mdb"));
    ASSERT_TRUE(EngineDb::createFile(path));
    EngineDb db;
    ASSERT_TRUE(db.open(path));
    auto q = db.query(QStringLiteral("SELECT sqlite_version()"));
    ASSERT_TRUE(q.has_value() && q->next());
    // The version text is compared with what the running engine reports through SQL, so it follows
    // the library and needs no change when that is updated.
    EXPECT_EQ(db.versionText(), QStringLiteral("SQLite ") + q->value(0).toString());
    EXPECT_TRUE(db.versionText().startsWith(QLatin1String("SQLite 3.")));
}

// ----------------------------------------------------------------------------------------------------------------
// Transactions, locks and compaction

TEST_F(EngineDbTest, WriteLockedByAnotherConnectionIsWaitedForThenLocked)
{
    createParts();
    EngineDb other;
    DbError e;
    ASSERT_TRUE(other.open(path, &e)) << e.text.toStdString();
    // A short wait keeps the test quick, since each refused write below may use it up before
    // Locked is reported.
    other.setLockWaitMs(200);
    EXPECT_EQ(other.lockWaitMs(), 200);

    ASSERT_TRUE(db.beginTransaction(&e)) << e.text.toStdString();
    insertPart(QStringLiteral("mine"));
    EXPECT_FALSE(other.exec(QStringLiteral("INSERT INTO Parts (Part_Name) VALUES ('theirs')"), {}, &e));
    EXPECT_EQ(e.kind, DbErrorKind::Locked) << e.text.toStdString();
    // Starting a transaction already fails while another connection is writing. So
    // beginTransaction() claims the write lock at once and does not wait for the first statement
    // that changes something.
    EXPECT_FALSE(other.beginTransaction(&e));
    EXPECT_EQ(e.kind, DbErrorKind::Locked) << e.text.toStdString();
    // Readers go on meanwhile and see what was committed.
    auto q = other.query(QStringLiteral("SELECT count(*) FROM Parts"), {}, &e);
    ASSERT_TRUE(q.has_value() && q->next()) << e.text.toStdString();
    EXPECT_EQ(q->value(0).toInt(), 0);
    // The reader has to finish before the commit. With a rollback journal the writer needs the
    // file to itself at that moment, and a statement still open on the other connection would keep
    // it out.
    q.reset();

    ASSERT_TRUE(db.commit(&e)) << e.text.toStdString();
    EXPECT_TRUE(other.exec(QStringLiteral("INSERT INTO Parts (Part_Name) VALUES ('theirs')"), {}, &e))
        << e.text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Parts")).toInt(), 2);
}

TEST_F(EngineDbTest, RollbackUndoesTheTransaction)
{
    createParts();
    insertPart(QStringLiteral("kept"));
    ASSERT_TRUE(db.beginTransaction());
    insertPart(QStringLiteral("undone"));
    // The row inserted ahead of the transaction was committed by itself and must survive; the one
    // inside it must not.
    ASSERT_TRUE(db.rollback());
    EXPECT_EQ(column(QStringLiteral("SELECT Part_Name FROM Parts")), QStringList{"kept"});
}

TEST_F(EngineDbTest, CompactIntoWritesANewFileWithTheData)
{
    createParts();
    insertPart(QStringLiteral("R1"), 1.5, 2);
    insertPart(QStringLiteral("C1"), 0.5, 1);
    DbError e;
    const QString copy = folder.file(QStringLiteral("compact.mds"));
    ASSERT_TRUE(db.compactInto(copy, &e)) << e.text.toStdString();

    EngineDb other;
    ASSERT_TRUE(other.open(copy, &e)) << e.text.toStdString();
    const auto parts = other.table(QStringLiteral("Parts"));
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->fieldNames(), (QStringList{"Part_Name", "Cost1", "Qty"}));
    auto q = other.query(QStringLiteral("SELECT count(*), sum(Qty) FROM Parts"));
    ASSERT_TRUE(q.has_value() && q->next());
    EXPECT_EQ(q->value(0).toInt(), 2);
    EXPECT_EQ(q->value(1).toInt(), 3);
    // The copy must carry the checks and not just the rows: empty text in Part_Name is refused
    // there too. The sum of 3 above comes from the quantities 2 and 1.
    EXPECT_FALSE(other.exec(QStringLiteral("INSERT INTO Parts (Part_Name) VALUES ('')"), {}, &e));
    EXPECT_EQ(e.kind, DbErrorKind::Constraint);

    // A target that exists is refused whatever it contains, and its four bytes must still be there
    // afterwards.
    folder.write(QStringLiteral("taken.mds"), "keep");
    EXPECT_FALSE(db.compactInto(folder.file(QStringLiteral("taken.mds")), &e));
    EXPECT_EQ(e.kind, DbErrorKind::AlreadyExists);
    EXPECT_EQ(folder.read(QStringLiteral("taken.mds")), QByteArray("keep"));
}

// ----------------------------------------------------------------------------------------------------------------
// Holds

TEST_F(EngineDbTest, HeldTableCannotBeDroppedUntilEveryHoldIsReleased)
{
    createParts();
    DbError e;
    // Holds go by table name without regard to letter case: "parts" and "PARTS" both protect the
    // table created as Parts. They are counted, so releasing the first leaves the second in force.
    TableHold first = db.hold(QStringLiteral("parts"), &e);
    ASSERT_TRUE(first.holds()) << e.text.toStdString();
    TableHold second = db.hold(QStringLiteral("PARTS"), &e);
    ASSERT_TRUE(second.holds());

    EXPECT_FALSE(db.dropTable(QStringLiteral("Parts"), &e));
    EXPECT_EQ(e.kind, DbErrorKind::Locked);
    first.release();
    EXPECT_FALSE(first.holds());
    EXPECT_FALSE(db.dropTable(QStringLiteral("Parts"), &e));
    EXPECT_EQ(e.kind, DbErrorKind::Locked);
    EXPECT_TRUE(db.hasTable(QStringLiteral("Parts")));

    // A hold moves with its object; the moved-from one holds nothing.
    TableHold moved = std::move(second);
    EXPECT_FALSE(second.holds());
    EXPECT_TRUE(moved.holds());
    EXPECT_FALSE(db.dropTable(QStringLiteral("Parts"), &e));
    // Assigning an empty hold lets go of what the object held before. That was the last hold, so
    // the drop on the next line must succeed.
    moved = TableHold();
    EXPECT_TRUE(db.dropTable(QStringLiteral("Parts"), &e)) << e.text.toStdString();
}

TEST_F(EngineDbTest, HoldOfAnotherConnectionInThisProcessBlocksTheDrop)
{
    createParts();
    DbError e;
    EngineDb other;
    // The same file under another spelling of its path. Holds have to be matched by the file they
    // belong to; comparing the path texts would miss this one.
    ASSERT_TRUE(other.open(folder.path() + QStringLiteral("/./engine.mdb"), &e)) << e.text.toStdString();
    {
        TableHold theirs = other.hold(QStringLiteral("Parts"), &e);
        ASSERT_TRUE(theirs.holds()) << e.text.toStdString();
        EXPECT_FALSE(db.dropTable(QStringLiteral("Parts"), &e));
        EXPECT_EQ(e.kind, DbErrorKind::Locked);
        // The hold lasts as long as the hold object, not the connection that took it.
        other.close();
        EXPECT_FALSE(db.dropTable(QStringLiteral("Parts"), &e));
        EXPECT_EQ(e.kind, DbErrorKind::Locked);
    }
    EXPECT_TRUE(db.dropTable(QStringLiteral("Parts"), &e)) << e.text.toStdString();

    EngineDb closed;
    // A connection that was never opened gives back an empty hold and reports NotOpen.
    EXPECT_FALSE(closed.hold(QStringLiteral("Parts"), &e).holds());
    EXPECT_EQ(e.kind, DbErrorKind::NotOpen);
}

TEST_F(EngineDbTest, HoldIsSeenByOtherProcessesWhileAnyConnectionComesAndGoes)
{
    createParts();
    DbError e;
    TableHold hold = db.hold(QStringLiteral("Parts"), &e);
    ASSERT_TRUE(hold.holds()) << e.text.toStdString();
    const QString holds = path + QStringLiteral(".holds");
    // Each name maps to a byte position in the hold file, and the lock on that byte is what other
    // processes see. The mapping ignores letter case, otherwise two spellings of one table would
    // lock different bytes and miss each other.
    const quint32 byte = EngineDb::holdLockOffset(QStringLiteral("Parts"));
    EXPECT_EQ(EngineDb::holdLockOffset(QStringLiteral("pARTS")), byte);
    ASSERT_EQ(probeLockFromAnotherProcess(holds, byte), 1);

    // Another connection of this process opening and closing the file must not give the lock away.
    {
        // POSIX drops all of a process's locks on a file as soon as the process closes any
        // descriptor of it. If each connection opened and closed the hold file for itself, closing
        // this one would silently free the byte locked for Parts.
        EngineDb other;
        ASSERT_TRUE(other.open(path, &e));
        // No table of this name exists. A hold is a claim on a name and is granted all the same.
        TableHold brief = other.hold(QStringLiteral("Other"), &e);
        ASSERT_TRUE(brief.holds());
    }
    EXPECT_EQ(probeLockFromAnotherProcess(holds, byte), 1);

    hold.release();
    EXPECT_EQ(probeLockFromAnotherProcess(holds, byte), 0);
}

TEST_F(EngineDbTest, DroppingATableSharingAHeldTablesByteKeepsThatHold)
{
    // Two names whose holds lock the same byte.
    QHash<quint32, QString> seen;
    QString held;
    QString dropped;
    // Tries names until two fall on the same byte; `seen` remembers the name that had each byte
    // first. The factor is odd, so different i give different 32-bit numbers and the pair found is
    // never one name twice. For example, i = 0 gives T0 and i = 1 gives T9e3779b1.
    for (int i = 0; held.isEmpty(); ++i) {
        // Scattered names meet sooner than consecutive ones.
        const QString name = QStringLiteral("T%1").arg(quint32(quint64(i) * 2654435761u), 0, 16);
        const quint32 byte = EngineDb::holdLockOffset(name);
        if (seen.contains(byte)) {
            held = seen.value(byte);
            dropped = name;
        }
        seen.insert(byte, name);
    }
    DbError e;
    for (const QString& name : {held, dropped})
        ASSERT_TRUE(db.createTable(TableDef{name, {{QStringLiteral("X"), FieldType::Text}}}, &e));
    TableHold hold = db.hold(held, &e);
    ASSERT_TRUE(hold.holds());

    // Nobody holds this table, though its byte is locked for the other one, so the drop must go by
    // name within this process. Record locks are not counted: unlocking the byte after the drop
    // would also end the lock of the held table, which the probe on the next line would notice.
    EXPECT_TRUE(db.dropTable(dropped, &e)) << e.text.toStdString();
    EXPECT_EQ(probeLockFromAnotherProcess(path + QStringLiteral(".holds"), EngineDb::holdLockOffset(held)), 1);
    EXPECT_FALSE(db.dropTable(held, &e));
    EXPECT_EQ(e.kind, DbErrorKind::Locked);
}

TEST_F(EngineDbTest, TableHeldByAnotherSeatCannotBeDropped)
{
    createParts();
    insertPart(QStringLiteral("R1"));
    // A real second process is needed here, since locks of one process do not conflict with each
    // other. The helper is given the database path and the table name, here in lower case.
    QProcess seat;
    seat.start(QStringLiteral(HEXLET_HOLD_HELPER), {path, QStringLiteral("parts")});
    ASSERT_TRUE(seat.waitForStarted());
    QByteArray out;
    // Output may arrive in pieces, so it is collected until the whole line is there. If nothing
    // comes for 30 seconds or the helper ends, the loop stops and the assertion prints the
    // helper's error output.
    while (!out.contains("held\n") && seat.waitForReadyRead(30000))
        out += seat.readAllStandardOutput();
    ASSERT_TRUE(out.contains("held\n")) << seat.readAllStandardError().toStdString();

    // Keeps the refused drops short, as the other process does not let go while the test waits.
    db.setLockWaitMs(300);
    DbError e;
    EXPECT_FALSE(db.dropTable(QStringLiteral("Parts"), &e));
    EXPECT_EQ(e.kind, DbErrorKind::Locked) << e.text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Parts")).toInt(), 1);
    {
        // Holds are shared: this seat can hold the table too.
        TableHold mine = db.hold(QStringLiteral("Parts"), &e);
        EXPECT_TRUE(mine.holds()) << e.text.toStdString();
    }
    // Tried again after this process has taken and released a hold of its own: that must not have
    // disturbed the other seat's lock.
    EXPECT_FALSE(db.dropTable(QStringLiteral("Parts"), &e));
    EXPECT_EQ(e.kind, DbErrorKind::Locked);

    // Closing its input is the sign for the helper to finish. The drop is tried only after it has
    // exited, when its lock is gone.
    seat.closeWriteChannel();
    ASSERT_TRUE(seat.waitForFinished(30000));
    EXPECT_EQ(seat.exitCode(), 0) << seat.readAllStandardError().toStdString();
    EXPECT_TRUE(db.dropTable(QStringLiteral("Parts"), &e)) << e.text.toStdString();
}

TEST_F(EngineDbTest, HoldsWorkInProcessWhenTheHoldFileCannotBeMade)
{
    db.close();
    // The fixture's open() has already made the hold file. It is removed while the database is
    // closed, and a folder takes its name, so the file can neither be opened for writing nor
    // created again.
    ASSERT_TRUE(QFile::remove(path + QStringLiteral(".holds")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("engine.mdb.holds")));
    DbError e;
    ASSERT_TRUE(db.open(path, &e));
    createParts();
    createParts(QStringLiteral("Free"));
    // Without the file there is nothing to lock for other processes, yet holds inside this process
    // must still work: Parts is protected until the release, while Free, which nobody holds, can
    // be dropped in the meantime.
    TableHold hold = db.hold(QStringLiteral("Parts"), &e);
    ASSERT_TRUE(hold.holds()) << e.text.toStdString();
    EXPECT_FALSE(db.dropTable(QStringLiteral("Parts"), &e));
    EXPECT_EQ(e.kind, DbErrorKind::Locked);
    EXPECT_TRUE(db.dropTable(QStringLiteral("Free"), &e)) << e.text.toStdString();
    hold.release();
    EXPECT_TRUE(db.dropTable(QStringLiteral("Parts"), &e)) << e.text.toStdString();
}

}  // namespace
