#pragma once
// The ways a Parts List run can fail, each with the message it shows, by the phase it fails in.

#include <QString>

namespace hexlet {

class Dialogs;

enum class BomFailure {
    Generation,      // "Export Error": the heading, the lines, the trailer, closing the file
    Variant,         // "Variant Error": reading DesignData for the chosen variant
    Fill,            // "Add Part Error": filling BOMData, the refresh from the libraries, the pruning
    FileOpen,        // "File Access Error": opening the file, the header items
    FieldName,       // "Mismatched Field Name Error": a field key BOMData does not have
    EmptySelection,  // "Process Error": no line to write
    LineLookup,      // "Export Error": the rows of the first line cannot be looked up
    Display,         // "File Display Error": the text editor cannot be started
};

// Shows the failure's message. `editorPath` is named by the display failure.
void showBomFailure(BomFailure failure, Dialogs& dialogs, const QString& editorPath);

}  // namespace hexlet
