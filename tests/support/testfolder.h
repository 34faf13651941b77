#pragma once
// A temporary program folder for one test, removed afterwards.

#include <QString>
#include <QTemporaryDir>

namespace hexlet::test {

class TestFolder {
public:
    TestFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const;
    // Writes `text` as it stands (line ends included) into the folder's file `name`.
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;
    // Creates an empty Engineering database (with its Associations table) named `name`.
    QString newDatabase(const QString& name = QStringLiteral("bwhex.mdb")) const;

private:
    QTemporaryDir dir_;
};

}  // namespace hexlet::test
