#pragma once
// The stand-in Cadstar's server for a benchmark: serves a design on a local socket name from a thread of its
// own, with its event loop, so the benchmark's client calls go through a real socket to another thread.

#include "standin-model/designmodel.h"
#include "standin-model/standinserver.h"

#include <QSemaphore>
#include <QString>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace hexlet::bench {

class StandinThread : public QThread {
public:
    StandinThread(cadstar::DesignModel& model, QString name) : model_(model), name_(std::move(name)) {}
    // Starts the thread and returns once the server listens; a name that cannot be served ends the benchmark.
    void startAndWait()
    {
        start();
        ready_.acquire();
    }
    ~StandinThread() override
    {
        quit();
        wait();
    }

protected:
    void run() override
    {
        cadstar::StandinServer server(model_);
        QString why;
        if (!server.listen(name_, &why)) {
            std::fprintf(stderr, "the stand-in cannot serve %s: %s\n", qPrintable(name_), qPrintable(why));
            std::exit(1);
        }
        ready_.release();
        exec();
    }

private:
    cadstar::DesignModel& model_;
    QString name_;
    QSemaphore ready_;
};

}  // namespace hexlet::bench
