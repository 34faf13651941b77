/*
 * Passes the progress calls of long work on to widgets it holds by plain pointer and does not
 * delete. The bar and the status text are repainted at once, so they change even while the event
 * loop is held up.
 */
#include "shell/windowprogress.h"

#include "shell/controls.h"
#include "shell/statuspanels.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace hexlet {

WindowProgress::WindowProgress(QProgressBar* bar, StatusPanels* status) : bar_(bar), status_(status) {}

void WindowProgress::showProgress(bool visible)
{
    bar_->setVisible(visible);
}

void WindowProgress::setProgress(int value)
{
    // An unchanged value returns here, so repeated calls cost no repaint.
    if (bar_->value() == value)
        return;
    bar_->setValue(value);
    bar_->repaint();
}

int WindowProgress::progress() const
{
    return bar_->value();
}

void WindowProgress::setStatus(const QString& text)
{
    status_->setPanelText(1, text);
    status_->repaint();
}

void WindowProgress::setBusy(bool busy)
{
    controls::setBusyPointer(busy);
}

void WindowProgress::processEvents()
{
    QCoreApplication::processEvents();
}

}  // namespace hexlet
