/*
 * Holds a Cadstar design in memory, read from a JSON file, and answers automation requests against
 * it. load goes through fromJson, which fills the model with the help of JsonReader; toJson and
 * save take the way back. A request enters at dispatch, and answer hands it on by the kind of
 * handle it targets. Handles carry numbers instead of pointers: a component's serial is its
 * position in components counted from 1, and an attribute has a serial within its component.
 * Lookups by reference use two name maps that indexAll brings up to date first.
 */
#include "standin-model/designmodel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <limits>

namespace hexlet::cadstar {

namespace {

// The key form of a reference in the name maps. Storing and looking up must both use it, so that
// "r1" finds "R1".
QString folded(const QString& s) { return s.toCaseFolded(); }

// Reads the design file's JSON, naming the first thing it cannot take.
class JsonReader {
public:
    explicit JsonReader(QString* why) : why_(why) {}
    bool failed() const { return failed_; }

    // Keeps the first reason and ignores later ones, which are often mere consequences of it.
    // Reading goes on with default values after a failure, so the caller has to ask failed()
    // before using the result.
    void fail(const QString& where, const QString& what)
    {
        if (!failed_ && why_)
            *why_ = where + QStringLiteral(": ") + what;
        failed_ = true;
    }
    QString text(const QJsonObject& o, const char* key, const QString& where, bool required = false,
                 const QString& fallback = {})
    {
        const QJsonValue v = o.value(QLatin1String(key));
        // A JSON null counts as a missing key here and in the readers below.
        if (v.isUndefined() || v.isNull()) {
            if (required)
                fail(where, QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
            return fallback;
        }
        if (!v.isString())
            fail(where, QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
        return v.toString();
    }
    qint32 integer(const QJsonObject& o, const char* key, const QString& where, bool required = false)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) {
            if (required)
                fail(where, QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
            return 0;
        }
        // A value that is no number becomes NaN. 2.0 is taken as 2, while 2.5 and 3000000000 are
        // refused; the range has to be checked before the cast, because converting a double that
        // does not fit is undefined.
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || d != std::floor(d) || d < std::numeric_limits<qint32>::min() ||
            d > std::numeric_limits<qint32>::max()) {
            fail(where, QStringLiteral("\"%1\" must be a whole number").arg(QLatin1String(key)));
            return 0;
        }
        return qint32(d);
    }
    bool boolean(const QJsonObject& o, const char* key, const QString& where, bool fallback)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isBool())
            fail(where, QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        return v.toBool();
    }
    QJsonArray array(const QJsonObject& o, const char* key, const QString& where)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return {};
        if (!v.isArray())
            fail(where, QStringLiteral("\"%1\" must be a list").arg(QLatin1String(key)));
        return v.toArray();
    }
    // On a wrong type this returns an empty object. Required keys read from it fail as well, but
    // the first message stands.
    QJsonObject object(const QJsonValue& v, const QString& where)
    {
        if (!v.isObject())
            fail(where, QStringLiteral("must be an object"));
        return v.toObject();
    }
    DesignPart part(const QJsonValue& v, const QString& where)
    {
        // The short form: "BC547" means a part of that name with no number or description. An
        // empty text passes here, whereas the object form demands a name that is not empty.
        if (v.isString())
            return {v.toString(), {}, {}};
        const QJsonObject o = object(v, where);
        DesignPart p;
        p.name = text(o, "name", where, true);
        p.number = text(o, "number", where);
        p.description = text(o, "description", where);
        if (!failed_ && p.name.isEmpty())
            fail(where, QStringLiteral("\"name\" is empty"));
        return p;
    }

private:
    QString* why_;
    bool failed_ = false;
};

// A part as the reader takes it back: an object, or its name alone when that is empty (a part given as "", which
// the object form refuses).
QJsonValue partJson(const DesignPart& p)
{
    // A null QString still becomes a JSON text, not a JSON null. That matters on reading, where
    // null would mean that the component has no part at all.
    if (p.name.isEmpty() && p.number.isEmpty() && p.description.isEmpty())
        return QString();
    QJsonObject o{{QStringLiteral("name"), p.name}};
    if (!p.number.isEmpty())
        o.insert(QStringLiteral("number"), p.number);
    if (!p.description.isEmpty())
        o.insert(QStringLiteral("description"), p.description);
    return o;
}

