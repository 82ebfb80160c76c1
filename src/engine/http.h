#pragma once
// A GET that completes across frames: the game asks the backend's client for a request and looks at
// it on later frames; nothing waits. The desktop client runs on libcurl's multi interface, the
// headless one answers from a script. Clients accept only http and https addresses and cut a body
// off at the byte cap the caller gives (a list of games, a picture), so a server cannot make the game
// hold more than that.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class HttpState { Running, Done, Failed };

// Why a request failed, in the words of the caller's log: could not talk to the server at all,
// the server answered with an error (or broke the protocol), or the answer could not be used (over
// the cap, cut short).
enum class HttpFailure { None, Connection, Protocol, DataProcessing };
const char* HttpFailureName(HttpFailure failure);

class HttpRequest {
 public:
  virtual ~HttpRequest() = default;
  virtual HttpState State() const = 0;
  // The body of a finished request (empty before).
  virtual const std::string& Body() const = 0;
  virtual long ResponseCode() const = 0;
  virtual HttpFailure Failure() const = 0;
  // What went wrong, for the log (empty while running or when done).
  virtual const std::string& Error() const = 0;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts a GET of `url`; the body may be at most `maxBytes`. Never null: a refused address gives a
  // request that has already failed.
  virtual std::unique_ptr<HttpRequest> Get(std::string_view url, size_t maxBytes) = 0;
  // Moves the transfers on without blocking; the application calls it once per frame.
  virtual void Poll() = 0;
};

// Whether `url` is an http or https address (letters in any case), the only ones a client fetches.
bool IsHttpUrl(std::string_view url);

// A request that failed before it started (a refused address, no client).
class FailedHttpRequest final : public HttpRequest {
 public:
  FailedHttpRequest(HttpFailure failure, std::string error) : m_failure(failure), m_error(std::move(error)) {}
  HttpState State() const override { return HttpState::Failed; }
  const std::string& Body() const override { return m_empty; }
  long ResponseCode() const override { return 0; }
  HttpFailure Failure() const override { return m_failure; }
  const std::string& Error() const override { return m_error; }

 private:
  HttpFailure m_failure;
  std::string m_error;
  std::string m_empty;
};

}  // namespace engine
