// hexlet-newdb FILE: creates a new, empty Engineering database (with its Associations table) named FILE.
#include "platform/newdatabase.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

// Returns 2 for wrong arguments, 1 when the file exists or cannot be created, and 0 on success.
// Reasons go to stderr.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 || args.at(1).isEmpty()) {
        std::fputs("Usage: hexlet-newdb FILE\n"
                   "Creates FILE as a new, empty Engineering database.\n",
                   stderr);
        return 2;
    }
    const QString path = args.at(1);
    // Checked ahead of the creation so that a taken name gets its own message; the tests look for
    // "already exists" together with exit code 1.
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "hexlet-newdb: %s already exists; it is left as it is.\n", qPrintable(path));
        return 1;
    }
    QString why;
    if (!hexlet::createEngineeringDatabase(path, &why)) {
        std::fprintf(stderr, "hexlet-newdb: cannot create %s: %s\n", qPrintable(path), qPrintable(why));
        return 1;
    }
    return 0;
}
