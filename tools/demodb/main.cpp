// hexlet-demodb FILE LIBRARY [TABLE]: creates a new Engineering database named FILE and imports the parts-library
// file LIBRARY into it with "Import new", into the table TABLE or, without one, the table named after the
// library file. "Import new" stores 0 in the four band costs; the demo then prices every band of a part at the
// part's own "Cost" attribute, so that the demo's Parts Lists show real costs. The demo folder starts on it.
#include "database/librarytables.h"
#include "libimport/importnew.h"
#include "platform/dialogs.h"
#include "platform/enginedb.h"
#include "platform/newdatabase.h"
#include "platform/progresssink.h"
#include "platform/transactionguard.h"
#include "shell/texthelpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>
#include <cstdio>

namespace {

// Prints what the import says; answers OK to every message and cancels every input box. A message with the
// critical icon means the import failed.
class PrintedDialogs final : public hexlet::Dialogs {
public:
    bool failed = false;
    int inputs = 0;
    hexlet::Answer message(const QString& text, const QString& title, hexlet::MessageIcon icon,
                           hexlet::MessageButtons buttons) override
    {
        std::fprintf(stderr, "hexlet-demodb: %s: %s\n", qPrintable(title), qPrintable(QString(text).replace('\n', ' ')));
        if (icon == hexlet::MessageIcon::Critical)
            failed = true;
        return buttons == hexlet::MessageButtons::YesNo || buttons == hexlet::MessageButtons::YesNoCancel
                   ? hexlet::Answer::Yes
                   : hexlet::Answer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        ++inputs;
        return std::nullopt;
    }
    std::optional<QString> openFile(const hexlet::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const hexlet::FileDialogRequest&) override { return std::nullopt; }
};

// Whether the import's table-name prompt would ask for another name than `name`.
bool promptRefuses(QString name)
{
    PrintedDialogs quiet;
    hexlet::ValidateTableName(name, true, quiet);
    return quiet.inputs > 0;
}

// Puts each part's "Cost" attribute, where it holds a number, into its band costs Cost1 to Cost4. A table
// without that attribute is left as it is.
bool priceBands(const QString& path, const QString& table, QString* why)
{
    hexlet::EngineDb db;
    hexlet::DbError error;
    const auto failed = [&] {
        *why = error.text;
        return false;
    };
    if (!db.open(path, &error))
        return failed();
    const std::optional<hexlet::TableDef> def = db.table(table, &error);
    if (!def)
        return failed();
    QString costField;
    for (int f = hexlet::kFirstAttributeField; f < def->fields.size(); ++f)
        if (def->fields[f].name.compare(QLatin1String("Cost"), Qt::CaseInsensitive) == 0)
            costField = def->fields[f].name;
    if (costField.isEmpty())
        return true;
    const QString rowId = hexlet::rowIdName(def->fieldNames());
    const QString quoted = hexlet::EngineDb::quoteIdentifier(def->name);
    QList<QPair<qint64, double>> prices;
    {
        std::optional<QSqlQuery> q = db.query(QStringLiteral("SELECT %1, %2 FROM %3")
                                                  .arg(rowId, hexlet::EngineDb::quoteIdentifier(costField), quoted),
                                              {}, &error);
        if (!q)
            return failed();
        while (q->next()) {
            bool ok = false;
            const double cost = q->value(1).toString().trimmed().toDouble(&ok);
            if (ok)
                prices.append({q->value(0).toLongLong(), cost});
        }
    }
    hexlet::TransactionGuard guard(db, hexlet::TransactionGuard::OnExit::Rollback, &error);
    if (!guard.begun())
        return failed();
    const QString update =
        QStringLiteral("UPDATE %1 SET Cost1 = ?, Cost2 = ?, Cost3 = ?, Cost4 = ? WHERE %2 = ?").arg(quoted, rowId);
    for (const auto& [row, cost] : prices)
        if (!db.exec(update, {cost, cost, cost, cost, row}, &error))
            return failed();
    if (!guard.commit(&error))
        return failed();
    return true;
}

// Removes the database and whatever the engine made beside it.
void removeDatabase(const QString& path)
{
    for (const char* suffix : {"", "-journal", ".holds"})
        QFile::remove(path + QLatin1String(suffix));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3 || args.size() > 4 || args.at(1).isEmpty() || args.at(2).isEmpty()
        || (args.size() == 4 && args.at(3).isEmpty())) {
        std::fputs("Usage: hexlet-demodb FILE LIBRARY [TABLE]\n"
                   "Creates FILE as a new Engineering database holding the parts of the library file LIBRARY in the\n"
                   "table TABLE (by default the library file's name up to its first \".\"). Each part's band costs\n"
                   "Cost1 to Cost4 take the number of its \"Cost\" attribute.\n",
                   stderr);
        return 2;
    }
    const QString path = QFileInfo(args.at(1)).absoluteFilePath();
    const QFileInfo library(args.at(2));
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "hexlet-demodb: %s already exists; it is left as it is.\n", qPrintable(path));
        return 1;
    }
    if (!library.isFile()) {
        std::fprintf(stderr, "hexlet-demodb: no library file %s\n", qPrintable(args.at(2)));
        return 1;
    }
    // The table's name, checked before anything is made: the import would ask for another one.
    QString table = args.size() == 4 ? args.at(3) : library.fileName().section(QLatin1Char('.'), 0, 0);
    if (args.size() == 3 && !library.fileName().contains(QLatin1Char('.'))) {
        std::fprintf(stderr, "hexlet-demodb: no table can be named after %s, which has no \".\"; give the table's "
                             "name as a third argument\n",
                     qPrintable(library.fileName()));
        return 1;
    }
    if (table.isEmpty() || promptRefuses(table)) {
        std::fprintf(stderr, "hexlet-demodb: \"%s\" cannot name a table: use only letters, digits and \"_\"%s\n",
                     qPrintable(table), args.size() == 3 ? "; give the table's name as a third argument" : "");
        return 1;
    }

    QString why;
    if (!hexlet::createEngineeringDatabase(path, &why)) {
        std::fprintf(stderr, "hexlet-demodb: cannot create %s: %s\n", qPrintable(path), qPrintable(why));
        return 1;
    }
    hexlet::ImportRequest request;
    request.file = {library.absolutePath() + QLatin1Char('/'), library.fileName()};
    request.databasePath = path;
    request.tableName = table;
    PrintedDialogs dialogs;
    hexlet::NullProgress progress;
    bool failed = true;
    {
        hexlet::EngineDb db;
        failed = hexlet::importNewLibrary(request, db, dialogs, progress).failed || dialogs.failed;
    }
    if (failed) {
        removeDatabase(path);
        std::fprintf(stderr, "hexlet-demodb: the import failed; %s was not made\n", qPrintable(path));
        return 1;
    }
    if (!priceBands(path, table, &why)) {
        removeDatabase(path);
        std::fprintf(stderr, "hexlet-demodb: the band costs could not be set (%s); %s was not made\n",
                     qPrintable(why), qPrintable(path));
        return 1;
    }
    return 0;
}
