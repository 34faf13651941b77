#pragma once
// Building controls in twips: each gets its name (also its objectName) and tool tip, and its place.

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace hexlet::controls {

template <typename W>
W* named(W* w, const QString& name, const QString& tip = {})
{
    w->setObjectName(name);
    if (!tip.isEmpty())
        w->setToolTip(tip);
    return w;
}

QLabel* label(QWidget* parent, const QString& text, int l, int t, int w, int h, bool bold = false);
QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text, const QString& tip, int l, int t,
                    int w, int h);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, bool ticked, const QString& tip,
                    int l, int t, int w, int h);
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, const QString& tip, int l,
                     int t, int w, int h);
QGroupBox* groupBox(QWidget* parent, const char* name, const QString& caption, int l, int t, int w, int h);
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip, int l, int t,
                    int w, int h);

// The hourglass pointer over the whole program while long work runs (true), or the normal pointer (false).
// Setting it twice is setting it once.
void setBusyPointer(bool busy);

}  // namespace hexlet::controls
