/*
 * Ties each preference field to its widget through constant tables of member pointers and copies
 * values both ways. The constructor reads the design-time states and then connects the handlers
 * that store later changes; show writes a value into its control and take reads a text box back.
 * The search fields and update boxes live in arrays, so show reaches them by arithmetic on the
 * keys. The Selector must have created its controls before this object is made, because the
 * constructor dereferences them.
 */
#include "shell/preferencecontrols.h"

#include "shell/preferencevalues.h"
#include "shell/selector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace hexlet {

namespace {

// Both pointers are pointers to members: s_.*t.box gives the widget and values_.*t.value the field
// it belongs to.
struct TextBinding {
    PreferenceKey key;
    QLineEdit* Selector::*box;
    QString Preferences::*value;
    bool storedOnChange;  // the box's Change handler copies its text into the value
};

// A row here is enough for show, take and, if its flag is true, connectHandlers. The constructor
// picks out FitName and OmitName by their value pointers.
const TextBinding kTexts[] = {
    {PreferenceKey::DatabasePath, &Selector::Databasename, &Preferences::DatabasePath, false},
    {PreferenceKey::BrowserPath, &Selector::Browser, &Preferences::BrowserPath, true},
    {PreferenceKey::ViewerPath, &Selector::PDFViewer, &Preferences::ViewerPath, true},
    {PreferenceKey::EditorPath, &Selector::TextEditor, &Preferences::EditorPath, true},
    {PreferenceKey::SettingsDir, &Selector::SettingsPath, &Preferences::SettingsDir, true},
    {PreferenceKey::LibrariesDir, &Selector::LibrariesPath, &Preferences::LibrariesDir, true},
    {PreferenceKey::FitName, &Selector::FitName, &Preferences::FitName, true},
    {PreferenceKey::OmitName, &Selector::OmitName, &Preferences::OmitName, true},
    {PreferenceKey::CurrentUserName, &Selector::UserName, &Preferences::CurrentUserName, true},
};

struct CheckBinding {
    PreferenceKey key;
    QCheckBox* Selector::*box;
    // An int, so that the greyed state 2 survives the way into the control and back.
    int Preferences::*value;
};

const CheckBinding kChecks[] = {
    {PreferenceKey::ReplaceQuestionMark, &Selector::ReplaceQuestionMark, &Preferences::ReplaceQuestionMark},
    {PreferenceKey::AutoLoadDesign, &Selector::chkAutoLoadDesign, &Preferences::AutoLoadDesign},
    {PreferenceKey::CrossCheckParts, &Selector::chkCrossCheckParts, &Preferences::CrossCheckParts},
    {PreferenceKey::ComplexSearch, &Selector::chkComplexSearch, &Preferences::ComplexSearch},
    {PreferenceKey::UpdateAttributes, &Selector::chkUpdateAttributes, &Preferences::UpdateAttributes},
};

// An option pair whose first option stands for true.
struct OptionBinding {
    PreferenceKey key;
    std::array<QRadioButton*, 2> Selector::*pair;
    bool Preferences::*value;
};

const OptionBinding kOptions[] = {
    {PreferenceKey::ReplaceWithSpace, &Selector::ReplaceQMark, &Preferences::ReplaceWithSpace},
    {PreferenceKey::AssocReportCsv, &Selector::TabFileFormat, &Preferences::AssocReportCsv},
    {PreferenceKey::StartPartsList, &Selector::StartUp, &Preferences::StartPartsList},
};

// Returns the first row with the key, or null, which lets show go on to the next table. The
// pointer leads into a constant table and stays valid.
template <typename Binding, size_t N>
const Binding* find(const Binding (&table)[N], PreferenceKey key)
{
    for (const Binding& b : table)
        if (b.key == key)
            return &b;
    return nullptr;
}

// Relies on the keys of a group being consecutive in the enum: SearchField3 counted from
// SearchField1 gives 2.
int index(PreferenceKey key, PreferenceKey first) { return static_cast<int>(key) - static_cast<int>(first); }

// SearchField3 between SearchField1 and SearchField4 gives 2 and -1, so it is inside; BrowserPath
// gives 4 and 1, so it is outside.
bool inRange(PreferenceKey key, PreferenceKey first, PreferenceKey last)
{
    return index(key, first) >= 0 && index(key, last) <= 0;
}

}  // namespace

