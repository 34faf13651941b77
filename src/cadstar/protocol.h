#pragma once
// The conversation with the running Cadstar: one request names an object and a member with its arguments, one
// reply says whether the member succeeded and carries its results. Requests and replies travel as frames over a
// local socket (a 32-bit little-endian payload length, then the payload); in-process they are passed as they are.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <variant>
#include <vector>

namespace hexlet::cadstar {

enum class Member : quint8 {
    // Application
    GetCadstarVersion = 1,
    GetCurrentDesign,
    Command,
    ActivateMainWindow,  // the main window, brought to the front by its title
    SendKeys,            // key strokes into the window that has the focus
    // Design
    AllSheets = 20,
    Title,
    GetType,
    Name,
    GetComponents,
    GetActiveSelection,
    AddComponent,
    CoordToString,
    SaveDesign,  // writes the design back to its file
    // Component list
    ListGetCount = 40,
    ListNext,
    ListFind,
    // Selection list
    SelectionGetCount = 50,
    SelectionGetItem,
    // Component
    ComponentName = 60,
    GetPart,
    GetPartName,
    GetAttributes,
    GetRefName,
    GetAltName,
    GetMirrored,
    GetPositionX,
    GetPositionY,
    GetOrientation,
    AddAttribute,
    // Part
    PartGetName = 80,
    PartGetNumber,
    PartGetDescription,
    // Attribute list and attribute
    AttributesNext = 90,
    AttributeGetName,
    AttributeValue,
    DelAttribute,
};

// What a handle designates. A list handle carries its walk's position, so the server keeps no state per list.
enum class Kind : quint8 {
    Nothing = 0,    // no object
    Application,
    Design,
    ComponentList,  // sub: the serial of the component last delivered by Next, 0 before the first
    SelectionList,
    Component,      // id: the component's serial
    Part,           // id: the serial of the component whose part it is
    AttributeList,  // id: the component's serial; sub: the serial of the attribute last delivered
    Attribute,      // id: the component's serial; sub: the attribute's serial
};

struct Handle {
    Kind kind = Kind::Nothing;
    quint32 id = 0;
    quint32 sub = 0;
    bool isNothing() const { return kind == Kind::Nothing; }
    bool operator==(const Handle&) const = default;
};

using Value = std::variant<bool, qint32, QString, Handle>;

struct Request {
    Member member{};
    Handle target;
    std::vector<Value> args;
};

struct Reply {
    bool ok = false;
    std::vector<Value> values;
    static Reply failure() { return {}; }
    template <typename... T>
    static Reply success(T&&... v)
    {
        Reply r;
        r.ok = true;
        (r.values.emplace_back(std::forward<T>(v)), ...);
        return r;
    }
};

// A frame longer than this is taken for garbage and ends the conversation.
inline constexpr quint32 kMaxFramePayload = 16u << 20;

void appendFrame(QByteArray& out, const Request& request);
void appendFrame(QByteArray& out, const Reply& reply);

enum class Taken { Incomplete, Done, Bad };
// Takes one whole frame from the front of `buffer` (removing it) and decodes it. A frame that is not exactly what
// appendFrame makes (a truth value other than 0 or 1, a text that is no UTF-8, an unknown member or kind, bytes
// short of or past its values) is Bad.
Taken takeFrame(QByteArray& buffer, Request& out);
Taken takeFrame(QByteArray& buffer, Reply& out);

}  // namespace hexlet::cadstar
