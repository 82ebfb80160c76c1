#pragma once
// The headless network: answers GETs from a script of addresses, each after a set number of polls
// (frames), so the game's waiting across frames is exercised. An address without an answer fails as
// a connection error, like a machine without network. Every request is recorded.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/http.h"

namespace platform::headless {

class ScriptedHttp final : public engine::HttpClient {
 public:
  struct Answer {
    long code = 200;
    std::string body;
    engine::HttpFailure failure = engine::HttpFailure::None;  // a failure instead of an answer
    int polls = 1;                                            // frames until it completes
  };

  void Set(const std::string& url, Answer answer) { m_answers[url] = std::move(answer); }
  void Remove(const std::string& url) { m_answers.erase(url); }
  void Clear() { m_answers.clear(); }
  const std::vector<std::string>& Requested() const { return m_requested; }
  size_t RequestCount(const std::string& url) const;

  std::unique_ptr<engine::HttpRequest> Get(std::string_view url, size_t maxBytes) override;
  void Poll() override;

 private:
  class Request;
  std::map<std::string, Answer> m_answers;
  std::vector<std::string> m_requested;
  std::vector<Request*> m_running;  // requests not yet complete; each removes itself when destroyed
};

}  // namespace platform::headless
