#pragma once
// The Part Information window: one record of a library table, its standard fields in boxes, its attribute
// fields in a two-column grid and its information source, which it can open. It shows an existing part (written
// back with "Update") or the template of a new part (added with "Add New").

#include "database/attribcell.h"
#include "platform/enginedb.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace hexlet {

class Selector;

// The records of the window's part query, copied when it runs, each with its row id.
struct PartInfoRecordset {
    QString table;
    QStringList fieldNames;  // the table's fields, in order
    QList<QVariantList> rows;
    QList<qint64> rowIds;
    int current = 0;

    bool isEmpty() const { return rows.isEmpty(); }
    int fieldIndex(const QString& field) const;  // ignoring case; -1 when the table has no such field
    // The current record's value of `field`; an invalid QVariant when there is no record or no such field.
    QVariant value(const QString& field) const;
};

enum class PartQueryResult { Ok, QueryFailed, ReadFailed };

// The records of `table` whose Part_Name equals `partName` ignoring case (the name is a bound value, with no
// pattern meaning), or all its records when `partName` is empty; in the order they were stored.
PartQueryResult openPartQuery(const EngineDb& db, const QString& table, const QString& partName,
                              PartInfoRecordset* out);

// What "Update" writes, as the window's boxes and attribute grid hold it.
struct PartEdits {
    QString partNumber;
    QString description;
    QString info;
    QString notes;
    std::array<QString, 4> costs;
    QString status;
    QString infoType;                           // "Web", "File" or "Other"
    QList<QPair<QString, QString>> attributes;  // grid rows: field name, value
};

// Writes `edits` into the record `rowId` of `table`: the standard fields in one save (empty texts as " ", empty
// costs as 0, an empty status as 4; a refused value saves none of them), then, when `attributesEdited`, each
// attribute whose stored value is NULL or differs ignoring case, one save per field. Part_Name, the footprint,
// symbol and stem fields are never written. False at the first failure; attributes saved before it stay.
bool writePartEdits(EngineDb& db, const QString& table, qint64 rowId, const PartEdits& edits, bool attributesEdited,
                    DbError* error = nullptr);

class MoreInfo;

// The Part Information window of the main window: loaded when first needed, unloaded by its close box or "Close"
// and loaded anew the next time. Made once where the program is wired together and handed to what shows it.
class PartInfoWindow : public QObject {
    Q_OBJECT
public:
    explicit PartInfoWindow(Selector& s);
    Selector& selector() { return s_; }
    // The window while it is loaded, else nullptr.
    MoreInfo* loaded() const;
    // The window, loaded (not shown) when it was not.
    MoreInfo& load();

private:
    Selector& s_;
    QPointer<MoreInfo> window_;
};

class MoreInfo : public QWidget {
    Q_OBJECT
public:
    Selector& selector() { return s_; }
    const PartInfoRecordset& recordset() const { return recordset_; }
    // The edits the boxes and the attribute grid hold now.
    PartEdits edits() const;

    // True once the attribute cell editor has been opened since the window was set up.
    bool AttributesEdited = false;

    QLineEdit* infPartName = nullptr;
    QLineEdit* infPartNumber = nullptr;
    QLineEdit* infDescription = nullptr;
    QLineEdit* infComp = nullptr;
    QLineEdit* infCompAlternate = nullptr;
    QLineEdit* infSymbol = nullptr;
    QLineEdit* infSymbolAlternate = nullptr;
    QLineEdit* infStemName = nullptr;
    QTableWidget* grdAttribs = nullptr;
    std::array<QLineEdit*, 4> Cost{};  // Cost1 .. Cost4
    QComboBox* Status = nullptr;
    std::array<QRadioButton*, 3> InfoOptions{};  // (0) "Web", (1) "File", (2) "Other"
    QLineEdit* infInformation = nullptr;
    QPushButton* BrowseSourceFile = nullptr;
    QPushButton* Command2 = nullptr;  // "Open"
    QPlainTextEdit* Notes = nullptr;
    QPushButton* CloseInfoForm = nullptr;
    QPushButton* UpdatePartButton = nullptr;
    QPushButton* AddNewPartButton = nullptr;
    QPushButton* MoreInfoHelp = nullptr;
    QWidget* Item = nullptr;  // the record navigation bar
    // The cell editor while it is open.
    AttribCell* cellEditor() const { return cellEditor_; }
    // The attribute grid's current cell (row 0 and column 0 are its fixed header row and name column).
    int currentRow() const { return row_; }
    int currentCol() const { return col_; }

    // Steps of setting the window up (ShowPartInfo).
    void setMode(bool existingPart);
    void setRecordset(PartInfoRecordset recordset);
    void fillAttributes();
    void chooseInfoOption();
    void setGridHeader();

    void ShowAttributeCellEditor();
    void OpenInfoSource();
    void moveToRecord(int index);
    // Unloads the window: hidden, and deleted once control returns to the event loop.
    void unload();
    bool isUnloading() const { return unloading_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PartInfoWindow;
    explicit MoreInfo(Selector& s);
    void build();
    void showRecord();
    void gridClicked(int row, int col);
    QString chosenInfoType() const;
    // The message for a web page (true) or a file (false) that could not be opened.
    void sourceNotOpened(bool web);

    Selector& s_;
    PartInfoRecordset recordset_;
    bool existingPart_ = true;
    int row_ = 1;
    int col_ = 1;
    QLabel* itemCaption_ = nullptr;
    QPointer<AttribCell> cellEditor_;
    bool unloading_ = false;
};

// The window's procedures, as the buttons and the other panels run them.
void ShowPartInfo(PartInfoWindow& info, bool existingPart);
void UpdatePartInformation(MoreInfo& w, bool attributesEdited);
void UpdatePartAndRefresh(MoreInfo& w);
// The "More information" button: the selected part, shown in the window placed beside the main window.
void GetMoreInfoButton_Click(PartInfoWindow& info);
// Connects the Selector panel's "More information" button.
void connectPartInfo(PartInfoWindow& info);

}  // namespace hexlet
