#pragma once
// The attribute cell editor: a small borderless window on a red ground, laid over one cell of the Part
// Information window's attribute grid. It lives from a click on the grid until its text box loses the focus.

#include <QWidget>

class QLineEdit;

namespace hexlet {

class AttribCell : public QWidget {
    Q_OBJECT
public:
    explicit AttribCell(QWidget* owner);
    QLineEdit* Text1 = nullptr;

    // Hides the editor and deletes it once control returns to the event loop.
    void unload();

signals:
    // Every change of Text1's text, whole.
    void textChanged(const QString& text);
    // The editor is going away.
    void unloaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool unloading_ = false;
};

}  // namespace hexlet
