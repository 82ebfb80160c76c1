// The router skips a component for an event that none of the filters in its Reflect list can match,
// so every component type the game registers must react through those filters only (or say that it
// hears every event). For each type: every record in its fields that has a filter's shape (an event
// id and an event comparison) is one the router finds; and with each filter given an id of its own,
// no event id of the real content makes the component take the event, send anything or change
// anything, in its own object's scope or from elsewhere.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content_texts.h"
#include "engine/fields.h"
#include "engine/json.h"
#include "engine/type_registry.h"
#include "game/care/care_scene_app.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"
#include "pretend/core/receiver_filter_collector.h"
#include "scene_state_text.h"

namespace scenetest {
namespace {

namespace pt = vantrel::pretend;

// Gives every empty list of a record one element, all the way down, so that a type's filter lists
// (and the records holding them) exist to be found.
class GrowEveryList final : public engine::FieldsVisitorBase {
 protected:
  bool BeginList(std::string_view, size_t& size) override {
    if (size == 0) size = 1;
    return true;
  }
};

// Counts the records that look like a filter, as the scene checker tells them apart: an event id and
// an event comparison among the record's own fields.
class FilterShapes final : public engine::FieldsVisitorBase {
 public:
  using FieldsVisitorBase::Field;
  FilterShapes() { m_frames.emplace_back(); }
  // Call once Reflect has returned.
  int Finish() {
    while (!m_frames.empty()) Pop();
    return m_count;
  }
  void Field(std::string_view name, std::string&) override {
    if (name == "m_eventId") m_frames.back().eventId = true;
  }

 protected:
  void EnumField(std::string_view name, int&, std::span<const engine::EnumEntry>) override {
    if (name == "m_compareEvType") m_frames.back().compare = true;
  }
  bool BeginRecord(std::string_view) override {
    m_frames.emplace_back();
    return true;
  }
  void EndRecord() override { Pop(); }
  bool BeginList(std::string_view, size_t&) override {
    m_frames.emplace_back();  // a list's elements are not its holder's fields
    return true;
  }
  void EndList() override { m_frames.pop_back(); }

 private:
  struct Frame {
    bool eventId = false;
    bool compare = false;
  };
  void Pop() {
    if (m_frames.back().eventId && m_frames.back().compare) ++m_count;
    m_frames.pop_back();
  }
  std::vector<Frame> m_frames;
  int m_count = 0;
};

// Every event id of the real content, and one nobody knows.
std::vector<std::string> ContentEventIds() {
  std::set<std::string> ids = {"ev_nobody_listens"};
  for (const char* scene : {"bath", "playground", "playground_logic", "menu", "coming_soon", "sample"})
    for (const std::string& id : AuthoredTexts(scene, "m_eventId")) ids.insert(id);
  return {ids.begin(), ids.end()};
}

TEST(RegisteredComponentFilters, EveryTypeReactsOnlyThroughTheFiltersTheRouterFinds) {
  caretest::RegisterAllTypes();
  engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  const std::vector<std::string> contentIds = ContentEventIds();
  int checked = 0;
  for (const std::string& type : registry.Names()) {
    std::unique_ptr<engine::Behaviour> made = registry.Create(type);
    auto* component = dynamic_cast<pt::PtdComponentActive*>(made.get());
    if (!component || component->ReceivesEveryEvent()) continue;
    SCOPED_TRACE(type);
    ++checked;

    GrowEveryList grow;
    component->Reflect(grow);
    std::vector<const pt::BaseReceiverEv*> filters;
    pt::ReceiverFilterCollector::Collect(*component, filters);
    FilterShapes shapes;
    component->Reflect(shapes);
    EXPECT_EQ(shapes.Finish(), static_cast<int>(filters.size()))
        << "a record with an event id and a comparison is not a filter the router can find";

    // Each filter hears its own id only, from its own object.
    for (size_t i = 0; i < filters.size(); ++i) {
      auto* filter = const_cast<pt::BaseReceiverEv*>(filters[i]);
      filter->m_type = pt::EventScope::Internal;
      filter->m_eventId = "probe_" + std::to_string(i);
      filter->m_compareEvType = vantrel::ComparisonType::Match;
    }
    std::string fields = engine::ToJson(*component);  // "{...}"
    fields = fields.size() > 2 ? ", " + fields.substr(1, fields.size() - 2) : "";

    caretest::CareSceneApp t;
    t.PlayScene(caretest::NodeJson(
        "Probe", {0, 0}, {120, 120},
        R"({ "type": "Image" }, { "type": "PtdObject" }, { "type": ")" + type + "\"" + fields + " }"));
    t.Start();
    auto* probe = t.Get<pt::PtdComponentActive>("Canvas/Main/Objects/Probe");
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(t.Spy(), nullptr);

    for (const std::string& id : contentIds)
      for (pt::EventScope scope :
           {pt::EventScope::Internal, pt::EventScope::Global, pt::EventScope::Sibling}) {
        const std::string before = SceneStateText(t.app().world());
        t.Spy()->seen.clear();
        const bool taken = probe->OnReceiveEvent(pt::BaseSenderEv("probe", id), scope);
        EXPECT_FALSE(taken) << "took " << id;
        EXPECT_TRUE(t.Spy()->seen.empty()) << "answered " << id << " with " << t.Spy()->seen.front().id;
        const std::string after = SceneStateText(t.app().world());
        EXPECT_TRUE(before == after) << "changed on " << id << ": "
                                     << FirstDifference(before, after, "before", "after");
      }
    // The probe ids do reach it: the first filter is an activator filter, which takes its event.
    ASSERT_FALSE(filters.empty());
    EXPECT_TRUE(probe->OnReceiveEvent(pt::BaseSenderEv("probe", "probe_0"), pt::EventScope::Internal));
  }
  // Every active component type of the game was looked at (the care ones among them).
  EXPECT_GE(checked, 30);
}

}  // namespace
}  // namespace scenetest
