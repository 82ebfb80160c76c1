// The desktop network client against a server of the test's own on 127.0.0.1: answers, failures of
// every kind it must tell apart, the byte cap on a chunked answer, a server that trickles, and the
// redirects it must refuse.

#include "platform/sdl/curl_http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "loopback_http_server.h"

namespace {

using engine::HttpFailure;
using engine::HttpState;
using nettest::LoopbackHttpServer;
using platform::sdl::CurlHttpClient;

// Polls until the request is over (or ten seconds pass), as frames would.
void Wait(CurlHttpClient& client, const engine::HttpRequest& request) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (request.State() == HttpState::Running && std::chrono::steady_clock::now() < until) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

CurlHttpClient::Options Quick() {
  CurlHttpClient::Options o;
  o.connectTimeoutSeconds = 2;
  o.totalTimeoutSeconds = 5;
  o.lowSpeedBytesPerSecond = 1000;
  o.lowSpeedSeconds = 1;
  return o;
}

TEST(CurlHttpClient, TellsAnswersFromEachKindOfFailure) {
  LoopbackHttpServer server;
  server.On("/list", LoopbackHttpServer::Answer(200, R"({"banners":[]})"));
  server.On("/broken", LoopbackHttpServer::Answer(500, "oops"));
  server.On("/loop", LoopbackHttpServer::Redirect("/loop"));
  server.On("/tofile", LoopbackHttpServer::Redirect("file:///etc/passwd"));
  server.On("/hop", LoopbackHttpServer::Redirect("/list"));
  // A chunked answer that never stops: cut off at the cap.
  server.On("/flood", [](int fd) {
    LoopbackHttpServer::Send(fd,
                             "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
    const std::string chunk(4096, 'x');
    for (int i = 0; i < 64; ++i) LoopbackHttpServer::Send(fd, "1000\r\n" + chunk + "\r\n");
    LoopbackHttpServer::Send(fd, "0\r\n\r\n");
  });
  // A byte every half second: below any useful rate.
  server.On("/trickle", [](int fd) {
    LoopbackHttpServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n");
    for (int i = 0; i < 8; ++i) {
      LoopbackHttpServer::Send(fd, "x");
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  });
  struct Row {
    std::string url;
    HttpState state;
    HttpFailure failure;
  };
  const std::vector<Row> rows = {
      {server.Url("/list"), HttpState::Done, HttpFailure::None},
      {server.Url("/hop"), HttpState::Done, HttpFailure::None},
      {server.Url("/broken"), HttpState::Failed, HttpFailure::Protocol},
      {server.Url("/loop"), HttpState::Failed, HttpFailure::Protocol},
      {server.Url("/tofile"), HttpState::Failed, HttpFailure::Protocol},
      {server.Url("/flood"), HttpState::Failed, HttpFailure::DataProcessing},
      {server.Url("/trickle"), HttpState::Failed, HttpFailure::Connection},
      {"http://127.0.0.1:1/refused", HttpState::Failed, HttpFailure::Connection},
      {"file:///etc/passwd", HttpState::Failed, HttpFailure::Protocol},
      {"ftp://127.0.0.1/x", HttpState::Failed, HttpFailure::Protocol},
  };
  CurlHttpClient client(Quick());
  ASSERT_TRUE(client.Available());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    auto request = client.Get(row.url, 64 * 1024);
    Wait(client, *request);
    EXPECT_EQ(request->State(), row.state) << request->Error();
    EXPECT_EQ(request->Failure(), row.failure) << request->Error();
    if (row.state == HttpState::Done) {
      EXPECT_EQ(request->Body(), R"({"banners":[]})");
    } else {
      EXPECT_TRUE(request->Body().empty());
    }
  }
  EXPECT_EQ(server.Requests("/loop"), 4);  // the first request and three redirects
}

TEST(CurlHttpClient, ARequestDroppedWhileRunningAndTheClientGoingFirstAreBothSafe) {
  LoopbackHttpServer server;
  server.On("/slow", [](int fd) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    LoopbackHttpServer::Answer(200, "{}")(fd);
  });
  auto client = std::make_unique<CurlHttpClient>(Quick());
  auto dropped = client->Get(server.Url("/slow"), 1024);
  client->Poll();
  dropped.reset();
  auto kept = client->Get(server.Url("/slow"), 1024);
  client->Poll();
  client.reset();  // the game ends with a transfer running
  EXPECT_EQ(kept->State(), HttpState::Failed);
}

}  // namespace
