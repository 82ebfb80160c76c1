#include "pretend/core/ptd_object.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/scene_controller.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "pretend/core/debugger.h"
#include "pretend/core/event_records.h"
#include "pretend/core/i_game_controller.h"
#include "pretend/core/parent_area_data.h"
#include "pretend/core/save_keys.h"
#include "tween/i_tween.h"
#include "tween/tween_chainer.h"
#include "ui/gesture_handler.h"

namespace vantrel::pretend {

namespace {
// A saved coordinate: truncated toward zero (fractions of a unit are not kept). Values that are not
// finite or do not fit are clamped, so a broken layout cannot make the save undefined.
int64_t TruncatedCoordinate(float value) {
  if (!std::isfinite(value)) return 0;
  constexpr double kMax = static_cast<double>(std::numeric_limits<int32_t>::max());
  const double t = std::trunc(static_cast<double>(value));
  if (t > kMax) return static_cast<int64_t>(kMax);
  if (t < -kMax) return static_cast<int64_t>(-kMax);
  return static_cast<int64_t>(t);
}
}  // namespace

PtdObject::PtdObject() : m_componentSystem(false) {}
PtdObject::~PtdObject() = default;

void PtdObject::Reflect(engine::Fields& f) {
  f.Field("m_isSaveable", m_isSaveable);
}

void PtdObject::Setup() {
  m_objectId = node()->name();
  m_objectData = std::make_shared<SaveObjectData>(m_objectId);
  m_rootUiRect = &node()->rect();
  m_componentSystem = CComponentable<IComponent*>(false);
  m_tweener = std::make_unique<CTweenChainer>(TweenerType::Simultaneous);
  m_updateableComps.clear();
  m_activeComps.clear();
  m_activeComponents.clear();
  Gather(*node());
}

void PtdObject::Gather(engine::Node& n) {
  m_foundTweens.clear();
  n.GetBehaviours<ITween>(m_foundTweens);
  if (!m_foundTweens.empty()) m_tweener->Add(std::span<ITween* const>(m_foundTweens));
  for (const auto& b : n.behaviours()) {
    auto* comp = dynamic_cast<IComponent*>(b.get());
    if (!comp) continue;
    comp->SetOwner(this);
    if (!m_componentSystem.AddComponent(comp)) continue;
    if (auto* updateable = dynamic_cast<IUpdateableComponent*>(comp)) m_updateableComps.push_back(updateable);
  }
}

void PtdObject::OnAwakeGame() {
  // Only the components of the object's own node are woken: those of descendant nodes join below.
  const size_t ownComponents = m_componentSystem.Components.size();
  for (size_t i = 0; i < ownComponents; ++i) m_componentSystem.Components[i]->OnAwakeGame();
  WalkDescendants(*node());
  m_foundTweens = {};
}

void PtdObject::WalkDescendants(engine::Node& n) {
  for (const auto& child : n.children()) {
    if (PtdObject* other = child->GetBehaviour<PtdObject>()) {
      // A nested object keeps its own components; it only learns who encloses it.
      other->SetParent(this);
      continue;
    }
    Gather(*child);
    WalkDescendants(*child);
  }
}

void PtdObject::InitObject(ISceneStarter& sceneStarter, IGameController& controller) {
  m_gameController = &controller;
  const std::vector<IComponent*>& comps = m_componentSystem.Components;
  for (size_t i = 0; i < comps.size(); ++i) {
    IComponent* comp = comps[i];
    comp->SetComponentId(std::to_string(i));
    comp->InitComponent(sceneStarter, controller);
    controller.RetainComponent(comp);
    if (auto* active = dynamic_cast<IActiveComponent*>(comp)) {
      m_activeComps.push_back(active);
      m_activeComponents.push_back(comp);
    }
  }
}

void PtdObject::OnLoad(SaveObjectDataPtr data) {
  m_objectData = data ? std::move(data) : std::make_shared<SaveObjectData>(m_objectId);
  SaveObjectData& record = *m_objectData;

  std::string parentId;
  if (record.TryGetString(SaveKeys::Parent, parentId)) {
    if (parentId.empty()) {
      // An object authored inside another one, or inside a plain group node, was taken out of it (a
      // drag puts it under the main root) and its position was saved there: put the node back under
      // the main root, or the saved position would be applied inside the authored holder. Without the
      // "in_root" key (older records) only an authored parent object tells.
      int inMainRoot = 0;
      const bool savedInMainRoot = record.TryGetInt(SaveKeys::InMainRoot, inMainRoot) && inMainRoot == 1;
      engine::RectTransform* mainRoot = m_gameController ? m_gameController->MainRoot() : nullptr;
      if ((m_parent || savedInMainRoot) && mainRoot && node()->parent() != mainRoot->node())
        node()->SetParent(mainRoot->node(), false);
      m_parent = nullptr;
    } else if (PtdObject* parent = m_gameController ? m_gameController->GetObjectById(parentId) : nullptr) {
      m_parent = parent;
      // The parent may hold the object in one of its areas (a shelf slot, a collider area).
      if (std::optional<ParentAreaData> area = m_gameController->GetProviderData<ParentAreaData>(record);
          area && area->m_area)
        node()->SetParent(area->m_area->node(), true);
    }
  }

  for (IComponent* comp : m_activeComponents) comp->OnLoaded();

  int x = 0;
  int y = 0;
  const bool hasX = record.TryGetInt(SaveKeys::PosX, x);
  const bool hasY = record.TryGetInt(SaveKeys::PosY, y);
  if (hasX && hasY) m_rootUiRect->anchoredPosition = {static_cast<float>(x), static_cast<float>(y)};
}

void PtdObject::OnStartGame() {
  const std::vector<IComponent*>& comps = m_componentSystem.Components;
  for (size_t i = 0; i < comps.size(); ++i) comps[i]->OnStartGame();
}

void PtdObject::UpdateObject(float dt) {
  for (size_t i = 0; i < m_updateableComps.size(); ++i) m_updateableComps[i]->UpdateComponent(dt);
  if (m_tweener) m_tweener->Update(dt);
  if (m_gestures) m_gestures->UpdateHandler(dt);
}

PtdObject::PlaceToSave PtdObject::FindPlaceToSave() const {
  PlaceToSave place{m_parent, node()->parent(),
                    m_rootUiRect ? m_rootUiRect->anchoredPosition : engine::Vec2{}};
  // Held or moving on its own: where it is going, as the first component that moves it says.
  for (const IComponent* comp : m_componentSystem.Components) {
    const std::optional<RestingPlace> resting = comp->GetRestingPlace();
    if (!resting) continue;
    place.parent = resting->m_parent;
    if (resting->m_holder) place.holder = resting->m_holder->node();
    place.pos = resting->m_pos;
    break;
  }
  // A node that arrives under another holder is appended there, drawn above what it finds.
  if (place.holder == node()->parent())
    place.siblingIndex = node()->SiblingIndex();
  else if (place.holder)
    place.siblingIndex = place.holder->ChildCount();
  return place;
}

SaveObjectDataPtr PtdObject::OnSave() {
  if (!m_objectData) m_objectData = std::make_shared<SaveObjectData>(m_objectId);
  SaveObjectData& record = *m_objectData;
  const PlaceToSave place = FindPlaceToSave();
  const engine::RectTransform* mainRoot = m_gameController ? m_gameController->MainRoot() : nullptr;
  const bool inMainRoot = mainRoot && place.holder == mainRoot->node();
  record.InsertPair(KVData(std::string(SaveKeys::PosX), TruncatedCoordinate(place.pos.x)));
  record.InsertPair(KVData(std::string(SaveKeys::PosY), TruncatedCoordinate(place.pos.y)));
  record.InsertPair(
      KVData(std::string(SaveKeys::Parent), place.parent ? place.parent->ObjectId() : std::string()));
  record.InsertPair(KVData(std::string(SaveKeys::InMainRoot), inMainRoot ? 1 : 0));
  record.InsertPair(KVData(std::string(SaveKeys::SiblingIndex), static_cast<int64_t>(place.siblingIndex)));
  if (!place.parent) {
    // Where a free object was stuck or attached means nothing once it has no holder.
    record.RemovePair(SaveKeys::ColliderArea);
    record.RemovePair(SaveKeys::StickToOther);
  }
  return m_objectData;
}

void PtdObject::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  // By index: the list is fixed after init, and a component may send (and so receive) nested events.
  for (size_t i = 0; i < m_activeComps.size(); ++i) {
    if (m_activeComps[i]->OnReceiveEvent(ev, scope) && Debugger::Enabled) {
      auto* behaviour = dynamic_cast<engine::Behaviour*>(m_activeComps[i]);
      Debugger::Log("PtdObject", "RECEIVED " + ev.ToString() + ", by PTDOBJECT = " +
                                     std::string(behaviour ? behaviour->TypeName() : "?"));
    }
  }
}

void PtdObject::ForgetComponent(IComponent* comp) {
  m_componentSystem.RemoveComponent(comp);
  std::erase(m_activeComponents, comp);
  if (auto* active = dynamic_cast<IActiveComponent*>(comp)) std::erase(m_activeComps, active);
  if (auto* updateable = dynamic_cast<IUpdateableComponent*>(comp)) std::erase(m_updateableComps, updateable);
}

bool PtdObject::IsSibling(const PtdObject* other) const {
  if (!other) return false;
  if (other->m_parent) return other->m_parent == this || (m_parent && m_parent == other->m_parent);
  return m_parent && m_parent == other;
}

void PtdObject::InitGestureHandler() {
  if (m_gestures) return;
  engine::Node* target = m_rootUiRect ? m_rootUiRect->node() : node();
  m_gestures = std::make_unique<CGestureHandler>(*target);
}

}  // namespace vantrel::pretend
