#pragma once
// The Parts List settings file (*.sts): the output list, the format switches and the chosen variant of the Parts
// List panel. The reader is positional: it relies on the exact line order the writer produces.

#include "partslist/outputlist.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace hexlet {

class Dialogs;

// The switches in the file's order: Design Name, Design Title, Date, Time, Field Names, Quantity summary, Cost
// summary, Item Number, Non-fit items list. Values as check boxes hold them: 0 clear, 1 ticked, 2 greyed.
inline constexpr int kSettingsSwitches = 9;
QStringList settingsSwitchKeys();  // "IncDesName" .. "IncNonFitList"

struct PartsListSettings {
    QList<OutRow> rows;  // the output list, row 0 first
    bool csv = false;    // BOMFormat(0) "Comma Separated Variable (CSV)" selected, else "Column"
    std::array<int, kSettingsSwitches> switches{};
    QString variant;     // the text of VariantList
};

// The file's lines (each written with CR LF), `created` as the second line's date and time.
QStringList settingsFileLines(const PartsListSettings& settings, const QDateTime& created);

struct SaveSettingsRequest {
    QString bomFileName;  // txtBOMFileName: the settings file's default name is made from it
    QString settingsDir;  // SettingsDir, the dialog's initial folder
    PartsListSettings settings;
};
// Asks for the file name (proposing the Parts List file's name with "sts" for its last three characters) and
// writes the file whole, replacing an existing one without a question. Cancel or an empty name writes nothing.
void SaveSettingsFile(const SaveSettingsRequest& request, Dialogs& dialogs,
                      const QDateTime& now = QDateTime::currentDateTime());

// Where the reader puts what it reads, as it reads it: what a step has set stays set when a later step fails.
class SettingsTarget {
public:
    virtual ~SettingsTarget() = default;
    // Empties the texts of the output list's rows; the rows stay.
    virtual void clearOutListTexts() = 0;
    // Puts `row` into row `index`, overwriting an existing row or appending one past the last.
    virtual void setOutRow(int index, const OutRow& row) = 0;
    virtual void setCsvFormat(bool csv) = 0;
    virtual void setSwitch(int index, int value) = 0;
    // The variant list's text; the first entry equal to it ignoring case becomes the chosen one.
    virtual void setVariant(const QString& text) = 0;
};

// The open dialog of "Load settings "; no value after Cancel or an empty name.
std::optional<QString> askSettingsFile(const QString& initialFolder, Dialogs& dialogs);

// Reads the settings file `path` into `target`, reporting a refused or unreadable file. The field keys read are
// kept as text; the Parts List writer checks each against BOMData's fields before it names one in SQL.
void readSettingsFile(const QString& path, SettingsTarget& target, Dialogs& dialogs);

// A target that collects what was read into a value; `value.rows` stands for the output list's rows.
class SettingsValueTarget final : public SettingsTarget {
public:
    PartsListSettings value;
    void clearOutListTexts() override;
    void setOutRow(int index, const OutRow& row) override;
    void setCsvFormat(bool csv) override { value.csv = csv; }
    void setSwitch(int index, int v) override { value.switches[size_t(index)] = v; }
    void setVariant(const QString& text) override { value.variant = text; }
};

}  // namespace hexlet
