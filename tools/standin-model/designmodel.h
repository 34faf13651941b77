#pragma once
// A design held in memory as the running Cadstar holds it, answering the automation members (the requests of
// cadstar/protocol.h). The stand-in Cadstar (tools/cadstar-standin) serves one over its socket; tests and the
// benchmark use one in-process. The design file format is described in tools/cadstar-standin/README.md.

#include "cadstar/protocol.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace hexlet::cadstar {

struct DesignAttribute {
    quint32 serial = 0;  // increasing in list order within its component
    QString name;
    QString value;
};

struct DesignPart {
    QString name;
    QString number;
    QString description;
};

struct DesignComponent {
    QString name;                    // the reference
    std::optional<DesignPart> part;  // none: the component has no part
    QString footprint;               // or the symbol, in a schematic
    QString alternate;
    bool mirrored = false;
    qint32 x = 0;
    qint32 y = 0;
    qint32 orientation = 0;  // tenths of a degree
    // None: the component has no attribute list (GetAttributes gives no object).
    std::optional<std::vector<DesignAttribute>> attributes = std::vector<DesignAttribute>{};
    quint32 lastAttributeSerial = 0;
};

class DesignModel {
public:
    // Reads a design file; nothing, with the reason in `why`, when it cannot or when its type is not one of
    // Cadstar's design types, 1 to 5.
    static std::optional<DesignModel> load(const QString& path, QString* why);
    // `folder`: where a relative design name lies (the design file's folder). Any whole number is taken as the
    // type, so that a test can see what the program makes of a type no design has.
    static std::optional<DesignModel> fromJson(const QByteArray& json, const QString& folder, QString* why);
    QByteArray toJson() const;
    // Writes the design back to `file`.
    bool save(QString* why = nullptr) const;

    // Appends a component (its serial is its place from 1).
    void addComponent(DesignComponent c);
    static void setAttribute(DesignComponent& c, const QString& name, const QString& value);
    // The full path that Name gives: a relative design name is taken in `folder`; "" when untitled.
    QString designPath() const;
    // The main window's title for a version text: "Zuken-Redac Cadstar" below major version 4.
    static QString windowTitleFor(const QString& version);

    // Answers one request; nothing when the model no longer answers (answersLeft used up).
    std::optional<Reply> dispatch(const Request& request);

    QString file;    // the design file; SaveDesign fails without one
    QString folder;  // the design file's folder
    QString version;
    bool designOpen = true;
    QString name;  // as the design file gives it
    QString title;
    qint32 type = 1;
    std::vector<DesignComponent> components;  // a component's serial is its place from 1; none is removed
    std::vector<quint32> selection;  // component serials, in selection order
    std::vector<DesignPart> library; // the parts Cadstar's library can place

    // The commands, window activations and key strokes received, one line each ("command D", "activate Zuken
    // Cadstar", "keys {ESC}"), in order.
    QStringList record;
    std::function<void(const QString&)> onRecord;
    // Called with every request before it is answered.
    std::function<void(const Request&)> onRequest;
    // How many more requests are answered; -1 without end. At 0 the model acts as a Cadstar that has stopped.
    int answersLeft = -1;

private:
    Reply answer(const Request& r);
    Reply answerApplication(const Request& r);
    Reply answerDesign(const Request& r);
    Reply answerComponent(const Request& r, DesignComponent& c, quint32 serial);
    Reply answerAttributes(const Request& r, DesignComponent& c, quint32 serial);
    Reply placeComponent(const Request& r);
    DesignComponent* componentBySerial(quint32 serial);
    std::optional<quint32> findByName(const QString& reference) const;
    QString freeReference(const QString& wanted) const;
    void note(const QString& line);

    void indexName(quint32 serial) const;
    void indexAll() const;
    // The serials of every component of the reference, in order (a schematic component may appear several times).
    const std::vector<quint32>& appearances(const QString& reference) const;

    // Folded reference -> serial of its first component, for the components up to serial indexed_.
    mutable QHash<QString, quint32> firstByName_;
    mutable QHash<QString, std::vector<quint32>> allByName_;  // folded reference -> every serial of it
    mutable quint32 indexed_ = 0;
};

}  // namespace hexlet::cadstar
