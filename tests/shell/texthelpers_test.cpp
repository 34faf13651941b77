/*
 * Checks two text helpers that change a string in place and use a dialog only when something is
 * wrong. TrimQuotesAndCommas cuts a text at a double quote and strips trailing spaces and commas;
 * ValidateTableName asks for another name until it gets an acceptable or empty one. Each case
 * makes its own ScriptedDialogs, queues the answers before the call, and then reads both the
 * string and the record of dialogs shown. An empty record is itself a result: it shows that the
 * input was handled without troubling the user.
 */
#include "shell/texthelpers.h"

#include "scripteddialogs.h"

#include <gtest/gtest.h>



namespace hexlet {
namespace {

using test::ScriptedDialogs;
using test::ShownDialog;

// Expected when the second argument of ValidateTableName is true; false gives the prompt for an
// existing name.
const QString kNewPrompt = QStringLiteral("Edit or enter the new table name. You cannot use characters &, -");
const QString kExistingPrompt = QStringLiteral("Enter an existing table name. You cannot use characters &, -");

// A leading quote is dropped when another follows, and the text ends before that other quote.
// Trimming comes after the cut: abc, "d" is first cut to "abc, " and then becomes "abc".
TEST(TrimQuotesAndCommas, Cases)
{
    const std::pair<const char*, const char*> cases[] = {
        {"\"abc\" def", "abc"},
        {"abc\"def", "abc"},
        {"\"a b\" ,  ", "a b"},
        {"abc, \"d\"", "abc"},
        {"\"\"x", ""},
        // A double quote only at the first position stays; trailing spaces and commas still go.
        {"\"only", "\"only"},
        {"\"quoted, , ", "\"quoted"},
        // Trailing runs of spaces and commas in any mix; the ones inside stay.
        {"a, b ,, , ", "a, b"},
        {"a ,b", "a ,b"},
        {", ,,", ""},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        ScriptedDialogs dialogs;
        QString text = QString::fromUtf8(in);
        TrimQuotesAndCommas(text, dialogs);
        EXPECT_EQ(text, QString::fromUtf8(out)) << in;
        EXPECT_TRUE(dialogs.shown().empty()) << in;
    }
}

// Positions count from 1, so after 32767 letters the quote stands at 32768, the first position
// that fails.
TEST(TrimQuotesAndCommas, QuoteBeyondPosition32767ShowsTheStringError)
{
    ScriptedDialogs dialogs;
    dialogs.answerMessage(Answer::Ok);
    // The text ends in ", ", which trimming would remove, so finding it unchanged shows that a
    // failure leaves the whole text alone.
    const QString original = QString(32767, QLatin1Char('x')) + QStringLiteral("\"tail, ");
    QString text = original;
    TrimQuotesAndCommas(text, dialogs);
    EXPECT_EQ(text, original);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const ShownDialog& d = dialogs.shown().front();
    EXPECT_EQ(d.kind, ShownDialog::Kind::Message);
    EXPECT_EQ(d.text, QStringLiteral("An error occurred modifying text strings"));
    EXPECT_EQ(d.title, QStringLiteral("String Error"));
    EXPECT_EQ(d.icon, MessageIcon::Information);
    EXPECT_EQ(d.buttons, MessageButtons::Ok);
}

TEST(TrimQuotesAndCommas, LongTextsUpToThatPositionAreCleaned)
{
    // One letter fewer than above puts the quote on the last position that works. The second case
    // is longer still but has no quote, so the limit applies to where the quote stands and not to
    // the text's length.
    const QString xs(32766, QLatin1Char('x'));
    const std::pair<QString, QString> cases[] = {
        {xs + QStringLiteral("\"tail"), xs},  // the quote at position 32767
        {QString(40000, QLatin1Char('x')) + QStringLiteral(", "), QString(40000, QLatin1Char('x'))},
    };
    for (const auto& [in, out] : cases) {
        ScriptedDialogs dialogs;
        QString text = in;
        TrimQuotesAndCommas(text, dialogs);
        EXPECT_EQ(text, out);
        EXPECT_TRUE(dialogs.shown().empty());
    }
}

TEST(ValidateTableName, ValidNamesAreKeptWithoutAQuestion)
{
    // The empty name belongs here: it passes without a question, so callers must deal with an
    // empty result themselves.
    for (const char* n : {"Resistors", "R_10k", "_", "abcXYZ0189", ""}) {
        ScriptedDialogs dialogs;
        QString name = QString::fromUtf8(n);
        ValidateTableName(name, true, dialogs);
        EXPECT_EQ(name, QString::fromUtf8(n));
        EXPECT_TRUE(dialogs.shown().empty()) << n;
    }
}

TEST(ValidateTableName, InvalidNameAsksWithItAsTheDefault)
{
    // Accented letters and the characters between Z and a count as invalid too.
    for (const char* n : {"My Lib", "R&D", "a-b", "a.b", "\xC3\x84", "a[1]", "x^y", "back`tick", "a\\b"}) {
        ScriptedDialogs dialogs;
        // The queued answer is valid, so exactly one question is expected; an invalid one would
        // bring up a second.
        dialogs.answerInput(QStringLiteral("My_Lib"));
        QString name = QString::fromUtf8(n);
        ValidateTableName(name, true, dialogs);
        EXPECT_EQ(name, QStringLiteral("My_Lib")) << n;
        ASSERT_EQ(dialogs.shown().size(), 1u) << n;
        const ShownDialog& d = dialogs.shown().front();
        EXPECT_EQ(d.kind, ShownDialog::Kind::Input);
        EXPECT_EQ(d.text, kNewPrompt);
        EXPECT_EQ(d.title, QStringLiteral("Table Name"));
        EXPECT_EQ(d.defaultText, QString::fromUtf8(n));
    }
}

// Each refused answer becomes the default of the next question, so the user can correct it instead
// of starting over. Three questions arise from one bad name and two bad answers.
TEST(ValidateTableName, AsksAgainUntilTheAnswerIsValid)
{
    ScriptedDialogs dialogs;
    dialogs.answerInput(QStringLiteral("My-Lib"));
    dialogs.answerInput(QStringLiteral("My.Lib"));
    dialogs.answerInput(QStringLiteral("My_Lib"));
    QString name = QStringLiteral("My Lib");
    ValidateTableName(name, false, dialogs);
    EXPECT_EQ(name, QStringLiteral("My_Lib"));
    ASSERT_EQ(dialogs.shown().size(), 3u);
    const char* defaults[] = {"My Lib", "My-Lib", "My.Lib"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dialogs.shown()[i].text, kExistingPrompt);
        EXPECT_EQ(dialogs.shown()[i].defaultText, QString::fromUtf8(defaults[i]));
    }
}

TEST(ValidateTableName, CancelOrAnEmptyAnswerGivesAnEmptyName)
{
    // The first value is Cancel and the second an empty text that was confirmed. Both end the
    // questions at once, and the invalid name must not survive in the variable.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QString())}) {
        ScriptedDialogs dialogs;
        dialogs.answerInput(answer);
        QString name = QStringLiteral("R&D");
        ValidateTableName(name, true, dialogs);
        EXPECT_TRUE(name.isEmpty());
        EXPECT_EQ(dialogs.shown().size(), 1u);
    }
}

}  // namespace
}  // namespace hexlet