// Null when the argument is missing or holds another type; nothing is converted, so a bool does
// not pass for a qint32. The pointer leads into the request and lives no longer than it.
template <typename T>
const T* arg(const Request& r, size_t i)
{
    return i < r.args.size() ? std::get_if<T>(&r.args[i]) : nullptr;
}

// Reaching the end of a list is a successful answer with found false, which keeps it apart from a
// refused request.
Reply walkAnswer(bool found, Handle item) { return Reply::success(found, item); }

}  // namespace

std::optional<DesignModel> DesignModel::load(const QString& path, QString* why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (why)
            *why = QStringLiteral("cannot open %1: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    // Collected locally first, so that the path can be put in front of whatever fromJson or the
    // check of the type reports.
    QString reason;
    std::optional<DesignModel> m = fromJson(f.readAll(), QFileInfo(path).absolutePath(), &reason);
    // This range applies to files alone: fromJson accepts every whole number as a type.
    if (m && (m->type < 1 || m->type > 5)) {
        reason = QStringLiteral("design: \"type\" must be 1 to 5 (1 PCB, 2 schematic, 3 to 5 other types), not %1")
                     .arg(m->type);
        m.reset();
    }
    if (!m) {
        if (why)
            *why = path + QStringLiteral(": ") + reason;
        return std::nullopt;
    }
    // fromJson leaves this unset; it is the path that save writes to.
    m->file = QFileInfo(path).absoluteFilePath();
    return m;
}

// Reads the whole design with one JsonReader and decides at the end whether it was good. The list
// loops stop at the first failure, and the half-filled model is then thrown away. why may be null.
std::optional<DesignModel> DesignModel::fromJson(const QByteArray& json, const QString& folder, QString* why)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError) {
        if (why)
            *why = QStringLiteral("not a design file (JSON): %1 at character %2").arg(pe.errorString()).arg(pe.offset);
        return std::nullopt;
    }
    JsonReader in(why);
    if (!doc.isObject()) {
        in.fail(QStringLiteral("design"), QStringLiteral("must be a JSON object"));
        return std::nullopt;
    }
    const QJsonObject top = doc.object();
    const QString at = QStringLiteral("design");
    DesignModel m;
    m.folder = folder;
    m.version = in.text(top, "version", at, true);
    m.type = in.integer(top, "type", at, true);
    m.designOpen = in.boolean(top, "open", at, true);
    m.name = in.text(top, "name", at);
    const QJsonValue title = top.value(QLatin1String("title"));
    // A title is one text or a list of lines: ["A", "B"] becomes "A\r\nB". toJson splits at the
    // same line end and writes a list in both cases.
    if (title.isArray()) {
        QStringList lines;
        for (const QJsonValue& line : title.toArray()) {
            if (!line.isString())
                in.fail(at, QStringLiteral("\"title\" lines must be texts"));
            lines << line.toString();
        }
        m.title = lines.join(QStringLiteral("\r\n"));
    } else {
        m.title = in.text(top, "title", at);
    }

    const QJsonArray comps = in.array(top, "components", at);
    for (qsizetype i = 0; i < comps.size() && !in.failed(); ++i) {
        const QString where = QStringLiteral("components[%1]").arg(i);
        const QJsonObject o = in.object(comps[i], where);
        DesignComponent c;
        c.name = in.text(o, "name", where, true);
        if (!in.failed() && c.name.isEmpty())
            in.fail(where, QStringLiteral("\"name\" is empty"));
        const QJsonValue part = o.value(QLatin1String("part"));
        if (!part.isUndefined() && !part.isNull())
            c.part = in.part(part, where + QStringLiteral(".part"));
        c.footprint = in.text(o, "footprint", where);
        c.alternate = in.text(o, "alternate", where);
        c.mirrored = in.boolean(o, "mirrored", where, false);
        c.x = in.integer(o, "x", where);
        c.y = in.integer(o, "y", where);
        c.orientation = in.integer(o, "orientation", where);
        const QJsonValue attrs = o.value(QLatin1String("attributes"));
        // An explicit null means that the component has no attribute list, while a missing key
        // leaves it with an empty one. GetAttributes answers the two differently, and toJson keeps
        // them apart.
        if (attrs.isNull()) {
            c.attributes.reset();
        } else {
            const QJsonArray list = in.array(o, "attributes", where);
            for (qsizetype j = 0; j < list.size() && !in.failed(); ++j) {
                const QString aw = where + QStringLiteral(".attributes[%1]").arg(j);
                const QJsonObject a = in.object(list[j], aw);
                const QString aname = in.text(a, "name", aw, true);
                const QString value = in.text(a, "value", aw);
                // Serials run 1, 2, 3 in list order. The vector must stay sorted by them, since
                // answerAttributes searches it by halving.
                c.attributes->push_back({++c.lastAttributeSerial, aname, value});
            }
        }
        m.addComponent(std::move(c));
    }

    // Has to follow the components, because each reference is resolved to a serial through the
    // name index. A reference shared by several components selects the first of them.
    const QJsonArray sel = in.array(top, "selection", at);
    for (qsizetype i = 0; i < sel.size() && !in.failed(); ++i) {
        const QString where = QStringLiteral("selection[%1]").arg(i);
        if (!sel[i].isString()) {
            in.fail(where, QStringLiteral("must be a component's reference"));
            break;
        }
        const std::optional<quint32> serial = m.findByName(sel[i].toString());
        if (!serial)
            in.fail(where, QStringLiteral("no component \"%1\" in the design").arg(sel[i].toString()));
        else
            m.selection.push_back(*serial);
    }

    const QJsonArray lib = in.array(top, "library", at);
    for (qsizetype i = 0; i < lib.size() && !in.failed(); ++i)
        m.library.push_back(in.part(lib[i], QStringLiteral("library[%1]").arg(i)));

    if (in.failed())
        return std::nullopt;
    return m;
}

