#pragma once
// Answers the program's real dialogs as a user does: each modal window that comes up is handed, in turn, to the
// next step, which reads it and presses its buttons through QTest. A window that no step answers within a few
// seconds is closed and counted, so that a test fails rather than waits for ever.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

namespace hexlet::test {

class ModalSteps {
public:
    using Step = std::function<void(QWidget*)>;

    ModalSteps()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
        idle_.start();
    }

    // The next modal window that comes up goes to `step`.
    ModalSteps& then(Step step)
    {
        steps_.push_back(std::move(step));
        return *this;
    }
    // The steps that no window has reached yet.
    int pending() const { return int(steps_.size()); }
    // Windows closed because no step was left for them, or because the step left them open.
    int unanswered() const { return unanswered_; }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            idle_.restart();
            return;
        }
        if (modal != answered_ && !steps_.empty()) {
            answered_ = modal;
            const Step step = std::move(steps_.front());
            steps_.pop_front();
            idle_.restart();
            step(modal);
            return;
        }
        if (idle_.elapsed() > 5000) {
            ++unanswered_;
            idle_.restart();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }

    QTimer timer_;
    QElapsedTimer idle_;
    QPointer<QWidget> answered_;
    std::deque<Step> steps_;
    int unanswered_ = 0;
};

}  // namespace hexlet::test
