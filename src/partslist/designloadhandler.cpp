/*
 * Runs a design load from one button whose caption doubles as its state: "Stop" means a load is
 * under way. A click gathers the preferences into a request and hands LoadDesignData an adapter,
 * through which the load fills the panel's lists and can ask about a stop or a closing window. A
 * second click, arriving while the first is still inside the load, only puts the caption back,
 * which the adapter reports as the stop signal. After the load, certain settings on a design with
 * variants lead to a question and perhaps another run.
 */
#include "partslist/designloadhandler.h"

#include "cadstar/cadstarcontrols.h"
#include "cadstar/connection.h"
#include "cadstar/designload.h"
#include "libimport/libraryimport.h"
#include "partslist/partslistpanel.h"
#include "platform/dialogs.h"
#include "platform/progresssink.h"
#include "shell/selector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QListWidget>
#include <QPushButton>

namespace hexlet {

namespace {

const QString kLoadCaption = QStringLiteral("Load Design data");
const QString kStopCaption = QStringLiteral("Stop");

// Notices the main window's close while the load runs; the close itself goes on as always.
class CloseWatch final : public QObject {
public:
    explicit CloseWatch(QObject* window) : window_(window) { window_->installEventFilter(this); }
    ~CloseWatch() override { window_->removeEventFilter(this); }
    bool closed = false;

protected:
    // Returning false passes the event on, so the window still closes; the flag alone tells the
    // load and the click handler about it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Close)
            closed = true;
        return false;
    }

private:
    QObject* window_;
};

class PanelOfLoad final : public DesignLoadPanel {
public:
    PanelOfLoad(Selector& s, PartsListPanel& p, const CloseWatch& close) : s_(s), p_(p), close_(close) {}

    void resetFieldLists() override
    {
        p_.AttribList->clear();
        p_.AttribList->addItems(FieldList::fixedEntries());
        // Must match the number of entries just added: user attributes appended later start at
        // index 8, which FieldList::key turns into UserAttrib0.
        s_.state().FixedFieldCount = 8;
        p_.showOutList(OutListState::emptyState());
        s_.VariantList->clear();
        s_.VariantList->setEditText(QString());
    }
    void addAttribEntry(const QString& name) override { p_.AttribList->addItem(name); }
    void addVariantEntry(const QString& name) override
    {
        s_.VariantList->addItem(name);
        // Each added name becomes the current one, so the variant added last ends up selected.
        s_.VariantList->setCurrentIndex(s_.VariantList->count() - 1);
        s_.VariantList->setEditText(name);
    }
    void setLoadCaption(const QString& caption) override { p_.btnLoadDesignData->setText(caption); }
    // True once the button has its load caption back. The click handler sets "Stop" before the
    // load starts, so a nested click that restores the caption shows up here.
    bool stopClicked() const override
    {
        return p_.btnLoadDesignData->text().compare(kLoadCaption, Qt::CaseInsensitive) == 0;
    }
    bool windowClosing() const override { return close_.closed; }
    bool columnFormat() const override { return p_.BOMFormat[1]->isChecked(); }
    void setBomFileName(const QString& name) override { p_.txtBOMFileName->setText(name); }
    void loadSettingsFile(const QString& path) override
    {
        // A local copy, so nothing LoadSettingsFile does to the string reaches the caller's path.
        QString name = path;
        p_.LoadSettingsFile(name);
    }
    void enableOutput(bool enabled) override { p_.enableOutput(enabled); }
    void updateLibraries() override
    {
        // The Import/Export panel comes to the front through its tab, so that the tab shown is the panel shown
        // and a later click on the Parts List tab brings that panel back.
        s_.selectTab(Selector::TabImportExport);
        // The Import/Export panel's "Update existing": the file chooser, then the update of its library.
        LocateLibraryFile(s_);
        UpdateExistingLibrary(s_);
    }

private:
    Selector& s_;
    PartsListPanel& p_;
    const CloseWatch& close_;
};

bool ticked(const QCheckBox* box) { return Selector::checkValue(box) == 1; }

}  // namespace

void btnLoadDesignData_Click(Selector& s, PartsListPanel& panel, CadstarState& cadstar)
{
    if (panel.btnLoadDesignData->text() == kStopCaption) {
        // A load runs and this click came through its pause; the load notices the caption at its next component.
        panel.btnLoadDesignData->setText(kLoadCaption);
        s.progress().setStatus(QStringLiteral("Stopped"));
        s.progress().setBusy(false);
        return;
    }
    // Set before the load starts, so that a click delivered during it takes the branch above
    // instead of starting a second load.
    panel.btnLoadDesignData->setText(kStopCaption);

    AppState& state = s.state();
    DesignLoadRequest request;
    request.crossCheckParts = ticked(s.chkCrossCheckParts);
    request.updateAttributes = ticked(s.chkUpdateAttributes);
    request.fittedName = state.FittedName;
    request.notFittedName = state.NotFittedName;
    for (int i = 0; i < s.PartType->count(); ++i)
        request.libraries << s.PartType->item(i)->text();

    // Passed on uncalled, so LoadDesignData decides when to connect. The fields are read after
    // ConnectToCadstar returns and so reflect its outcome.
    const auto connect = [&s, &cadstar] {
        ConnectToCadstar(s, cadstar);
        return ConnectedDesign{cadstar.CadstarConnected, cadstar.CadstarDesign, cadstar.DesignPath};
    };
    // Declared before target, which keeps a reference to it, and therefore destroyed after it.
    CloseWatch close(&s);
    PanelOfLoad target(s, panel, close);
    state.DesignLoadRunning = true;
    LoadDesignData(request, connect, state.EngineeringDb, state.CurrentRecordset, s.dialogs(), s.progress(), target);
    state.DesignLoadRunning = false;
    if (close.closed)
        return;  // the program is ending: nothing more is asked

    // Any one of these three boxes being ticked is enough to skip the question.
    if (s.VariantList->count() >= 1 && !ticked(panel.chkAllVariants) && !ticked(s.chkUpdateAttributes) &&
        !ticked(s.chkCrossCheckParts)) {
        const Answer a = s.dialogs().message(
            QStringLiteral("Your Preferences are set to disable cross-checking and  attribute update.\n"
                           "\n"
                           "As this design contains Variants these settings may cause some parts to \n"
                           "be listed twice in the Parts List\n"
                           "Do you want to enable these options and reload design data now?"),
            QStringLiteral("Caution: Inconsistent Settings Detected"), MessageIcon::None, MessageButtons::YesNo);
        if (a == Answer::Yes) {
            Selector::setCheckValue(s.chkCrossCheckParts, 1);
            Selector::setCheckValue(s.chkUpdateAttributes, 1);
            // With both boxes now ticked, the nested call cannot ask the question again. It starts
            // a load only if the caption is no longer "Stop".
            btnLoadDesignData_Click(s, panel, cadstar);
        }
    }
}

}  // namespace hexlet
