#include "app/program.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/programfolder.h"
#include "platform/singleinstance.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hexlet"));
    hexlet::applyProgramFont();

    hexlet::AppState state;
    hexlet::QtDialogs dialogs;
    hexlet::ProcessLauncher launcher;
    hexlet::LockFileInstance instance;
    const hexlet::ProgramFolder folder = hexlet::ProgramFolder::ofExecutable();

    hexlet::Selector selector(state, {dialogs, launcher, instance, folder});
    dialogs.setParent(&selector);
    hexlet::wireSelector(selector);
    // Start-up runs before the window is first shown, as the start panel comes to the front through the panel
    // switch at its end.
    selector.Load();
    selector.show();
    return app.exec();
}
