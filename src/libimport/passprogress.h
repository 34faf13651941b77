#pragma once
// The progress bar during a reading pass: at every part header line, (lines read ÷ the scan's line count) × 98,
// so that the bar never passes 98. The sink is told only when the value shown changes.

#include "platform/progresssink.h"

#include <QtGlobal>
#include <algorithm>

namespace hexlet {

class PassProgress {
public:
    PassProgress(ProgressSink& sink, qint64 lineCount) : sink_(sink), lineCount_(lineCount) {}
    void operator()(qint64 linesRead) const
    {
        if (lineCount_ <= 0)
            return;
        const int value = int(std::clamp<double>(double(linesRead) / double(lineCount_) * 98.0, 0.0, 98.0));
        if (value != sink_.progress())
            sink_.setProgress(value);
    }

private:
    ProgressSink& sink_;
    qint64 lineCount_;
};

}  // namespace hexlet
