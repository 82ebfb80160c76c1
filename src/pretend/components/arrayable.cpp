/*
 * Shows one sprite out of a two-level table: the key picks a set and the value picks an item in
 * it. An event can replace the key, replace the value, or step a picker whose selected id becomes
 * the key. Each such change is stored in the owner's data and then rendered. InitComponent must
 * come before OnLoaded and ReactToEvent, because it builds the save keys they use and sets the
 * defaults that loaded values replace.
 */
#include "pretend/components/arrayable.h"

#include <algorithm>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/node.h"
#include "foundation/image_extensions.h"
#include "foundation/string_ext.h"
#include "foundation/ui_rect_extensions.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/save_keys.h"
#include "pretend/core/save_object_data.h"

namespace vantrel::pretend {

void SelectableEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_delta", m_delta);
}

void SelectArrayEv::Reflect(engine::Fields& f) {
  f.Field("m_selectEvs", m_selectEvs);
  f.Field("m_ids", m_ids);
}

// A match is not a pure test: it also moves the selection by the step of the first matching
// filter. Call it once per event, then read GetSelected.
bool SelectArrayEv::Matches(const BaseSenderEv& ev, EventScope scope, bool ignoreScope) {
  for (const SelectableEv& filter : m_selectEvs) {
    if (!filter.Matches(ev, scope, ignoreScope)) continue;
    const int64_t last = static_cast<int64_t>(m_ids.size()) - 1;
    // Widened, so a huge authored step cannot overflow before it is clamped.
    const int64_t moved = static_cast<int64_t>(m_idx) + filter.m_delta;
    // With three ids and m_idx 2, a step of +1 gives 3 and is held at 2, while -5 gives -3 and is
    // held at 0. For an empty list last is -1, so the upper bound is raised to 0; std::clamp
    // requires that it not be below the lower one.
    m_idx = static_cast<int32_t>(std::clamp<int64_t>(moved, 0, std::max<int64_t>(last, 0)));
    return true;
  }
  return false;
}

const std::string& SelectArrayEv::GetSelected() const {
  // Static, so the returned reference stays valid when there is no selected id.
  static const std::string kNone;
  if (m_idx < 0 || static_cast<size_t>(m_idx) >= m_ids.size()) return kNone;
  return m_ids[static_cast<size_t>(m_idx)];
}

void SelectArrayEv::SetSelected(std::string_view key) {
  // Searches from the end, so the last of several equal ids wins. An unknown key leaves the
  // selection where it was.
  for (size_t i = m_ids.size(); i-- > 0;) {
    if (StringExt::IsEqual(m_ids[i], key)) {
      m_idx = static_cast<int32_t>(i);
      return;
    }
  }
}

void ArrayImageData::Reflect(engine::Fields& f) {
  f.Field("m_id", m_id);
  f.Field("m_valueData", m_valueData);
}

void PtdArrayable::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_keyEvs", m_keyEvs);
  f.Field("m_valueEvs", m_valueEvs);
  f.Field("m_selectKeyEvs", m_selectKeyEvs);
  f.Field("m_target", m_target);
  f.Field("m_keyData", m_keyData);
  f.Field("m_maxSize", m_maxSize);
  f.Field("m_defaultKeyId", m_defaultKeyId);
  f.Field("m_defaultValueId", m_defaultValueId);
  f.Field("m_onAppearAlpha", m_onAppearAlpha);
}

void PtdArrayable::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_key = m_defaultKeyId;
  m_value = m_defaultValueId;
  // The component id in each save key separates the entries of components that share one owner but
  // have different ids.
  m_keySaveKey = std::string(SaveKeys::ArrayableKey) + ComponentId();
  m_valueSaveKey = std::string(SaveKeys::ArrayableValue) + ComponentId();
  m_selectSaveKey = std::string(SaveKeys::ArrayableSelectKey) + ComponentId();
  // Pickers start at their first id, independently of m_defaultKeyId; in a list of two or more, a
  // first step of +1 selects m_ids[1].
  for (SelectArrayEv& picker : m_selectKeyEvs) picker.m_idx = 0;
  if (engine::Image* image = m_target.get()) {
    // Recorded before any later Render changes the alpha, so that Reinit can put the starting look
    // back.
    m_originAlpha = ImageExtensions::Alpha(*image);
    m_originScale = UiRectExtensions::Scale(image->node()->rect());
  } else {
    engine::Log::Warning("PtdArrayable on " + node()->Path() + " has no target picture; it shows nothing");
  }
  Render(true);
}