// The Selector becomes the QObject parent and so deletes this object. Text boxes other than the
// two variant names are not read here, so their design-time texts do not reach the values at this
// point.
PreferenceControls::PreferenceControls(Selector& s, Preferences& values) : QObject(&s), s_(s), values_(values)
{
    // The control file saves these controls' states as they stand at design time unless it gives others.
    for (const TextBinding& t : kTexts)
        if (t.value == &Preferences::FitName || t.value == &Preferences::OmitName)
            values_.*t.value = (s_.*t.box)->text();
    for (const CheckBinding& c : kChecks)
        values_.*c.value = Selector::checkValue(s_.*c.box);
    for (const OptionBinding& o : kOptions)
        values_.*o.value = (s_.*o.pair)[0]->isChecked();
    const auto boxes = s_.updateFieldBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        values_.UpdateFields[i] = Selector::checkValue(boxes[i]);
    connectHandlers();
}

void PreferenceControls::connectHandlers()
{
    for (const TextBinding& t : kTexts) {
        if (!t.storedOnChange)
            continue;
        const auto value = t.value;
        connect(s_.*t.box, &QLineEdit::textChanged, this, [this, value](const QString& text) { values_.*value = text; });
    }
    for (const CheckBinding& c : kChecks) {
        QCheckBox* box = s_.*c.box;
        const auto value = c.value;
        connect(box, &QCheckBox::stateChanged, this, [this, box, value] { values_.*value = Selector::checkValue(box); });
    }
    for (const OptionBinding& o : kOptions) {
        QRadioButton* first = (s_.*o.pair)[0];
        const auto value = o.value;
        // A switch toggles both buttons, and either handler reads the first one, so the value ends
        // at that button's final state.
        for (QRadioButton* r : s_.*o.pair)
            connect(r, &QRadioButton::toggled, this, [this, first, value] { values_.*value = first->isChecked(); });
    }
    const auto boxes = s_.updateFieldBoxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        QCheckBox* box = boxes[i];
        connect(box, &QCheckBox::stateChanged, this, [this, box, i] { values_.UpdateFields[i] = Selector::checkValue(box); });
    }
}

void PreferenceControls::show(PreferenceKey key)
{
    if (const TextBinding* t = find(kTexts, key)) {
        (s_.*t->box)->setText(values_.*t->value);
    } else if (const CheckBinding* c = find(kChecks, key)) {
        Selector::setCheckValue(s_.*c->box, values_.*c->value);
    } else if (const OptionBinding* o = find(kOptions, key)) {
        (s_.*o->pair)[values_.*o->value ? 0 : 1]->setChecked(true);
    } else if (inRange(key, PreferenceKey::SearchField1, PreferenceKey::SearchField4)) {
        // Zero-based: SearchField3 gives 2, the third combo box and the third stored name.
        const int n = index(key, PreferenceKey::SearchField1);
        s_.FieldCombo[n]->setEditText(values_.SearchField[n]);
    } else if (inRange(key, PreferenceKey::UpdateField0, PreferenceKey::UpdateField6)) {
        const int n = index(key, PreferenceKey::UpdateField0);
        Selector::setCheckValue(s_.updateFieldBoxes()[n], values_.UpdateFields[n]);
    }
}

// Works for DatabasePath too, although typing in that box stores nothing. Keys of check boxes,
// options and search fields are ignored.
void PreferenceControls::take(PreferenceKey key)
{
    if (const TextBinding* t = find(kTexts, key))
        values_.*t->value = (s_.*t->box)->text();
}

}  // namespace hexlet
