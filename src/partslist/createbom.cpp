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
#include "platform/uncheckedwrites.h"
#include "platform/valuekind.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <future>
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
    // The run made every value itself: where each is certain to pass its field's check, the engine does not
    // check them again row by row.
    const bool allPass = std::all_of(rows.cbegin(), rows.cend(), [&](const BomRow& row) {
        for (const int p : positions)
            if (!passesFieldCheck(all.fields[p].type, row[p]))
                return false;
        return true;
    });
    std::optional<UncheckedWrites> unchecked;
    if (allPass)
        unchecked.emplace(db);
    TransactionGuard guard(db, TransactionGuard::OnExit::Commit);
    if (!guard.begun())
        return false;
    EngineStatement insert;
    if (!insert.prepare(db, QStringLiteral("INSERT INTO BOMData (%1) VALUES (%2)")
                                .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
        return false;
    // A value stays bound after each run: a NULL bound already is not bound again, nor is a text whose very
    // characters (shared between rows, which all stay as they are while they are stored) were bound last.
    struct Bound {
        bool null = false;
        const QChar* text = nullptr;
        qsizetype size = -1;
    };
    std::vector<Bound> bound(size_t(positions.size()));
    for (const BomRow& row : rows) {
        for (int i = 0; i < positions.size(); ++i) {
            const QVariant& v = row[positions[i]];
            Bound& b = bound[size_t(i)];
            if (const QString* held = heldText(v)) {
                const QString& text = *held;
                if (!text.isNull()) {
                    if (b.text == text.constData() && b.size == text.size())
                        continue;
                    insert.bindText(i + 1, text);  // no copy on the way
                    b = {false, text.constData(), text.size()};
                    continue;
                }
            }
            const bool isNull = isNullValue(v);
            if (isNull && b.null)
                continue;
            insert.bindValue(i + 1, v);
            b = {isNull, nullptr, -1};
        }
        if (!guard.beginWrite() || !insert.run())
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

// Messages kept to be shown later, in their order, each answered "OK" meanwhile: for the work done while the
// rows are stored, whose messages only inform.
class HeldMessages final : public Dialogs {
public:
    Answer message(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons) override
    {
        held_.append({text, title, icon, buttons});
        return Answer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }

    void show(Dialogs& dialogs) const
    {
        for (const Held& m : held_)
            dialogs.message(m.text, m.title, m.icon, m.buttons);
    }

private:
    struct Held {
        QString text;
        QString title;
        MessageIcon icon;
        MessageButtons buttons;
    };
    QList<Held> held_;
};

// The item lines: the distinct lines with their groups gathered, written out. A failure that ends the run comes
// either before any line is written (`linesFailure`) or while they are written (`writeFailure`, with the
// messages the lines before it gave).
struct ItemLines {
    std::optional<BomFailure> linesFailure;
    std::optional<BomFailure> writeFailure;
    QStringList lines;
    HeldMessages messages;
};

void writeItemLines(ItemLines& out, const PartsListRequest& r, const QStringList& fields, const QList<BomRow>& rows)
{
    QList<BomLine> lines = distinctLines(r.outRows, fields, rows);
    if (lines.isEmpty()) {
        out.linesFailure = BomFailure::EmptySelection;
        return;
    }
    if (lines.size() > kMostLines) {
        out.linesFailure = BomFailure::Generation;
        return;
    }
    if ((out.linesFailure = groupLines(lines, fields, rows)))
        return;
    PartsListText text(r, fields, out.messages);
    for (qsizetype n = 0; n < lines.size() && !out.writeFailure; ++n)
        out.writeFailure = text.itemLine(int(n + 1), lines[n]);
    out.lines = text.lines();
}

// The variant the box names: the selected entry while the box shows its text, else the first entry the text names
// (ignoring case); -1 when the text names none, whatever entry was selected before it was typed.
int namedVariant(const PartsListRequest& r)
{
    const auto names = [&r](int i) {
        return QString::compare(r.variants[i], r.chosenVariantText, Qt::CaseInsensitive) == 0;
    };
    if (r.chosenVariant >= 0 && r.chosenVariant < r.variants.size() && names(r.chosenVariant))
        return r.chosenVariant;
    for (int i = 0; i < r.variants.size(); ++i)
        if (names(i))
            return i;
    return -1;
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
    const int chosen = namedVariant(r);
    if (filter && chosen < 0) {
        dialogs.message(QStringLiteral("Please select a Variant name"), QStringLiteral("Selection Error"),
                        MessageIcon::Information, MessageButtons::Ok);
        progress.setBusy(false);
        return PartsListEnd::Stopped;
    }
    const int variant = filter ? chosen + 1 : 1;
    RunValues values;
    values.chosenVariantName = filter ? r.variants[chosen] : QStringLiteral("All");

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
    const std::optional<DesignDataRows> designRows = readDesignData(db, variant, filter, userAttributes);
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
    // The item lines are made from the rows in memory while the rows are stored; neither changes them.
    const std::optional<TableDef> bomData = db.table(QStringLiteral("BOMData"));
    const std::optional<QStringList> fields =
        bomData ? distinctFields(r.outRows, bomData->fieldNames()) : std::nullopt;
    ItemLines items;
    std::future<void> writing = std::async(std::launch::async, [&] {
        if (fields)
            writeItemLines(items, r, *fields, fill.rows);
    });
    const bool stored = storeRows(db, fill.rows);
    writing.get();  // what the lines' work threw is thrown here
    if (!stored)
        return fail(BomFailure::Fill);
    progress.setProgress(50);

    // The file: made whole beside its place, and put in place only once it is complete.
    QSaveFile file(r.fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(BomFailure::FileOpen);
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
    if (items.linesFailure)
        return fail(*items.linesFailure);
    progress.setProgress(80);
    // The boxes the item lines gave, shown now, as they were written.
    items.messages.show(dialogs);
    if (items.writeFailure)
        return fail(*items.writeFailure);
    text.append(items.lines);
    progress.setProgress(90);

    QList<NonFittedItem> nonFitted;
    if (r.nonFitList && filter) {
        const std::optional<QList<NonFittedItem>> listed = readNonFitted(db, variant);
        if (!listed)
            return fail(BomFailure::Generation);
        nonFitted = *listed;
    }
    if (const auto failure = text.trailer(values, nonFitted))
        return fail(*failure);
    if (!writeWhole(file, text.lines()))
        return fail(BomFailure::Generation);
    progress.setProgress(95);

    // Shown in the text editor, the file's absolute path one argument, so that a name such as "--version.bom"
    // never reads as an option.
    const QString editor = r.editorPath.isEmpty() ? desktopOpener() : r.editorPath;
    if (!sv.launcher.start(editor, {QFileInfo(r.fileName).absoluteFilePath()})) {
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
