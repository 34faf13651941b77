// hold-table DB TABLE: holds TABLE of the database DB open, as another seat would, until its standard input
// ends. Prints "held" once the hold is in place.
#include "platform/enginedb.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("Usage: hold-table DB TABLE\n", stderr);
        return 2;
    }
    hexlet::EngineDb db;
    hexlet::DbError error;
    if (!db.open(args.at(1), &error)) {
        std::fprintf(stderr, "hold-table: cannot open %s: %s\n", qPrintable(args.at(1)), qPrintable(error.text));
        return 1;
    }
    hexlet::TableHold hold = db.hold(args.at(2), &error);
    if (!hold.holds()) {
        std::fprintf(stderr, "hold-table: cannot hold %s: %s\n", qPrintable(args.at(2)), qPrintable(error.text));
        return 1;
    }
    std::fputs("held\n", stdout);
    std::fflush(stdout);

    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0 || (n < 0 && errno == EINTR))
            continue;
        break;
    }
    return 0;
}
