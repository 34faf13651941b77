/*
 * Lays a second table view over the left edge of a grid and mirrors state between the two. The
 * constructor copies the grid's settings, makes the signal connections and ends with showColumns,
 * which picks the columns and calls place for the geometry. After that, signals and the event
 * filter drive everything, so the grid needs its model and selection model before construction.
 */
#include "shell/fixedcolumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace hexlet {

FixedColumns::FixedColumns(QTableView* grid, int count)
    : QObject(grid), grid_(grid), fixed_(new QTableView(grid)), count_(count)
{
    fixed_->setObjectName(grid->objectName() + QStringLiteral("FixedColumns"));
    fixed_->setModel(grid->model());
    // Must follow setModel, which gives the view a selection model of its own. Sharing the grid's
    // one makes the current cell the same in both views.
    fixed_->setSelectionModel(grid->selectionModel());
    fixed_->setSelectionMode(grid->selectionMode());
    fixed_->setSelectionBehavior(grid->selectionBehavior());
    fixed_->setEditTriggers(grid->editTriggers());
    fixed_->setFocusPolicy(Qt::NoFocus);
    fixed_->setFrameShape(QFrame::NoFrame);
    fixed_->setToolTip(grid->toolTip());
    fixed_->horizontalHeader()->setVisible(!grid->horizontalHeader()->isHidden());
    fixed_->verticalHeader()->hide();
    fixed_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both views scroll by pixels, so the scroll bar values they exchange mean the same offset.
    fixed_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    fixed_->verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    // The grid scrolls by pixels sideways, so that no column is ever hidden whole under the fixed ones.
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid->viewport()->stackUnder(fixed_);

    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column < count_) {
            fixed_->setColumnWidth(column, width);
            place();
        }
    });
    connect(grid->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int height) { fixed_->setRowHeight(row, height); });
    // The two connections do not loop: setValue emits valueChanged only when the value really
    // changes.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, fixed_->verticalScrollBar(), &QScrollBar::setValue);
    connect(fixed_->verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(), &QScrollBar::setValue);
    QAbstractItemModel* model = grid->model();
    connect(model, &QAbstractItemModel::modelReset, this, &FixedColumns::showColumns);
    connect(model, &QAbstractItemModel::columnsInserted, this, &FixedColumns::showColumns);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &FixedColumns::showColumns);
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &FixedColumns::keepCurrentInView);
    connect(fixed_, &QTableView::clicked, grid, &QTableView::clicked);
    connect(fixed_, &QTableView::doubleClicked, grid, &QTableView::doubleClicked);
    grid->installEventFilter(this);
    showColumns();
    fixed_->show();
}

bool FixedColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        place();
    return QObject::eventFilter(watched, event);
}

// With count_ 2 and five columns, columns 2 to 4 are hidden and the widths of 0 and 1 are copied.
// It must run again when the model gains columns, or the new ones would show here too.
void FixedColumns::showColumns()
{
    const int columns = grid_->model()->columnCount();
    for (int c = 0; c < columns; ++c) {
        fixed_->setColumnHidden(c, c >= count_);
        if (c < count_)
            fixed_->setColumnWidth(c, grid_->columnWidth(c));
    }
    fixed_->verticalScrollBar()->setValue(grid_->verticalScrollBar()->value());
    place();
}

// With columns of 80 and 120 pixels, a frame of 1 and a row header of 20, the view starts at x 21
// and is 200 wide. No columns give width 0, which hides it.
void FixedColumns::place()
{
    int width = 0;
    for (int c = 0; c < count_ && c < grid_->model()->columnCount(); ++c)
        width += grid_->columnWidth(c);
    const int frame = grid_->frameWidth();
    const int headerHeight = grid_->horizontalHeader()->isHidden() ? 0 : grid_->horizontalHeader()->height();
    const int left = frame + (grid_->verticalHeader()->isHidden() ? 0 : grid_->verticalHeader()->width());
    fixed_->setGeometry(left, frame, qMin(width, grid_->viewport()->width()), grid_->viewport()->height() + headerHeight);
    fixed_->setVisible(width > 0);
}

void FixedColumns::keepCurrentInView()
{
    // A cell made current by the keys or by the program is scrolled out from under the fixed columns.
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || current.column() < count_)
        return;
    // If the fixed view is 200 wide and the current column starts at 150, 50 pixels are covered,
    // so the grid scrolls back by 50.
    const int hidden = fixed_->width() - grid_->columnViewportPosition(current.column());
    if (hidden > 0)
        grid_->horizontalScrollBar()->setValue(grid_->horizontalScrollBar()->value() - hidden);
}

}  // namespace hexlet
