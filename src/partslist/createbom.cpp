#include "partslist/createbom.h"

#include "cadstar/workingtables.h"
#include "partslist/bomfailure.h"
#include "partslist/bomfill.h"
#include "partslist/bomlines.h"
#include "partslist/bomtext.h"
#include "platform/dialogs.h"
#include "platform/enginedb.h"
#include "platform/enginestatement.h"
#include "platform/launcher.h"
#include "platform/progresssink.h"
#include "platform/textfile.h"
#include "platform/transactionguard.h"

#include <QFileInfo>
#include <QSaveFile>
#include <limits>

namespace hexlet {

namespace {

constexpr int kVariantColumns = 16;
constexpr qsizetype kMostLines = std::numeric_limits<qint16>::max();

// Stores the rows in BOMData's fields as they stand now (the pruned ones left out), in one transaction; what was
// stored before a failure is kept.
bool storeRows(EngineDb& db, const QList<BomRow>& rows)
{
    const std::optional<TableDef> def = db.table(QStringLiteral("BOMData"));
    if (!def)
        return false;
    const TableDef all = bomDataTable();
    QList<int> positions;
    QStringList columns;
    QStringList marks;
    for (const FieldDef& f : def->fields) {
        const int p = all.fieldIndex(f.name);
        if (p < 0)
            return false;
        positions << p;
        columns << EngineDb::quoteIdentifier(f.name);
        marks << QStringLiteral("?");
    }
    TransactionGuard guard(db, TransactionGuard::OnExit::Commit);
    if (!guard.begun())
        return false;
    EngineStatement insert;
    if (!insert.prepare(db, QStringLiteral("INSERT INTO BOMData (%1) VALUES (%2)")
                                .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
        return false;
    // A value stays bound after each run: a NULL that was bound already is not bound again.
    QList<bool> boundNull(positions.size(), false);
    for (const BomRow& row : rows) {
        for (int i = 0; i < positions.size(); ++i) {
            const QVariant& v = row[positions[i]];
            const bool isNull = v.isNull();
            if (isNull && boundNull[i])
                continue;
            boundNull[i] = isNull;
            if (v.typeId() == QMetaType::QString)
                insert.bindText(i + 1, *static_cast<const QString*>(v.constData()));  // no copy on the way
            else
                insert.bindValue(i + 1, v);
        }
        if (!insert.run())
            return false;  // the guard keeps the rows stored so far
        if (!guard.keepWithinMemoryBound())
            return false;
    }
    return guard.commit();
}

// The components variant `variant` (from 1) leaves out, by name and then part.
std::optional<QList<NonFittedItem>> readNonFitted(const EngineDb& db, int variant)
{
    EngineStatement st;
    if (!st.prepare(db, QStringLiteral("SELECT Component_Name, Part_Name FROM DesignData WHERE Variant%1 = 'False' "
                                       "ORDER BY Component_Name, Part_Name")
                            .arg(variant)))
        return std::nullopt;
    QList<NonFittedItem> items;
    for (;;) {
        const EngineStatement::Step step = st.step();
        if (step == EngineStatement::Step::Failed)
            return std::nullopt;
        if (step == EngineStatement::Step::Done)
            break;
        items.append({st.columnValue(0).toString(), st.columnValue(1).toString()});
    }
    return items;
}

bool writeWhole(QSaveFile& file, const QStringList& lines)
{
    const QByteArray bytes = encodeText(joinLinesCrLf(lines));
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            file.cancelWriting();
            return false;
        }
        done += n;
    }
    return file.commit();
}

}  // namespace

PartsListEnd CreateBOM(const PartsListRequest& r, PartsListServices& sv)
{
    EngineDb& db = sv.db;
    Dialogs& dialogs = sv.dialogs;
    ProgressSink& progress = sv.progress;

    // The request.
    if (r.outRows.isEmpty() || (r.outRows.size() == 1 && r.outRows.first().isEmpty())) {
        dialogs.message(QStringLiteral("Please select Fields to include in the Parts List"),
                        QStringLiteral("No Fields Selected"), MessageIcon::Information, MessageButtons::Ok);
        return PartsListEnd::Refused;
    }
    if (r.fileName.isEmpty()) {
        dialogs.message(QStringLiteral("Please enter a name for the output file"), QStringLiteral("File Error"),
                        MessageIcon::Information, MessageButtons::Ok);
        return PartsListEnd::Refused;
    }
    if (QFileInfo(r.fileName).isFile()
        && dialogs.message(QStringLiteral("File Exists, Overwrite?"), QStringLiteral("File Exists"), MessageIcon::None,
                           MessageButtons::YesNo)
               != Answer::Yes)
        return PartsListEnd::Refused;

    progress.setProgress(0);
    progress.showProgress(true);
    progress.setBusy(true);
    progress.setStatus(QStringLiteral("Busy creating BOM .."));
    const auto fail = [&](BomFailure failure) {
        showBomFailure(failure, dialogs, r.editorPath);
        progress.setBusy(false);
        return PartsListEnd::Failed;
    };
    const auto tableFailureReset = [&] {
        progress.setBusy(false);
        progress.setStatus(QStringLiteral("Ready"));
        if (sv.resetAfterTableFailure)
            sv.resetAfterTableFailure();
    };

    // The variant.
    const bool filter = !r.allVariants && !r.variants.isEmpty();
    if (filter && r.chosenVariant < 0) {
        dialogs.message(QStringLiteral("Please select a Variant name"), QStringLiteral("Selection Error"),
                        MessageIcon::Information, MessageButtons::Ok);
        progress.setBusy(false);
        return PartsListEnd::Stopped;
    }
    const int variant = filter ? r.chosenVariant + 1 : 1;
    RunValues values;
    values.chosenVariantName = filter ? r.chosenVariantText : QStringLiteral("All");

    // DesignData stays this seat's design while the run holds it; a design another seat loaded since this
    // seat's load is not listed.
    const TableHold designHold = db.hold(QStringLiteral("DesignData"));
    if (!designHold.holds() || !designDataLoadedBy(db)) {
        showFileLockingError(dialogs);
        tableFailureReset();
        return PartsListEnd::Stopped;
    }
    if (variant > kVariantColumns)
        return fail(BomFailure::Variant);
    const int userAttributes = int(std::max<qsizetype>(0, r.fields.entries.size() - r.fields.fixedCount));
    const std::optional<QList<DesignDataRow>> designRows = readDesignData(db, variant, filter, userAttributes);
    if (!designRows)
        return fail(BomFailure::Variant);
    progress.setProgress(10);

    if (!CreateBOMDataTable(db, dialogs, tableFailureReset))
        return PartsListEnd::Stopped;
    const TableHold bomHold = db.hold(QStringLiteral("BOMData"));
    progress.setProgress(20);

    // The fill.
    const std::optional<QString> band = bandField(r.costOption);
    if (!band)
        return fail(BomFailure::Fill);
    const std::optional<AssociationMap> associations = readAssociations(db);
    if (!associations)
        return fail(BomFailure::Fill);
    LibraryParts parts;
    if (!parts.load(db, r.libraries, namesToLookUp(*designRows, *associations, r.allVariants), *band, r.fields))
        return fail(BomFailure::Fill);
    bool pointerBack = false;
    FillResult fill = fillBomRows(*designRows, *associations, parts, r.allVariants, r.updateAttributes, dialogs,
                                  progress, pointerBack);
    fill.values.chosenVariantName = values.chosenVariantName;
    values = fill.values;
    if (fill.failed) {
        storeRows(db, fill.rows);
        return fail(BomFailure::Fill);
    }
    progress.setProgress(30);
    if (fill.rows.isEmpty()) {
        dialogs.message(QStringLiteral("No records found for current selection"),
                        QStringLiteral("Record Selection Error"), MessageIcon::Information, MessageButtons::Ok);
        progress.showProgress(false);
        progress.setStatus(QStringLiteral("Ready"));
        progress.setBusy(false);
        return PartsListEnd::Stopped;
    }

    // The refresh from the libraries; the design's type cannot change within the run, so it is asked once.
    const std::optional<qint32> type = sv.design.GetType();
    if (!type) {
        storeRows(db, fill.rows);
        return fail(BomFailure::Fill);
    }
    refreshFromLibraries(fill.rows, values, parts, *type == 1, dialogs);
    progress.setProgress(40);

    // The fields no output column uses go before the rows are stored, while the table is still empty.
    for (const QString& field : fieldsToDrop(r.outRows, r.fields))
        if (!db.dropField(QStringLiteral("BOMData"), field)) {
            storeRows(db, fill.rows);
            return fail(BomFailure::Fill);
        }
    if (!storeRows(db, fill.rows))
        return fail(BomFailure::Fill);
    progress.setProgress(50);

    // The file: made whole beside its place, and put in place only once it is complete.
    QSaveFile file(r.fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(BomFailure::FileOpen);
    const std::optional<TableDef> bomData = db.table(QStringLiteral("BOMData"));
    const std::optional<QStringList> fields =
        bomData ? distinctFields(r.outRows, bomData->fieldNames()) : std::nullopt;
    PartsListText text(r, fields.value_or(QStringList()), dialogs);
    const std::optional<QString> name = r.designName ? sv.design.Name() : std::nullopt;
    const std::optional<QString> title = r.designTitle ? sv.design.Title() : std::nullopt;
    if (const auto failure = text.header(name, title, values.chosenVariantName))
        return fail(*failure);
    progress.setProgress(60);
    if (const auto failure = text.headingLine())
        return fail(*failure);
    if (!fields)
        return fail(BomFailure::FieldName);
    progress.setProgress(70);
    QList<BomLine> lines = distinctLines(*fields, fill.rows);
    if (lines.isEmpty())
        return fail(BomFailure::EmptySelection);
    if (lines.size() > kMostLines)
        return fail(BomFailure::Generation);
    if (const auto failure = groupLines(lines, *fields, fill.rows))
        return fail(*failure);
    progress.setProgress(80);
    for (qsizetype n = 0; n < lines.size(); ++n)
        if (const auto failure = text.itemLine(int(n + 1), lines[n]))
            return fail(*failure);
    progress.setProgress(90);

    QList<NonFittedItem> nonFitted;
    if (r.nonFitList && filter) {
        const std::optional<QList<NonFittedItem>> items = readNonFitted(db, variant);
        if (!items)
            return fail(BomFailure::Generation);
        nonFitted = *items;
    }
    if (const auto failure = text.trailer(values, nonFitted))
        return fail(*failure);
    if (!writeWhole(file, text.lines()))
        return fail(BomFailure::Generation);
    progress.setProgress(95);

    // Shown in the text editor, the file name one argument.
    const QString editor = r.editorPath.isEmpty() ? desktopOpener() : r.editorPath;
    if (!sv.launcher.start(editor, {r.fileName})) {
        showBomFailure(BomFailure::Display, dialogs, r.editorPath);
        progress.setBusy(false);
        return PartsListEnd::NotShown;
    }
    progress.showProgress(false);
    progress.setStatus(QStringLiteral("Ready"));
    progress.setBusy(false);
    return PartsListEnd::Written;
}

}  // namespace hexlet
