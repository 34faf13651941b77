// The program's save dialogs ask no overwrite question of their own unless a request asks for one: where a file
// is to be replaced, the program asks its own question or none, never two.

#include "platform/dialogs.h"

#include <QFileDialog>
#include <gtest/gtest.h>

using namespace hexlet;

TEST(SaveDialog, AsksNoOverwriteQuestionOfItsOwnUnlessTheRequestAsksForOne)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Select or enter a settings file name");
    request.filter = QStringLiteral("Settings (*.sts)|*.sts");
    request.defaultExtension = QStringLiteral(".sts");
    {
        QFileDialog dialog;
        setUpFileDialog(dialog, request);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("sts"));
        EXPECT_EQ(dialog.windowTitle(), request.title);
    }
    request.dialogAsksOverwrite = true;
    QFileDialog dialog;
    setUpFileDialog(dialog, request);
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
}
