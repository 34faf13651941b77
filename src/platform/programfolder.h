#pragma once
// The program folder holds the control file, the default database and the help file. It is the executable's
// folder in production; tests give a temporary folder.

#include <QString>

namespace hexlet {

class ProgramFolder {
public:
    explicit ProgramFolder(QString path) : path_(std::move(path)) {}
    static ProgramFolder ofExecutable();
    const QString& path() const { return path_; }
    // The folder followed by the platform's separator and `name`.
    QString filePath(const QString& name) const;

private:
    QString path_;
};

}  // namespace hexlet
