#pragma once
// A status bar of fixed panels, each showing one text.

#include <QFrame>
#include <QList>

class QLabel;

namespace hexlet {

class StatusPanels : public QFrame {
    Q_OBJECT
public:
    // `widths` in pixels; the last panel takes what is left.
    StatusPanels(const QList<int>& widths, QWidget* parent = nullptr);
    void setPanelText(int panel, const QString& text);  // panel counted from 1
    QString panelText(int panel) const;
    int panelCount() const { return static_cast<int>(labels_.size()); }

private:
    QList<QLabel*> labels_;
};

}  // namespace hexlet
