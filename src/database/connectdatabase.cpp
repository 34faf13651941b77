#include "database/connectdatabase.h"

#include "database/librarytables.h"
#include "database/partsearch.h"
#include "platform/dialogs.h"
#include "shell/selector.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

namespace hexlet {

namespace {

// The library tables of `tables` into PartType, in catalogue order. Filling the list chooses no library; the
// entry named `chosen`, when there is one, is chosen again.
void listLibraries(Selector& s, const QList<TableDef>& tables, const QString& chosen)
{
    const QSignalBlocker quiet(s.PartType);
    s.PartType->clear();
    for (const TableDef& t : tables) {
        if (!isLibraryTable(t))
            continue;
        s.PartType->addItem(t.name);
        if (!chosen.isEmpty() && t.name == chosen) {
            s.PartType->setCurrentRow(s.PartType->count() - 1);
            s.PartType->currentItem()->setSelected(true);
        }
    }
}

}  // namespace

void ConnectDatabase(Selector& s)
{
    AppState& st = s.state();
    if (!reopenKeepingResults(s, [&] { return st.EngineeringDb.open(st.DatabasePath); })) {
        s.dialogs().message(QStringLiteral("Could not connect to Engineering database"),
                            QStringLiteral("File Access Error"), MessageIcon::Critical);
        st.DatabaseReady = false;
        return;
    }
    QList<TableDef> tables;
    if (st.EngineeringDb.tables(&tables) && tables.size() > 1) {
        listLibraries(s, tables, QString());
        // The field names of the last table go into every search-field list, after what the lists hold.
        for (QComboBox* combo : s.FieldCombo) {
            const QString text = combo->currentText();
            combo->addItems(tables.constLast().fieldNames());
            combo->setEditText(text);
        }
        return;
    }
    s.dialogs().message(QStringLiteral("Database tables have not been defined\nPlease select Import/Export to load data"),
                        QStringLiteral("Data Access Error"), MessageIcon::Critical);
    st.DatabaseReady = false;
}

void RelistLibraries(Selector& s)
{
    QList<TableDef> tables;
    if (s.state().EngineeringDb.isOpen() && s.state().EngineeringDb.tables(&tables))
        listLibraries(s, tables, Selector::chosenText(s.PartType));
}

void RefreshTableList(Selector& s)
{
    AppState& st = s.state();
    s.TableListCombo->clear();
    QList<TableDef> tables;
    if (!st.EngineeringDb.isOpen() || !st.EngineeringDb.tables(&tables)) {
        s.dialogs().message(QStringLiteral("No database tables found, please check that the Database\n"
                                           "has been selected and that the network path is accessible"),
                            QStringLiteral("Database Access Error"), MessageIcon::Information);
        return;
    }
    if (tables.size() <= 1)
        return;
    for (const TableDef& t : tables) {
        if (!isLibraryTable(t))
            continue;
        s.TableListCombo->addItem(t.name);
        // The entry shown is also the one chosen, so what the box shows is what its buttons act on.
        s.TableListCombo->setCurrentIndex(s.TableListCombo->count() - 1);
    }
}


void CreateLibraryTable(Selector& s, const QString& name, bool quiet, TableScope scope)
{
    createLibraryTable(s.state().EngineeringDb, s.dialogs(), name, quiet, scope);
}

}  // namespace hexlet
