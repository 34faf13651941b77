// cadstar-standin DESIGN.json: the running Cadstar of this machine. Holds the design of DESIGN.json in memory and
// serves Cadstar's automation members on the local socket "Cadstar.Application" (or the name in
// HEXLET_CADSTAR_SOCKET). Prints each command, window activation and key stroke it receives on its own line.
#include "cadstar/socketclient.h"
#include "standin-model/designmodel.h"
#include "standin-model/standinserver.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

int usage()
{
    std::fputs("Usage: cadstar-standin [--stop-after N] DESIGN.json\n"
               "Serves the design of DESIGN.json as the running Cadstar. --stop-after N: answer N requests,\n"
               "then stop as a Cadstar that ended would.\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    int stopAfter = -1;
    if (args.size() == 3 && args[0] == QLatin1String("--stop-after")) {
        bool ok = false;
        stopAfter = args[1].toInt(&ok);
        if (!ok || stopAfter < 0)
            return usage();
        args = args.mid(2);
    }
    if (args.size() != 1 || args[0].isEmpty() || args[0].startsWith(QLatin1Char('-')))
        return usage();

    QString why;
    std::optional<hexlet::cadstar::DesignModel> model = hexlet::cadstar::DesignModel::load(args[0], &why);
    if (!model) {
        std::fprintf(stderr, "cadstar-standin: %s\n", qPrintable(why));
        return 1;
    }
    model->answersLeft = stopAfter;
    model->onRecord = say;

    hexlet::cadstar::StandinServer server(*model);
    const QString name = hexlet::cadstar::cadstarServerName();
    if (!server.listen(name, &why)) {
        std::fprintf(stderr, "cadstar-standin: %s\n", qPrintable(why));
        return 1;
    }
    QObject::connect(&server, &hexlet::cadstar::StandinServer::stopped, &app, [] {
        say(QStringLiteral("cadstar-standin: stopped"));
        QCoreApplication::quit();
    });
    say(QStringLiteral("cadstar-standin: serving %1 on \"%2\"").arg(model->file, name));
    return app.exec();
}
