/*
 * Runs one table of scripted answers through DrZarnClick and checks the account left in the
 * settings, the number of saves and what was shown. Each case queues its answers before the click,
 * because the dialog consumes them while it runs. The dialogs' history then gives the refusal
 * messages and the order of the questions.
 */
#include "download/ProviderAccount.h"

#include "datastore/ProgramSettings.h"
#include "platform/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvara {
namespace {

const QString UserPrompt = QStringLiteral("Please input your Dr. Zarn User name. (case sensitive)");
const QString PasswordPrompt = QStringLiteral("Please input your Dr. Zarn Password. (case sensitive)");

TEST(ProviderAccount, AnswersThatChangeTheAccountAndAnswersThatKeepIt) {
  using Answer = std::optional<QString>;
  struct Case {
    const char *what;
    // std::nullopt stands for Cancel. A refused answer is followed by the next entry for the same
    // question, so "o'neil", "oneil", nullopt is two names and a cancelled password.
    std::vector<Answer> answers; // in the order asked: user name(s), then password(s)
    // Outer spaces are dropped and inner ones kept: " n3w pw " becomes "n3w pw", and "   " counts
    // as empty, which keeps the old value.
    QString expectedUser, expectedPassword;
    // Accepting the present value also counts: "pilot" with the untouched mask expects 1, while
    // cancelled or empty answers expect 0.
    int saves; // one for the whole dialog when anything changed
    QStringList refusals; // the messages between the questions
  };
  // Only a mask of the exact length means unchanged: six stars keep "secret", five are refused.
  const QString starRefusal = QStringLiteral(
      "A new password cannot hold * (the box shows your present password as one * per "
      "character). Please type it again.");
  const Case cases[] = {
      {"new name and password", {QString("  newpilot "), QString(" n3w pw ")}, "newpilot", "n3w pw", 1, {}},
      {"mask left in place", {QString("pilot"), QString("******")}, "pilot", "secret", 1, {}},
      {"password holding a star, then none",
       {QString("pilot"), QString("a*b"), QString("ab")}, "pilot", "ab", 1, {starRefusal}},
      {"password holding a star, then cancelled",
       {QString("pilot"), QString("*****"), std::nullopt}, "pilot", "secret", 1, {starRefusal}},
      // Only what program.ini gives back as typed is taken; the refused name is offered again.
      {"name with an apostrophe, then without",
       {QString("o'neil"), QString("oneil"), std::nullopt}, "oneil", "secret", 1,
       {"Your Dr Zarn User ID cannot hold ' (program.ini would keep the ID only up to it). "
        "Please type it again."}},
      {"name with letters beyond Latin-1, then cancelled",
       {QString("\u017dan \u0141uk"), std::nullopt, std::nullopt}, "pilot", "secret", 0,
       {"Your Dr Zarn User ID cannot hold \u017d \u0141 (program.ini keeps Western European "
        "letters only). Please type it again."}},
      {"both cancelled", {std::nullopt, std::nullopt}, "pilot", "secret", 0, {}},
      {"both empty", {QString(""), QString("   ")}, "pilot", "secret", 0, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh settings and dialogs keep one case's account and history out of the next.
    ProgramSettings settings;
    settings.UserId = "pilot";
    settings.UserPassword = "secret";
    ScriptedDialogs dialogs;
    for (const Answer &a : c.answers)
      a ? dialogs.AnswerInput(*a) : dialogs.CancelInput();
    int saves = 0;
    DrZarnClick(settings, dialogs, [&] { ++saves; });
    EXPECT_EQ(settings.UserId, c.expectedUser);
    EXPECT_EQ(settings.UserPassword, c.expectedPassword);
    EXPECT_EQ(saves, c.saves);
    // Fails if a question was skipped, for example when a refusal did not ask again.
    EXPECT_TRUE(dialogs.AllAnswersUsed());
    QStringList messages;
    for (const auto &shown : dialogs.History())
      if (shown.kind == ScriptedDialogs::Shown::Kind::Message)
        messages << shown.text;
    // Compares text and order, so an empty list also proves that no message appeared.
    EXPECT_EQ(messages, c.refusals);
    EXPECT_EQ(dialogs.History().front().text, UserPrompt);
    // Holds in the cancelled cases too: cancelling the name still leads to the password question.
    EXPECT_EQ(dialogs.History().back().text, PasswordPrompt);
    EXPECT_EQ(dialogs.History().back().kind, ScriptedDialogs::Shown::Kind::MaskedInput);
    EXPECT_TRUE(dialogs.Unexpected().isEmpty());
  }
}

} // namespace
} // namespace kelvara
