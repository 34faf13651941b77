#include "database/partinsert.h"

#include "database/partinfo.h"
#include "platform/dialogs.h"
#include "platform/transactionguard.h"
#include "shell/selector.h"

#include <QLineEdit>
#include <QSqlQuery>

namespace hexlet {

namespace {

QVariant orSpace(const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; }

enum class Outcome { Added, NoLibrary, Exists, CheckFailed, WriteFailed };

Outcome insert(EngineDb& db, const QString& library, const NewPart& part)
{
    const std::optional<TableDef> def = library.isEmpty() ? std::nullopt : db.table(library);
    if (!def)
        return Outcome::NoLibrary;
    const QString table = EngineDb::quoteIdentifier(def->name);
    // The write lock is taken before the test, so no other seat can add the name between the test and the write.
    TransactionGuard transaction(db, TransactionGuard::OnExit::Rollback);
    if (!transaction.begun())
        return Outcome::WriteFailed;
    {
        std::optional<QSqlQuery> q =
            db.query(QStringLiteral("SELECT 1 FROM %1 WHERE Part_Name = ? LIMIT 1").arg(table), {part.partName});
        if (!q)
            return Outcome::CheckFailed;
        if (q->next())
            return Outcome::Exists;
    }
    // A library text field takes no empty text, whatever the table was made with.
    if (part.partName.isEmpty())
        return Outcome::WriteFailed;
    const PartEdits& b = part.boxes;
    QVariantList values{part.partName, orSpace(b.partNumber), orSpace(b.description), QStringLiteral(" "),
                        QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), orSpace(b.info), b.infoType};
    for (const QString& cost : b.costs)
        values << (cost.isEmpty() ? QVariant(0) : QVariant(cost));
    values << orSpace(b.notes) << (b.status.isEmpty() ? QVariant(4) : QVariant(b.status));
    // The costs and the status are converted as the engine converts a value compared with a number: a text beyond
    // the range of a Double is refused rather than stored as an infinity.
    if (!db.exec(QStringLiteral("INSERT INTO %1 (Part_Name, Part_Number, Description, Comp, Comp_Alternate, Symbol, "
                                "Symbol_Alternate, Info, InfoType, Cost1, Cost2, Cost3, Cost4, Notes, Status) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, %2, %2, %2, %2, ?, %2)")
                     .arg(table, EngineDb::comparisonPlaceholder(FieldType::Double)),
                 values))
        return Outcome::WriteFailed;
    return transaction.commit() ? Outcome::Added : Outcome::WriteFailed;
}

}  // namespace

bool insertNewPart(EngineDb& db, const QString& library, const NewPart& part, Dialogs& dialogs)
{
    // The transaction has ended before any message is shown.
    switch (insert(db, library, part)) {
    case Outcome::Added:
        return true;
    case Outcome::NoLibrary:
        dialogs.message(QStringLiteral("Field name or search string could not be found"),
                        QStringLiteral("Field Name Error"), MessageIcon::Information);
        break;
    case Outcome::Exists:
        dialogs.message(QStringLiteral("Part name already exists in this table"), QStringLiteral("Part name Error"),
                        MessageIcon::Information);
        break;
    case Outcome::CheckFailed:
        dialogs.message(QStringLiteral("An error occured checking for exisitng Part Names"),
                        QStringLiteral("Part Name Error"), MessageIcon::Information);
        break;
    case Outcome::WriteFailed:
        dialogs.message(QStringLiteral("An error occurred writing information to the database"),
                        QStringLiteral("Write Error"), MessageIcon::Critical);
        break;
    }
    return false;
}

void InsertNewPart(MoreInfo& w)
{
    Selector& s = w.selector();
    const NewPart part{w.infPartName->text(), w.edits()};
    if (!insertNewPart(s.state().EngineeringDb, Selector::chosenText(s.AssocLibList), part, s.dialogs()))
        return;
    if (s.hooks.ListAssocParts)
        s.hooks.ListAssocParts(QString(), QString());
}

}  // namespace hexlet
