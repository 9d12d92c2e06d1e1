#include "platform/SecretBox.h"
#include "support/TempProgramDir.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kelvara {
namespace {

class SecretBoxTest : public ::testing::Test {
protected:
  test::TempProgramDir home;
  SecretBox box{home.File(QStringLiteral("config/kelvara"))};
};

TEST_F(SecretBoxTest, SealedFormRoundTripsAndFitsOneIniLine) {
  for (const QString &secret : {QStringLiteral("hunter2"), QStringLiteral("it's = ok"),
                                QStringLiteral("  blanks  "), QStringLiteral("Zürich-Ω")}) {
    const QString sealed = box.Protect(secret);
    ASSERT_FALSE(sealed.isEmpty());
    EXPECT_FALSE(sealed.contains(secret)) << "secret visible in " << sealed.toStdString();
    for (const QChar bad : {QChar('\''), QChar(' '), QChar('\r'), QChar('\n'), QChar('=')})
      EXPECT_FALSE(sealed.contains(bad)) << sealed.toStdString();
    EXPECT_TRUE(SecretBox::IsSealedForm(sealed));
    const SecretBox::Opened opened = box.Open(sealed);
    EXPECT_EQ(opened.state, SecretBox::OpenState::Opened);
    EXPECT_EQ(opened.secret, secret);
  }
  // Each seal takes a fresh nonce.
  EXPECT_NE(box.Protect(QStringLiteral("same")), box.Protect(QStringLiteral("same")));
}

TEST_F(SecretBoxTest, KeyFileIsPrivateAndReused) {
  const QString sealed = box.Protect(QStringLiteral("pw"));
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(box.KeyFilePath()).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(QFile::encodeName(box.KeyFolder()).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // A second box over the same folder (the next run) opens what the first sealed.
  SecretBox again(box.KeyFolder());
  EXPECT_EQ(again.Open(sealed).secret, QStringLiteral("pw"));
}

TEST_F(SecretBoxTest, PlainAndForeignValues) {
  // Values that are not in the sealed form come back as they are.
  for (const QString &plain : {QStringLiteral("secret"), QStringLiteral("KVSB1:"),
                               QStringLiteral("KVSB1:short"), QStringLiteral("KVSB1:!!!!")}) {
    const SecretBox::Opened opened = box.Open(plain);
    EXPECT_EQ(opened.state, SecretBox::OpenState::Plain) << plain.toStdString();
    EXPECT_EQ(opened.secret, plain);
  }
  // Sealed with another key (another user, or a lost key file): recognised, but not opened.
  test::TempProgramDir otherHome;
  SecretBox other(otherHome.File(QStringLiteral("kelvara")));
  const QString foreign = other.Protect(QStringLiteral("theirs"));
  const SecretBox::Opened opened = box.Open(foreign);
  EXPECT_EQ(opened.state, SecretBox::OpenState::Unreadable);
  EXPECT_TRUE(opened.secret.isEmpty());
  // A tampered body does not open either.
  QString tampered = box.Protect(QStringLiteral("mine"));
  tampered[tampered.size() - 2] = tampered[tampered.size() - 2] == QLatin1Char('A') ? 'B' : 'A';
  EXPECT_EQ(box.Open(tampered).state, SecretBox::OpenState::Unreadable);
}

TEST_F(SecretBoxTest, NoKeyNoSeal) {
  // A key folder that cannot be made (a file stands in its way): nothing is sealed.
  home.Write(QStringLiteral("blocked"), "x");
  SecretBox blocked(home.File(QStringLiteral("blocked/kelvara")));
  EXPECT_TRUE(blocked.Protect(QStringLiteral("pw")).isEmpty());
}

} // namespace
} // namespace kelvara
