/*
 * Resolves each name against one temporary directory that lives as long as the object, so a path
 * handed out must not be used after it is destroyed.
 */
#include "testfolder.h"

#include "platform/newdatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace hexlet::test {

TestFolder::TestFolder() { EXPECT_TRUE(dir_.isValid()); }

QString TestFolder::file(const QString& name) const { return QDir(dir_.path()).filePath(name); }

void TestFolder::write(const QString& name, const QByteArray& bytes) const
{
    QFile f(file(name));
    // A failure here returns from write() only; the calling test carries on without the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that cannot be opened reads as empty bytes, just like an empty file; exists() tells the
// two apart.
QByteArray TestFolder::read(const QString& name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TestFolder::exists(const QString& name) const { return QFile::exists(file(name)); }

QString TestFolder::newDatabase(const QString& name) const
{
    const QString path = file(name);
    QString why;
    EXPECT_TRUE(createEngineeringDatabase(path, &why)) << why.toStdString();
    return path;
}

}  // namespace hexlet::test
