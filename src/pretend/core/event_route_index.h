#pragma once
// An index over the filters of a scene's components, so that routing an event reaches only the
// components it may concern. It changes which components are called, never what happens: the
// components it leaves out are exactly those that would have done nothing, and the rest are called in
// the order of the full walk (objects in registration order, each object's active components in
// order).
//
// A component's filters are the filter-typed fields of its Reflect list (ReceiverFilterCollector),
// so the index cannot disagree with what the component was authored with. A component is left out of
// an event only when none of them can match the event's id: a filter whose event comparison is Match
// can only match an event id equal to its own under the id rule, so such filters are keyed by their
// id; a filter comparing otherwise (Contain, StartsWith, EndsWith, NotEqual) may match anything, so
// its component is a target of every event, as is every component that reacts beyond its filters
// (PtdComponentActive::ReceivesEveryEvent) and every active component that is not a
// PtdComponentActive. Sender ids and scopes are still tested by the components themselves.
//
// Built once, after the scene's objects have been initialised; afterwards it only loses the targets of
// objects and components that are destroyed, told by the game controller from the world's destroy
// pass at the end of a frame, never during a delivery: a delivery nested in another walks the same
// unchanging lists.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pretend/core/id_rule_hash.h"

namespace vantrel::pretend {

class IActiveComponent;
class PtdObject;

class EventRouteIndex {
 public:
  struct Target {
    uint32_t order;        // position in the full walk
    uint32_t objectIndex;  // index of the receiving object in registration order
    IActiveComponent* component;
  };

  void Build(const std::vector<PtdObject*>& objects);
  void Clear();
  // The object at objectIndex has left the registration list: its targets go, and the objects after
  // it move down by one.
  void RemoveObject(uint32_t objectIndex);
  // A component has been destroyed: its targets go.
  void RemoveComponent(const IActiveComponent* component);
  bool IsBuilt() const { return m_built; }

  // Calls fn(target) for every component the event id may concern, in the order of the full walk.
  template <class Fn>
  void ForEachTarget(std::string_view eventId, Fn&& fn) const {
    static const std::vector<Target> kNone;
    auto it = m_byEventId.find(eventId);
    const std::vector<Target>& keyed = it == m_byEventId.end() ? kNone : it->second;
    size_t k = 0;
    size_t a = 0;
    while (k < keyed.size() || a < m_always.size()) {
      if (a == m_always.size() || (k < keyed.size() && keyed[k].order < m_always[a].order))
        fn(keyed[k++]);
      else
        fn(m_always[a++]);
    }
  }

  size_t KeyCount() const { return m_byEventId.size(); }
  size_t AlwaysCount() const { return m_always.size(); }

 private:
  // Passes every target to `edit`, which may renumber it; drops those it returns true for, and the
  // keys left without targets.
  template <class Edit>
  void EditTargets(Edit&& edit);

  // Keyed under the id rule, as Match compares.
  std::unordered_map<std::string, std::vector<Target>, IdRuleHash, IdRuleEqual> m_byEventId;
  std::vector<Target> m_always;
  bool m_built = false;
};

}  // namespace vantrel::pretend
