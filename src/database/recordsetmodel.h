#pragma once
// The rows of one selection for a data-bound grid, held as keys. A selection is run once for the row id of each
// row it finds, in its order (the keyset); the values are read from the table by row id when the view shows
// them, a page of rows at a time, through a statement prepared for that page and reset after every row, so no
// statement stays open on the database between events and no lock is held. A row that has been deleted since
// shows empty cells; a change made to a row shows once its page is read again.

#include "platform/enginedb.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <vector>

namespace hexlet {

// Which rows of one table, and in which order: "SELECT ... FROM table [WHERE where] ORDER BY order", with
// `values` bound to the "?" of `where` in turn. Without an order the rows come in the order they were stored.
struct RowSelection {
    RowSelection() = default;
    RowSelection(QString table_, QString where_ = {}, QVariantList values_ = {}, QString orderBy_ = {})
        : table(std::move(table_)), where(std::move(where_)), values(std::move(values_)), orderBy(std::move(orderBy_))
    {
    }
    QString table;
    QString where;
    QVariantList values;
    QString orderBy;
};

// The rows a selection found: their table as the catalogue names it, its fields, and each row's row id in order.
struct Keyset {
    RowSelection selection;
    QString table;
    QStringList fields;
    QString rowId;  // the name the table's row id goes by
    std::vector<qint64> keys;
};

// Runs `selection` for its keys; no value (and `error` set) when the table is not there or the selection fails.
std::optional<Keyset> selectKeys(const EngineDb& db, const RowSelection& selection, DbError* error = nullptr);

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows read together when the view needs one of them.
    static constexpr int kPageRows = 64;

    explicit RecordsetModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    // Column captions by field name (ignoring case); other fields show their own names.
    void setCaptions(const QList<QPair<QString, QString>>& fieldCaptions);
    // Shows these fields as the columns, in this order, whatever the table holds; a field the table lacks shows
    // empty cells. Without bound fields the columns are the table's own.
    void setBoundFields(const QStringList& fields);

    // Shows the rows of `keys`, read from `db` as they are needed; `db` must outlive the rows shown. `hold`
    // keeps their table in use for as long as they are shown.
    void show(const EngineDb& db, Keyset keys, TableHold hold = {});
    // Selects the keys and shows them; false (and the model unchanged) when the selection fails.
    bool open(const EngineDb& db, const RowSelection& selection, DbError* error = nullptr);
    // No rows, and the bound columns only.
    void clear();
    // Keeps `hold` for as long as the model shows these rows.
    void keepHold(TableHold hold) { hold_ = std::move(hold); }
    // Runs the same selection again and shows its rows; the hold stays.
    bool refresh(DbError* error = nullptr);

    // The table the rows come from (empty with none), its fields in order, and the row id of `row`.
    QString table() const { return keys_.table; }
    QStringList fieldNames() const { return keys_.fields; }
    qint64 rowId(int row) const { return keys_.keys[size_t(row)]; }
    // The row that shows the row id `id` of `table` (ignoring case), or -1 when none does.
    int rowOf(const QString& table, qint64 id) const;
    // The value of `field` (ignoring case) in `row`, as the grid shows it; invalid when the row, the field or
    // the column is not there. Only the columns shown are read.
    QVariant value(int row, const QString& field) const;
    // `row` read afresh by its row id: the value of each of `fields` (ignoring case; a field the table lacks
    // reads as NULL). No value when the row is no longer in its table or cannot be read.
    std::optional<QVariantList> readRow(int row, const QStringList& fields) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Page {
        int first = -1;                   // the first row of the page
        QVector<QVariant> values;         // rows x read columns
    };
    void placeColumns();
    const Page* page(int row) const;

    const EngineDb* db_ = nullptr;
    Keyset keys_;
    TableHold hold_;
    QStringList bound_;
    QStringList read_;        // the table's fields that are shown, as the table names them
    QVector<int> columnRead_; // for each column, its index in read_ or -1
    QList<QPair<QString, QString>> captions_;
    mutable std::vector<Page> pages_;  // the pages read last, the newest at the end
};

}  // namespace hexlet
