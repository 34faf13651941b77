#pragma once
// What a value holds, read without a call into QVariant: for the loops that look at every value of many rows.

#include <QVariant>

namespace hexlet {

// The value's type id; QMetaType::UnknownType for a value that holds nothing.
inline int valueTypeId(const QVariant& v) { return v.data_ptr().typeId(); }

// As QVariant::isNull: nothing held, or a null pointer.
inline bool isNullValue(const QVariant& v)
{
    const QVariant::Private& d = v.data_ptr();
    if (d.is_null || !d.type().isValid())
        return true;
    if (d.type().flags() & QMetaType::IsPointer)
        return v.isNull();
    return false;
}

// Not for texts, which would first become values.
bool isNullValue(const QString&) = delete;
int valueTypeId(const QString&) = delete;

// The text a value holds, where it holds one; null otherwise.
inline const QString* heldText(const QVariant& v)
{
    return valueTypeId(v) == QMetaType::QString ? static_cast<const QString*>(v.constData()) : nullptr;
}

}  // namespace hexlet
