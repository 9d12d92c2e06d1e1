/*
 * Downloads over real HTTP and checks what ends up on disk, both after a success and after a
 * transfer that fails. LocalServer answers from its own thread with one good reply and one that
 * stalls. The tests hand its URLs to DownloadFile with a path in a temporary folder. DownloadFile
 * returns true for a failure, so the expectations read the other way round from usual.
 */
#include "datastore/FileHelpers.h"
#include "support/TempProgramDir.h"

#include <httplib.h>

#include <QDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kelvara {
namespace {

// A real HTTP server on the loopback address, in this process, on a free port.
class LocalServer {
public:
  LocalServer() {
    server_.Get("/forecast.zip", [](const httplib::Request &, httplib::Response &res) {
      res.set_content(std::string("PK\x03\x04 payload", 12), "application/zip");
    });
    server_.Get("/silent", [this](const httplib::Request &, httplib::Response &res) {
      // Sends nothing until the test is over.
      while (!stopping_)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      res.set_content("too late", "text/plain");
    });
    // Binding comes before the thread starts, so port_ is set before Url can be called. The wait
    // below holds the constructor back until the server is running.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running())
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~LocalServer() {
    // The flag has to go up before the join: a /silent handler still in its loop would keep the
    // listening thread from ending.
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  QString Url(const char *path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(QLatin1String(path));
  }

private:
  httplib::Server server_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
  std::thread thread_;
};

TEST(DownloadFile, WritesTheReplyAndReportsFailuresWithoutTouchingTheTarget) {
  LocalServer server;
  test::TempProgramDir dir;
  const QString target = dir.File(QStringLiteral("Data.zip"));
  const QByteArray reply("PK\x03\x04 payload", 12);

  struct Failure {
    const char *what;
    QString url;
  };
  const Failure failures[] = {
      {"404", server.Url("/missing.zip")},
      {"server that never answers", server.Url("/silent")},
      {"nobody listening", QStringLiteral("http://127.0.0.1:1/x.zip")},
  };
  DownloadTimeouts quick;
  quick.connectSeconds = 2;
  quick.totalSeconds = 2;
  quick.stallSeconds = 1;
  // A failure creates no file and keeps one that was there: the earlier download is all the
  // pilot has until a new one completes.
  for (const bool earlierDownload : {false, true}) {
    // Both passes share one folder and nothing removes Data.zip, so the pass without an earlier
    // file must come first.
    if (earlierDownload) {
      EXPECT_FALSE(DownloadFile(server.Url("/forecast.zip"), target)) << "false means success";
      EXPECT_EQ(dir.Read(QStringLiteral("Data.zip")), reply);
    }
    for (const Failure &f : failures) {
      SCOPED_TRACE(f.what);
      const auto start = std::chrono::steady_clock::now();
      EXPECT_TRUE(DownloadFile(f.url, target, quick));
      EXPECT_EQ(dir.Exists(QStringLiteral("Data.zip")), earlierDownload);
      if (earlierDownload) {
        EXPECT_EQ(dir.Read(QStringLiteral("Data.zip")), reply);
      }
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
  }
  EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Data.zip"})
      << "no temporary file is left beside the target";
}

// The same URL succeeds in the test above, so the failure here comes from the folders that do not
// exist.
TEST(DownloadFile, UnwritableTargetIsAFailure) {
  LocalServer server;
  test::TempProgramDir dir;
  EXPECT_TRUE(DownloadFile(server.Url("/forecast.zip"), dir.File(QStringLiteral("no/folder/x.zip"))));
}

} // namespace
} // namespace kelvara
