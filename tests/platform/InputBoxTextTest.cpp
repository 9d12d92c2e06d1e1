#include "platform/ScriptedDialogs.h"
#include "platform/ui/QtDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

namespace kelvara {
namespace {

// Text pasted into a real input box: the line edit keeps what the clipboard held, the program
// gets it without control characters.
TEST(InputBoxTextTest, RealInputBoxDropsPastedControlCharacters) {
  QtDialogs dialogs;
  QTimer::singleShot(0, [] {
    auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->findChild<QLineEdit *>()->setText(QStringLiteral("Weak\tthermals\r\nhere\x7f\u2028!"));
    box->accept();
  });
  const auto answer = dialogs.Input(QStringLiteral("New description"), QStringLiteral("Bad"), {});
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, QStringLiteral("Weakthermalshere!"));
}

TEST(InputBoxTextTest, ScriptedAnswersArriveAsAnInputBoxHandsThemOver) {
  ScriptedDialogs dialogs;
  dialogs.AnswerInput(QStringLiteral("\tK\u00e9lv\x01" "ara \n"));
  dialogs.AnswerInput(QStringLiteral("pass\rword"));
  EXPECT_EQ(dialogs.Input({}, {}, {}).value(), QStringLiteral("K\u00e9lvara "));
  EXPECT_EQ(dialogs.MaskedInput({}, {}, {}).value(), QStringLiteral("password"));
}

} // namespace
} // namespace kelvara
