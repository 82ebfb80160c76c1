#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/backend.h"

namespace platform::headless {

class RecordingLinkOpener : public engine::LinkOpener {
 public:
  bool OpenLink(std::string_view url) override {
    m_opened.emplace_back(url);
    return m_accept;
  }
  // Recorded as "file://" and the path.
  bool OpenDocument(const std::string& canonicalPath) override {
    m_opened.push_back("file://" + canonicalPath);
    return m_accept;
  }
  // What OpenLink answers (true unless a test wants a refusal).
  void SetAccept(bool accept) { m_accept = accept; }
  const std::vector<std::string>& Opened() const { return m_opened; }
  size_t Count() const { return m_opened.size(); }
  void Clear() { m_opened.clear(); }

 private:
  std::vector<std::string> m_opened;
  bool m_accept = true;
};

}  // namespace platform::headless
