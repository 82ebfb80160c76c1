#pragma once
// The engine system of the pretend-play framework: whether a scene may be opened, and three
// game-wide switches other systems read. The game shell derives its own system from it.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/system.h"
#include "engine/behaviour.h"

namespace vantrel::pretend {

// A condition for opening a scene. Several may be combined; calling the combination calls each in the
// order added and answers what the last one answered.
class OpenSceneCondition {
 public:
  using Fn = std::function<bool(const std::string& sceneId)>;

  OpenSceneCondition() = default;
  explicit OpenSceneCondition(Fn fn) { Add(std::move(fn)); }

  void Add(Fn fn) {
    if (fn) m_conditions.push_back(std::move(fn));
  }
  void Clear() { m_conditions.clear(); }
  bool empty() const { return m_conditions.empty(); }
  explicit operator bool() const { return !empty(); }

  bool operator()(const std::string& sceneId) const {
    bool result = true;
    for (const Fn& fn : m_conditions) result = fn(sceneId);
    return result;
  }

 private:
  std::vector<Fn> m_conditions;
};

class PtdSystem : public engine::Behaviour, public ISystem {
  QF_BEHAVIOUR(PtdSystem)

 public:
  void Reflect(engine::Fields& f) override;

  // With a condition set, its answer; otherwise true.
  virtual bool CanOpenScene(const std::string& id);

  void InitSystem() override {}
  void StartSystem(VantrelEngine&) override {}
  void UpdateSystem(float) override {}
  void OnChangeScene(int) override {}

  bool PPTosActive() const { return m_PPTosActive; }
  bool AdConsentActive() const { return m_adConsentActive; }
  // Whether system advertising runs. No ad network is ever started, so by default it does not; the
  // rewarded-content component grants its rewards at once when this is false.
  virtual bool ShouldShowAds() const { return false; }

  // Nothing in the game sets it.
  OpenSceneCondition OpenSceneConditions;
  // Authored.
  bool IsAmazon = false;
  bool m_PPTosActive = false;
  bool m_adConsentActive = true;
};

}  // namespace vantrel::pretend
