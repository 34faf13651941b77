#pragma once
// The Fit Options dialog frmFitOptions: sets one cell of the Variant table to fitted, not fitted, or a part that
// replaces the component's part, picked from a library table. It is modeless; the cell it writes is the one that
// opened it last, known by its reference and variant, so a click elsewhere while it is open changes nothing there.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace hexlet {

class Dialogs;
class EngineDb;

// Fills `names` with the Part_Name of every record of the library table, in ascending order. False when the
// table cannot be read; `names` then holds the names read before the failure.
bool ListLibraryParts(const EngineDb& db, const QString& table, QStringList& names);

// The dialog's two widths, in twips: the options, name box and buttons only, and with the two lists.
inline constexpr int kFitOptionsNarrow = 2550;
inline constexpr int kFitOptionsWide = 7530;
inline constexpr int kFitOptionsHeight = 2070;

class FitOptions final : public QDialog {
    Q_OBJECT
public:
    FitOptions(const EngineDb& db, Dialogs& dialogs, QWidget* parent);

    // Shows the dialog with the caption "Options for " and the reference. A dialog that was closed loads first:
    // the options captioned with the two names, "Fitted" chosen, the name box holding `cellText`, the library list
    // holding `libraries`.
    void open(const QString& reference, const QString& cellText, const QStringList& libraries,
              const QString& fitted, const QString& notFitted);

    // Called by OK with the answer: the fitted name, the not-fitted name or the name box's text.
    std::function<void(const QString&)> onAnswer;

    std::array<QRadioButton*, 3> FitOption{};
    QLineEdit* AltPartName = nullptr;
    QPushButton* btnOKFitOption = nullptr;
    QPushButton* btnCancelFitOption = nullptr;
    QListWidget* lstLibrary = nullptr;
    QListWidget* lstPartNames = nullptr;

    void FitOption_Click();
    void lstLibrary_Click();
    void lstPartNames_Click();
    void btnOKFitOption_Click();
    void btnCancelFitOption_Click();

private:
    void Load(const QString& cellText, const QStringList& libraries);
    void setWidth(int twips);

    const EngineDb& db_;
    Dialogs& dialogs_;
    QString fitted_;
    QString notFitted_;
};

}  // namespace hexlet
