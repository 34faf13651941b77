#pragma once
// A program window on a database holding the Associations table, the libraries "Caps" (the sixteen standard
// fields only) and "Resistors" (with the attributes Value, Tolerance and Power) and a few parts; the database is
// open and the library lists are filled.

#include "database/connectdatabase.h"
#include "database/librarytables.h"
#include "testprogram.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace hexlet::test {

// One message box as shown: its text, title, icon and buttons.
inline void expectMessage(const ShownDialog& d, const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok)
{
    EXPECT_EQ(d.kind, ShownDialog::Kind::Message);
    EXPECT_EQ(d.text, text);
    EXPECT_EQ(d.title, title);
    EXPECT_EQ(d.icon, icon);
    EXPECT_EQ(d.buttons, buttons);
}

struct PartsFixture {
    // `windowDialogs`: the dialogs the window shows instead of the scripted ones (the production dialogs).
    explicit PartsFixture(Dialogs* windowDialogs = nullptr)
    {
        p.windowDialogs = windowDialogs;
        path = p.dir.newDatabase();
        EngineDb db;
        EXPECT_TRUE(db.open(path));
        EXPECT_TRUE(db.createTable({QStringLiteral("Caps"), standardLibraryFields()}));
        TableDef resistors{QStringLiteral("Resistors"), standardLibraryFields()};
        for (const char* attribute : {"Value", "Tolerance", "Power"})
            resistors.fields.append({QString::fromLatin1(attribute), FieldType::Text});
        EXPECT_TRUE(db.createTable(resistors));
        db.close();
        p.state.DatabasePath = path;
        p.state.DatabaseReady = true;
        s = &p.window();
        ConnectDatabase(*s);
        EXPECT_TRUE(p.dialogs.shown().empty());
    }

    EngineDb& db() { return p.state.EngineeringDb; }

    // Adds a part to `table` with the given fields (name, value), the others left NULL.
    void addPart(const QString& table, const QList<QPair<QString, QVariant>>& fields)
    {
        QStringList names, marks;
        QVariantList values;
        for (const auto& [name, value] : fields) {
            names << name;
            marks << QStringLiteral("?");
            values << value;
        }
        DbError err;
        EXPECT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, names.join(u','), marks.join(u',')),
                              values, &err))
            << err.text.toStdString();
    }
    void addPart(const QString& table, const QString& name) { addPart(table, {{QStringLiteral("Part_Name"), name}}); }

    // One field of the first record of `table` whose Part_Name is exactly `name`.
    QVariant stored(const QString& table, const QString& name, const QString& field)
    {
        std::optional<QSqlQuery> q =
            db().query(QStringLiteral("SELECT %1 FROM %2 WHERE Part_Name = ? COLLATE BINARY").arg(field, table), {name});
        EXPECT_TRUE(q && q->next()) << name.toStdString();
        return q ? q->value(0) : QVariant();
    }

    void choose(QListWidget* list, const QString& entry)
    {
        const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        list->setCurrentItem(found.front());
    }

    TestProgram p;
    QString path;
    Selector* s = nullptr;
};

}  // namespace hexlet::test
