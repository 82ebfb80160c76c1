#pragma once
// What the scene checker knows of achievements. The task rows and gifts are authored on the
// achievement system (a prefab the engine object instantiates), the tasks and the objects waiting for
// gifts in the scenes; only together do they say whether a task can ever be counted or a gift object
// ever appear. The census collects both sides while the checker walks the content, then reports:
//
// Errors: a task row or gift without an id or with the id of another one (letter case aside); a
// row whose id has no text in the default language table; a scene task naming an achievement no row
// carries (the system ignores it, so the child could never complete it); an object waiting for a gift
// that is not configured (it would stay hidden for good).
// Warnings: a task counted over fewer than one event; tasks or gift objects in content without an
// achievement system.

#include <functional>
#include <string>
#include <vector>

#include "check_report.h"

namespace engine {
class Behaviour;
}

namespace quenfold {

class AchievementCensus {
 public:
  // Takes what `behaviour` (on `node` of `file`) says about achievements, if anything.
  void Take(const engine::Behaviour& behaviour, const std::string& file, const std::string& node);
  // `hasText` says whether the default language table holds a text id.
  void Report(CheckReport& report, const std::function<bool(const std::string&)>& hasText) const;

 private:
  struct Use {
    std::string id;
    std::string file;
    std::string node;
    std::string field;
  };
  bool m_hasSystem = false;
  std::vector<Use> m_rows;
  std::vector<Use> m_gifts;
  std::vector<Use> m_tasks;
  std::vector<Use> m_giftWaiters;
  std::vector<Use> m_fewTimes;
};

}  // namespace quenfold
