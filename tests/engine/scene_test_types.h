#pragma once
// Behaviours for the scene loader and scene manager tests: they record their lifecycle calls in a
// journal the test owns, and declare fields of every kind the loader has to read.

#include <span>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/type_registry.h"

namespace enginetest {

using engine::Behaviour;
using engine::Fields;

// The journal of lifecycle calls, in call order ("Sponge:Awake"). Set by the test that reads it; the
// probes write nothing when it is null.
struct Journal {
  std::vector<std::string> calls;
};
inline Journal*& CurrentJournal() {
  static Journal* journal = nullptr;
  return journal;
}
struct JournalScope {
  Journal journal;
  JournalScope() { CurrentJournal() = &journal; }
  ~JournalScope() { CurrentJournal() = nullptr; }
  JournalScope(const JournalScope&) = delete;
  JournalScope& operator=(const JournalScope&) = delete;
};
inline void Record(const std::string& what) {
  if (Journal* j = CurrentJournal()) j->calls.push_back(what);
}

enum class Mood { Calm = 0, Happy = 1, Sleepy = 5 };
inline constexpr engine::EnumEntry kMoodNames[] = {{"Calm", 0}, {"Happy", 1}, {"Sleepy", 5}};
inline std::span<const engine::EnumEntry> EnumEntriesOf(Mood) {
  return kMoodNames;
}

class TestMarker : public Behaviour {
  QF_BEHAVIOUR(TestMarker)

 public:
  int32_t m_value = 0;
  void Reflect(Fields& f) override { f.Field("m_value", m_value); }
};

class TestProbe : public Behaviour {
  QF_BEHAVIOUR(TestProbe)

 public:
  int32_t m_id = 0;
  float m_speed = 1.0f;
  std::string m_label;
  bool m_flag = false;
  Mood m_mood = Mood::Calm;
  engine::Vec2 m_offset;
  engine::NodeRef m_node;
  engine::Ref<TestProbe> m_other;
  engine::Ref<TestMarker> m_marker;
  engine::Ref<Behaviour> m_any;
  std::vector<engine::Ref<TestProbe>> m_list;

  void Reflect(Fields& f) override {
    f.Field("m_id", m_id);
    f.Field("m_speed", m_speed);
    f.Field("m_label", m_label);
    f.Field("m_flag", m_flag);
    f.Field("m_mood", m_mood);
    f.Field("m_offset", m_offset);
    f.Field("m_node", m_node);
    f.Field("m_other", m_other);
    f.Field("m_marker", m_marker);
    f.Field("m_any", m_any);
    f.Field("m_list", m_list);
  }

  // What Awake saw of m_other: references must be resolved before anything is awoken.
  bool otherBoundAtAwake = false;

 protected:
  std::string Who() const { return node()->name() + (m_label.empty() ? "" : "#" + m_label); }
  void Awake() override {
    otherBoundAtAwake = m_other.get() != nullptr;
    Record(Who() + ":Awake");
  }
  void Start() override { Record(Who() + ":Start"); }
  void Update(float) override { Record(Who() + ":Update"); }
  void OnDestroy() override { Record(Who() + ":OnDestroy"); }
};

// Derives from TestProbe, so "@X:TestProbe" and overrides of type TestProbe also match it.
class TestProbeChild : public TestProbe {
  QF_BEHAVIOUR(TestProbeChild)

 public:
  int32_t m_extra = 0;
  void Reflect(Fields& f) override {
    TestProbe::Reflect(f);
    f.Field("m_extra", m_extra);
  }
};

inline void RegisterSceneTestTypes() {
  auto& r = engine::TypeRegistry::Global();
  r.Register<TestProbe>();
  r.Register<TestProbeChild>();
  r.Register<TestMarker>();
}

}  // namespace enginetest
