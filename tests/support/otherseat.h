#pragma once
// Another seat of a database in a process of its own (the hold-table helper): started with the helper's
// arguments, it is ready once it has printed its word, and it ends when it is destroyed or finish() is called.
// It runs as this user, or as a second user (nobody) where the tests run as the superuser.
#include <QByteArray>
#include <QStandardPaths>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <unistd.h>

namespace hexlet::test {

enum class SeatUser { ThisUser, SecondUser };

class OtherSeat {
public:
    // The uid of the second user, when there is one to start the helper as: the tests must run as the superuser,
    // and setpriv or runuser must be there. A test that needs it skips when it is 0.
    static uid_t secondUser()
    {
        const bool tool = !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()
                          || !QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty();
        return ::geteuid() == 0 && tool ? uid_t(65534) : uid_t(0);
    }

    // Starts the helper with `arguments` and waits until it prints `word` (or ends); with no word, only until it
    // has started.
    OtherSeat(const QStringList& arguments, const QByteArray& word = {}, SeatUser user = SeatUser::ThisUser)
    {
        start(arguments, word, user);
    }
    // Holds `table` of `database` open until it is destroyed.
    OtherSeat(const QString& database, const QString& table)
    {
        start({database, table}, "held");
        EXPECT_TRUE(ready_) << errors().toStdString();
    }
    ~OtherSeat() { finish(); }
    OtherSeat(const OtherSeat&) = delete;
    OtherSeat& operator=(const OtherSeat&) = delete;

    bool ready() const { return ready_; }
    // Waits until the helper prints `word`; false when it ends first.
    bool waitFor(const QByteArray& word)
    {
        for (;;) {
            out_ += process_.readAllStandardOutput();
            if (out_.contains(word + '\n') || process_.state() == QProcess::NotRunning
                || !process_.waitForReadyRead(30000))
                break;
        }
        out_ += process_.readAllStandardOutput();
        return out_.contains(word + '\n');
    }
    // Ends its standard input, which ends the helper, and waits for it; its exit code (-1 when it did not end).
    int finish()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.closeWriteChannel();
            if (!process_.waitForFinished(30000))
                return -1;
            out_ += process_.readAllStandardOutput();
        }
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    QByteArray output() const { return out_; }
    QByteArray errors() { return process_.readAllStandardError(); }

private:
    void start(const QStringList& arguments, const QByteArray& word, SeatUser user = SeatUser::ThisUser)
    {
        const QString helper = QStringLiteral(HEXLET_HOLD_HELPER);
        if (user == SeatUser::ThisUser) {
            process_.start(helper, arguments);
        } else if (!QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
            process_.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=65534"),
                                                                  QStringLiteral("--regid=65534"),
                                                                  QStringLiteral("--clear-groups"), helper}
                                                          + arguments);
        } else {
            process_.start(QStringLiteral("runuser"),
                           QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), helper}
                               + arguments);
        }
        EXPECT_TRUE(process_.waitForStarted());
        if (!word.isEmpty())
            ready_ = waitFor(word);
    }
    QProcess process_;
    QByteArray out_;
    bool ready_ = false;
};

}  // namespace hexlet::test
