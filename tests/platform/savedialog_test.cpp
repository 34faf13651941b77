// A save dialog asks no overwrite question of its own where the program asks its own or replaces the file without
// one: one question, never two.

#include "platform/dialogs.h"

#include <QFileDialog>
#include <gtest/gtest.h>

using namespace hexlet;

TEST(SaveDialog, AsksItsOwnOverwriteQuestionOnlyWhereTheRequestSaysSo)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Select or enter a settings file name");
    request.filter = QStringLiteral("Settings (*.sts)|*.sts");
    request.defaultExtension = QStringLiteral(".sts");
    request.confirmOverwrite = false;
    {
        QFileDialog dialog;
        setUpFileDialog(dialog, request);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("sts"));
        EXPECT_EQ(dialog.windowTitle(), request.title);
    }
    request.confirmOverwrite = true;
    QFileDialog dialog;
    setUpFileDialog(dialog, request);
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
}
