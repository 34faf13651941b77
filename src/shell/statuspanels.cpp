/*
 * Builds a row of sunken labels, one per given width, whose texts are set and read by panel
 * numbers counted from 1.
 */
#include "shell/statuspanels.h"

#include <QHBoxLayout>
#include <QLabel>

namespace hexlet {

StatusPanels::StatusPanels(const QList<int>& widths, QWidget* parent) : QFrame(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
    for (int i = 0; i < widths.size(); ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setIndent(2);
        // The last width is ignored: with widths 200, 100, 50 the third panel stretches over the
        // remaining space.
        if (i + 1 < widths.size())
            l->setFixedWidth(widths[i]);
        row->addWidget(l, i + 1 == widths.size() ? 1 : 0);
        labels_ << l;
    }
}

void StatusPanels::setPanelText(int panel, const QString& text)
{
    // Panel 1 is labels_[0]; a number out of range changes nothing.
    if (panel >= 1 && panel <= labels_.size())
        labels_[panel - 1]->setText(text);
}

QString StatusPanels::panelText(int panel) const
{
    // Out of range gives an empty string, just like a blank panel.
    return panel >= 1 && panel <= labels_.size() ? labels_[panel - 1]->text() : QString();
}

}  // namespace hexlet
