#pragma once
// A progress sink that remembers what it was told, for tests of long work without a window.

#include "platform/progresssink.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace hexlet::test {

class RecordingProgress final : public ProgressSink {
public:
    void showProgress(bool visible) override { visible_ = visible; }
    void setProgress(int value) override
    {
        if (values.isEmpty() || values.last() != value)
            values << value;
        value_ = value;
    }
    int progress() const override { return value_; }
    void setStatus(const QString& text) override { statuses << text; }
    void setBusy(bool busy) override { busy_ = busy; }
    void processEvents() override
    {
        ++pauses;
        if (onPause)
            onPause();
    }

    bool visible() const { return visible_; }
    bool busy() const { return busy_; }

    QList<int> values;       // each value shown, once per change
    QStringList statuses;    // each status text, in order
    int pauses = 0;
    std::function<void()> onPause;  // runs at each pause, as a click during the pause would

private:
    bool visible_ = false;
    bool busy_ = false;
    int value_ = 0;
};

}  // namespace hexlet::testing
