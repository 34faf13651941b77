/*
 * Builds a small dialog that yields one text: the fitted name, the not-fitted name, or what stands
 * in the name box. Choosing the third option widens the window to uncover two lists; a click in
 * the first reads that table's part names from the database into the second, and a click there
 * copies the name into the box. OK passes the text to onAnswer, Cancel passes nothing. The widgets
 * live as long as the dialog, so open() has to reset them when it was hidden.
 */
#include "cadstar/fitoptions.h"

#include "platform/dialogs.h"
#include "platform/enginedb.h"
#include "platform/twips.h"
#include "shell/controls.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>

namespace hexlet {

using namespace controls;

bool ListLibraryParts(const EngineDb& db, const QString& table, QStringList& names)
{
    // Cleared first, so a closed database or an unknown table leaves an empty list and not the
    // previous table's names.
    names.clear();
    // The table's name as the database's own list of tables gives it.
    const std::optional<TableDef> def = db.isOpen() ? db.table(table) : std::nullopt;
    if (!def)
        return false;
    // A table name cannot be bound as a query parameter, so it goes into the text as a quoted
    // identifier.
    std::optional<QSqlQuery> q = db.query(
        QStringLiteral("SELECT Part_Name FROM %1 ORDER BY Part_Name;").arg(EngineDb::quoteIdentifier(def->name)));
    if (!q)
        return false;
    while (q->next())
        names << q->value(0).toString();
    // next() gives false both at the end of the records and on an error; only lastError() tells a
    // complete list from one cut short.
    return q->lastError().type() == QSqlError::NoError;
}

FitOptions::FitOptions(const EngineDb& db, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), db_(db), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("frmFitOptions"));
    setWindowTitle(QStringLiteral("Fit Options"));
    setModal(false);
    FitOption[0] = option(this, QStringLiteral("FitOption(0)"), QStringLiteral("Fitted"),
                          QStringLiteral("Part is Fitted in this variant"), 120, 180, 2295, 255);
    FitOption[1] = option(this, QStringLiteral("FitOption(1)"), QStringLiteral("Not Fitted"),
                          QStringLiteral("Part is Not Fitted in this variant"), 120, 480, 2295, 255);
    FitOption[2] = option(this, QStringLiteral("FitOption(2)"), QStringLiteral("Part Alternate"),
                          QStringLiteral("Part is replaced by another in this variant"), 120, 780, 1335, 255);
    auto* group = new QButtonGroup(this);
    // The group ids equal the array indexes. clicked comes from the user's click and not from
    // setChecked(), so code that sets the choice must also set the box's state and the width.
    for (int i = 0; i < 3; ++i) {
        group->addButton(FitOption[size_t(i)], i);
        connect(FitOption[size_t(i)], &QRadioButton::clicked, this, [this] { FitOption_Click(); });
    }
    FitOption[0]->setChecked(true);
    AltPartName = lineEdit(this, "AltPartName", QString(), QStringLiteral("Alternate part name"), 120, 1140, 2115, 315);
    AltPartName->setEnabled(false);
    btnOKFitOption = button(this, "btnOKFitOption", QStringLiteral("OK"),
                            QStringLiteral("Confirm selection and return to the Variant table"), 120, 1620, 975, 315);
    btnCancelFitOption = button(this, "btnCancelFitOption", QStringLiteral("Cancel"),
                                QStringLiteral("Cancel selection and return to Variants table"), 1260, 1620, 975, 315);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in the name box
    // could then press it.
    btnOKFitOption->setAutoDefault(false);
    btnCancelFitOption->setAutoDefault(false);
    lstLibrary = named(new QListWidget(this), QStringLiteral("lstLibrary"), QStringLiteral("List of library tables"));
    // Both lists start right of the narrow width (3180 against 2550), so they are out of sight
    // until the window widens; the second ends at 4920 + 2475 = 7395, inside 7530.
    place(lstLibrary, 3180, 300, 1635, 1620);
    lstPartNames = named(new QListWidget(this), QStringLiteral("lstPartNames"),
                         QStringLiteral("List of parts in the selected library"));
    place(lstPartNames, 4920, 300, 2475, 1620);
    connect(lstLibrary, &QListWidget::itemClicked, this, [this] { lstLibrary_Click(); });
    connect(lstPartNames, &QListWidget::itemClicked, this, [this] { lstPartNames_Click(); });
    connect(btnOKFitOption, &QPushButton::clicked, this, [this] { btnOKFitOption_Click(); });
    connect(btnCancelFitOption, &QPushButton::clicked, this, [this] { btnCancelFitOption_Click(); });
    setWidth(kFitOptionsNarrow);
}

void FitOptions::setWidth(int twips) { setFixedSize(px(twips), px(kFitOptionsHeight)); }

void FitOptions::open(const QString& reference, const QString& cellText, const QStringList& libraries,
                      const QString& fitted, const QString& notFitted)
{
    // A dialog already showing keeps its two names, choice, box text and lists; only the caption
    // follows the new reference. The names are stored before Load(), which captions the options
    // with them.
    if (!isVisible()) {
        fitted_ = fitted;
        notFitted_ = notFitted;
        Load(cellText, libraries);
    }
    setWindowTitle(QStringLiteral("Options for ") + reference);
    show();
    raise();
    activateWindow();
}

void FitOptions::Load(const QString& cellText, const QStringList& libraries)
{
    setWidth(kFitOptionsNarrow);
    FitOption[0]->setText(fitted_);
    FitOption[1]->setText(notFitted_);
    AltPartName->setText(cellText);
    lstLibrary->clear();
    lstLibrary->addItems(libraries);
    lstPartNames->clear();
    // Sets by hand what FitOption_Click() would do for the first option, since no click is
    // signalled here.
    FitOption[0]->setChecked(true);
    AltPartName->setEnabled(false);
}

void FitOptions::FitOption_Click()
{
    const bool alternate = FitOption[2]->isChecked();
    AltPartName->setEnabled(alternate);
    setWidth(alternate ? kFitOptionsWide : kFitOptionsNarrow);
}

void FitOptions::lstLibrary_Click()
{
    const QListWidgetItem* chosen = lstLibrary->currentItem();
    const QString table = chosen ? chosen->text() : QString();
    // Without a chosen table the part list stays as it was.
    if (table.isEmpty())
        return;
    QStringList names;
    const bool ok = ListLibraryParts(db_, table, names);
    // The old names go even when the read fails, so the list never shows parts of another table;
    // names read before the failure are still shown under the message.
    lstPartNames->clear();
    lstPartNames->addItems(names);
    if (!ok)
        dialogs_.message(QStringLiteral("An error occurred listing Parts in the engineering database"),
                         QStringLiteral("Database Access Error"), MessageIcon::Information);
}

void FitOptions::lstPartNames_Click()
{
    if (const QListWidgetItem* chosen = lstPartNames->currentItem())
        AltPartName->setText(chosen->text());
}

void FitOptions::btnOKFitOption_Click()
{
    // The options exclude each other, so neither of the first two means the third. The box's text
    // is passed as it stands, even when empty.
    const QString answer = FitOption[0]->isChecked()   ? fitted_
                           : FitOption[1]->isChecked() ? notFitted_
                                                       : AltPartName->text();
    // Hidden before the callback, so a handler that calls open() again gets a freshly loaded
    // dialog. An empty onAnswer must be skipped, as calling it would throw.
    hide();
    if (onAnswer)
        onAnswer(answer);
}

void FitOptions::btnCancelFitOption_Click() { hide(); }

}  // namespace hexlet
