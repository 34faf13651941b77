#pragma once
// Keeps the first columns of a grid in view while it scrolls sideways, as a grid's fixed columns stay: a second
// view of the same model and current cell shows them over the grid's left edge, and follows its rows as the grid
// scrolls up and down. A click on them makes their cell current in the grid.

#include <QObject>

class QTableView;

namespace hexlet {

class FixedColumns : public QObject {
    Q_OBJECT
public:
    // Keeps columns 0 to `count` - 1 of `grid` in view; `grid` has its model.
    FixedColumns(QTableView* grid, int count);
    // The view that shows the fixed columns.
    QTableView* view() const { return fixed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showColumns();
    void place();
    void keepCurrentInView();

    QTableView* grid_;
    QTableView* fixed_;
    int count_;
};

}  // namespace hexlet
