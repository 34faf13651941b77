// The production dialogs answered as a user answers them: every button of every kind of message box pressed with
// the mouse, the Escape key, and the input box's OK and Cancel.

#include "modalsteps.h"
#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// Drives QtDialogs through real modal boxes. A call such as message() returns only when its box is
// closed, so each test first queues a step in ModalSteps; the step runs while the box is open,
// copies what it shows into variables of the test and then presses a button or key. Once the call
// returns, the test compares its answer and those copies with what it expects. The variables must
// therefore outlive the call.
const char* answerName(Answer a)
{
    switch (a) {
    case Answer::Ok: return "Ok";
    case Answer::Cancel: return "Cancel";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    }
    // Reached only by a value that matches none of the cases, so that every path returns a string.
    return "?";
}

// A copy of what the box showed, taken while it was open, because the test gets control back only
// after the box has closed.
struct Shown {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
};

// Reads the box as shown, then presses `press` with the mouse (or Escape when `press` is NoButton).
ModalSteps::Step answerBox(QMessageBox::StandardButton press, Shown* shown)
{
    // The step runs after answerBox has returned, so it captures the button and the pointer by
    // value; the Shown itself belongs to the test. A failed ASSERT leaves only this lambda, and
    // the test that queued it goes on.
    return [press, shown](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box) << w->metaObject()->className();
        shown->text = box->text();
        shown->title = box->windowTitle();
        shown->icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            shown->buttons << box->standardButton(b);
        if (press == QMessageBox::NoButton) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // Null when the box has no such button, which the check turns into a failure instead of a
        // click on nothing.
        QAbstractButton* button = box->button(press);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

}  // namespace

TEST(QtDialogs, EveryButtonOfEveryMessageBoxGivesItsOwnAnswer)
{
    using B = QMessageBox;
    // One row for each way to close each kind of box. Escape gives Cancel where there is a Cancel
    // button, No in a Yes/No box, and Ok where Ok is the only button.
    struct Case {
        MessageButtons buttons;
        QMessageBox::StandardButton press;  // NoButton: the Escape key
        Answer answer;
        QList<QMessageBox::StandardButton> shown;
    } cases[] = {
        {MessageButtons::Ok, B::Ok, Answer::Ok, {B::Ok}},
        {MessageButtons::Ok, B::NoButton, Answer::Ok, {B::Ok}},
        {MessageButtons::OkCancel, B::Ok, Answer::Ok, {B::Ok, B::Cancel}},
        {MessageButtons::OkCancel, B::Cancel, Answer::Cancel, {B::Ok, B::Cancel}},
        {MessageButtons::OkCancel, B::NoButton, Answer::Cancel, {B::Ok, B::Cancel}},
        {MessageButtons::YesNo, B::Yes, Answer::Yes, {B::Yes, B::No}},
        {MessageButtons::YesNo, B::No, Answer::No, {B::Yes, B::No}},
        {MessageButtons::YesNo, B::NoButton, Answer::No, {B::Yes, B::No}},
        {MessageButtons::YesNoCancel, B::Yes, Answer::Yes, {B::Yes, B::No, B::Cancel}},
        {MessageButtons::YesNoCancel, B::No, Answer::No, {B::Yes, B::No, B::Cancel}},
        {MessageButtons::YesNoCancel, B::Cancel, Answer::Cancel, {B::Yes, B::No, B::Cancel}},
        {MessageButtons::YesNoCancel, B::NoButton, Answer::Cancel, {B::Yes, B::No, B::Cancel}},
    };
    QtDialogs dialogs;
    for (const Case& c : cases) {
        // Names the row in every message below, since all rows fail at the same lines.
        const std::string label = "buttons " + std::to_string(int(c.buttons)) + ", pressed " +
                                  std::to_string(int(c.press)) + ", expected " + answerName(c.answer);
        Shown shown;
        ModalSteps steps;
        // Queued before message() is called, because that call blocks until the box is answered.
        steps.then(answerBox(c.press, &shown));
        const Answer got = dialogs.message(QStringLiteral("First line\rSecond line"), QStringLiteral("Close Database"),
                                           MessageIcon::Critical, c.buttons);
        EXPECT_EQ(steps.pending(), 0) << label;
        EXPECT_EQ(steps.unanswered(), 0) << label;
        // Compared by name, so a failure prints words and not enum numbers.
        EXPECT_STREQ(answerName(got), answerName(c.answer)) << label;
        // The order of the buttons in a box follows the platform's layout, so both lists are
        // sorted and only the set of buttons counts.
        std::sort(shown.buttons.begin(), shown.buttons.end());
        QList<QMessageBox::StandardButton> expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown.buttons, expected) << label;
        // The carriage return in the message is shown as a line feed.
        EXPECT_EQ(shown.text, QStringLiteral("First line\nSecond line")) << label;
        EXPECT_EQ(shown.title, QStringLiteral("Close Database")) << label;
        EXPECT_EQ(shown.icon, QMessageBox::Critical) << label;
    }
}

