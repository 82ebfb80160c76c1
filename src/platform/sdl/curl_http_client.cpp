/*
 * Runs HTTP GETs through libcurl's multi interface, so that they move forward in Poll without
 * blocking the frame. Get builds a Transfer, which sets up an easy handle and adds it to the
 * client's multi handle; Poll drives them together and passes each finished one its result, which
 * Complete turns into Done or Failed. The caller owns the Transfer, and the client lists it in
 * m_transfers only while it runs. Either may go first: a destroyed Transfer takes itself off the
 * list, and a destroyed client ends those still running.
 */
#include "platform/sdl/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/log.h"

namespace platform::sdl {

namespace {

// libcurl needs its global setup before other calls; call_once keeps it to one run however many
// clients are created, from whatever thread.
void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Codes not listed count as connection failures, for example a timeout or a failed name lookup.
engine::HttpFailure FailureOf(CURLcode code) {
  switch (code) {
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_PARTIAL_FILE:
    case CURLE_BAD_CONTENT_ENCODING:
      return engine::HttpFailure::DataProcessing;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
      return engine::HttpFailure::Protocol;
    default:
      return engine::HttpFailure::Connection;
  }
}

}  // namespace

class CurlHttpClient::Transfer final : public engine::HttpRequest {
 public:
  // Ends in one of two states: running, with the easy handle added to the multi handle, or Failed
  // with m_owner null. Get tells them apart with Running().
  Transfer(CurlHttpClient& owner, std::string url, size_t maxBytes) : m_owner(&owner), m_maxBytes(maxBytes) {
    m_easy = curl_easy_init();
    if (!m_easy) {
      Finish(engine::HttpFailure::Connection, "cannot start a transfer");
      m_owner = nullptr;
      return;
    }
    const Options& o = owner.m_options;
    curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own protocol list, so this keeps them from leading to another scheme
    // such as ftp.
    curl_easy_setopt(m_easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_easy, CURLOPT_MAXREDIRS, o.maxRedirects);
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT, o.connectTimeoutSeconds);
    curl_easy_setopt(m_easy, CURLOPT_TIMEOUT, o.totalTimeoutSeconds);
    // Works together with the next option: a transfer slower than this for lowSpeedSeconds is
    // ended.
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_LIMIT, o.lowSpeedBytesPerSecond);
    curl_easy_setopt(m_easy, CURLOPT_LOW_SPEED_TIME, o.lowSpeedSeconds);
    // Refuses an answer whose announced size is too large; OnData counts the bytes that arrive,
    // which also covers answers without an announced size.
    curl_easy_setopt(m_easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    // Keeps libcurl from using signals for its timeouts, which do not mix well with threads.
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(m_easy, CURLOPT_USERAGENT, "quenfold");
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
    // libcurl keeps this address and that of m_errorBuffer, so the object must not move while the
    // easy handle exists.
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errorBuffer);
    // Lets Poll find the Transfer that belongs to a finished easy handle.
    curl_easy_setopt(m_easy, CURLOPT_PRIVATE, this);
    if (curl_multi_add_handle(static_cast<CURLM*>(owner.m_multi), m_easy) != CURLM_OK) {
      // The easy handle never joined the multi handle, so it is cleaned up directly, and a null
      // m_owner leaves the destructor nothing to undo.
      Finish(engine::HttpFailure::Connection, "cannot start a transfer");
      curl_easy_cleanup(m_easy);
      m_easy = nullptr;
      m_owner = nullptr;
      return;
    }
    m_added = true;
  }
  ~Transfer() override {
    // Needs m_owner still set, to take the easy handle out of the multi handle.
    Release();
    if (m_owner) {
      auto& list = m_owner->m_transfers;
      list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
  }

  engine::HttpState State() const override { return m_state; }
  const std::string& Body() const override { return m_body; }
  long ResponseCode() const override { return m_code; }
  engine::HttpFailure Failure() const override { return m_failure; }
  const std::string& Error() const override { return m_error; }
  bool Running() const { return m_state == engine::HttpState::Running; }
  // The client is going: the transfer ends as aborted (and no longer speaks to it).
  void Orphan() { Complete(CURLE_ABORTED_BY_CALLBACK); }

  void Complete(CURLcode result) {
    // Has to be read before Release, which destroys the easy handle.
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &m_code);
    // Tested first because a stop by OnData arrives here as a plain write error, whose text would
    // not mention the limit.
    if (m_overCap) {
      m_body.clear();
      Finish(engine::HttpFailure::DataProcessing,
             "the answer is larger than " + std::to_string(m_maxBytes) + " bytes");
    } else if (result != CURLE_OK) {
      m_body.clear();
      // The buffer holds libcurl's detailed message if it wrote one; otherwise the general text
      // for the code is used.
      Finish(FailureOf(result), m_errorBuffer[0] ? m_errorBuffer : curl_easy_strerror(result));
    } else if (m_code >= 400) {
      // libcurl reports a 404 as a success here, since CURLOPT_FAILONERROR is not set; the error
      // page it received is dropped.
      m_body.clear();
      Finish(engine::HttpFailure::Protocol, "HTTP " + std::to_string(m_code));
    } else {
      m_state = engine::HttpState::Done;
    }
    // Must come before m_owner is cleared, because Release reaches the multi handle through it.
    Release();
    m_owner = nullptr;  // done: the transfer no longer needs its client, which may go first
  }

 private:
  static size_t OnData(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t bytes = size * count;
    // Subtracting avoids an overflowing sum, and cannot wrap since the body never exceeds the
    // limit. With a limit of 100 and 90 received, 10 more bytes are accepted and 11 end the
    // transfer.
    if (bytes > t->m_maxBytes - t->m_body.size()) {
      t->m_overCap = true;
      return 0;  // stops the transfer at once (CURLE_WRITE_ERROR)
    }
    t->m_body.append(data, bytes);
    return bytes;
  }
  void Finish(engine::HttpFailure failure, std::string error) {
    m_failure = failure;
    m_error = std::move(error);
    m_state = engine::HttpState::Failed;
  }
  // Runs once in Complete and again in the destructor; the second call finds m_easy null and does
  // nothing.
  void Release() {
    if (!m_easy) return;
    // An easy handle has to leave the multi handle before it is cleaned up.
    if (m_added && m_owner) curl_multi_remove_handle(static_cast<CURLM*>(m_owner->m_multi), m_easy);
    curl_easy_cleanup(m_easy);
    m_easy = nullptr;
    m_added = false;
  }

  CurlHttpClient* m_owner;
  size_t m_maxBytes;
  CURL* m_easy = nullptr;
  bool m_added = false;
  bool m_overCap = false;
  engine::HttpState m_state = engine::HttpState::Running;
  std::string m_body;
  long m_code = 0;
  engine::HttpFailure m_failure = engine::HttpFailure::None;
  std::string m_error;
  char m_errorBuffer[CURL_ERROR_SIZE] = {};
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : m_options(options) {
  GlobalInitOnce();
  m_multi = curl_multi_init();
  if (!m_multi) engine::Log::Warning("network: cannot start libcurl; the game runs without network");
}

