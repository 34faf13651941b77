#pragma once
// The program folder holds the control file, the default database and the help file. It is the executable's
// folder in production where that folder holds the control file or can be written (a program unpacked or built in
// a folder of its own); a program installed where its user cannot write keeps them in the user's configuration
// folder instead. Tests give a temporary folder.

#include <QString>

namespace hexlet {

class ProgramFolder {
public:
    explicit ProgramFolder(QString path) : path_(std::move(path)) {}
    // The program folder of the running executable, made when it is the configuration folder and missing.
    static ProgramFolder ofExecutable();
    // `executableFolder` when it holds BWHEX.INI or can be written; otherwise the folder "hexlet" of
    // `configHome` (the user's configuration folder, $XDG_CONFIG_HOME or ~/.config), made when missing.
    static ProgramFolder choose(const QString& executableFolder, const QString& configHome);
    const QString& path() const { return path_; }
    // The folder followed by the platform's separator and `name`.
    QString filePath(const QString& name) const;

private:
    QString path_;
};

}  // namespace hexlet
