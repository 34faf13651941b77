#pragma once
// The Variant table's procedures that talk to the user and to Cadstar, on the table value: "Scan Design",
// "Add Selection", "Add Variant" and "Apply variants to design". The caller has run the connection step where a
// procedure needs it and passes the design it left; each procedure reports its own failures and leaves the table
// as far as it got.

#include "cadstar/automation.h"
#include "cadstar/varianttable.h"

#include <QString>

namespace hexlet {

class Dialogs;
class ProgressSink;

// "Scan Design" after the connection step: rebuilds the table from the design's "stv_" attributes. Without a
// connection the table is kept (and a schematic ends the scan silently).
void scanDesignVariants(VariantTable& table, const cadstar::Design& design, bool connected, Dialogs& dialogs,
                        ProgressSink& progress);
// "Add Selection" after a successful connection step: appends the components selected in Cadstar.
void addSelectionToVariants(VariantTable& table, const cadstar::Design& design, Dialogs& dialogs,
                            ProgressSink& progress);
// "Add Variant": asks for the name and adds the column with every cell fitted. The column added, or -1.
int addVariant(VariantTable& table, Dialogs& dialogs, const QString& fitted);
// "Apply variants to design": writes every row's cells as "stv_" attributes of its component ("." removes them).
void applyVariantsToDesign(const VariantTable& table, const cadstar::Design& design, Dialogs& dialogs,
                           ProgressSink& progress);

}  // namespace hexlet
