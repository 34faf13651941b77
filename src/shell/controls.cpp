/*
 * Creates the controls of the windows as children of the given parent, which owns and deletes
 * them, and switches the program-wide wait pointer. The factories share named() for object name
 * and tool tip and place() for the position in twips, and they leave connecting signals to the
 * caller.
 */
#include "shell/controls.h"

#include "platform/twips.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace hexlet::controls {

QLabel* label(QWidget* parent, const QString& text, int l, int t, int w, int h, bool bold)
{
    auto* lb = new QLabel(text, parent);
    place(lb, l, t, w, h);
    // font() gives a font to copy, so the bold copy has to be set back on the label to take
    // effect.
    if (bold) {
        QFont f = lb->font();
        f.setBold(true);
        lb->setFont(f);
    }
    return lb;
}

// A null name is allowed and leaves the object name empty.
QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text, const QString& tip, int l, int t,
                    int w, int h)
{
    auto* e = named(new QLineEdit(text, parent), name ? QString::fromLatin1(name) : QString(), tip);
    place(e, l, t, w, h);
    return e;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, bool ticked, const QString& tip,
                    int l, int t, int w, int h)
{
    auto* c = named(new QCheckBox(caption, parent), QString::fromLatin1(name), tip);
    // Ticked before the caller can connect anything, so the starting state sets off no handler.
    c->setChecked(ticked);
    place(c, l, t, w, h);
    return c;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, const QString& tip, int l,
                     int t, int w, int h)
{
    auto* r = named(new QRadioButton(caption, parent), name, tip);
    place(r, l, t, w, h);
    return r;
}

QGroupBox* groupBox(QWidget* parent, const char* name, const QString& caption, int l, int t, int w, int h)
{
    auto* g = named(new QGroupBox(caption, parent), QString::fromLatin1(name));
    place(g, l, t, w, h);
    return g;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip, int l, int t,
                    int w, int h)
{
    auto* b = named(new QPushButton(caption, parent), QString::fromLatin1(name), tip);
    place(b, l, t, w, h);
    return b;
}

void setBusyPointer(bool busy)
{
    // Qt keeps override cursors on a stack, so each one set needs one restore. `shown` remembers
    // whether ours is on it: after two calls with true, a single false brings the normal pointer
    // back.
    static bool shown = false;
    // Without a GUI application there is no pointer to change, and `shown` stays as it was.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || busy == shown)
        return;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    shown = busy;
}

}  // namespace hexlet::controls
