#pragma once
// The running Cadstar's automation objects, as the program calls them: the application, its design, the
// component and selection lists, components, parts, attribute lists and attributes, and Cadstar's main window.
// Every member can fail: a member with a result gives an empty optional, a member without one gives false. No
// failure throws. An object may be "no object" (isNothing()); every member of no object fails.

#include "cadstar/protocol.h"

#include <QString>
#include <memory>
#include <optional>

namespace hexlet::cadstar {

// Carries requests to one running Cadstar and brings its replies back.
class Channel {
public:
    virtual ~Channel() = default;
    // The reply, or nothing when Cadstar gave no answer (stopped, hung or unreachable).
    virtual std::optional<Reply> call(const Request& request) = 0;
};

class Object {
public:
    Object() = default;
    Object(std::shared_ptr<Channel> channel, Handle handle) : channel_(std::move(channel)), handle_(handle) {}
    bool isNothing() const { return !channel_ || handle_.isNothing(); }
    const Handle& handle() const { return handle_; }

protected:
    std::optional<Reply> call(Member m, std::vector<Value> args = {}) const;
    bool callDone(Member m, std::vector<Value> args = {}) const;
    std::optional<QString> callText(Member m, std::vector<Value> args = {}) const;
    std::optional<qint32> callInt(Member m, std::vector<Value> args = {}) const;
    std::optional<bool> callBool(Member m, std::vector<Value> args = {}) const;
    std::optional<Handle> callHandle(Member m, std::vector<Value> args = {}) const;
    // A list walk's next item; the list's position moves past it.
    std::optional<bool> next(Member m, Handle& item);
    template <typename T>
    std::optional<bool> nextInto(Member m, T& out)
    {
        Handle item;
        const std::optional<bool> found = next(m, item);
        if (found.value_or(false))
            out = T(channel_, item);
        return found;
    }
    template <typename T>
    std::optional<T> callObject(Member m, std::vector<Value> args = {}) const
    {
        const std::optional<Handle> h = callHandle(m, std::move(args));
        if (!h)
            return std::nullopt;
        return T(channel_, *h);
    }

    std::shared_ptr<Channel> channel_;
    Handle handle_;
};

class Part : public Object {
public:
    using Object::Object;
    std::optional<QString> GetName() const { return callText(Member::PartGetName); }
    std::optional<QString> GetNumber() const { return callText(Member::PartGetNumber); }
    std::optional<QString> GetDescription() const { return callText(Member::PartGetDescription); }
};

class Attribute : public Object {
public:
    using Object::Object;
    std::optional<QString> GetName() const { return callText(Member::AttributeGetName); }
    std::optional<QString> Value() const { return callText(Member::AttributeValue); }
    bool DelAttribute() const { return callDone(Member::DelAttribute); }
};

class AttributeList : public Object {
public:
    using Object::Object;
    // True with the next attribute (the first on the first call), false after the last.
    std::optional<bool> Next(Attribute& attribute) { return nextInto(Member::AttributesNext, attribute); }
};

class Component : public Object {
public:
    using Object::Object;
    std::optional<QString> Name() const { return callText(Member::ComponentName); }
    // The component's part; no object when it has none.
    std::optional<Part> GetPart() const { return callObject<Part>(Member::GetPart); }
    std::optional<QString> GetPartName() const { return callText(Member::GetPartName); }
    // The attribute list; no object when the component has none.
    std::optional<AttributeList> GetAttributes() const { return callObject<AttributeList>(Member::GetAttributes); }
    std::optional<QString> GetRefName() const { return callText(Member::GetRefName); }
    std::optional<QString> GetAltName() const { return callText(Member::GetAltName); }
    std::optional<bool> GetMirrored() const { return callBool(Member::GetMirrored); }
    std::optional<qint32> GetPositionX() const { return callInt(Member::GetPositionX); }
    std::optional<qint32> GetPositionY() const { return callInt(Member::GetPositionY); }
    // Tenths of a degree.
    std::optional<qint32> GetOrientation() const { return callInt(Member::GetOrientation); }
    // The attribute takes the value; it is added when missing.
    bool AddAttribute(const QString& name, const QString& value) const
    {
        return callDone(Member::AddAttribute, {name, value});
    }
};

class ComponentList : public Object {
public:
    using Object::Object;
    std::optional<qint32> GetCount() const { return callInt(Member::ListGetCount); }
    // True with the next component (the first on the first call), false after the last.
    std::optional<bool> Next(Component& component) { return nextInto(Member::ListNext, component); }
    // True with the component of that reference when there is one.
    std::optional<bool> Find(const QString& reference, Component& component) const;
};

class SelectionList : public Object {
public:
    using Object::Object;
    std::optional<qint32> GetCount() const { return callInt(Member::SelectionGetCount); }
    // Items counted from 1.
    std::optional<Component> GetItem(qint16 index) const
    {
        return callObject<Component>(Member::SelectionGetItem, {qint32(index)});
    }
};

class Design : public Object {
public:
    using Object::Object;
    bool AllSheets(bool all) const { return callDone(Member::AllSheets, {all}); }
    // Lines separated by carriage return and line feed; fails when no design is open.
    std::optional<QString> Title() const { return callText(Member::Title); }
    // 1 PCB, 2 schematic, 3 to 5 other types.
    std::optional<qint32> GetType() const { return callInt(Member::GetType); }
    // The design file's full path; "" when untitled.
    std::optional<QString> Name() const { return callText(Member::Name); }
    std::optional<ComponentList> GetComponents() const { return callObject<ComponentList>(Member::GetComponents); }
    std::optional<SelectionList> GetActiveSelection(qint16 mask) const
    {
        return callObject<SelectionList>(Member::GetActiveSelection, {qint32(mask)});
    }
    // Places a component of the part; fails when Cadstar's library does not hold the part.
    bool AddComponent(qint16 mode, const QString& reference, qint32 x, qint32 y, const QString& shape,
                      const QString& shapeAlternate, const QString& partName, const QString& extra) const
    {
        return callDone(Member::AddComponent,
                        {qint32(mode), reference, x, y, shape, shapeAlternate, partName, extra});
    }
    // The coordinate as text holding a number.
    std::optional<QString> CoordToString(qint32 coordinate) const
    {
        return callText(Member::CoordToString, {coordinate});
    }
    // Writes the design back to its file.
    bool SaveDesign() const { return callDone(Member::SaveDesign); }
};

class Application : public Object {
public:
    using Object::Object;
    // Character 1 the major version, character 3 the minor, from character 5 on the patch.
    std::optional<QString> GetCadstarVersion() const { return callText(Member::GetCadstarVersion); }
    std::optional<Design> GetCurrentDesign() const { return callObject<Design>(Member::GetCurrentDesign); }
    bool Command(const QString& text) const { return callDone(Member::Command, {text}); }
    // Brings Cadstar's main window to the front by its title; fails when no window has that title.
    bool ActivateMainWindow(const QString& title) const { return callDone(Member::ActivateMainWindow, {title}); }
    // Key strokes in the common send-keys notation ("{ESC}", "%" holding Alt for the next letter).
    bool SendKeys(const QString& keys) const { return callDone(Member::SendKeys, {keys}); }
};

// The application object reached through `channel`.
Application applicationOn(std::shared_ptr<Channel> channel);

}  // namespace hexlet::cadstar
