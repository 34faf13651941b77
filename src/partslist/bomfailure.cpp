/*
 * Turns the phase in which a Parts List run failed into a title, a text and an icon, and shows
 * them in a single message with an Ok button. It only reports: nothing is returned, so stopping or
 * cleaning up is left to the caller.
 */
#include "partslist/bomfailure.h"

#include "platform/dialogs.h"

namespace hexlet {

void showBomFailure(BomFailure failure, Dialogs& dialogs, const QString& editorPath)
{
    QString text;
    QString title;
    // Critical holds for every failure except Display, which lowers it to Information.
    MessageIcon icon = MessageIcon::Critical;
    // There is no default branch: a new BomFailure value needs its own case here, or the message
    // would come up with an empty title and text.
    switch (failure) {
    case BomFailure::Generation:
        title = QStringLiteral("Export Error");
        text = QStringLiteral("An error occurred attempting to generate the parts list output\n"
                              "Please check that another user is not currently generating a\n"
                              "parts list output");
        break;
    case BomFailure::Variant:
        title = QStringLiteral("Variant Error");
        text = QStringLiteral("An error occurred detecting the Variant name, please check selection.\n"
                              "If you have added Variants since creating a Settings file, select the\n"
                              "Variant then save the settings file again to include the new value");
        break;
    case BomFailure::Fill:
        title = QStringLiteral("Add Part Error");
        text = QStringLiteral("An error occurred attempting to add a part to the database");
        break;
    case BomFailure::FileOpen:
        title = QStringLiteral("File Access Error");
        text = QStringLiteral("An error occurred opening the output file");
        break;
    case BomFailure::FieldName:
        title = QStringLiteral("Mismatched Field Name Error");
        text = QStringLiteral("Fields in output list do not match names in field list\n"
                              "Please clear and reset the output list and try again\n"
                              "\n"
                              "If you loaded a Settings file please save it again\n"
                              "after resetting the output list");
        break;
    case BomFailure::EmptySelection:
        title = QStringLiteral("Process Error");
        text = QStringLiteral("No matching data found for the selected Variant");
        break;
    case BomFailure::LineLookup:
        // Generation has the same title, so only the text tells the two failures apart.
        title = QStringLiteral("Export Error");
        text = QStringLiteral("An error occurred generating the parts list output. Please check that\n"
                              "Part Names have been assigned in the design and that either the\n"
                              "the Part_Name or Part_Number have been included in the output list");
        break;
    case BomFailure::Display:
        title = QStringLiteral("File Display Error");
        icon = MessageIcon::Information;
        // The first literal ends with a line break and an opening quote, and the one after the
        // path starts with the closing quote. With "C:/ed.exe" the second line begins 'C:/ed.exe'
        // is correctly set up.
        text = QStringLiteral("Could not display the Parts List file. Please check the Text Editor application\n'")
               + editorPath + QStringLiteral("' is correctly set up on the User tab of the Setup menu");
        break;
    }
    // The one place where a message is shown; each case only fills in the variables and breaks to
    // here.
    dialogs.message(text, title, icon, MessageButtons::Ok);
}

}  // namespace hexlet