// Writes the form that fromJson reads. Attribute serials are left out, so they are numbered afresh
// from 1 at the next load and hold for one session of the model.
QByteArray DesignModel::toJson() const
{
    QJsonObject top;
    top.insert(QStringLiteral("version"), version);
    top.insert(QStringLiteral("type"), type);
    // Open is the reader's default, so just the closed state is written.
    if (!designOpen)
        top.insert(QStringLiteral("open"), false);
    top.insert(QStringLiteral("name"), name);
    top.insert(QStringLiteral("title"), QJsonArray::fromStringList(title.split(QStringLiteral("\r\n"))));
    QJsonArray comps;
    for (const DesignComponent& c : components) {
        QJsonObject o{{QStringLiteral("name"), c.name}};
        // No key means no part; a part whose fields are all empty is still written, as an empty
        // text.
        if (c.part)
            o.insert(QStringLiteral("part"), partJson(*c.part));
        o.insert(QStringLiteral("footprint"), c.footprint);
        o.insert(QStringLiteral("alternate"), c.alternate);
        o.insert(QStringLiteral("mirrored"), c.mirrored);
        o.insert(QStringLiteral("x"), c.x);
        o.insert(QStringLiteral("y"), c.y);
        o.insert(QStringLiteral("orientation"), c.orientation);
        if (c.attributes) {
            QJsonArray attrs;
            for (const DesignAttribute& a : *c.attributes)
                attrs.append(QJsonObject{{QStringLiteral("name"), a.name}, {QStringLiteral("value"), a.value}});
            o.insert(QStringLiteral("attributes"), attrs);
        } else {
            o.insert(QStringLiteral("attributes"), QJsonValue::Null);
        }
        comps.append(o);
    }
    top.insert(QStringLiteral("components"), comps);
    QJsonArray sel;
    // Stored by reference, since serials do not appear in the file. Serial 1 is components[0].
    for (quint32 serial : selection)
        sel.append(components[serial - 1].name);
    top.insert(QStringLiteral("selection"), sel);
    QJsonArray lib;
    for (const DesignPart& p : library)
        lib.append(partJson(p));
    top.insert(QStringLiteral("library"), lib);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

// Fails without a file name or when writing fails, and puts the reason in why if one is given.
bool DesignModel::save(QString* why) const
{
    if (file.isEmpty()) {
        if (why)
            *why = QStringLiteral("the design has no file");
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the design at commit, so a failed write
    // leaves the old file in place. Leaving before commit discards the temporary file.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(toJson()) < 0 || !out.commit()) {
        if (why)
            *why = QStringLiteral("cannot write %1: %2").arg(file, out.errorString());
        return false;
    }
    return true;
}

// The size after the append is the new component's serial: the fifth component gets 5. Appending
// can move the vector's storage, so pointers and references to components do not survive this
// call.
void DesignModel::addComponent(DesignComponent c)
{
    components.push_back(std::move(c));
    indexName(quint32(components.size()));
}

// Must be called in serial order without gaps, since it marks everything up to serial as indexed.
// firstByName_ keeps the lowest serial of a reference and allByName_ collects all of them in
// ascending order.
void DesignModel::indexName(quint32 serial) const
{
    const QString key = folded(components[serial - 1].name);
    if (!firstByName_.contains(key))
        firstByName_.insert(key, serial);
    allByName_[key].push_back(serial);
    indexed_ = serial;
}

// Catches up with components that were appended without addComponent, and starts again when the
// list has become shorter. It compares counts alone, so the name of an indexed component has to
// stay as it is.
void DesignModel::indexAll() const
{
    if (indexed_ > components.size()) {
        firstByName_.clear();
        allByName_.clear();
        indexed_ = 0;
    }
    while (indexed_ < components.size())
        indexName(indexed_ + 1);
}

// The serials of all components that share the reference, ignoring case. The result refers into
// the index, or to a shared empty list when there is none, so do not hold it across a change to
// the components.
const std::vector<quint32>& DesignModel::appearances(const QString& reference) const
{
    indexAll();
    static const std::vector<quint32> none;
    const auto it = allByName_.constFind(folded(reference));
    return it == allByName_.constEnd() ? none : *it;
}

// Names match without regard to case: setting "VALUE" on a component that has "Value" changes the
// value but keeps the old spelling, serial and place. A component without a list gets one.
void DesignModel::setAttribute(DesignComponent& c, const QString& name, const QString& value)
{
    if (!c.attributes)
        c.attributes.emplace();
    for (DesignAttribute& a : *c.attributes) {
        if (a.name.compare(name, Qt::CaseInsensitive) == 0) {
            a.value = value;
            return;
        }
    }
    // The counter does not go back after a deletion: with 3 deleted from 1, 2, 3 the next serial
    // is 4. An old handle to 3 therefore cannot reach the new attribute, and appending keeps the
    // list sorted.
    c.attributes->push_back({++c.lastAttributeSerial, name, value});
}

// A relative name is taken from the design file's folder: "boards/a.pcb" in "/work" gives
// "/work/boards/a.pcb". An empty or absolute name, or an empty folder, leaves it unchanged.
QString DesignModel::designPath() const
{
    if (name.isEmpty() || folder.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    return QDir(folder).filePath(name);
}

QString DesignModel::windowTitleFor(const QString& version)
{
    // Reads the number at the start of the version: "3.0" gives 3 and the older title, "12.1"
    // gives 12 and the newer one. Comparing the first digit alone would misjudge the latter. A
    // version that starts with no digit gets the newer title.
    qsizetype digits = 0;
    while (digits < version.size() && version[digits].isDigit())
        ++digits;
    const bool below4 = digits > 0 && version.left(digits).toInt() < 4;
    return below4 ? QStringLiteral("Zuken-Redac Cadstar") : QStringLiteral("Zuken Cadstar");
}

// Null for serial 0 and for serials past the end, so a stale or made-up handle is refused instead
// of reading outside the vector. The pointer holds until components grows.
DesignComponent* DesignModel::componentBySerial(quint32 serial)
{
    return serial >= 1 && serial <= components.size() ? &components[serial - 1] : nullptr;
}

// Several components may share a reference; this gives the lowest serial among them, or nothing.
std::optional<quint32> DesignModel::findByName(const QString& reference) const
{
    indexAll();
    const auto it = firstByName_.constFind(folded(reference));
    if (it == firstByName_.constEnd())
        return std::nullopt;
    return *it;
}

// Returns wanted itself while it is free. Otherwise its trailing digits are dropped and counting
// starts at 1, not at the old number: with R1, R2 and R5 taken, asking for "R5" gives "R3". The
// loop ends because the taken names are finite.
QString DesignModel::freeReference(const QString& wanted) const
{
    if (!findByName(wanted))
        return wanted;
    qsizetype end = wanted.size();
    while (end > 0 && wanted[end - 1].isDigit())
        --end;
    const QString stem = wanted.left(end);
    for (int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!findByName(candidate))
            return candidate;
    }
}

// Keeps the line in record and also passes it to the listener, if there is one.
void DesignModel::note(const QString& line)
{
    record << line;
    if (onRecord)
        onRecord(line);
}

std::optional<Reply> DesignModel::dispatch(const Request& request)
{
    // Told before the count is checked, so the listener also sees a request that gets no answer.
    if (onRequest)
        onRequest(request);
    // A count of 2 answers two requests and then returns nothing, which differs from a failure
    // reply. A negative count is left alone and sets no limit.
    if (answersLeft == 0)
        return std::nullopt;
    if (answersLeft > 0)
        --answersLeft;
    return answer(request);
}

// Sorts requests by target before looking at the member. While the design is closed, every target
// but the application fails, so the methods called from here for those targets may rely on an open
// design.
Reply DesignModel::answer(const Request& r)
{
    const Handle& t = r.target;
    switch (t.kind) {
    case Kind::Application:
        return answerApplication(r);
    case Kind::Design:
    case Kind::ComponentList:
    case Kind::SelectionList:
        return designOpen ? answerDesign(r) : Reply::failure();
    case Kind::Component:
    case Kind::Part:
    case Kind::AttributeList:
    case Kind::Attribute:
        // For these four kinds, id is the component's serial; parts and attributes are reached
        // through their component.
        if (DesignComponent* c = designOpen ? componentBySerial(t.id) : nullptr)
            return t.kind == Kind::Component || t.kind == Kind::Part ? answerComponent(r, *c, t.id)
                                                                     : answerAttributes(r, *c, t.id);
        return Reply::failure();
    case Kind::Nothing:
        break;
    }
    return Reply::failure();
}

Reply DesignModel::answerApplication(const Request& r)
{
    // Null for members that take no argument; those that need a text check it themselves.
    const QString* text = arg<QString>(r, 0);
    switch (r.member) {
    case Member::GetCadstarVersion:
        return Reply::success(version);
    case Member::GetCurrentDesign:
        // Given out even while the design is closed; requests on the handle then fail in answer.
        return Reply::success(Handle{Kind::Design, 0, 0});
    case Member::Command:
        if (!text)
            return Reply::failure();
        // Noted before the outcome is known, so a selection that fails is recorded too.
        note(QStringLiteral("command ") + *text);
        // Two commands have an effect: "D" empties the selection and "S R5" adds R5 to it. Other
        // commands are recorded and reported as successful.
        if (*text == QLatin1String("D")) {
            selection.clear();
        } else if (text->startsWith(QLatin1String("S "))) {
            const std::optional<quint32> serial = designOpen ? findByName(text->mid(2)) : std::nullopt;
            if (!serial)
                return Reply::failure();
            // Selecting a component again changes nothing, so the selection keeps the order of
            // first choice and its count stays right.
            if (std::find(selection.begin(), selection.end(), *serial) == selection.end())
                selection.push_back(*serial);
        }
        return Reply::success();
    case Member::ActivateMainWindow:
        if (!text)
            return Reply::failure();
        note(QStringLiteral("activate ") + *text);
        // The title must match exactly, including case, so a caller that picked the wrong title
        // for this version is refused.
        return *text == windowTitleFor(version) ? Reply::success() : Reply::failure();
    case Member::SendKeys:
        if (!text)
            return Reply::failure();
        note(QStringLiteral("keys ") + *text);
        return Reply::success();
    default:
        return Reply::failure();
    }
}

Reply DesignModel::answerDesign(const Request& r)
{
    const Handle& t = r.target;
    const auto member = [&](Kind kind, Member m) { return t.kind == kind && r.member == m; };
    if (t.kind == Kind::Design) {
        switch (r.member) {
        case Member::AllSheets:
            // The argument must be a bool, but its value changes nothing in the model.
            // GetActiveSelection treats its number the same way.
            return arg<bool>(r, 0) ? Reply::success() : Reply::failure();
        case Member::Title:
            return Reply::success(title);
        case Member::GetType:
            return Reply::success(type);
        case Member::Name:
            return Reply::success(designPath());
        case Member::GetComponents:
            return Reply::success(Handle{Kind::ComponentList, 0, 0});
        case Member::GetActiveSelection:
            return arg<qint32>(r, 0) ? Reply::success(Handle{Kind::SelectionList, 0, 0}) : Reply::failure();
        case Member::AddComponent:
            return placeComponent(r);
        case Member::CoordToString:
            // Ten thousand units make 1, with four decimals always shown: 12345 becomes "1.2345"
            // and 10000 becomes "1.0000".
            if (const qint32* c = arg<qint32>(r, 0))
                return Reply::success(QString::number(*c / 10000.0, 'f', 4));
            return Reply::failure();
        case Member::SaveDesign:
            return save() ? Reply::success() : Reply::failure();
        default:
            return Reply::failure();
        }
    }
    if (member(Kind::ComponentList, Member::ListGetCount))
        return Reply::success(qint32(components.size()));
    if (member(Kind::ComponentList, Member::ListNext)) {
        // The model keeps no walk position: sub in the list handle is the serial last reached, 0
        // at the start. With three components, sub 2 yields component 3 and sub 3 yields the end.
        const quint32 next = t.sub + 1;
        if (next <= components.size())
            return walkAnswer(true, Handle{Kind::Component, next, 0});
        return walkAnswer(false, Handle{});
    }
    if (member(Kind::ComponentList, Member::ListFind)) {
        const QString* reference = arg<QString>(r, 0);
        if (!reference)
            return Reply::failure();
        const std::optional<quint32> serial = findByName(*reference);
        return serial ? walkAnswer(true, Handle{Kind::Component, *serial, 0}) : walkAnswer(false, Handle{});
    }
    if (member(Kind::SelectionList, Member::SelectionGetCount))
        return Reply::success(qint32(selection.size()));
    if (member(Kind::SelectionList, Member::SelectionGetItem)) {
        const qint32* index = arg<qint32>(r, 0);
        // Items count from 1. The test for values below 1 must come before the cast, which would
        // turn a negative index into a huge one.
        if (!index || *index < 1 || size_t(*index) > selection.size())
            return Reply::failure();
        return Reply::success(Handle{Kind::Component, selection[size_t(*index) - 1], 0});
    }
    return Reply::failure();
}

// Adds a component from a part the library holds. All checks come before the first change, so a
// refused request leaves the design untouched.
Reply DesignModel::placeComponent(const Request& r)
{
    const qint32* mode = arg<qint32>(r, 0);
    const QString* reference = arg<QString>(r, 1);
    const qint32* x = arg<qint32>(r, 2);
    const qint32* y = arg<qint32>(r, 3);
    const QString* shape = arg<QString>(r, 4);
    const QString* alternate = arg<QString>(r, 5);
    const QString* partName = arg<QString>(r, 6);
    // Exactly eight arguments of the right types are needed. The first and the last are checked
    // for type, but their values are not used.
    if (r.args.size() != 8 || !mode || !reference || !x || !y || !shape || !alternate || !partName ||
        !arg<QString>(r, 7) || reference->isEmpty())
        return Reply::failure();
    const auto held = std::find_if(library.begin(), library.end(), [&](const DesignPart& p) {
        return p.name.compare(*partName, Qt::CaseInsensitive) == 0;
    });
    if (held == library.end())
        return Reply::failure();
    DesignComponent c;
    // A taken reference is replaced by a free one and the request still succeeds; the reply does
    // not carry the name that was given.
    c.name = freeReference(*reference);
    c.part = *held;
    c.footprint = *shape;
    c.alternate = *alternate;
    c.x = *x;
    c.y = *y;
    addComponent(std::move(c));
    return Reply::success();
}

Reply DesignModel::answerComponent(const Request& r, DesignComponent& c, quint32 serial)
{
    // A part handle holds its component's serial, so the part is looked up anew and the request
    // fails if there is none.
    if (r.target.kind == Kind::Part) {
        if (!c.part)
            return Reply::failure();
        switch (r.member) {
        case Member::PartGetName:
            return Reply::success(c.part->name);
        case Member::PartGetNumber:
            return Reply::success(c.part->number);
        case Member::PartGetDescription:
            return Reply::success(c.part->description);
        default:
            return Reply::failure();
        }
    }
    switch (r.member) {
    case Member::ComponentName:
        return Reply::success(c.name);
    case Member::GetPart:
        // Having no part is a valid state, answered with a default handle and not a failure.
        // GetPartName gives an empty text and GetAttributes a default handle in the same way.
        return Reply::success(c.part ? Handle{Kind::Part, serial, 0} : Handle{});
    case Member::GetPartName:
        return Reply::success(c.part ? c.part->name : QString());
    case Member::GetAttributes:
        return Reply::success(c.attributes ? Handle{Kind::AttributeList, serial, 0} : Handle{});
    case Member::GetRefName:
        return Reply::success(c.footprint);
    case Member::GetAltName:
        return Reply::success(c.alternate);
    case Member::GetMirrored:
        return Reply::success(c.mirrored);
    case Member::GetPositionX:
        return Reply::success(c.x);
    case Member::GetPositionY:
        return Reply::success(c.y);
    case Member::GetOrientation:
        return Reply::success(c.orientation);
    case Member::AddAttribute: {
        const QString* name = arg<QString>(r, 0);
        const QString* value = arg<QString>(r, 1);
        // The value may be empty, the name may not.
        if (!name || !value || name->isEmpty())
            return Reply::failure();
        setAttribute(c, *name, *value);
        // In a schematic the attributes belong to the component: every appearance of it shows them.
        if (type == 2)
            for (quint32 other : appearances(c.name))
                if (other != serial)
                    setAttribute(components[other - 1], *name, *value);
        return Reply::success();
    }
    default:
        return Reply::failure();
    }
}

Reply DesignModel::answerAttributes(const Request& r, DesignComponent& c, quint32 serial)
{
    if (!c.attributes)
        return Reply::failure();
    std::vector<DesignAttribute>& attrs = *c.attributes;
    // For a list handle this is the serial last visited, 0 at the start; for an attribute handle
    // it is that attribute's own serial.
    const quint32 at = r.target.sub;
    const auto bySerial = [](const DesignAttribute& a, quint32 s) { return a.serial < s; };
    if (r.target.kind == Kind::AttributeList) {
        if (r.member != Member::AttributesNext)
            return Reply::failure();
        // Finds the first remaining serial after the last one visited. With 2 deleted from 1, 2,
        // 3, a walk standing at 1 or at 2 goes on to 3, so a caller can delete while it walks.
        const auto next = std::lower_bound(attrs.begin(), attrs.end(), at + 1, bySerial);
        if (next == attrs.end())
            return walkAnswer(false, Handle{});
        return walkAnswer(true, Handle{Kind::Attribute, serial, next->serial});
    }
    // The search gives the first serial not below the wanted one, which may belong to a later
    // attribute, hence the comparison that follows.
    const auto it = std::lower_bound(attrs.begin(), attrs.end(), at, bySerial);
    if (it == attrs.end() || it->serial != at)
        return Reply::failure();  // deleted
    switch (r.member) {
    case Member::AttributeGetName:
        return Reply::success(it->name);
    case Member::AttributeValue:
        return Reply::success(it->value);
    case Member::DelAttribute: {
        // Copied because erase invalidates the iterator, while the loop over the other appearances
        // still needs the name.
        const QString name = it->name;
        attrs.erase(it);
        // As with adding, a deletion in a schematic reaches every appearance of the component.
        // This one is already done, and appearances without an attribute list are skipped.
        if (type == 2)
            for (quint32 other : appearances(c.name))
                if (DesignComponent& o = components[other - 1]; other != serial && o.attributes)
                    std::erase_if(*o.attributes, [&](const DesignAttribute& a) { return a.name == name; });
        return Reply::success();
    }
    default:
        return Reply::failure();
    }
}

}  // namespace hexlet::cadstar
