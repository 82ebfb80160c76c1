// The cross-promotion system end to end on the desktop network client, against a server the test
// starts on 127.0.0.1 (nothing outside the machine is contacted): a good list with its pictures, the
// same list again, one more game, and each way the list or a picture can go wrong, then the cache
// serving a restart with the server gone.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "crosspromo/promo_game.h"
#include "platform/sdl/curl_http_client.h"
#include "platform_sdl/loopback_http_server.h"

namespace {

using namespace promotest;
using nettest::LoopbackHttpServer;

platform::sdl::CurlHttpClient::Options Quick() {
  platform::sdl::CurlHttpClient::Options o;
  o.connectTimeoutSeconds = 2;
  o.totalTimeoutSeconds = 5;
  o.lowSpeedBytesPerSecond = 1000;
  o.lowSpeedSeconds = 1;
  return o;
}

// Runs frames (with real time passing, as the transfers need) until the cycle is over.
void Settle(PromoGame& g) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  g.Frames(2);
  while (g.Manager().IsDownloading() && std::chrono::steady_clock::now() < until) {
    g.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(g.Manager().IsDownloading());
}

TEST(CrossPromoLoopback, ListsAndPicturesFromARealServerAndEveryWayTheyGoWrong) {
  LoopbackHttpServer server;
  const std::string host = server.Url("");
  auto serveList = [&](int banners) {
    server.On("/list.json", LoopbackHttpServer::Answer(200, ListJson(banners, 1, host)));
    for (int i = 0; i < 4; ++i)
      server.On("/b" + std::to_string(i) + ".png",
                LoopbackHttpServer::Answer(200, Png(static_cast<uint8_t>(30 * i)), "image/png"));
    server.On("/p0.png", LoopbackHttpServer::Answer(200, Png(200), "image/png"));
  };
  serveList(2);
  platform::sdl::CurlHttpClient client(Quick());
  PromoGame g(server.Url("/list.json"));
  g.UseNetwork(&client);
  g.Start();
  Settle(g);
  EXPECT_EQ(g.Persister().StoredData().banners.size(), 2u);
  EXPECT_EQ(g.CachedPictures(), 3u);

  // The same list again: only the list is asked for, and nothing is written.
  const auto written = fs::last_write_time(g.Data() / "crosspromo.txt");
  g.Persister().SetLastTimeLoadForTest(0);
  g.Go("play");
  Settle(g);
  EXPECT_EQ(server.Requests("/list.json"), 2);
  EXPECT_EQ(server.Requests("/b0.png"), 1);
  EXPECT_EQ(fs::last_write_time(g.Data() / "crosspromo.txt"), written);

  // One more game: a new version; only its picture is fetched.
  serveList(3);
  g.Persister().SetLastTimeLoadForTest(0);
  g.Go("other");
  Settle(g);
  EXPECT_EQ(g.Persister().StoredData().banners.size(), 3u);
  EXPECT_EQ(server.Requests("/b2.png"), 1);
  EXPECT_EQ(server.Requests("/b0.png"), 1);

  // Each of these keeps the three stored games.
  struct Row {
    const char* what;
    LoopbackHttpServer::Handler list;
  };
  const std::string four = ListJson(4, 1, host);
  const std::vector<Row> rows = {
      {"500", LoopbackHttpServer::Answer(500, "oops")},
      {"not JSON", LoopbackHttpServer::Answer(200, "{ banners: [")},
      {"a list over the cap, chunked",
       [](int fd) {
         LoopbackHttpServer::Send(
             fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
         for (int i = 0; i < 20; ++i)
           LoopbackHttpServer::Send(fd, "1000\r\n" + std::string(4096, ' ') + "\r\n");
         LoopbackHttpServer::Send(fd, "0\r\n\r\n");
       }},
      {"a trickling server",
       [](int fd) {
         LoopbackHttpServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{");
         std::this_thread::sleep_for(std::chrono::milliseconds(2500));
       }},
      {"a redirect to a file", LoopbackHttpServer::Redirect("file:///etc/passwd")},
      {"a redirect loop", LoopbackHttpServer::Redirect("/list.json")},
      {"a picture that is a decompression bomb",
       [&four](int fd) { LoopbackHttpServer::Answer(200, four)(fd); }},
  };
  server.On("/b3.png", LoopbackHttpServer::Answer(200, PngClaiming(65535), "image/png"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    server.On("/list.json", row.list);
    g.Persister().SetLastTimeLoadForTest(0);
    g.Go(g.Scene() == "play" ? "other" : "play");
    Settle(g);
    EXPECT_EQ(g.Persister().StoredData().banners.size(), 3u);
  }
  EXPECT_EQ(server.Requests("/b3.png"), 1);  // the bomb was fetched once and refused

  // The server no longer answers: after a restart the cache still has the three games.
  server.On("/list.json", [](int) {});
  g.Stop();
  g.Start();
  Settle(g);
  EXPECT_EQ(g.Persister().StoredData().banners.size(), 3u);
  EXPECT_EQ(g.CachedPictures(), 4u);  // three games and the pop-up
}

}  // namespace
