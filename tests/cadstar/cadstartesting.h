#pragma once
// A Cadstar for tests: a design model answered in-process, or the real stand-in program serving the same design
// over its socket.

#include "cadstar/automation.h"
#include "standin-model/designmodel.h"
#include "standin-model/inprocesscadstar.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>

namespace hexlet::test {

enum class Via { InProcess, Socket };

inline std::ostream& operator<<(std::ostream& os, Via v) { return os << (v == Via::InProcess ? "InProcess" : "Socket"); }

// A small PCB: R1 (10k at 10 mm, 20 mm), C1 (100n, mirrored) and TP1 (no part, no attribute list); the library
// holds RES-10K-0805 and CAP-100N-0603.
QJsonObject testDesign();
QJsonObject component(const QString& name, const QString& part, qint32 x, qint32 y,
                      const QList<QPair<QString, QString>>& attributes = {});

class TestCadstar {
public:
    // `stopAfter`: the Cadstar answers that many requests and then stops; -1 without end.
    TestCadstar(Via via, const QJsonObject& design, int stopAfter = -1);
    ~TestCadstar();
    TestCadstar(const TestCadstar&) = delete;
    TestCadstar& operator=(const TestCadstar&) = delete;

    bool running() const { return ok_; }
    cadstar::Application attach(int timeoutMs = 2000) const;
    // What ConnectToCadstar attaches with.
    std::function<cadstar::Application()> attacher(int timeoutMs = 2000) const;
    // The commands, activations and key strokes received so far.
    QStringList record() const;
    // The design file (written back by SaveDesign).
    QString designFile() const { return file_; }
    // The local socket the stand-in serves on (through the socket only).
    QString socketName() const { return socket_; }
    qint64 pid() const { return process_ ? process_->processId() : 0; }
    // The design model answering in-process (none through the socket).
    std::shared_ptr<cadstar::DesignModel> model() const { return model_; }

private:
    Via via_;
    TestFolder dir_;
    QString file_;
    QString socket_;
    std::shared_ptr<cadstar::DesignModel> model_;
    std::unique_ptr<QProcess> process_;
    bool ok_ = false;
};

// A design model of `design`, with no file (a relative design name stays as it is).
std::shared_ptr<cadstar::DesignModel> modelOf(const QJsonObject& design);

// Exactly one message box was shown: this text, title and icon, with an OK button.
void expectOneMessage(const ScriptedDialogs& dialogs, const QString& text, const QString& title, MessageIcon icon);

// A socket name no other test uses.
QString uniqueSocketName();

}  // namespace hexlet::test
