#pragma once
// Serves a design held in memory over a local socket, as the running Cadstar serves its automation members. The
// stand-in Cadstar program runs one; several programs may be attached at once.

#include "standin-model/designmodel.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace hexlet::cadstar {

class StandinServer : public QObject {
    Q_OBJECT
public:
    explicit StandinServer(DesignModel& model, QObject* parent = nullptr);
    ~StandinServer() override;
    // Listens on `name`; false, with the reason, when another server already answers there or the socket cannot
    // be made. A socket left behind by a server that ended is taken over.
    bool listen(const QString& name, QString* why);

signals:
    // The model stopped answering (its answers were used up): the connections are closed and nothing more is
    // served.
    void stopped();

private:
    void serve(QLocalSocket* socket);
    void reply(QLocalSocket* socket, const QByteArray& out);
    void stop();

    DesignModel& model_;
    QLocalServer* server_;
    QHash<QLocalSocket*, QByteArray> pending_;  // what each connection sent that is not a whole request yet
    bool stopped_ = false;
};

}  // namespace hexlet::cadstar
