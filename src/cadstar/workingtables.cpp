#include "cadstar/workingtables.h"

#include "platform/dialogs.h"

#include <QStringList>
#include <QUuid>

namespace hexlet {

TableDef bomDataTable()
{
    TableDef def{QStringLiteral("BOMData"), {}};
    const auto add = [&def](const QString& name, FieldType type) { def.fields.append(FieldDef{name, type}); };
    for (const char* name : {"Component_Name", "Part_Name", "Part_Number", "Description", "Comp", "Comp_Alternate"})
        add(QString::fromLatin1(name), FieldType::Text);
    add(QStringLiteral("Side"), FieldType::Boolean);
    add(QStringLiteral("Quantity"), FieldType::Integer);
    for (int i = 0; i < 10; ++i)
        add(QStringLiteral("UserAttrib%1").arg(i), FieldType::Text);
    add(QStringLiteral("Used_By"), FieldType::Text);
    add(QStringLiteral("Cost"), FieldType::Double);
    return def;
}

QString designDataStatement()
{
    return QStringLiteral(
        "CREATE TABLE DesignData (Component_Name TEXT, Part_Name TEXT, Part_Number TEXT, "
        "Description TEXT, Comp TEXT, Comp_Alternate TEXT, Side INTEGER, "
        "Variant1 TEXT, Variant2 TEXT, Variant3 TEXT, Variant4 TEXT, Variant5 TEXT, Variant6 TEXT, "
        "Variant7 TEXT, Variant8 TEXT, Variant9 TEXT, Variant10 TEXT, Variant11 TEXT, Variant12 TEXT, "
        "Variant13 TEXT, Variant14 TEXT, Variant15 TEXT, Variant16 TEXT, "
        "UserAttrib0 TEXT, UserAttrib1 TEXT, UserAttrib2 TEXT, UserAttrib3 TEXT, UserAttrib4 TEXT, "
        "UserAttrib5 TEXT, UserAttrib6 TEXT, UserAttrib7 TEXT, UserAttrib8 TEXT, UserAttrib9 TEXT, "
        "Quantity INTEGER, Cost DOUBLE,  XPos DOUBLE, YPos DOUBLE, Angle DOUBLE, "
        "CONSTRAINT strUserName UNIQUE (Component_Name));");
}

QString designDataEngineStatement()
{
    // The statement is "CREATE TABLE DesignData (" + items joined by ", " + ");": each item a column
    // "name TYPE", or the constraint, which is kept as it stands.
    const QString statement = designDataStatement();
    const int open = statement.indexOf(QLatin1Char('('));
    const QString head = statement.left(open);
    const QString body = statement.mid(open + 1, statement.size() - open - 3);
    QStringList items;
    for (const QString& raw : body.split(QStringLiteral(", "))) {
        const QString item = raw.trimmed();
        if (item.startsWith(QLatin1String("CONSTRAINT "))) {
            items << item;
            continue;
        }
        const int space = item.indexOf(QLatin1Char(' '));
        items << EngineDb::sqlColumnDeclaration(item.left(space), item.mid(space + 1));
    }
    return head + QLatin1Char('(') + items.join(QStringLiteral(", ")) + QStringLiteral(");");
}

void showFileLockingError(Dialogs& dialogs)
{
    dialogs.message(QStringLiteral("An error occurred attempting to generate the parts list output\n"
                                   "This can occur if another user is currently generating a parts list\n"
                                   " output\n"
                                   "Please re-load design data and try again"),
                    QStringLiteral("File Locking Error"), MessageIcon::Critical);
}

bool CreateBOMDataTable(EngineDb& db, Dialogs& dialogs, const std::function<void()>& resetWindow)
{
    // The table may not exist; a table another seat holds is not deleted, and then the creation fails.
    db.dropTable(QStringLiteral("BOMData"));
    // A working table: nothing looks its rows up by part name, so the layer makes no index for it.
    if (db.createTable(bomDataTable(), nullptr, TableScope::Shared, OwnIndex::None))
        return true;
    showFileLockingError(dialogs);
    if (resetWindow)
        resetWindow();
    return false;
}

QString thisSeatMark()
{
    static const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return mark;
}

namespace {

// The comment that carries a seat's mark in DesignData's definition. The engine keeps a table's creating
// statement as it was given, comments included, and shows it nowhere but in its schema.
QString seatComment(const QString& seat)
{
    QString safe = seat;
    safe.remove(QLatin1Char('*'));  // nothing in the mark may end the comment
    return QStringLiteral("/* loaded by seat %1 */ ").arg(safe);
}

}  // namespace

bool RecreateDesignData(EngineDb& db, TableHold& currentRecordset, DbError* error, const QString& seat)
{
    currentRecordset.release();
    // Not reported: the table may not exist, or another seat may hold it, and then the creation fails.
    db.dropTable(QStringLiteral("DesignData"));
    QString statement = designDataEngineStatement();
    statement.insert(statement.indexOf(QLatin1Char('(')) + 1, seatComment(seat));
    return db.exec(statement, {}, error);
}

bool designDataLoadedBy(const EngineDb& db, const QString& seat)
{
    std::optional<QSqlQuery> q =
        db.query(QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'DesignData' "
                                "COLLATE NOCASE"));
    if (!q || !q->next())
        return false;
    return q->value(0).toString().contains(seatComment(seat));
}

bool OpenDesignDataRecordset(EngineDb& db, TableHold& currentRecordset, DbError* error)
{
    currentRecordset = db.hold(QStringLiteral("DesignData"), error);
    return currentRecordset.holds();
}

}  // namespace hexlet
