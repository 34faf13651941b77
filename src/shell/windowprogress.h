#pragma once
// The main window's progress bar PB2, the first panel of its status bar SB2 and the busy pointer, as the
// progress sink that long work is given.

#include "platform/progresssink.h"

class QProgressBar;

namespace hexlet {

class StatusPanels;

class WindowProgress final : public ProgressSink {
public:
    WindowProgress(QProgressBar* bar, StatusPanels* status);
    void showProgress(bool visible) override;
    void setProgress(int value) override;
    int progress() const override;
    void setStatus(const QString& text) override;
    void setBusy(bool busy) override;
    void processEvents() override;

private:
    QProgressBar* bar_;
    StatusPanels* status_;
};

}  // namespace hexlet
