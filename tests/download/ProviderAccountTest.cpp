#include "download/ProviderAccount.h"

#include "datastore/ProgramSettings.h"
#include "platform/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace kelvara {
namespace {

TEST(ProviderAccount, AnswersThatChangeTheAccountAndAnswersThatKeepIt) {
  struct Case {
    const char *what;
    std::optional<QString> user, password;
    QString expectedUser, expectedPassword;
    int saves;
  };
  const Case cases[] = {
      {"new name and password", QString("  newpilot "), QString(" n3w pw "), "newpilot", "n3w pw", 2},
      {"mask left in place", QString("pilot"), QString("******"), "pilot", "secret", 1},
      {"password holding a star", QString("pilot"), QString("a*b"), "pilot", "secret", 1},
      {"both cancelled", std::nullopt, std::nullopt, "pilot", "secret", 0},
      {"both empty", QString(""), QString("   "), "pilot", "secret", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ProgramSettings settings;
    settings.UserId = "pilot";
    settings.UserPassword = "secret";
    ScriptedDialogs dialogs;
    c.user ? dialogs.AnswerInput(*c.user) : dialogs.CancelInput();
    c.password ? dialogs.AnswerInput(*c.password) : dialogs.CancelInput();
    int saves = 0;
    DrZarnClick(settings, dialogs, [&] { ++saves; });
    EXPECT_EQ(settings.UserId, c.expectedUser);
    EXPECT_EQ(settings.UserPassword, c.expectedPassword);
    EXPECT_EQ(saves, c.saves);
    ASSERT_EQ(dialogs.History().size(), 2u);
    EXPECT_EQ(dialogs.History()[0].text, "Please input your Dr. Zarn User name. (case sensitive)");
    EXPECT_EQ(dialogs.History()[1].kind, ScriptedDialogs::Shown::Kind::MaskedInput);
    EXPECT_TRUE(dialogs.Unexpected().isEmpty());
  }
}

} // namespace
} // namespace kelvara
