// hexlet-demodb FILE LIBRARY: creates a new Engineering database named FILE and imports the parts-library file
// LIBRARY into it with "Import new", as a user would on the Import/Export panel. The demo folder starts on it.
#include "app/headless.h"
#include "app/program.h"
#include "platform/dialogs.h"
#include "platform/newdatabase.h"
#include "platform/programfolder.h"
#include "libimport/libraryimport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Prints what the import says; answers every question with its first button. An error ends the tool.
class PrintedDialogs final : public hexlet::Dialogs {
public:
    bool failed = false;
    hexlet::Answer message(const QString& text, const QString& title, hexlet::MessageIcon icon,
                           hexlet::MessageButtons buttons) override
    {
        std::fprintf(stderr, "hexlet-demodb: %s: %s\n", qPrintable(title), qPrintable(QString(text).replace('\n', ' ')));
        if (icon == hexlet::MessageIcon::Critical)
            failed = true;
        switch (buttons) {
        case hexlet::MessageButtons::Ok: return hexlet::Answer::Ok;
        case hexlet::MessageButtons::OkCancel: return hexlet::Answer::Ok;
        default: return hexlet::Answer::Yes;
        }
    }
    std::optional<QString> input(const QString&, const QString&, const QString& defaultText) override
    {
        return defaultText;
    }
    std::optional<QString> openFile(const hexlet::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const hexlet::FileDialogRequest&) override { return std::nullopt; }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 || args.at(1).isEmpty() || args.at(2).isEmpty()) {
        std::fputs("Usage: hexlet-demodb FILE LIBRARY\n"
                   "Creates FILE as a new Engineering database holding the parts of the library file LIBRARY.\n",
                   stderr);
        return 2;
    }
    const QString path = QFileInfo(args.at(1)).absoluteFilePath();
    const QFileInfo library(args.at(2));
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "hexlet-demodb: %s already exists; it is left as it is.\n", qPrintable(path));
        return 1;
    }
    if (!library.isFile()) {
        std::fprintf(stderr, "hexlet-demodb: no library file %s\n", qPrintable(args.at(2)));
        return 1;
    }
    QString why;
    if (!hexlet::createEngineeringDatabase(path, &why)) {
        std::fprintf(stderr, "hexlet-demodb: cannot create %s: %s\n", qPrintable(path), qPrintable(why));
        return 1;
    }

    QTemporaryDir programFolder;
    hexlet::AppState state;
    PrintedDialogs dialogs;
    hexlet::NoLauncher launcher;
    hexlet::NoOtherInstance instance;
    const hexlet::ProgramFolder folder(programFolder.path());
    hexlet::Selector s(state, {dialogs, launcher, instance, folder});
    hexlet::wireSelector(s);
    state.DatabasePath = path;
    state.DatabaseReady = state.EngineeringDb.open(path);
    state.LibraryDir = library.absolutePath() + QLatin1Char('/');
    state.LibraryFileTitle = library.fileName();
    hexlet::ImportNewLibrary(s);
    state.EngineeringDb.close();
    if (dialogs.failed || !state.DatabaseReady) {
        QFile::remove(path);
        std::fprintf(stderr, "hexlet-demodb: the import failed; %s was not made\n", qPrintable(path));
        return 1;
    }
    return 0;
}
