#pragma once
// A Parts List run without a window: an Engineering database in a temporary folder with DesignData loaded by
// this seat, library tables and associations inserted as the design load and the Associations panel would write
// them, a design answered in-process, scripted dialogs, recorded progress and launches.

// The tests that include this write a run's parts and components naming only the fields they set; the rest keep
// their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "cadstar/automation.h"
#include "standin-model/inprocesscadstar.h"
#include "cadstar/workingtables.h"
#include "fakes.h"
#include "partslist/createbom.h"
#include "platform/enginedb.h"
#include "recordingprogress.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace hexlet::test {

// A DesignData row as the design load writes it.
struct Component {
    QString name;
    QString part = QStringLiteral(" ");
    QString number = QStringLiteral(" ");
    QString description = QStringLiteral(" ");
    QString comp = QStringLiteral(" ");
    QString alternate = QStringLiteral(" ");
    QVariant side = 0;             // the mirrored state: -1 or 0
    QStringList variants;          // Variant1 .. : "True", "False" or an alternate part; "True" where missing
    QVariantList attributes;       // UserAttrib0 ..
    QVariant cost;                 // the "Cost" attribute, or NULL
};

// A library record: the standard fields that matter here, then attribute fields by name.
struct LibraryPart {
    QString name;
    QString number = QStringLiteral(" ");
    QString description = QStringLiteral(" ");
    QString comp = QStringLiteral(" ");
    QString alternate = QStringLiteral(" ");
    QVariantList costs;  // Cost1 .. Cost4; NULL where missing
    QList<QPair<QString, QString>> attributes;
};

inline OutRow outRow(const QString& source, const QString& width = QStringLiteral("15"), QString key = QString(),
                     QString heading = QString())
{
    if (key.isNull())
        key = source;
    if (heading.isNull())
        heading = source;
    return OutRow{heading, width, key, source};
}

class BomFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(db.open(dir.newDatabase()));
        DbError error;
        ASSERT_TRUE(RecreateDesignData(db, currentRecordset, &error)) << error.text.toStdString();
        model = std::make_shared<cadstar::DesignModel>();
        model->version = QStringLiteral("8.0.0");
        model->name = QStringLiteral("/boards/amp.pcb");
        model->title = QStringLiteral("Amplifier");
        model->type = 1;
        model->onRequest = [this](const cadstar::Request& r) { requests << int(r.member); };
        design = *cadstar::inProcessCadstar(model).GetCurrentDesign();
        request.fileName = dir.file(QStringLiteral("amp.bom"));
        request.date = false;
        request.time = false;
        request.now = QDateTime(QDate(2026, 3, 4), QTime(13, 5, 6));
    }

    void addComponent(const Component& c)
    {
        QStringList columns{QStringLiteral("Component_Name"), QStringLiteral("Part_Name"), QStringLiteral("Part_Number"),
                            QStringLiteral("Description"), QStringLiteral("Comp"), QStringLiteral("Comp_Alternate"),
                            QStringLiteral("Side"), QStringLiteral("Cost")};
        QVariantList values{c.name, c.part, c.number, c.description, c.comp, c.alternate, c.side, c.cost};
        for (int n = 1; n <= 16; ++n) {
            columns << QStringLiteral("Variant%1").arg(n);
            values << (n <= c.variants.size() ? c.variants[n - 1] : QStringLiteral("True"));
        }
        for (int k = 0; k < c.attributes.size(); ++k) {
            columns << QStringLiteral("UserAttrib%1").arg(k);
            values << c.attributes[k];
        }
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        DbError error;
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO DesignData (%1) VALUES (%2)")
                                .arg(columns.join(u','), marks.join(u',')),
                            values, &error))
            << error.text.toStdString();
    }

    // A library table with the sixteen standard fields and the attribute fields named.
    void addLibrary(const QString& name, const QStringList& attributes = {})
    {
        TableDef def{name, {}};
        for (const char* f : {"Part_Name", "Part_Number", "Description", "Comp", "Comp_Alternate", "Symbol",
                              "Symbol_Alternate", "StemName", "Info", "InfoType"})
            def.fields.append({QString::fromLatin1(f), FieldType::Text});
        for (const char* f : {"Cost1", "Cost2", "Cost3", "Cost4"})
            def.fields.append({QString::fromLatin1(f), FieldType::Double});
        def.fields.append({QStringLiteral("Notes"), FieldType::Text});
        def.fields.append({QStringLiteral("Status"), FieldType::Byte});
        for (const QString& a : attributes)
            def.fields.append({a, FieldType::Text});
        DbError error;
        ASSERT_TRUE(db.createTable(def, &error)) << error.text.toStdString();
        request.libraries << name;
    }

    void addPart(const QString& library, const LibraryPart& p)
    {
        QStringList columns{QStringLiteral("Part_Name"), QStringLiteral("Part_Number"), QStringLiteral("Description"),
                            QStringLiteral("Comp"), QStringLiteral("Comp_Alternate")};
        QVariantList values{p.name, p.number, p.description, p.comp, p.alternate};
        for (int b = 0; b < p.costs.size(); ++b) {
            columns << QStringLiteral("Cost%1").arg(b + 1);
            values << p.costs[b];
        }
        for (const auto& a : p.attributes) {
            columns << EngineDb::quoteIdentifier(a.first);
            values << a.second;
        }
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        DbError error;
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(EngineDb::quoteIdentifier(library), columns.join(u','), marks.join(u',')),
                            values, &error))
            << error.text.toStdString();
    }

    void associate(const QString& part, const QString& associatePart, int quantity)
    {
        DbError error;
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Associations (Part_Name, Comp, Comp_Alternate, "
                                           "Associate_Part_Name, Quantity) VALUES (?, ' ', ' ', ?, ?)"),
                            {part, associatePart, quantity}, &error))
            << error.text.toStdString();
    }

    PartsListEnd run()
    {
        PartsListServices services{db, design, dialogs, progress, launcher, [this] { ++tableResets; }};
        return CreateBOM(request, services);
    }

    QByteArray file() const
    {
        QFile f(request.fileName);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file's lines without their CR LF ends.
    QStringList lines() const
    {
        QString text = QString::fromUtf8(file());
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }
    std::vector<QString> titles() const
    {
        std::vector<QString> out;
        for (const ShownDialog& d : dialogs.shown())
            out.push_back(d.title);
        return out;
    }
    int requestsOf(cadstar::Member m) const { return int(std::count(requests.begin(), requests.end(), int(m))); }

    TestFolder dir;
    EngineDb db;
    TableHold currentRecordset;
    std::shared_ptr<cadstar::DesignModel> model;
    cadstar::Design design;
    QList<int> requests;
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    FakeLauncher launcher;
    int tableResets = 0;
    PartsListRequest request;
};

// Exactly one message box was shown: this text, title and icon, with an OK button.
inline void expectOnlyMessage(const ScriptedDialogs& dialogs, const QString& text, const QString& title,
                              MessageIcon icon)
{
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const ShownDialog& m = dialogs.shown()[0];
    EXPECT_EQ(m.kind, ShownDialog::Kind::Message);
    EXPECT_EQ(m.text, text);
    EXPECT_EQ(m.title, title);
    EXPECT_EQ(m.icon, icon);
    EXPECT_EQ(m.buttons, MessageButtons::Ok);
}

// Compares `actual` with the golden file `name` in tests/fixtures/partslist, byte for byte, after putting the
// run's date and time in place of {DATE} and {TIME}. On a difference the bytes made are left in the build folder
// (golden-actual/) for a look.
inline void expectGolden(const QByteArray& actual, const QString& name, const QByteArray& date = {},
                         const QByteArray& time = {})
{
    QFile f(QStringLiteral(HEXLET_FIXTURES "/partslist/") + name);
    QByteArray expected;
    if (f.open(QIODevice::ReadOnly))
        expected = f.readAll();
    expected.replace("{DATE}", date).replace("{TIME}", time);
    if (actual != expected) {
        QDir().mkpath(QStringLiteral(HEXLET_BUILD_DIR "/golden-actual"));
        QFile out(QStringLiteral(HEXLET_BUILD_DIR "/golden-actual/") + name);
        if (out.open(QIODevice::WriteOnly))
            out.write(actual);
    }
    EXPECT_EQ(QString::fromUtf8(actual).toStdString(), QString::fromUtf8(expected).toStdString()) << "golden " << name.toStdString();
}

}  // namespace hexlet::test
