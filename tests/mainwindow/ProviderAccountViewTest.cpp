#include "ForecastViewsFixture.h"

#include <QApplication>
#include <QPushButton>

namespace kelvara::test {
namespace {

using ProviderAccountView = ForecastViewsTest;

TEST_F(ProviderAccountView, ButtonAsksForTheAccountAndSavesItSealed) {
  ASSERT_TRUE(form.ShowFirstTime());
  QApplication::processEvents();
  dialogs.Clear();

  EXPECT_EQ(views.DrZarn().text(), "Dr. Zarn Registration Info");
  dialogs.AnswerInput("glider pilot");
  dialogs.AnswerInput("t0p secret");
  views.DrZarn().click();
  EXPECT_EQ(state.settings.UserId, "glider pilot");
  EXPECT_EQ(state.settings.UserPassword, "t0p secret");
  const QByteArray ini = dir.Read("program.ini");
  EXPECT_TRUE(ini.contains("glider pilot")) << ini.toStdString();
  EXPECT_FALSE(ini.contains("t0p secret")) << "the password is kept sealed";
  EXPECT_TRUE(dialogs.Unexpected().isEmpty()) << dialogs.Unexpected().join("|").toStdString();
}

} // namespace
} // namespace kelvara::test
