#pragma once
// What the benchmark programs share: a program window without real dialogs, and timing.

#include "app/headless.h"
#include "platform/dialogs.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

namespace hexlet::bench {

// A benchmark expects no dialog: one that appears means the work went wrong.
class NoDialogs final : public Dialogs {
public:
    Answer message(const QString& text, const QString& title, MessageIcon, MessageButtons) override
    {
        std::fprintf(stderr, "unexpected message: %s: %s\n", qPrintable(title), qPrintable(text));
        std::exit(1);
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override
    {
        std::fprintf(stderr, "unexpected input box: %s\n", qPrintable(prompt));
        std::exit(1);
    }
    std::optional<QString> openFile(const FileDialogRequest& r) override { return unexpectedFile(r); }
    std::optional<QString> saveFile(const FileDialogRequest& r) override { return unexpectedFile(r); }

private:
    static std::optional<QString> unexpectedFile(const FileDialogRequest& r)
    {
        std::fprintf(stderr, "unexpected file dialog: %s\n", qPrintable(r.title));
        std::exit(1);
    }
};

// The shortest of `runs` timings of `work`, in seconds.
inline double bestOf(int runs, const std::function<void()>& work)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

// The best times of two pieces of work run in turn, so that a change in the machine's speed meets both alike.
inline std::pair<double, double> bestOfInTurn(int runs, const std::function<void()>& first,
                                              const std::function<void()>& second)
{
    std::pair<double, double> best{1e30, 1e30};
    for (int i = 0; i < runs; ++i) {
        best.first = std::min(best.first, bestOf(1, first));
        best.second = std::min(best.second, bestOf(1, second));
    }
    return best;
}

inline void printRatio(const char* name, double work, double floor)
{
    std::printf("%s ratio %.2f\n", name, work / floor);
    std::fflush(stdout);
}

}  // namespace hexlet::bench
