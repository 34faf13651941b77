/*
 * Carries variant data between the table and the design: variant "A" of a component is its
 * attribute "stv_A", and the value is the cell's text. Scanning walks the components and adds rows
 * and columns as variants turn up, then fills in missing part names; applying goes the other way,
 * row by row. Cadstar calls return an optional or a bool, and a failure that matters ends the work
 * with a message while the changes made so far stay. A guard object puts the progress bar and
 * pointer back when a procedure returns.
 */
#include "cadstar/variantprocedures.h"

#include "platform/dialogs.h"
#include "platform/progresssink.h"

namespace hexlet {

namespace {

const QString kVariantPrefix = QStringLiteral("stv_");

// Ends long work: the progress bar hidden (where it was shown) and the normal pointer back.
struct WorkEnd {
    ProgressSink& progress;
    bool hideBar;
    // Runs on every way out of the function that holds it, which is why the failure branches below
    // return without any cleanup of their own.
    ~WorkEnd()
    {
        if (hideBar)
            progress.showProgress(false);
        progress.setBusy(false);
    }
};

// Stops at 95, so the bar is never full while work goes on; 3 of 8 gives 285 / 8 = 35. The 64-bit
// arguments keep the product from overflowing, and a total of 0 gives 0 instead of a division by
// zero.
int percentOf(qint64 done, qint64 total) { return total > 0 ? int(95 * done / total) : 0; }

// The scan's walk; false at the first failure.
bool scanComponents(VariantTable& table, cadstar::ComponentList& list, qint32 total, ProgressSink& progress)
{
    cadstar::Component component;
    qint64 count = 0;
    for (;;) {
        // The answer has three cases: empty when Cadstar failed, false at the end of the list,
        // true when `component` was filled. The attribute walk below follows the same pattern.
        const std::optional<bool> more = list.Next(component);
        if (!more)
            return false;
        if (!*more)
            return true;
        progress.setProgress(percentOf(++count, total));
        std::optional<cadstar::AttributeList> attributes = component.GetAttributes();
        if (!attributes)
            return false;
        if (attributes->isNothing())
            continue;
        std::optional<QString> reference;  // read when the component first shows a variant
        // Stays -1 until the component shows a usable variant, so components without one get no
        // row and their names are not read.
        int row = -1;
        cadstar::Attribute attribute;
        for (;;) {
            const std::optional<bool> next = attributes->Next(attribute);
            if (!next)
                return false;
            if (!*next)
                break;
            const std::optional<QString> name = attribute.GetName();
            if (!name)
                return false;
            // The prefix matches in any case and is then cut off by length: "STV_Lite" gives the
            // variant "Lite", while a bare "stv_" gives an empty name and is skipped below.
            if (!name->startsWith(kVariantPrefix, Qt::CaseInsensitive))
                continue;
            const QString variant = name->mid(kVariantPrefix.size());
            const std::optional<QString> value = attribute.Value();
            if (!value)
                return false;
            // Tested before any row or column is made. A component whose variant attributes all
            // hold "." therefore leaves no trace in the table.
            if (*value == kNoEntry || variant.isEmpty())
                continue;
            if (!reference) {
                reference = component.Name();
                if (!reference)
                    return false;
                // A component met earlier in the walk already has a row, so its further
                // appearances add to that row instead of making a second one.
                row = table.rowOf(*reference);
            }
            if (row < 1) {
                const std::optional<QString> partName = component.GetPartName();
                if (!partName)
                    return false;
                row = table.addRow(*reference, *partName);
            }
            // The lookup ignores case, so "stv_Lite" and "stv_LITE" share a column, which keeps
            // the spelling met first.
            int column = table.columnOf(variant);
            if (column < 0)
                column = table.addColumn(variant);
            // When the same variant turns up again for the same reference, the later value
            // replaces the earlier one.
            table.setCell(row, column, *value);
        }
    }
}

// Rows without a part name take the first part name that is not empty among the drawings of their component, as
// the design load takes it: a schematic draws a component once per appearance, and the drawing that made the row
// may have none. Walks the design again only while such a row is left. False when Cadstar failed.
bool namePartlessRows(VariantTable& table, const cadstar::Design& design)
{
    // This count decides both whether a second walk is needed and when it can stop early.
    int partless = 0;
    for (int row = 1; row < table.rowCount(); ++row)
        partless += table.text(row, 1).isEmpty() ? 1 : 0;
    if (partless == 0)
        return true;
    std::optional<cadstar::ComponentList> list = design.GetComponents();
    if (!list)
        return false;
    cadstar::Component component;
    while (partless > 0) {
        const std::optional<bool> more = list->Next(component);
        if (!more)
            return false;
        // The end of the design with rows still unnamed is no failure; those rows keep an empty
        // part name.
        if (!*more)
            return true;
        const std::optional<QString> reference = component.Name();
        if (!reference)
            return false;
        const int row = table.rowOf(*reference);
        // Passes over components that have no row, because they showed no variant, and rows that
        // already have a name. Without the second test a later drawing could replace the name and
        // lower the count twice for one row.
        if (row < 1 || !table.text(row, 1).isEmpty())
            continue;
        const std::optional<QString> partName = component.GetPartName();
        if (!partName)
            return false;
        if (!partName->isEmpty()) {
            table.setPartName(row, *partName);
            --partless;
        }
    }
    return true;
}

// Every attribute of the component named `name` (ignoring case) removed; a component without an attribute list is
// passed over. False when Cadstar failed.
bool removeAttribute(const cadstar::Component& component, const QString& name)
{
    std::optional<cadstar::AttributeList> attributes = component.GetAttributes();
    if (!attributes)
        return false;
    if (attributes->isNothing())
        return true;
    cadstar::Attribute attribute;
    for (;;) {
        const std::optional<bool> next = attributes->Next(attribute);
        if (!next)
            return false;
        if (!*next)
            return true;
        const std::optional<QString> n = attribute.GetName();
        if (!n)
            return false;
        // DelAttribute is called only when the name matches, and its failure ends the walk.
        if (n->compare(name, Qt::CaseInsensitive) == 0 && !attribute.DelAttribute())
            return false;
    }
}

}  // namespace

void scanDesignVariants(VariantTable& table, const cadstar::Design& design, bool connected, Dialogs& dialogs,
                        ProgressSink& progress)
{
    progress.setBusy(true);
    const std::optional<qint32> type = design.GetType();
    // If the type could not be read, the comparison with 2 is false, so that case goes on to the
    // message below instead of ending silently.
    if (!connected && type == 2) {
        // Done by hand because the guard does not exist yet; the progress bar has not been shown
        // either.
        progress.setBusy(false);
        return;
    }
    WorkEnd end{progress, true};
    const auto failed = [&dialogs] {
        dialogs.message(QStringLiteral("Please ensure a design is open"), QStringLiteral("File Access Error"),
                        MessageIcon::Information);
    };
    progress.setProgress(0);
    progress.showProgress(true);
    // Nothing of the table is given up before the design can be read.
    std::optional<cadstar::ComponentList> list = connected ? design.GetComponents() : std::nullopt;
    // Left empty when there is no connection, no component list or no count, so that one test
    // covers all three.
    const std::optional<qint32> total = list ? list->GetCount() : std::nullopt;
    if (!total) {
        failed();
        return;
    }
    // From here on the old contents are gone: a failure later in the scan leaves the rows found up
    // to then.
    table.clear();
    progress.setStatus(QStringLiteral("Scanning design ..."));
    // The part names come second because they need the finished rows; when the walk fails they are
    // not tried.
    if (!scanComponents(table, *list, *total, progress) || !namePartlessRows(table, design)) {
        failed();
        return;
    }
    if (table.componentCount() == 0)
        dialogs.message(QStringLiteral("No variants found"), QStringLiteral("Variants Report"),
                        MessageIcon::Information);
    progress.showProgress(false);
    progress.setBusy(false);
    progress.setStatus(QStringLiteral("Ready"));
}

// Appends one row per selected component and leaves its variant cells empty. A failure partway
// keeps the rows already added.
void addSelectionToVariants(VariantTable& table, const cadstar::Design& design, Dialogs& dialogs,
                            ProgressSink& progress)
{
    progress.setProgress(0);
    progress.showProgress(true);
    progress.setBusy(true);
    WorkEnd end{progress, true};
    const auto failed = [&dialogs] {
        dialogs.message(QStringLiteral("An error occurred getting the current selection"),
                        QStringLiteral("Selection Error"), MessageIcon::Information);
    };
    if (!design.AllSheets(true)) {
        failed();
        return;
    }
    const std::optional<cadstar::SelectionList> selection = design.GetActiveSelection(128);
    const std::optional<qint32> count = selection ? selection->GetCount() : std::nullopt;
    if (!count) {
        failed();
        return;
    }
    // Items are numbered from 1 up to and including the count.
    for (qint32 i = 1; i <= *count; ++i) {
        progress.setProgress(percentOf(i, *count));
        const std::optional<cadstar::Component> item = selection->GetItem(qint16(i));
        const std::optional<QString> name = item ? item->Name() : std::nullopt;
        if (!name) {
            failed();
            return;
        }
        // Also catches a component that occurs twice in the selection, since its first occurrence
        // has just been added. The user is told and the loop goes on with the next item.
        if (table.rowOf(*name) >= 1) {
            dialogs.message(QStringLiteral("Part ") + *name + QStringLiteral(" has already been selected"),
                            QStringLiteral("Part Selection Warning"), MessageIcon::Information);
            continue;
        }
        const std::optional<cadstar::Part> part = item->GetPart();
        const std::optional<QString> partName = part ? part->GetName() : std::nullopt;
        // A part that cannot be read does not stop the work; the row just gets an empty part name.
        // A name of a single character counts as none: "X" becomes "", while "X1" is kept.
        table.addRow(*name, partName && partName->size() >= 2 ? *partName : QString());
    }
}

int addVariant(VariantTable& table, Dialogs& dialogs, const QString& fitted)
{
    // Without a component row there is no cell to fill, so the user is not asked.
    if (table.componentCount() == 0)
        return -1;
    // The limit counts the reference and part-name columns too: 15 variants make 17 columns and
    // allow one more, 16 make 18 and are refused. Only this procedure checks it; a scan adds as
    // many columns as the design has variants.
    if (table.columnCount() >= kMaxVariantColumns) {
        dialogs.message(QStringLiteral("Maximum number of variants is 16"),
                        QStringLiteral("Maximum Variant Count Exceeeded"), MessageIcon::Critical);
        return -1;
    }
    const std::optional<QString> name =
        dialogs.input(QStringLiteral("Enter the Variant name up to a maximum of 25 characters"),
                      QStringLiteral("Variant Name"), QString());
    if (name && name->size() > kMaxVariantNameLength) {
        dialogs.message(QStringLiteral("Variant name '") + *name + QStringLiteral("' exceeds 25 characters"),
                        QStringLiteral("Name Too Long"), MessageIcon::Information);
        return -1;
    }
    // No answer and an empty answer are treated alike and end without a message.
    if (!name || name->isEmpty())
        return -1;
    // The name is not compared with the existing ones. A repeated name gets a second column, and
    // lookups by name then find the new one.
    const int column = table.addColumn(*name);
    table.fillColumn(column, fitted);
    return column;
}

// Works through the rows in order and writes straight to the design. On a failure, the attributes
// already written or removed stay as they are.
void applyVariantsToDesign(const VariantTable& table, const cadstar::Design& design, Dialogs& dialogs,
                           ProgressSink& progress)
{
    progress.setBusy(true);
    progress.setProgress(0);
    progress.showProgress(true);
    WorkEnd end{progress, true};
    const auto failed = [&dialogs] {
        dialogs.message(QStringLiteral("An error occurred applying attributes to the design"),
                        QStringLiteral("File Access Error"), MessageIcon::Information);
    };
    const std::optional<cadstar::ComponentList> list = design.GetComponents();
    if (!list) {
        failed();
        return;
    }
    // Built once for all rows; the entry for column c is at c - kFirstVariantColumn, so column 2
    // uses names[0].
    std::vector<QString> names;
    for (int c = kFirstVariantColumn; c < table.columnCount(); ++c)
        names.push_back(kVariantPrefix + table.variant(c));
    const int rows = table.componentCount();
    for (int row = 1; row <= rows; ++row) {
        progress.setProgress(percentOf(row, rows));
        const QString reference = table.reference(row);
        cadstar::Component component;
        const std::optional<bool> found = list->Find(reference, component);
        if (!found) {
            failed();
            return;
        }
        // A component that the design lacks is reported and skipped, while an empty result from
        // Find ends the whole run.
        if (!*found) {
            dialogs.message(QStringLiteral("Part ") + reference + QStringLiteral(" was not found in design"),
                            QString(), MessageIcon::None);
            continue;
        }
        for (int c = kFirstVariantColumn; c < table.columnCount(); ++c) {
            const QString value = table.text(row, c);
            const QString& name = names[size_t(c - kFirstVariantColumn)];
            // Only "." asks for removal; any other text is written as the attribute's value, an
            // empty one included.
            const bool done = value == kNoEntry ? removeAttribute(component, name)
                                                : component.AddAttribute(name, value);
            if (!done) {
                failed();
                return;
            }
        }
    }
}

}  // namespace hexlet
