#include "pretend/components/tap.h"

#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "pretend/components/sfx_manager_ext.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/save_keys.h"
#include "pretend/core/save_object_data.h"
#include "ui/gesture_handler.h"

namespace vantrel::pretend {

void TapSenderEv::Reflect(engine::Fields& f) {
  BaseSenderEv::Reflect(f);
  f.Field("m_sfxs", m_sfxs);
}

void PtdTappable::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_tapData", m_tapData);
  f.Field("m_startIdx", m_startIdx);
  f.Field("m_isPuzzleable", m_isPuzzleable);
  f.Field("m_puzzleableIdx", m_puzzleableIdx);
  f.Field("m_hasNextTapDelay", m_hasNextTapDelay);
  f.Field("m_delayTapTime", m_delayTapTime);
  f.Field("m_tapArea", m_tapArea);
}

void PtdTappable::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_tapArea.Resize();
  m_saveKey = std::string(SaveKeys::TappableIndex) + ComponentId();
  // A start beyond the list counts as its last entry, so the first tap shows entry 0; a negative
  // start is kept (-1 also makes the first tap show entry 0).
  const int last = static_cast<int>(m_tapData.size()) - 1;
  m_idx = m_startIdx > last ? last : m_startIdx;
  if (m_tapData.empty())
    engine::Log::Warning("PtdTappable on " + node()->Path() + " has no tap data; its taps do nothing");
  m_tapDelayTimer.reset();
  m_sfxManager = SfxManagerExt::FromEngine();
  PtdObject* owner = Owner();
  if (!owner) return;
  owner->InitGestureHandler();
  owner->Gestures()->SetTappable();
  m_tapConnection = owner->Gestures()->OnTapListeners.Connect([this](engine::Vec2 pos) { OnTap(pos); });
}

void PtdTappable::OnLoaded() {
  PtdComponentActive::OnLoaded();
  if (!Owner()) return;
  int saved = -1;
  if (!Owner()->ObjectData().TryGetInt(m_saveKey, saved)) return;
  if (saved < -1 || saved >= static_cast<int>(m_tapData.size())) {
    engine::Log::Warning("PtdTappable on " + node()->Path() + ": saved index " + std::to_string(saved) +
                         " is outside its " + std::to_string(m_tapData.size()) + " entries; it is ignored");
    return;
  }
  m_idx = saved;
}

void PtdTappable::OnTap(engine::Vec2) {
  if (!IsTappable() || m_tapData.empty() || !Owner()) return;
  ++m_idx;
  // Wraps at the end; an index left below -1 by a negative start begins at the first entry too.
  if (m_idx >= static_cast<int>(m_tapData.size()) || m_idx < 0) m_idx = 0;
  if (m_hasNextTapDelay) m_tapDelayTimer.emplace(m_delayTapTime);
  // Written before the event goes out: a reaction may leave the scene (which saves at once), and the
  // saved index must already be this tap's.
  Owner()->ObjectData().InsertPair(KVData(m_saveKey, m_idx));
  const TapSenderEv& entry = m_tapData[static_cast<size_t>(m_idx)];
  SfxManagerExt::Play(m_sfxManager, entry.m_sfxs);
  BroadcastEvent(entry);
}

void PtdTappable::UpdateComponent(float dt) {
  if (m_tapDelayTimer && !m_tapDelayTimer->UpdateTimer(dt)) m_tapDelayTimer.reset();
}

}  // namespace vantrel::pretend