TEST(QtDialogs, AMessageWithoutATitleOrIconShowsTheProgramsTitleAndNoIcon)
{
    QtDialogs dialogs;
    Shown shown;
    ModalSteps steps;
    steps.then(answerBox(QMessageBox::Ok, &shown));
    EXPECT_EQ(dialogs.message(QStringLiteral("Select OK to continue loading"), QString(), MessageIcon::None,
                              MessageButtons::OkCancel),
              Answer::Ok);
    EXPECT_EQ(shown.title, defaultMessageTitle());
    EXPECT_EQ(shown.icon, QMessageBox::NoIcon);
}

TEST(QtDialogs, TheInputBoxGivesTheTextTypedOnOkAndNothingOnCancel)
{
    QtDialogs dialogs;
    const auto typeAndPress = [](const QString& typed, bool ok, QString* prompt, QString* preset) {
        // Everything is captured by value because the outer lambda has returned by the time the
        // step runs; prompt and preset are pointers, so the writes still reach the test's
        // variables.
        return [=](QWidget* w) {
            auto* box = qobject_cast<QInputDialog*>(w);
            ASSERT_TRUE(box) << w->metaObject()->className();
            *prompt = box->labelText();
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_TRUE(edit);
            *preset = edit->text();
            // Selects the preset so that typing replaces it: "15" becomes "25" and is not joined
            // to it.
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, ok ? Qt::Key_Return : Qt::Key_Escape);
        };
    };
    QString prompt, preset;
    {
        ModalSteps steps;
        steps.then(typeAndPress(QStringLiteral("25"), true, &prompt, &preset));
        EXPECT_EQ(dialogs.input(QStringLiteral("Enter the Column width"), QStringLiteral("Column Width"),
                                QStringLiteral("15")),
                  std::optional<QString>(QStringLiteral("25")));
        EXPECT_EQ(prompt, QStringLiteral("Enter the Column width"));
        // The step read this before it typed, so it is the default passed to input() and not the
        // answer.
        EXPECT_EQ(preset, QStringLiteral("15"));
    }
    {
        ModalSteps steps;
        steps.then(typeAndPress(QStringLiteral("30"), false, &prompt, &preset));
        // The "30" typed before Escape is dropped: a cancel gives no value at all, not the text
        // and not the preset.
        EXPECT_EQ(dialogs.input(QStringLiteral("Edit the Column width"), QStringLiteral("Column Width"),
                                QStringLiteral("15")),
                  std::nullopt);
    }
    {  // OK on an emptied box is an empty answer, not a cancel.
        ModalSteps steps;
        steps.then([](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>();
            ASSERT_TRUE(edit);
            edit->clear();
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // An optional holding an empty string differs from nullopt, so a caller can tell an empty
        // name from a cancel.
        EXPECT_EQ(dialogs.input(QStringLiteral("Enter the Variant name up to a maximum of 25 characters"),
                                QStringLiteral("Variant Name"), QString()),
                  std::optional<QString>(QString()));
    }
}