CurlHttpClient::~CurlHttpClient() {
  // Transfers still held by their owners stop talking to this client.
  std::vector<Transfer*> running;
  // Orphan takes each easy handle out of the multi handle, so it has to run before
  // curl_multi_cleanup.
  running.swap(m_transfers);
  for (Transfer* t : running) t->Orphan();
  if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

std::unique_ptr<engine::HttpRequest> CurlHttpClient::Get(std::string_view url, size_t maxBytes) {
  if (!engine::IsHttpUrl(url))
    return std::make_unique<engine::FailedHttpRequest>(engine::HttpFailure::Protocol,
                                                       "not an http or https address");
  if (!m_multi)
    return std::make_unique<engine::FailedHttpRequest>(engine::HttpFailure::Connection, "no network client");
  auto transfer = std::make_unique<Transfer>(*this, std::string(url), maxBytes);
  // One that failed in its constructor has no owner and could not take itself off the list later,
  // so it is never added.
  if (transfer->Running()) m_transfers.push_back(transfer.get());
  return transfer;
}

void CurlHttpClient::Poll() {
  if (!m_multi || m_transfers.empty()) return;
  int running = 0;
  curl_multi_perform(static_cast<CURLM*>(m_multi), &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(m_multi), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (!t) continue;
    // Comes off the list before Complete clears m_owner, as the destructor no longer removes it
    // after that.
    m_transfers.erase(std::remove(m_transfers.begin(), m_transfers.end(), t), m_transfers.end());
    // The result is passed by value: msg is no longer valid once Complete has removed the easy
    // handle, and the loop does not use it again.
    t->Complete(msg->data.result);
  }
}

}  // namespace platform::sdl
