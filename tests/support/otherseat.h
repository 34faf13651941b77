#pragma once
// Another seat of a database in a process of its own (the hold-table helper): started with the helper's
// arguments, it is ready once it has printed its word, and it ends when it is destroyed or finish() is called.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace hexlet::test {

class OtherSeat {
public:
    // Starts the helper with `arguments` and waits until it prints `word` (or ends); with no word, only until it
    // has started.
    OtherSeat(const QStringList& arguments, const QByteArray& word = {}) { start(arguments, word); }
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
    void start(const QStringList& arguments, const QByteArray& word)
    {
        process_.start(QStringLiteral(HEXLET_HOLD_HELPER), arguments);
        EXPECT_TRUE(process_.waitForStarted());
        if (!word.isEmpty())
            ready_ = waitFor(word);
    }
    QProcess process_;
    QByteArray out_;
    bool ready_ = false;
};

}  // namespace hexlet::test
