#pragma once
// Where long work reports how far it has come: the progress bar, the first panel of the status bar and the
// busy pointer. The main window gives the procedures an adapter onto PB2 and SB2; tests and tools give one that
// records or ignores what it is told.

#include <QString>

namespace hexlet {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // Shows or hides the progress bar.
    virtual void showProgress(bool visible) = 0;
    // The progress bar's value, 0 to 100. An adapter repaints only when the value shown changes.
    virtual void setProgress(int value) = 0;
    virtual int progress() const = 0;
    // The text of the status bar's first panel, shown at once.
    virtual void setStatus(const QString& text) = 0;
    // The hourglass pointer while long work runs (true), the normal pointer (false).
    virtual void setBusy(bool busy) = 0;
    // Lets the window handle the events waiting for it (the design load's pause between components).
    virtual void processEvents() {}
};

// Accepts everything and shows nothing: for tools and benchmarks.
class NullProgress final : public ProgressSink {
public:
    void showProgress(bool) override {}
    void setProgress(int value) override { value_ = value; }
    int progress() const override { return value_; }
    void setStatus(const QString&) override {}
    void setBusy(bool) override {}

private:
    int value_ = 0;
};

}  // namespace hexlet
