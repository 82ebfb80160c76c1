#pragma once
// One download cycle of a promotion system, moved on once per frame: the list request, then the
// pictures of each round (the banners, then the pop-ups), each fetched only when it is not cached.
// The cycle tells whether the downloaded list differs from the stored one and whether anything failed;
// what to do with the result is the manager's. Every step logs in the manager's words.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "crosspromo/promo_data.h"
#include "crosspromo/promo_pictures.h"
#include "engine/http.h"

namespace engine {
class App;
}

namespace vantrel {

// How a manager words its log lines: a prefix, a suffix and the prefix of the two picture lines.
struct PromoLogStyle {
  std::string prefix;         // "cross promo : "
  std::string suffix;         // "" or "</color>"
  std::string picturePrefix;  // prefix of "Start downloading" and "Load Icon" lines
  bool nameFailureKind = false;
  bool dataErrorsFail = false;  // a picture that cannot be used counts as a failed download
};

class PromoCycle {
 public:
  struct Round {
    std::string name;  // "banner", "popup"
    const std::vector<IconData>* downloaded = nullptr;
    const std::vector<IconData>* stored = nullptr;
  };
  struct Hooks {
    // Parses the list answer into the manager's downloaded record; false with the parser's message.
    std::function<bool(std::string_view body, std::string& error)> parse;
    // The rounds over the parsed list, in order.
    std::function<std::vector<Round>()> rounds;
    // The list request failed (connection or protocol): the throttle is lifted.
    std::function<void()> onListFailed;
    // The pictures are done: whether something failed and whether the list is a new version.
    std::function<void(bool failed, bool differentVersion)> onPicturesDone;
    // The list could not be parsed: the cycle ends (the throttle stays).
    std::function<void()> onParseFailed;
  };

  PromoCycle(PromoLogStyle style, PromoPictures pictures, Hooks hooks)
      : m_style(std::move(style)), m_pictures(std::move(pictures)), m_hooks(std::move(hooks)) {}

  bool IsDownloading() const { return m_stage != Stage::Idle; }
  const PromoPictures& Pictures() const { return m_pictures; }
  void Start(engine::App& app, const std::string& url);
  void Update(engine::App& app);

 private:
  enum class Stage { Idle, List, Pictures };
  void Log(const std::string& text) const;
  void Warn(const std::string& text) const;
  std::string FailureText(const engine::HttpRequest& request) const;
  // Walks the current round from m_index on; returns when it must wait for a picture.
  void Advance(engine::App& app);
  void Finish(bool failed);

  PromoLogStyle m_style;
  PromoPictures m_pictures;
  Hooks m_hooks;
  Stage m_stage = Stage::Idle;
  std::unique_ptr<engine::HttpRequest> m_request;
  std::vector<Round> m_rounds;
  size_t m_round = 0;
  size_t m_index = 0;
  bool m_roundStarted = false;
  bool m_isDifferentVersion = false;
  bool m_failed = false;
};

}  // namespace vantrel
