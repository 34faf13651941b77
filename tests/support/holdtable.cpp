// Another seat of a database, in a process of its own, for the tests of what seats see of each other:
//   hold-table DB TABLE               holds TABLE of DB open; prints "held"
//   hold-table --open DB              keeps DB open; prints "open"
//   hold-table --write DB TABLE ROWS  writes ROWS rows into TABLE (Part_Name "W<n>", a Description of 1,000
//                                     characters) in one transaction, as a long import does; prints "written",
//                                     commits once its standard input ends, then prints "committed"
//   hold-table --alone DB             keeps every other seat from opening DB, as the compaction does; prints
//                                     "alone"
//   hold-table --exclusive DB MS      keeps DB locked exclusively, as a commit does, for MS milliseconds; prints
//                                     "locked", then "committed"
//   hold-table --drop DB TABLE        drops TABLE of DB, as a design load drops DesignData; prints "dropped"
//   hold-table --read DB TABLE        reads TABLE in a read transaction that stays open, as a program that reads
//                                     the file through a long query does; prints "reading", and ends the
//                                     transaction once its standard input ends
//   hold-table --insert DB TABLE      inserts one row of default values into TABLE, as another seat's write does;
//                                     prints "inserted"
// Each then waits until its standard input ends. "--wait-ms MS" before the mode sets how long locks of other
// seats are waited for. Exits 1 when DB cannot be opened or the work fails.
#include "platform/enginedb.h"
#include "platform/transactionguard.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <optional>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

void say(const char* word)
{
    std::fputs(word, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

void waitForEndOfInput()
{
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0 || (n < 0 && errno == EINTR))
            continue;
        break;
    }
}

int failed(const char* what, const hexlet::DbError& error)
{
    std::fprintf(stderr, "hold-table: %s: %s\n", what, qPrintable(error.text));
    return 1;
}

int usage()
{
    std::fputs("Usage: hold-table [--wait-ms MS] DB TABLE | --open DB | --alone DB | --write DB TABLE ROWS | "
               "--exclusive DB MS | --drop DB TABLE | --read DB TABLE | --insert DB TABLE\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    hexlet::EngineDb db;
    if (args.size() >= 2 && args.at(0) == QLatin1String("--wait-ms")) {
        db.setLockWaitMs(args.at(1).toInt());
        args = args.mid(2);
    }
    QString mode;
    if (!args.isEmpty() && args.at(0).startsWith(QLatin1String("--")))
        mode = args.takeFirst();
    // Each mode and the arguments it takes after it.
    const QHash<QString, qsizetype> modes = {{QString(), 2},
                                             {QStringLiteral("--open"), 1},
                                             {QStringLiteral("--alone"), 1},
                                             {QStringLiteral("--write"), 3},
                                             {QStringLiteral("--exclusive"), 2},
                                             {QStringLiteral("--drop"), 2},
                                             {QStringLiteral("--read"), 2},
                                             {QStringLiteral("--insert"), 2}};
    if (modes.value(mode, -1) != args.size())
        return usage();

    hexlet::DbError error;
    if (!db.open(args.at(0), &error))
        return failed("cannot open the database", error);

    if (mode.isEmpty()) {
        hexlet::TableHold hold = db.hold(args.at(1), &error);
        if (!hold.holds())
            return failed("cannot hold the table", error);
        say("held");
        waitForEndOfInput();
        return 0;
    }
    if (mode == QLatin1String("--open")) {
        say("open");
        waitForEndOfInput();
        return 0;
    }
    if (mode == QLatin1String("--alone")) {
        const hexlet::SeatExclusion alone = db.excludeOtherSeats(&error);
        if (!alone.holds())
            return failed("cannot keep the other seats out", error);
        say("alone");
        waitForEndOfInput();
        return 0;
    }
    if (mode == QLatin1String("--drop")) {
        if (!db.dropTable(args.at(1), &error))
            return failed("cannot drop the table", error);
        say("dropped");
        waitForEndOfInput();
        return 0;
    }
    if (mode == QLatin1String("--exclusive")) {
        if (!db.exec(QStringLiteral("BEGIN EXCLUSIVE"), {}, &error))
            return failed("cannot lock the database", error);
        say("locked");
        QThread::msleep(ulong(args.at(1).toInt()));
        if (!db.commit(&error))
            return failed("cannot commit", error);
        say("committed");
        waitForEndOfInput();
        return 0;
    }

    const QString table = hexlet::EngineDb::quoteIdentifier(args.at(1));
    if (mode == QLatin1String("--read")) {
        // Once the count has been read the transaction keeps its shared lock of the file until it ends.
        if (!db.exec(QStringLiteral("BEGIN"), {}, &error))
            return failed("cannot begin", error);
        std::optional<QSqlQuery> q = db.query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {}, &error);
        if (!q || !q->next())
            return failed("cannot read", error);
        say("reading");
        waitForEndOfInput();
        q.reset();
        if (!db.commit(&error))
            return failed("cannot end the read", error);
        return 0;
    }
    if (mode == QLatin1String("--insert")) {
        if (!db.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table), {}, &error))
            return failed("cannot insert", error);
        say("inserted");
        waitForEndOfInput();
        return 0;
    }

    const int rows = args.at(2).toInt();
    const QString insert = QStringLiteral("INSERT INTO %1 (Part_Name, Description) VALUES (?, ?)").arg(table);
    hexlet::TransactionGuard guard(db, hexlet::TransactionGuard::OnExit::Rollback, &error);
    if (!guard.begun())
        return failed("cannot begin", error);
    for (int i = 0; i < rows; ++i) {
        if (!guard.beginWrite(&error)
            || !db.exec(insert, {QStringLiteral("W%1").arg(i), QString(1000, QLatin1Char('a' + i % 26))}, &error)
            || !guard.keepWithinMemoryBound(&error))
            return failed("cannot write", error);
    }
    say("written");
    waitForEndOfInput();
    if (!guard.commit(&error))
        return failed("cannot commit", error);
    say("committed");
    return 0;
}
