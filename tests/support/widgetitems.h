#pragma once
// The entries of list and combo boxes, for comparing in assertions.

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

namespace hexlet::test {

inline QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

inline QStringList items(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

}  // namespace hexlet::test
