/*
 * Serves canned answers from a background thread that accepts one connection at a time. A test
 * registers handlers with On and builds addresses with Url; Serve reads each request up to its
 * blank line, counts the path and lets the handler write to the socket. The handlers and counts
 * are shared by both threads and guarded by m_mutex. The destructor ends the loop and waits for
 * the thread.
 */
#pragma once
// A tiny HTTP server for the network tests, on 127.0.0.1 and a port the system picks: nothing outside
// the machine is ever contacted. Each path has a handler that writes the raw answer on the socket, so
// a test can answer well, badly, slowly, in chunks or with redirects. One connection at a time.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace nettest {

class LoopbackHttpServer {
 public:
  // Writes the whole answer to `fd` (the request has been read).
  using Handler = std::function<void(int fd)>;

  LoopbackHttpServer() {
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose, so the real number is known only after bind, when getsockname
    // reads it back.
    addr.sin_port = 0;
    bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    listen(m_listen, 8);
    m_thread = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    // Set before the shutdown that wakes a waiting accept, so that the loop sees it and ends. The
    // join also waits for a handler that is still running.
    m_stop = true;
    shutdown(m_listen, SHUT_RDWR);
    close(m_listen);
    m_thread.join();
  }
  // The thread holds a pointer to this object, so it must not be copied.
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }
  void On(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers[path] = std::move(handler);
  }
  // A path that was never requested gives 0.
  int Requests(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_counts[path];
  }

  static void Send(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
      // hung up into an error return instead of a signal that would end the test program.
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }
  static Handler Answer(int code, const std::string& body, const std::string& type = "application/json") {
    // Captures by copy, because the handler runs long after these arguments are gone.
    return [=](int fd) {
      Send(fd, "HTTP/1.1 " + std::to_string(code) + " X\r\nContent-Type: " + type + "\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    };
  }
  static Handler Redirect(const std::string& location) {
    return [=](int fd) {
      Send(fd, "HTTP/1.1 302 Found\r\nLocation: " + location +
                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    };
  }

 private:
  void Serve() {
    while (!m_stop) {
      const int fd = accept(m_listen, nullptr, nullptr);
      if (fd < 0) continue;
      std::string request;
      char buffer[2048];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      // The path lies between the first two spaces: "GET /list HTTP/1.1" gives start 4 and length
      // 5.
      const size_t start = request.find(' ') + 1;
      const std::string path = request.substr(start, request.find(' ', start) - start);
      // Copied under the lock but run outside it, so a slow handler does not block On or Requests.
      Handler handler;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_counts[path];
        if (auto it = m_handlers.find(path); it != m_handlers.end()) handler = it->second;
      }
      if (handler)
        handler(fd);
      else
        Answer(404, "")(fd);
      close(fd);
    }
  }

  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::map<std::string, Handler> m_handlers;
  std::map<std::string, int> m_counts;
  std::thread m_thread;
};

}  // namespace nettest
