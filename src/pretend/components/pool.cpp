/*
 * Hands out scene objects from a fixed list and takes them back once they are destroyed.
 * InitComponent records each item's home, a matching event leads to ReleaseItem, and
 * UpdateComponent watches the items that are out. The released flag of each item is the shared
 * state, and the owner's record mirrors it under m_saveKey, so OnLoaded can set the flags again.
 * Hand-out and return both update that record before they send their events.
 */
#include "pretend/components/pool.h"

#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/string_ext.h"
#include "foundation/ui_rect_extensions.h"
#include "pretend/core/save_keys.h"
#include "pretend/core/save_object_data.h"

namespace vantrel::pretend {

namespace {
// Gives null for a missing object and for one without a root rect; callers then leave the scene
// node alone.
engine::Node* NodeOf(const PtdObject* obj) {
  return obj && obj->RootUiRect() ? obj->RootUiRect()->node() : nullptr;
}
}  // namespace

// --- PoolItemData -----------------------------------------------------------------------------------

void PoolItemData::Reflect(engine::Fields& f) {
  f.Field("m_item", m_item);
  f.Field("m_onReleaseEv", m_onReleaseEv);
}

void PoolItemData::InitPoolItem() {
  m_isReleased = false;
  PtdObject* obj = m_item.get();
  engine::Node* node = NodeOf(obj);
  if (!node) return;
  m_originPos = UiRectExtensions::Pos(node->rect());
  m_originRotation = UiRectExtensions::Rotation(node->rect());
  m_originParent = engine::Ref<PtdObject>(obj->Parent());
  m_originTrasformParent = node->parent();
}

// Neither moves the item nor sends anything, which lets OnLoaded use it silently.
void PoolItemData::Release() {
  if (engine::Node* node = NodeOf(m_item.get())) node->SetActive(true);
  m_isReleased = true;
}

void PoolItemData::Retain(bool showOnStart) {
  PtdObject* obj = m_item.get();
  if (engine::Node* node = NodeOf(obj)) {
    // The parent comes first because the home position was read under that parent.
    if (m_originTrasformParent && node->parent() != m_originTrasformParent)
      node->SetParent(m_originTrasformParent, false);
    engine::RectTransform& rt = node->rect();
    UiRectExtensions::SetPos(rt, m_originPos);
    UiRectExtensions::SetRotation(rt, m_originRotation);
    UiRectExtensions::SetScale(rt, {1.0f, 1.0f});
    obj->SetParent(m_originParent.get());
    node->SetActive(showOnStart);
  }
  // Cleared even when there is no node, so the item counts as free again.
  m_isReleased = false;
}

// --- PtdPoolable ------------------------------------------------------------------------------------

void PtdPoolable::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_poolEvs", m_poolEvs);
  f.Field("m_items", m_items);
  f.Field("m_hasRetainEv", m_hasRetainEv);
  f.Field("m_retainEv", m_retainEv);
  f.Field("m_hasRunOutEv", m_hasRunOutEv);
  f.Field("m_runOutEv", m_runOutEv);
  f.Field("m_showOnStart", m_showOnStart);
}

void PtdPoolable::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_saveKey = std::string(SaveKeys::PoolableRelease) + ComponentId();
  for (size_t i = 0; i < m_items.size(); ++i) {
    PoolItemData& item = m_items[i];
    if (!item.m_item) {
      engine::Log::Warning("PtdPoolable on " + node()->Path() + ": item " + std::to_string(i) +
                           " names no pretend object; it is never handed out");
      continue;
    }
    item.InitPoolItem();
    if (engine::Node* n = NodeOf(item.m_item.get())) n->SetActive(m_showOnStart);
  }
}

bool PtdPoolable::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const PoolableEv& filter : m_poolEvs) {
    if (!filter.Matches(ev, scope, false)) continue;
    // Returning at the first match means one event asks for at most one item, even if several
    // filters fit it. The event counts as handled even when nothing was free.
    ReleaseItem();
    return true;
  }
  return false;
}

size_t PtdPoolable::FreeCount() const {
  size_t free = 0;
  for (const PoolItemData& item : m_items) free += item.m_item && !item.IsReleased();
  return free;
}

// Searches from the front each time, so a returned item goes out before later ones: with A and B
// out of A, B, C, and A back home, the next request gives A, not C.
void PtdPoolable::ReleaseItem() {
  PoolItemData* next = nullptr;
  for (PoolItemData& item : m_items) {
    if (item.m_item && !item.IsReleased()) {
      next = &item;
      break;
    }
  }
  if (!next) {
    // Every item is out: nothing to hand out and nothing to tell, unless the pool is empty.
    if (m_items.empty() && m_hasRunOutEv) BroadcastEvent(m_runOutEv);
    return;
  }
  // Marked as out before the broadcast, so a request made during the event takes another item.
  next->Release();
  // Written before the event goes out: a reaction may leave the scene, which saves at once.
  if (PtdObject* owner = Owner()) owner->ObjectData().AddPairWithValue(m_saveKey, next->m_item->ObjectId());
  BroadcastEvent(next->m_onReleaseEv);
  // The event's reactions may have taken items back; the pool has run out only if nothing is free now.
  if (m_hasRunOutEv && FreeCount() == 0) BroadcastEvent(m_runOutEv);
}

void PtdPoolable::OnLoaded() {
  PtdComponentActive::OnLoaded();
  PtdObject* owner = Owner();
  if (!owner) return;
  // Ids that match no free item are passed over, and the record is left as it is.
  for (const std::string& id : owner->ObjectData().GetStrings(m_saveKey)) {
    for (PoolItemData& item : m_items)
      if (item.m_item && !item.IsReleased() && StringExt::IsEqual(item.m_item->ObjectId(), id))
        item.Release();
  }
}

void PtdPoolable::UpdateComponent(float) {
  for (PoolItemData& item : m_items) {
    PtdObject* obj = item.m_item.get();
    if (!obj || !item.IsReleased() || !obj->IsDestroyed()) continue;
    // Cleared on return; otherwise the item would be taken back on the first update after its next
    // hand-out.
    obj->SetIsDestroyed(false);
    item.Retain(m_showOnStart);
    if (PtdObject* owner = Owner()) owner->ObjectData().RemovePairWithValue(m_saveKey, obj->ObjectId());
    // Sent per item, so two items returning in one frame send two events.
    if (m_hasRetainEv) BroadcastEvent(m_retainEv);
  }
}

}  // namespace vantrel::pretend
