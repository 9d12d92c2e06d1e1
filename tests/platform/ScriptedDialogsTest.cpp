#include "platform/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace kelvara {
namespace {

// A box whose handler opens more boxes while it is shown (a real box runs the event loop, and a
// timer may show its own message then) still hands its handler the box it opened.
TEST(ScriptedDialogs, WhileShownSeesItsBoxAfterOpeningOthers) {
  using Kind = ScriptedDialogs::Shown::Kind;
  struct Case {
    const char *name;
    Kind kind;
  };
  for (const Case &c : {Case{"message", Kind::Message}, Case{"input", Kind::Input},
                        Case{"masked input", Kind::MaskedInput}}) {
    SCOPED_TRACE(c.name);
    // A fresh history, so that the boxes opened inside outgrow its room.
    ScriptedDialogs dialogs;
    bool outer = true;
    QStringList seen;
    dialogs.WhileShown = [&](const ScriptedDialogs::Shown &box) {
      if (outer) {
        outer = false;
        for (int i = 0; i < 8; ++i) {
          dialogs.Message(QStringLiteral("inner %1").arg(i));
          dialogs.Input(QStringLiteral("inner question %1").arg(i), QStringLiteral("T"), {});
        }
      }
      seen << box.text + QLatin1Char('/') + box.title;
      if (box.text == QLatin1String("outer")) {
        EXPECT_EQ(box.kind, c.kind);
      }
    };
    if (c.kind == Kind::Message)
      dialogs.Message(QStringLiteral("outer"), MsgButtons::Ok, QStringLiteral("Outer title"));
    else if (c.kind == Kind::Input)
      dialogs.Input(QStringLiteral("outer"), QStringLiteral("Outer title"), {});
    else
      dialogs.MaskedInput(QStringLiteral("outer"), QStringLiteral("Outer title"), {});
    ASSERT_EQ(seen.size(), 17);
    EXPECT_EQ(seen.first(), QStringLiteral("inner 0/Kelvara"));
    EXPECT_EQ(seen.last(), QStringLiteral("outer/Outer title"));
    EXPECT_EQ(dialogs.History().front().text, QStringLiteral("outer"));
  }
}

} // namespace
} // namespace kelvara
