/*
 * Builds a small frameless window whose red ground shows as a border round one text box, then
 * watches that box through an event filter. Losing the focus leads to unload, which hides the
 * window, signals and deletes it.
 */
#include "database/attribcell.h"

#include "platform/twips.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace hexlet {

AttribCell::AttribCell(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAttribCell"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::red);
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(px(1470), px(315));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFrame(false);
    place(Text1, 30, 30, 1395, 250);
    Text1->installEventFilter(this);
    connect(Text1, &QLineEdit::textChanged, this, &AttribCell::textChanged);
}

void AttribCell::unload()
{
    if (unloading_)
        return;
    // Set before hide(), since hiding can itself take the focus from Text1 and lead back here;
    // unloaded is then emitted once.
    unloading_ = true;
    hide();
    emit unloaded();
    // Deferred because the call can come from Text1's own event delivery, and Text1 is a child of
    // this window.
    deleteLater();
}

bool AttribCell::eventFilter(QObject* watched, QEvent* event)
{
    // The text box's own context menu takes the focus for a moment; that is no leaving of the editor.
    if (watched == Text1 && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        unload();
    return QWidget::eventFilter(watched, event);
}

}  // namespace hexlet
