#include "cadstar/designload.h"

#include "cadstar/crosscheck.h"
#include "cadstar/workingtables.h"
#include "platform/dialogs.h"
#include "platform/enginestatement.h"
#include "platform/progresssink.h"
#include "platform/transactionguard.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <array>
#include <optional>
#include <vector>

namespace hexlet {

namespace {

const QString kLoadCaption = QStringLiteral("Load Design data");
const QString kReady = QStringLiteral("Ready");

constexpr int kMaxVariants = 16;
constexpr int kMaxUserAttributes = 10;
// A batch of rows holds at most about this much work before it moves into DesignData, so that what other seats
// see grows steadily and their own writes, which may come in between two batches, never wait long.
constexpr qint64 kBatchMs = 400;
// A batch moved at a pause of the walk waits for no other seat: what cannot be kept now is kept at a later pause.
constexpr int kPauseWaitMs = 0;
// The rows of the batch wait in a table of DesignData's own definition in a database in memory, attached to the
// connection under this name, where they meet DesignData's checks as they are stored; so no lock of the file is
// held while the batch grows, and a batch moves into DesignData in one short transaction.
const QString kBatchSchema = QStringLiteral("load_batch");

bool equalsIgnoringCase(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

int indexIgnoringCase(const QStringList& list, const QString& name)
{
    for (int i = 0; i < list.size(); ++i)
        if (equalsIgnoringCase(list[i], name))
            return i;
    return -1;
}

using Row = std::array<QVariant, kDesignDataColumns>;

enum Column {
    ComponentName = 0, PartName, PartNumber, Description, Comp, CompAlternate, Side,
    XPos = 35, YPos = 36, Angle = 37,
};

// The distinct combination of a row's part name and user attributes, as DISTINCT compares them (text ignoring
// case, NULL apart from every text).
QString combinationOf(const Row& row)
{
    QString key;
    for (int n = 1; n <= kMaxUserAttributes; ++n) {
        const QVariant& v = row[size_t(designDataUserAttribColumn(n))];
        key += v.isNull() ? QStringLiteral("\x01") : QLatin1Char('\x02') + engineCaseKey(v.toString());
        key += QLatin1Char('\x03');
    }
    return key;
}

struct StoredRow {
    QString partName;     // folded
    QString combination;
    int batch = 0;        // the batch it was stored in
};

class Load {
public:
    Load(const DesignLoadRequest& request, EngineDb& db, TableHold& currentRecordset, Dialogs& dialogs,
         ProgressSink& progress, DesignLoadPanel& panel)
        : request_(request), db_(db), currentRecordset_(currentRecordset), dialogs_(dialogs), progress_(progress),
          panel_(panel), check_(db, request.libraries)
    {
    }

    DesignLoadResult run(const std::function<ConnectedDesign()>& connect);

private:
    enum class Step { Next, Stop };

    Step component(cadstar::Component& c);
    bool classify(const QString& name, const QString& value);
    bool userAttribute(const QString& name, const QString& value);
    bool libraryUpdate(Row& row, const LibraryPartRecord& record, QStringList& added);
    bool store(const Row& row, const QString& key);
    bool prepareBatch();
    void endBatch();
    enum class Kept { Yes, Later, Never };
    // Moves the batch into DesignData and commits it, first trying again a commit that could not complete
    // before. `waitMs`: how long another seat's lock is waited for (negative: as long as a seat waits). Later:
    // another seat kept it from completing now, and the rows wait, in the batch or in the open transaction, for
    // the next try.
    Kept keepBatch(int waitMs);
    // Keeps what was stored so far before a box shows, at a stop and at every end, waiting for other seats as long
    // as a seat waits. False when it cannot: what was committed before stays, the rest is gone (the load fails).
    bool keepRows();
    // After a failure to keep them: the rows not yet committed are thrown away, and nothing more is kept.
    void letGoOfUnkept();
    // The database is closed under the load during its pause (another file opened in its place, or the
    // compaction): the rows stored so far are kept where they can be, the connection is let go, and the load
    // ends at its next step.
    void releaseConnection();
    // Shows a box once the rows are kept, so that no write transaction is open while it waits for the user.
    // When they cannot be kept the load fails instead (the general failure message) and there is no answer.
    std::optional<Answer> ask(const QString& text, const QString& title, MessageIcon icon,
                              MessageButtons buttons = MessageButtons::Ok)
    {
        if (!keepRows()) {
            fail();
            return std::nullopt;
        }
        return dialogs_.message(text, title, icon, buttons);
    }
    Step fail();
    Step end(LoadEnd e) { result_.end = e; return Step::Stop; }
    void windowAfterLoad();
    void endOfWalk();

    const DesignLoadRequest& request_;
    EngineDb& db_;
    TableHold& currentRecordset_;
    Dialogs& dialogs_;
    ProgressSink& progress_;
    DesignLoadPanel& panel_;
    PartLibraryCheck check_;

    DesignLoadResult result_;
    cadstar::Design design_;
    QString designPath_;
    bool schematic_ = false;
    std::optional<TransactionGuard> guard_;
    EngineStatement insert_;  // into the batch
    bool batchAttached_ = false;
    ConnectionUse use_;  // the walk's use of the connection, through its pauses
    bool connectionLost_ = false;
    QElapsedTimer batch_;
    int batchNumber_ = 0;     // batches moved into DesignData so far
    int batchRows_ = 0;       // rows in the batch
    int movedRows_ = 0;       // rows moved into DesignData and not yet committed
    int committedRows_ = 0;
    bool keepFailed_ = false;
    // Part names of rows of earlier batches, to be set in DesignData with the next batch (a schematic's repeat).
    std::vector<std::pair<QString, QString>> partNameUpdates_;  // component name, part name

    int total_ = 0;
    int walked_ = 0;
    int partless_ = 0;
    QStringList variants_;    // the entries of VariantList
    QStringList userNames_;   // the user-attribute name list: AttribList from FixedFieldCount on
    bool newLine_ = false;
    bool variantAccepted_ = false;

    // Per component.
    bool notFitted_ = false;
    std::vector<std::pair<int, QString>> pending_;

    QHash<QString, StoredRow> stored_;                 // folded component name -> its row
    QHash<QString, QSet<QString>> combinations_;       // folded part name -> the distinct combinations stored
};

DesignLoadResult Load::run(const std::function<ConnectedDesign()>& connect)
{
    const ConnectedDesign connected = connect();
    panel_.resetFieldLists();
    userNames_.clear();
    std::optional<qint32> type;
    if (connected.connected)
        type = connected.design.GetType();
    if (!type || (*type != 1 && *type != 2)) {
        panel_.setLoadCaption(kLoadCaption);
        return result_;
    }
    design_ = connected.design;
    designPath_ = connected.designPath;
    schematic_ = *type == 2;

    progress_.setBusy(true);
    progress_.setStatus(QStringLiteral("Loading data .."));
    const bool tableMade = CreateBOMDataTable(db_, dialogs_, [this] {
        progress_.setBusy(false);
        panel_.setLoadCaption(kLoadCaption);
        progress_.setStatus(kReady);
    });
    if (!tableMade) {
        result_.end = LoadEnd::TableRefused;
        return result_;
    }
    // Held for the whole walk, as an open recordset on the whole of BOMData.
    TableHold bomData = db_.hold(QStringLiteral("BOMData"));

    Step step = Step::Next;
    cadstar::ComponentList list;
    // Both tables are held from here on, or the load does not go on: another seat could drop them under it.
    bool listed = bomData.holds() && RecreateDesignData(db_, currentRecordset_)
                  && OpenDesignDataRecordset(db_, currentRecordset_);
    if (listed) {
        const std::optional<cadstar::ComponentList> components = design_.GetComponents();
        listed = components && !components->isNothing();
        if (listed)
            list = *components;
    }
    // Each batch's transaction begins when the batch moves into DesignData: no lock is held in between.
    guard_.emplace(db_, TransactionGuard::OnExit::Rollback, nullptr, TransactionGuard::Start::AtFirstWrite);
    if (!listed) {
        step = fail();
    } else {
        progress_.setProgress(0);
        progress_.showProgress(true);
        // Another procedure that opens the database again during a pause asks for the rows first, or takes the
        // connection away.
        use_ = db_.use({[this] { static_cast<void>(keepRows()); }, [this] { releaseConnection(); }});
        const std::optional<qint32> count = list.GetCount();
        if (!count || !prepareBatch())
            step = fail();
        else
            total_ = *count;
    }
    batch_.start();
    while (step == Step::Next) {
        cadstar::Component c;
        const std::optional<bool> more = list.Next(c);
        if (!more) {
            step = fail();
        } else if (!*more) {
            endOfWalk();
            step = Step::Stop;
        } else {
            step = component(c);
        }
    }
    // Every end has kept its rows before its box, or failed and let go of what it could not keep.
    if (result_.end != LoadEnd::Failed && result_.end != LoadEnd::WindowClosed && !keepRows())
        fail();
    result_.rowsStored = committedRows_;
    guard_.reset();
    endBatch();
    use_.end();
    bomData.release();
    if (result_.end != LoadEnd::Failed && result_.end != LoadEnd::VariantLimit &&
        result_.end != LoadEnd::AttributeLimit && result_.end != LoadEnd::Cancelled &&
        result_.end != LoadEnd::WindowClosed) {
        // The end path.
        progress_.setStatus(kReady);
        panel_.setLoadCaption(kLoadCaption);
        progress_.showProgress(false);
        progress_.setBusy(false);
        if (result_.end == LoadEnd::UpdateLibraries)
            panel_.updateLibraries();
    }
    return result_;
}

void Load::windowAfterLoad()
{
    progress_.showProgress(false);
    panel_.setLoadCaption(kLoadCaption);
    progress_.setStatus(kReady);
    progress_.setBusy(false);
}

Load::Step Load::fail()
{
    // The rows stored so far stay when they can be kept; what cannot be kept is let go before the box shows.
    static_cast<void>(keepRows());
    dialogs_.message(QStringLiteral("Could not complete this operation. Please check Cadstar is running and a valid design \n"
                                    "is loaded, or that another user is not currently generating a Parts List output"),
                     QStringLiteral("OLE Access Error"), MessageIcon::Information);
    windowAfterLoad();
    return end(LoadEnd::Failed);
}

bool Load::prepareBatch()
{
    if (!db_.exec(QStringLiteral("ATTACH DATABASE ':memory:' AS %1").arg(kBatchSchema)))
        return false;
    batchAttached_ = true;
    QString statement = designDataEngineStatement();
    const QString head = QStringLiteral("CREATE TABLE DesignData");
    if (!statement.startsWith(head))
        return false;
    statement.replace(0, head.size(), QStringLiteral("CREATE TABLE %1.DesignData").arg(kBatchSchema));
    QString marks;
    for (int i = 0; i < kDesignDataColumns; ++i)
        marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return db_.exec(statement) &&
           insert_.prepare(db_, QStringLiteral("INSERT INTO %1.DesignData VALUES (%2)").arg(kBatchSchema, marks));
}

void Load::endBatch()
{
    insert_ = EngineStatement();
    // Nothing of the batch is left to keep: every end has kept it or let it go. A database in memory that could
    // not be detached goes with the connection.
    if (batchAttached_ && db_.exec(QStringLiteral("DETACH DATABASE %1").arg(kBatchSchema)))
        batchAttached_ = false;
}

Load::Kept Load::keepBatch(int waitMs)
{
    const auto notNow = [this] { return guard_->holdsWrites() || guard_->begun() ? Kept::Later : Kept::Never; };
    if (guard_->holdsWrites()) {
        // Rows moved before, whose commit another seat kept from completing.
        if (!guard_->commitAndContinue(nullptr, waitMs))
            return notNow();
        committedRows_ += movedRows_;
        movedRows_ = 0;
    }
    if (batchRows_ > 0 || !partNameUpdates_.empty()) {
        if (!guard_->beginWrite(nullptr, waitMs))
            return notNow();
        bool moved = db_.exec(QStringLiteral("INSERT INTO main.DesignData SELECT * FROM %1.DesignData ORDER BY rowid")
                                  .arg(kBatchSchema)) &&
                     db_.exec(QStringLiteral("DELETE FROM %1.DesignData").arg(kBatchSchema));
        for (const auto& [component, partName] : partNameUpdates_)
            moved = moved && db_.exec(QStringLiteral("UPDATE main.DesignData SET Part_Name = ? WHERE Component_Name = ?"),
                                      {partName, component});
        if (!moved)
            return Kept::Never;
        movedRows_ += batchRows_;
        batchRows_ = 0;
        partNameUpdates_.clear();
        ++batchNumber_;
        if (!guard_->commitAndContinue(nullptr, waitMs))
            return notNow();
        committedRows_ += movedRows_;
        movedRows_ = 0;
    }
    batch_.restart();
    return Kept::Yes;
}

bool Load::keepRows()
{
    if (!keepFailed_ && keepBatch(-1) == Kept::Yes)
        return true;
    letGoOfUnkept();
    return false;
}

void Load::releaseConnection()
{
    // What cannot be kept now is let go before the connection closes; nothing more is kept after it.
    static_cast<void>(keepRows());
    keepFailed_ = true;
    guard_.reset();
    endBatch();
    currentRecordset_.release();
    connectionLost_ = true;
}

void Load::letGoOfUnkept()
{
    if (keepFailed_)
        return;
    keepFailed_ = true;
    guard_->rollback();
    // The batch's rows go with its database in memory when it is detached.
    batchRows_ = movedRows_ = 0;
    partNameUpdates_.clear();
}

Load::Step Load::component(cadstar::Component& c)
{
    // The reference is kept as it is: it enters SQL only as a bound value.
    const std::optional<QString> name = c.Name();
    if (!name)
        return fail();
    ++walked_;
    if (total_ > 0) {
        const float share = float(walked_) / float(total_) * 95.0f;
        progress_.setProgress(std::clamp(int(share), 0, 100));
    }
    const std::optional<cadstar::Part> part = c.GetPart();
    if (!part)
        return fail();
    notFitted_ = false;
    pending_.clear();

    // The pause: at most half a second of rows has waited in the batch, and a commit that another seat kept from
    // completing is tried again; neither waits for another seat.
    if ((guard_->holdsWrites() || batch_.elapsed() >= kBatchMs) && keepBatch(kPauseWaitMs) == Kept::Never) {
        letGoOfUnkept();
        return fail();
    }
    // While such a commit waits in its open transaction, the file is locked for every seat, and whatever another
    // control wrote would join the load's transaction: the other controls wait for the pause that follows the
    // commit.
    if (!guard_->holdsWrites())
        progress_.processEvents();
    if (panel_.windowClosing()) {
        // The program is ending: the rows stored so far stay when they can be kept; nothing is asked or told.
        static_cast<void>(keepRows());
        windowAfterLoad();
        return end(LoadEnd::WindowClosed);
    }
    // The connection went, or another procedure's request for the rows could not be met: the load ends.
    if (connectionLost_ || keepFailed_)
        return fail();
    if (panel_.stopClicked()) {
        if (!keepRows())
            return fail();
        progress_.setStatus(QStringLiteral("Stopped loading data"));
        progress_.setBusy(false);
        progress_.setProgress(0);
        panel_.enableOutput(false);
        if (!ask(QStringLiteral("Loading of design data cancelled"), QStringLiteral("User Operation"),
                 MessageIcon::Information))
            return Step::Stop;
        windowAfterLoad();
        return end(LoadEnd::Cancelled);
    }

    std::optional<cadstar::AttributeList> attributes = c.GetAttributes();
    if (!attributes || attributes->isNothing())
        return fail();
    for (;;) {
        cadstar::Attribute a;
        const std::optional<bool> more = attributes->Next(a);
        if (!more)
            return fail();
        if (!*more)
            break;
        const std::optional<QString> attrName = a.GetName();
        const std::optional<QString> value = a.Value();
        if (!attrName || !value)
            return fail();
        if (!classify(*attrName, *value))
            return Step::Stop;
    }
    if (notFitted_)
        return Step::Next;

    const std::optional<QString> cadstarPartName = c.GetPartName();
    if (!cadstarPartName)
        return fail();
    const QString key = engineCaseKey(*name);
    const auto repeat = stored_.find(key);
    if (schematic_ && repeat != stored_.end() && repeat->partName == QStringLiteral(" ") &&
        !cadstarPartName->isEmpty()) {
        if (repeat->batch != batchNumber_)
            partNameUpdates_.emplace_back(*name, *cadstarPartName);  // set with the next batch
        else if (!db_.exec(QStringLiteral("UPDATE %1.DesignData SET Part_Name = ? WHERE Component_Name = ?")
                               .arg(kBatchSchema),
                           {*cadstarPartName, *name}))
            return fail();
        auto from = combinations_.find(repeat->partName);
        if (from != combinations_.end())
            from->remove(repeat->combination);
        repeat->partName = engineCaseKey(*cadstarPartName);
        combinations_[repeat->partName].insert(repeat->combination);
    }

    Row row;
    row[ComponentName] = *name;

    // Part fields.
    QString table;
    if (cadstarPartName->isEmpty()) {
        if (request_.crossCheckParts) {
            const std::optional<Answer> a = ask(QStringLiteral("Component ") + *name +
                                     QStringLiteral(" does not have a Part name\n"
                                                    "but you have selected to cross-check all Parts in Preferences\n"
                                                    "\n"
                                                    "All components that do not have a Part name may be listed\n"
                                                    " together in the output file and can give unexpeted results\n"
                                                    "\n"
                                                    "Do you want to continue?"),
                                 QStringLiteral("No Part Name"), MessageIcon::None, MessageButtons::YesNo);
            if (!a)
                return Step::Stop;
            if (*a != Answer::Yes)
                return end(LoadEnd::Answered);
        }
        row[PartName] = row[PartNumber] = row[Description] = QStringLiteral(" ");
        ++partless_;
    } else {
        const std::optional<QString> partName = part->GetName();
        if (!partName)
            return fail();
        row[PartName] = partName->isEmpty() ? QStringLiteral(" ") : *partName;
        if (request_.crossCheckParts) {
            bool stop = false;
            check_.CrossCheckPart(*partName, stop, table, dialogs_, [this] { return keepRows(); });
            if (keepFailed_)
                return fail();
            if (stop)
                return end(LoadEnd::UpdateLibraries);
        }
        const LibraryPartRecord* record = nullptr;
        if (request_.updateAttributes && !table.isEmpty()) {
            record = check_.record(table, *partName);
            if (!record)
                return fail();
            row[PartNumber] = record->partNumber.isNull() ? QVariant(QStringLiteral(" ")) : record->partNumber;
            const QVariant& d = record->description;
            row[Description] = !d.isNull() && d.toString().isEmpty() ? QVariant(QStringLiteral(" ")) : d;
        } else {
            const std::optional<QString> number = part->GetNumber();
            const std::optional<QString> description = part->GetDescription();
            if (!number || !description)
                return fail();
            row[PartNumber] = number->isEmpty() ? QStringLiteral(" ") : *number;
            row[Description] = description->isEmpty() ? QStringLiteral(" ") : *description;
        }
    }

    if (!schematic_) {
        const std::optional<QString> footprint = c.GetRefName();
        const std::optional<QString> alternate = c.GetAltName();
        const std::optional<bool> mirrored = c.GetMirrored();
        const std::optional<qint32> x = c.GetPositionX();
        const std::optional<qint32> y = c.GetPositionY();
        std::optional<QString> xText, yText;
        if (x)
            xText = design_.CoordToString(*x);
        if (y)
            yText = design_.CoordToString(*y);
        const std::optional<qint32> orientation = c.GetOrientation();
        if (!footprint || !alternate || !mirrored || !xText || !yText || !orientation)
            return fail();
        row[Comp] = footprint->isEmpty() ? QStringLiteral(" ") : *footprint;
        row[CompAlternate] = alternate->isEmpty() ? QStringLiteral(" ") : *alternate;
        // Side is an integer column: the mirrored state is kept as the original program kept a Boolean there,
        // True as -1 and False as 0. The Parts List reads it back that way.
        row[Side] = *mirrored ? -1 : 0;
        // Numeric columns: a coordinate text that is not a number is refused when the row is stored.
        row[XPos] = *xText;
        row[YPos] = *yText;
        row[Angle] = double(*orientation) / 10.0;
    }
    for (const auto& [column, text] : pending_)
        row[size_t(column)] = text;
    for (int n = 1; n <= kMaxVariants; ++n) {
        QVariant& v = row[size_t(designDataVariantColumn(n))];
        if (v.isNull() || v.toString().isEmpty())
            v = QStringLiteral("True");
    }

    if (schematic_ && repeat != stored_.end())
        return Step::Next;  // a repeated appearance: the first one's row stands

    // The library attribute update is worked out on the row before it is stored, so the row is written once.
    QStringList added;
    bool attributeLimit = false;
    if (request_.updateAttributes && !table.isEmpty()) {
        if (const LibraryPartRecord* record = check_.record(table, row[PartName].toString()))
            attributeLimit = !libraryUpdate(row, *record, added);
    }
    if (!store(row, key)) {
        // A schematic's repeated reference never gets here (its first row stands, above): what the table refuses
        // now is a value its column cannot take, in a schematic as in a PCB.
        for (int i = 0; i < added.size(); ++i)
            userNames_.removeLast();
        return fail();
    }
    ++result_.rowsStored;
    for (const QString& n : added)
        panel_.addAttribEntry(n);
    if (attributeLimit && !schematic_)
        return fail();

    StoredRow s{engineCaseKey(row[PartName].toString()), combinationOf(row), batchNumber_};
    stored_.insert(key, s);
    if (!variantAccepted_) {
        combinations_[s.partName].insert(s.combination);
        const auto found = combinations_.constFind(engineCaseKey(*cadstarPartName));
        if (found != combinations_.constEnd() && found->size() >= 2) {
            const std::optional<Answer> a = ask(
                QStringLiteral("Component ") + *name + QStringLiteral(" of type ") + *cadstarPartName +
                    QStringLiteral(" has different attributes to another component of the same type in the design\n"
                                   "Consider reloading the part from the library with the 'Remove Old Attributes' "
                                   "and 'Whole Design' options enabled\n"
                                   "\n"
                                   "Select OK to continue loading, however, with some output selections you may get "
                                   "duplicate items in the Parts List\n"
                                   "\n"
                                   "Select Cancel to stop loading and change the design"),
                QStringLiteral("Attribute variant found"), MessageIcon::None, MessageButtons::OkCancel);
            if (!a)
                return Step::Stop;
            if (*a != Answer::Ok)
                return end(LoadEnd::Answered);
            variantAccepted_ = true;
            combinations_.clear();
        }
    }
    return Step::Next;
}

bool Load::classify(const QString& name, const QString& value)
{
    switch (attributeKind(name)) {
    case AttributeKind::Variant: {
        if (value == QLatin1String("."))
            return true;
        const QString variant = name.mid(4);
        int number = indexIgnoringCase(variants_, variant) + 1;
        if (number == 0) {
            variants_ << variant;
            panel_.addVariantEntry(variant);
            if (++result_.variantCount > kMaxVariants) {
                if (!ask(QStringLiteral("Maximum Variant count has been exceeded"),
                         QStringLiteral("Variant Count Error"), MessageIcon::Critical))
                    return false;
                windowAfterLoad();
                end(LoadEnd::VariantLimit);
                return false;
            }
            number = int(variants_.size());
        }
        const QString setting = equalsIgnoringCase(value, request_.notFittedName) ? QStringLiteral("False")
                                : equalsIgnoringCase(value, request_.fittedName)  ? QStringLiteral("True")
                                                                                  : value;
        pending_.emplace_back(designDataVariantColumn(number), setting);
        return true;
    }
    case AttributeKind::Ignored:
        return true;
    case AttributeKind::Cost:
        pending_.emplace_back(kDesignDataCostColumn, value);
        return userAttribute(name, value);
    case AttributeKind::FittedMarker:
        if (value.contains(QLatin1String("No"), Qt::CaseInsensitive))
            notFitted_ = true;
        return true;
    case AttributeKind::User:
        return userAttribute(name, value);
    }
    return true;
}

bool Load::userAttribute(const QString& name, const QString& value)
{
    int number = indexIgnoringCase(userNames_, name) + 1;
    if (number == 0) {
        panel_.addAttribEntry(name);
        if (userNames_.size() + 1 > kMaxUserAttributes) {
            if (!ask(QStringLiteral("Sorry, the maximum Attribute count has been exceeded\n"
                                    "Please contact Brackwen for assistance"),
                     QStringLiteral("Attribute Count Limit Exceeded"), MessageIcon::Critical))
                return false;
            windowAfterLoad();
            end(LoadEnd::AttributeLimit);
            return false;
        }
        userNames_ << name;
        number = int(userNames_.size());
    }
    if (value.isEmpty())
        return true;
    QString text = value;
    if (text.contains(QLatin1Char('\n'))) {
        text.replace(QLatin1Char('\n'), QLatin1Char('_'));
        newLine_ = true;
    }
    pending_.emplace_back(designDataUserAttribColumn(number), text);
    return true;
}

// The library's attribute fields into the row: a field named like a user attribute replaces its value (unless
// the library holds NULL); any other field becomes a new user attribute. Only the ten user-attribute columns are
// ever written; false when the record holds one attribute more than they take.
bool Load::libraryUpdate(Row& row, const LibraryPartRecord& record, QStringList& added)
{
    for (int i = 0; i < record.attributeNames.size(); ++i) {
        const QString& field = record.attributeNames[i];
        const QVariant& value = record.attributeValues[i];
        const int known = indexIgnoringCase(userNames_, field) + 1;
        if (known > 0) {
            if (!value.isNull())
                row[size_t(designDataUserAttribColumn(known))] = value;
            continue;
        }
        if (userNames_.size() >= kMaxUserAttributes) {
            // In a schematic the ten columns are the limit and the field is passed over; a PCB load ends.
            if (schematic_)
                continue;
            return false;
        }
        userNames_ << field;
        added << field;
        row[size_t(designDataUserAttribColumn(int(userNames_.size())))] = value;
    }
    return true;
}

bool Load::store(const Row& row, const QString& key)
{
    // DesignData refuses a second row of a component name already stored (strUserName); the batch's table sees
    // only its own batch, so the rows of earlier batches are looked at here.
    if (stored_.contains(key))
        return false;
    for (int i = 0; i < kDesignDataColumns; ++i)
        insert_.bindValue(i + 1, row[size_t(i)]);
    const bool ok = insert_.run();
    insert_.reset();
    if (ok)
        ++batchRows_;
    return ok;
}

void Load::endOfWalk()
{
    // The end of the walk waits for its last commit: a load whose rows are not all kept has not completed.
    if (!keepRows()) {
        fail();
        return;
    }
    if (partless_ == walked_) {
        if (ask(QStringLiteral("No Part names found in the design, Parts List can not be generated"),
                QStringLiteral("No Parts In Design"), MessageIcon::Critical))
            result_.end = LoadEnd::NoParts;
        return;
    }
    if (newLine_ && !ask(QStringLiteral("New Line ? characters in attribute values have been replaced"),
                         QStringLiteral("Replaced New Line Characters"), MessageIcon::Information))
        return;
    if (!designPath_.isEmpty()) {
        panel_.setBomFileName(designSiblingFile(designPath_, panel_.columnFormat() ? QStringLiteral("bom")
                                                                                    : QStringLiteral("csv")));
        const QString settings = designSiblingFile(designPath_, QStringLiteral("sts"));
        if (QFileInfo(settings).isFile())
            panel_.loadSettingsFile(settings);
    }
    panel_.enableOutput(true);
    result_.end = LoadEnd::Completed;
}

}  // namespace

AttributeKind attributeKind(const QString& name)
{
    if (name.startsWith(QLatin1String("stv_"), Qt::CaseInsensitive))
        return AttributeKind::Variant;
    static const QStringList ignored{QStringLiteral("DrawnBy"), QStringLiteral("LastEdit"),
                                     QStringLiteral("RefFileName"), QStringLiteral("DesInfo"),
                                     QStringLiteral("Version"), QStringLiteral("(Symbol Uses Reference)")};
    if (indexIgnoringCase(ignored, name) >= 0 || name.startsWith(QLatin1String("CL_"), Qt::CaseInsensitive))
        return AttributeKind::Ignored;
    if (equalsIgnoringCase(name, QStringLiteral("Cost")))
        return AttributeKind::Cost;
    if (name.contains(QLatin1String("Fitted"), Qt::CaseInsensitive))
        return AttributeKind::FittedMarker;
    return AttributeKind::User;
}

QString designSiblingFile(const QString& designPath, const QString& extension)
{
    return designPath.left(std::max<qsizetype>(0, designPath.size() - 3)) + extension;
}

DesignLoadResult LoadDesignData(const DesignLoadRequest& request, const std::function<ConnectedDesign()>& connect,
                                EngineDb& db, TableHold& currentRecordset, Dialogs& dialogs, ProgressSink& progress,
                                DesignLoadPanel& panel)
{
    Load load(request, db, currentRecordset, dialogs, progress, panel);
    return load.run(connect);
}

}  // namespace hexlet