void PtdArrayable::Reinit() {
  PtdComponentActive::Reinit();
  if (engine::Image* image = m_target.get()) {
    ImageExtensions::SetAlpha(*image, m_originAlpha);
    UiRectExtensions::SetScale(image->node()->rect(), m_originScale);
  }
}

void PtdArrayable::OnLoaded() {
  PtdComponentActive::OnLoaded();
  if (!Owner()) return;
  const SaveObjectData& data = Owner()->ObjectData();
  std::string text;
  // Key and value are stored separately, so either may be missing and then keeps its default. If
  // the loaded key does not fit the default value, this Render changes nothing and the one after
  // the value is loaded completes the picture.
  if (data.TryGetString(m_keySaveKey, text)) {
    m_key = text;
    Render(false);
  }
  if (data.TryGetString(m_valueSaveKey, text)) {
    m_value = text;
    Render(false);
  }
  int picker = -1;
  // Only the picker's number is saved, not its position. The position is found again from m_key,
  // so the key has to be loaded first; the next step then continues from the restored id.
  if (data.TryGetInt(m_selectSaveKey, picker)) {
    if (picker >= 0 && static_cast<size_t>(picker) < m_selectKeyEvs.size())
      m_selectKeyEvs[static_cast<size_t>(picker)].SetSelected(m_key);
    else
      engine::Log::Warning("PtdArrayable on " + node()->Path() + ": saved picker " + std::to_string(picker) +
                           " is not one of its " + std::to_string(m_selectKeyEvs.size()) + "; it is ignored");
  }
}

bool PtdArrayable::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  // The filter only decides whether to react; the id stored is the one the event carried, so one
  // pattern filter can stand for a whole family of sets or items.
  for (const ArrayableEv& filter : m_keyEvs) {
    // Key filters are tried first, then value filters, then pickers, and the first match ends the
    // search. One event therefore changes either the key or the value, never both.
    if (!filter.Matches(ev, scope)) continue;
    m_key = ev.m_eventId;
    Store(m_keySaveKey, m_key);
    Render(false);
    return true;
  }
  for (const ArrayableEv& filter : m_valueEvs) {
    if (!filter.Matches(ev, scope)) continue;
    m_value = ev.m_eventId;
    Store(m_valueSaveKey, m_value);
    Render(false);
    return true;
  }
  for (size_t k = 0; k < m_selectKeyEvs.size(); ++k) {
    SelectArrayEv& picker = m_selectKeyEvs[k];
    if (!picker.Matches(ev, scope)) continue;
    m_key = picker.GetSelected();
    Store(m_keySaveKey, m_key);
    // k is the picker's place in m_selectKeyEvs, which OnLoaded uses to choose the picker to
    // restore.
    StoreSelectIndex(static_cast<int>(k));
    Render(false);
    return true;
  }
  return false;
}

const std::string* PtdArrayable::FindSprite() const {
  for (const ArrayImageData& set : m_keyData) {
    if (!StringExt::IsEqual(set.m_id, m_key)) continue;
    for (const SpriteData& item : set.m_valueData)
      if (StringExt::IsEqual(item.m_id, m_value)) return &item.m_sprite;
    // The first set with the key's id decides; a later set with the same id is not searched.
    return nullptr;
  }
  return nullptr;
}

void PtdArrayable::Render(bool isInit) {
  engine::Image* image = m_target.get();
  const std::string* sprite = FindSprite();
  // An unknown key or value leaves the previous sprite, size and alpha as they were.
  if (!image || !sprite) return;
  image->sprite = *sprite;
  // The first display keeps the picture's own size and alpha; m_maxSize and m_onAppearAlpha apply
  // from the first change or load onwards.
  if (isInit) return;
  if (m_maxSize > 0.0f) ImageExtensions::SetMaxSize(*image, m_maxSize);
  ImageExtensions::SetAlpha(*image, m_onAppearAlpha);
}

void PtdArrayable::Store(std::string_view key, const std::string& value) {
  // Without an owner the change still shows but is not stored.
  if (Owner()) Owner()->ObjectData().InsertPair(KVData(std::string(key), value));
}

void PtdArrayable::StoreSelectIndex(int index) {
  if (Owner()) Owner()->ObjectData().InsertPair(KVData(m_selectSaveKey, index));
}

}  // namespace vantrel::pretend
