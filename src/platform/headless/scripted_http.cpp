/*
 * Plays back scripted answers to GET requests, counted down in polls. Get records the address,
 * copies its answer and returns a request in the Running state; Poll steps the running ones until
 * each settles as Done or Failed. The caller owns the request while the client keeps a plain
 * pointer to it in m_running, so one destroyed early takes itself off that list.
 */
#include "platform/headless/scripted_http.h"

#include <algorithm>

namespace platform::headless {

class ScriptedHttp::Request final : public engine::HttpRequest {
 public:
  Request(ScriptedHttp& owner, Answer answer, size_t maxBytes)
      : m_owner(&owner), m_answer(std::move(answer)), m_maxBytes(maxBytes), m_pollsLeft(m_answer.polls) {}
  ~Request() override {
    // Null once the request has completed, so a finished one may outlive the client; one still
    // running must be destroyed first.
    if (m_owner) {
      auto& running = m_owner->m_running;
      running.erase(std::remove(running.begin(), running.end(), this), running.end());
    }
  }
  engine::HttpState State() const override { return m_state; }
  const std::string& Body() const override { return m_body; }
  long ResponseCode() const override { return m_code; }
  engine::HttpFailure Failure() const override { return m_failure; }
  const std::string& Error() const override { return m_error; }

  // True once complete.
  bool Step() {
    // With polls = 3 two calls count down to 2 and 1 and the third completes; 0 or less completes
    // on the first call, as 1 does.
    if (--m_pollsLeft > 0) return false;
    if (m_answer.failure != engine::HttpFailure::None) {
      Fail(m_answer.failure, engine::HttpFailureName(m_answer.failure));
    } else if (m_answer.code >= 400) {
      m_code = m_answer.code;
      Fail(engine::HttpFailure::Protocol, "HTTP " + std::to_string(m_answer.code));
    } else if (m_answer.body.size() > m_maxBytes) {
      // A body of exactly m_maxBytes still passes; a larger one is dropped but its code is kept.
      m_code = m_answer.code;
      Fail(engine::HttpFailure::DataProcessing,
           "the answer is larger than " + std::to_string(m_maxBytes) + " bytes");
    } else {
      m_code = m_answer.code;
      m_body = m_answer.body;
      m_state = engine::HttpState::Done;
    }
    m_owner = nullptr;  // no longer in the running list
    return true;
  }

 private:
  void Fail(engine::HttpFailure failure, std::string error) {
    m_failure = failure;
    m_error = std::move(error);
    m_state = engine::HttpState::Failed;
  }

  ScriptedHttp* m_owner;
  // Must stay declared before m_pollsLeft, which is initialised from it.
  Answer m_answer;
  size_t m_maxBytes;
  int m_pollsLeft;
  engine::HttpState m_state = engine::HttpState::Running;
  std::string m_body;
  long m_code = 0;
  engine::HttpFailure m_failure = engine::HttpFailure::None;
  std::string m_error;
};

size_t ScriptedHttp::RequestCount(const std::string& url) const {
  return static_cast<size_t>(std::count(m_requested.begin(), m_requested.end(), url));
}

std::unique_ptr<engine::HttpRequest> ScriptedHttp::Get(std::string_view url, size_t maxBytes) {
  // Recorded before the check, so refused addresses are counted too.
  m_requested.emplace_back(url);
  if (!engine::IsHttpUrl(url))
    return std::make_unique<engine::FailedHttpRequest>(engine::HttpFailure::Protocol,
                                                       "not an http or https address");
  auto it = m_answers.find(std::string(url));
  // A copy, so a later Set or Remove does not change a request already started.
  Answer answer;
  if (it == m_answers.end())
    answer.failure = engine::HttpFailure::Connection;
  else
    answer = it->second;
  auto request = std::make_unique<Request>(*this, std::move(answer), maxBytes);
  m_running.push_back(request.get());
  return request;
}

void ScriptedHttp::Poll() {
  std::vector<Request*> running = m_running;
  m_running.clear();
  for (Request* r : running)
    if (!r->Step()) m_running.push_back(r);
}

}  // namespace platform::headless
