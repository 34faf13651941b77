#pragma once
// The main window alone (no later subsystems wired), on a temporary program folder, with its Preferences panel in
// front.

#include "shell/selector.h"
#include "testservices.h"

#include <gtest/gtest.h>

namespace hexlet::test {

struct ShellWindow : TestServices {
    ShellWindow()
    {
        s.show();
        s.selectTab(Selector::TabPreferences);
    }
    // The one dialog shown since the last clear(), checked as message text, title and icon.
    void expectOneMessage(const QString& text, const QString& title, MessageIcon icon) const;

    Selector s{state, services()};
};

inline void ShellWindow::expectOneMessage(const QString& text, const QString& title, MessageIcon icon) const
{
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const ShownDialog& d = dialogs.shown()[0];
    EXPECT_EQ(d.kind, ShownDialog::Kind::Message);
    EXPECT_EQ(d.text, text);
    EXPECT_EQ(d.title, title);
    EXPECT_EQ(d.icon, icon);
}

}  // namespace hexlet::test
