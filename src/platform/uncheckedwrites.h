#pragma once
// Writes that skip the fields' checks, for a caller that has found every value it writes certain to pass them:
// a bulk write of values the program made itself then costs no more than the plain insert.

#include "platform/enginedb.h"

#include <QVariant>

namespace hexlet {

// Whether `value`, bound as it stands (EngineStatement::bindValue), is certain to pass the check of a field of
// `type`: NULL anywhere, a text that is not empty or any number where text goes, a number where a number goes
// (a whole one within the field's range where only whole numbers go). False says only that the engine must judge
// the value itself.
bool passesFieldCheck(FieldType type, const QVariant& value);

// While it lives, statements this connection prepares and runs skip the fields' checks; once it is gone, every
// check applies again. Nothing else of the connection changes.
class UncheckedWrites {
public:
    explicit UncheckedWrites(EngineDb& db);
    ~UncheckedWrites();
    UncheckedWrites(const UncheckedWrites&) = delete;
    UncheckedWrites& operator=(const UncheckedWrites&) = delete;
    // False when the connection could not be switched: its writes are checked as always.
    bool active() const { return active_; }

private:
    EngineDb& db_;
    bool active_ = false;
};

}  // namespace hexlet
