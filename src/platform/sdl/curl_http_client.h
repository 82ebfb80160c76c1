#pragma once
// The desktop network: GETs on libcurl's multi interface, moved on by Poll once per frame and never
// blocking it. Only http and https are fetched, redirects included (at most three); TLS certificates
// are verified; a transfer that stalls (below a byte rate for a while) or runs too long is aborted;
// and the body is cut off at the caller's byte cap inside the write callback, so a server sending
// more than that (chunked or not) is stopped there.

#include <memory>
#include <string>
#include <vector>

#include "engine/http.h"

namespace platform::sdl {

class CurlHttpClient final : public engine::HttpClient {
 public:
  struct Options {
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 30;
    long lowSpeedBytesPerSecond = 100;
    long lowSpeedSeconds = 10;
    long maxRedirects = 3;
  };

  CurlHttpClient();
  explicit CurlHttpClient(Options options);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  bool Available() const { return m_multi != nullptr; }
  std::unique_ptr<engine::HttpRequest> Get(std::string_view url, size_t maxBytes) override;
  void Poll() override;

 private:
  class Transfer;
  Options m_options;
  void* m_multi = nullptr;             // CURLM*
  std::vector<Transfer*> m_transfers;  // running; each leaves the list when it completes or is destroyed
};

}  // namespace platform::sdl
