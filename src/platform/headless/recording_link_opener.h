#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/backend.h"

namespace platform::headless {

class RecordingLinkOpener : public engine::LinkOpener {
 public:
  bool OpenLink(std::string_view url) override {
    opened_.emplace_back(url);
    return accept_;
  }
  // What OpenLink answers (true unless a test wants a refusal).
  void SetAccept(bool accept) { accept_ = accept; }
  const std::vector<std::string>& Opened() const { return opened_; }
  size_t Count() const { return opened_.size(); }
  void Clear() { opened_.clear(); }

 private:
  std::vector<std::string> opened_;
  bool accept_ = true;
};

}  // namespace platform::headless
