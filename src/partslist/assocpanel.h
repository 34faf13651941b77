#pragma once
// The Associations panel: the associations grid, the parts of a chosen library with their refine search, the
// design part, associate part and quantity of a new association, "Create new Part" and the report button, built
// into the frame fraAssociations. The handlers read the controls and run the association procedures.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace hexlet {

class RecordsetModel;
class Selector;

// What the report learns from connecting to Cadstar: whether it answered, and the name of its design (no value
// when it cannot be read).
struct ReportCadstar {
    bool connected = false;
    std::optional<QString> designName;
};

class AssocPanel : public QObject {
    Q_OBJECT
public:
    // Builds the panel's controls on `s` and connects them. `showNewPart` opens the Part Information window for a
    // new part ("Create new Part"); `connectCadstar` connects to Cadstar for the report.
    AssocPanel(Selector& s, std::function<void()> showNewPart, std::function<ReportCadstar()> connectCadstar);

    QLabel* AssocGridCaption = nullptr;
    RecordsetModel* AssocData = nullptr;   // the rows of AssocGrid
    QPushButton* btnSaveAssocSettings = nullptr;
    QPushButton* DeleteAssociationButton = nullptr;
    QTableView* AssocPartsList = nullptr;
    QLabel* AssocPartsListCaption = nullptr;
    RecordsetModel* AssocParts = nullptr;  // the rows of AssocPartsList
    QComboBox* SearchAssocField = nullptr;
    QLineEdit* SearchAssocString = nullptr;
    QPushButton* btnRefineSearch = nullptr;
    QLineEdit* AssocTempPartName = nullptr;
    QPushButton* AddDesPart = nullptr;
    QLineEdit* AssocTempAssocPartName = nullptr;
    QPushButton* AddAssocPart = nullptr;
    QComboBox* AssocTempQty = nullptr;
    QPushButton* UpdateAssocTable = nullptr;
    QPushButton* AddNewPart = nullptr;

    // The library that was chosen when the design part was taken over; the design part is looked up there.
    QString DesignPartLibrary;

    // The panel switch: the library list and every row of the Associations table in the grid.
    void ShowAssociationsPanel();
    // Reads the associations grid's rows again.
    void RefreshAssocGrid();
    void ListAssocParts(const QString& field, const QString& text);
    void AssocLibList_Click();
    void ReadSelectedAssocPart();
    void SetDesignPart();
    void SetAssociatePart();
    void AddAssociation();
    void DeleteAssociation();
    void WriteAssociationsReport();

private:
    void build();
    // The parts grid without rows, under its caption "Parts".
    void clearAssocParts();
    // Reads the associations grid's rows again, fits its columns to them and makes `row` (clamped to the rows
    // there are) the current row.
    void showAssociationsAgain(int row);

    Selector& s_;
    std::function<void()> showNewPart_;
    std::function<ReportCadstar()> connectCadstar_;
    bool assocBound_ = false;
};

}  // namespace hexlet
