#include "cadstartesting.h"

#include "cadstar/socketclient.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace hexlet::test {

QJsonObject component(const QString& name, const QString& part, qint32 x, qint32 y,
                      const QList<QPair<QString, QString>>& attributes)
{
    QJsonArray attrs;
    for (const auto& [n, v] : attributes)
        attrs.append(QJsonObject{{QStringLiteral("name"), n}, {QStringLiteral("value"), v}});
    QJsonObject c{{QStringLiteral("name"), name}, {QStringLiteral("x"), x}, {QStringLiteral("y"), y},
                  {QStringLiteral("attributes"), attrs}};
    if (!part.isEmpty())
        c.insert(QStringLiteral("part"), QJsonObject{{QStringLiteral("name"), part}});
    return c;
}

QJsonObject testDesign()
{
    QJsonObject r1 = component(QStringLiteral("R1"), QStringLiteral("RES-10K-0805"), 100000, 200000,
                               {{QStringLiteral("stv_A"), QStringLiteral("Fit")},
                                {QStringLiteral("Tolerance"), QStringLiteral("1%")}});
    r1.insert(QStringLiteral("part"), QJsonObject{{QStringLiteral("name"), QStringLiteral("RES-10K-0805")},
                                                  {QStringLiteral("number"), QStringLiteral("RC0805-10K")},
                                                  {QStringLiteral("description"), QStringLiteral("Resistor 10k")}});
    r1.insert(QStringLiteral("footprint"), QStringLiteral("0805"));
    r1.insert(QStringLiteral("alternate"), QStringLiteral("0805_HD"));
    r1.insert(QStringLiteral("orientation"), 900);
    QJsonObject c1 = component(QStringLiteral("C1"), QStringLiteral("CAP-100N-0603"), -50000, 0,
                               {{QStringLiteral("Cost"), QStringLiteral("0.01")}});
    c1.insert(QStringLiteral("mirrored"), true);
    QJsonObject tp1{{QStringLiteral("name"), QStringLiteral("TP1")}, {QStringLiteral("attributes"), QJsonValue::Null}};
    return QJsonObject{
        {QStringLiteral("version"), QStringLiteral("4.0.2")},
        {QStringLiteral("type"), 1},
        {QStringLiteral("name"), QStringLiteral("/designs/board.pcb")},
        {QStringLiteral("title"), QJsonArray{QStringLiteral("Test board"), QStringLiteral("Rev A")}},
        {QStringLiteral("components"), QJsonArray{r1, c1, tp1}},
        {QStringLiteral("selection"), QJsonArray{QStringLiteral("C1")}},
        {QStringLiteral("library"), QJsonArray{QStringLiteral("RES-10K-0805"), QStringLiteral("CAP-100N-0603")}},
    };
}

std::shared_ptr<cadstar::DesignModel> modelOf(const QJsonObject& design)
{
    QString why;
    std::optional<cadstar::DesignModel> m = cadstar::DesignModel::fromJson(QJsonDocument(design).toJson(), QString(), &why);
    EXPECT_TRUE(m.has_value()) << why.toStdString();
    return std::make_shared<cadstar::DesignModel>(m ? std::move(*m) : cadstar::DesignModel());
}

void expectOneMessage(const ScriptedDialogs& dialogs, const QString& text, const QString& title, MessageIcon icon)
{
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const ShownDialog& m = dialogs.shown()[0];
    EXPECT_EQ(m.kind, ShownDialog::Kind::Message);
    EXPECT_EQ(m.text, text);
    EXPECT_EQ(m.title, title);
    EXPECT_EQ(m.icon, icon);
    EXPECT_EQ(m.buttons, MessageButtons::Ok);
}

QString uniqueSocketName()
{
    static int counter = 0;
    return QStringLiteral("hexlet-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

TestCadstar::TestCadstar(Via via, const QJsonObject& design, int stopAfter) : via_(via)
{
    file_ = dir_.file(QStringLiteral("design.json"));
    const QByteArray json = QJsonDocument(design).toJson();
    dir_.write(QStringLiteral("design.json"), json);
    if (via == Via::InProcess) {
        QString why;
        std::optional<cadstar::DesignModel> m = cadstar::DesignModel::load(file_, &why);
        ok_ = m.has_value();
        EXPECT_TRUE(ok_) << why.toStdString();
        if (m) {
            model_ = std::make_shared<cadstar::DesignModel>(std::move(*m));
            model_->answersLeft = stopAfter;
        }
        return;
    }
    socket_ = uniqueSocketName();
    process_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HEXLET_CADSTAR_SOCKET"), socket_);
    process_->setProcessEnvironment(env);
    process_->setStandardOutputFile(dir_.file(QStringLiteral("standin.out")));
    QStringList args;
    if (stopAfter >= 0)
        args << QStringLiteral("--stop-after") << QString::number(stopAfter);
    process_->start(QStringLiteral(HEXLET_CADSTAR_STANDIN), args << file_);
    if (!process_->waitForStarted(10000)) {
        ADD_FAILURE() << "the stand-in did not start";
        return;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000 && !process_->waitForFinished(5)) {
        if (dir_.read(QStringLiteral("standin.out")).contains("serving")) {
            ok_ = true;
            return;
        }
    }
    ADD_FAILURE() << "the stand-in did not start serving: "
                  << process_->readAllStandardError().toStdString();
}

TestCadstar::~TestCadstar()
{
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

cadstar::Application TestCadstar::attach(int timeoutMs) const
{
    if (via_ == Via::InProcess)
        return model_ ? cadstar::inProcessCadstar(model_) : cadstar::Application();
    return cadstar::attachToCadstar(socket_, timeoutMs);
}

std::function<cadstar::Application()> TestCadstar::attacher(int timeoutMs) const
{
    return [this, timeoutMs] { return attach(timeoutMs); };
}

QStringList TestCadstar::record() const
{
    if (via_ == Via::InProcess)
        return model_ ? model_->record : QStringList();
    QStringList lines = QString::fromUtf8(dir_.read(QStringLiteral("standin.out"))).split(QLatin1Char('\n'));
    lines.removeIf([](const QString& l) { return l.isEmpty() || l.startsWith(QLatin1String("cadstar-standin:")); });
    return lines;
}

}  // namespace hexlet::test
