/*
 * Copies a behaviour's fields by running its Reflect twice over with different visitors. Snapshot
 * walks the source and appends each value to a tape; Playback walks the target and takes the
 * values off in the same order. Field names are not stored, so only the order and the kind of each
 * entry tie the two walks together. References pass through RemapInto on the way, which swaps
 * targets that were themselves copied. CopyFields runs the steps and logs a walk that diverged.
 */
#include "engine/field_copy.h"

#include <string>
#include <variant>
#include <vector>

#include "engine/behaviour.h"
#include "engine/log.h"
#include "engine/node.h"

namespace engine {

namespace {

// The source's fields are recorded as a flat sequence in visiting order, then played back onto the
// target, which (being of the same type) visits the same fields in the same order. Lists record their
// length first, so the target resizes each list before its elements are visited.
struct RefValue {
  Node* node = nullptr;
  Behaviour* behaviour = nullptr;
};
// A type of its own, so that an enum on the tape is not mistaken for an int32_t field when the
// kinds are checked.
struct EnumValue {
  int value = 0;
};
struct RecordBegin {};
struct ListBegin {
  size_t size = 0;
};
// Closes records and lists alike. Reading it back catches a target that visits fewer fields inside
// a container than were recorded.
struct ContainerEnd {};

using Value = std::variant<bool, int32_t, int64_t, float, double, std::string, Vec2, Vec3, Color, RefValue,
                           CallList, EnumValue, RecordBegin, ListBegin, ContainerEnd>;

// Leaves the source's values as they are. A list of two floats 1 and 2 becomes ListBegin{2}, 1, 2,
// ContainerEnd. Methods leave no entry, because WantsMethods stays false here and in Playback.
class Snapshot final : public Fields {
 public:
  explicit Snapshot(std::vector<Value>& tape) : m_tape(tape) {}

  using Fields::Field;
  void Field(std::string_view, bool& v) override { m_tape.emplace_back(v); }
  void Field(std::string_view, int32_t& v) override { m_tape.emplace_back(v); }
  void Field(std::string_view, int64_t& v) override { m_tape.emplace_back(v); }
  void Field(std::string_view, float& v) override { m_tape.emplace_back(v); }
  void Field(std::string_view, double& v) override { m_tape.emplace_back(v); }
  void Field(std::string_view, std::string& v) override { m_tape.emplace_back(v); }
  void Field(std::string_view, Vec2& v) override { m_tape.emplace_back(v); }
  void Field(std::string_view, Vec3& v) override { m_tape.emplace_back(v); }
  void Field(std::string_view, Color& v) override { m_tape.emplace_back(v); }
  void Field(std::string_view, RefBase& v) override {
    m_tape.emplace_back(RefValue{v.node(), v.behaviour()});
  }
  void Field(std::string_view, CallList& v) override { m_tape.emplace_back(v); }

 protected:
  void EnumField(std::string_view, int& value, std::span<const EnumEntry>) override {
    m_tape.emplace_back(EnumValue{value});
  }
  bool BeginRecord(std::string_view) override {
    m_tape.emplace_back(RecordBegin{});
    return true;
  }
  void EndRecord() override { m_tape.emplace_back(ContainerEnd{}); }
  bool BeginList(std::string_view, size_t& size) override {
    m_tape.emplace_back(ListBegin{size});
    return true;
  }
  void EndList() override { m_tape.emplace_back(ContainerEnd{}); }

 private:
  std::vector<Value>& m_tape;
};

// The behaviour decides when there is one, and its copy brings its own node along; the node map is
// consulted only for plain node references. A target found in neither map is bound unchanged.
void RemapInto(Node* node, Behaviour* behaviour, RefBase& target, const CopyRemap& remap) {
  if (behaviour) {
    if (auto it = remap.behaviours.find(behaviour); it != remap.behaviours.end()) {
      behaviour = it->second;
      // A copy not attached to a node keeps the recorded node instead of replacing it with null.
      if (behaviour->node()) node = behaviour->node();
    }
  } else if (node) {
    if (auto it = remap.nodes.find(node); it != remap.nodes.end()) node = it->second;
  }
  target.BindExact(node, behaviour);
}

class Playback final : public Fields {
 public:
  Playback(const std::vector<Value>& tape, const CopyRemap& remap) : m_tape(tape), m_remap(remap) {}

  bool failed() const { return m_failed; }
  const std::string& failedAt() const { return m_failedAt; }

  using Fields::Field;
  void Field(std::string_view n, bool& v) override { Assign(n, v); }
  void Field(std::string_view n, int32_t& v) override { Assign(n, v); }
  void Field(std::string_view n, int64_t& v) override { Assign(n, v); }
  void Field(std::string_view n, float& v) override { Assign(n, v); }
  void Field(std::string_view n, double& v) override { Assign(n, v); }
  void Field(std::string_view n, std::string& v) override { Assign(n, v); }
  void Field(std::string_view n, Vec2& v) override { Assign(n, v); }
  void Field(std::string_view n, Vec3& v) override { Assign(n, v); }
  void Field(std::string_view n, Color& v) override { Assign(n, v); }
  void Field(std::string_view n, RefBase& v) override {
    if (const RefValue* r = Next<RefValue>(n)) RemapInto(r->node, r->behaviour, v, m_remap);
  }
  void Field(std::string_view n, CallList& v) override {
    const CallList* source = Next<CallList>(n);
    if (!source) return;
    // Entries are filled one by one rather than assigned whole, since both the call's target and
    // its reference argument may need remapping.
    v.calls.resize(source->calls.size());
    for (size_t i = 0; i < source->calls.size(); ++i) {
      const AuthoredCall& from = source->calls[i];
      AuthoredCall& to = v.calls[i];
      RemapInto(from.target.node(), from.target.behaviour(), to.target, m_remap);
      to.method = from.method;
      to.arg.kind = from.arg.kind;
      to.arg.text = from.arg.text;
      to.arg.intValue = from.arg.intValue;
      to.arg.floatValue = from.arg.floatValue;
      to.arg.boolValue = from.arg.boolValue;
      // The argument is a NodeRef, so there is no behaviour to look up and the node map alone
      // applies.
      RemapInto(from.arg.reference.node(), nullptr, to.arg.reference, m_remap);
    }
  }

 protected:
  void EnumField(std::string_view n, int& value, std::span<const EnumEntry>) override {
    if (const EnumValue* e = Next<EnumValue>(n)) value = e->value;
  }
  // Returning false after a mismatch makes Fields::Field skip the record's contents and its
  // EndRecord.
  bool BeginRecord(std::string_view n) override { return Next<RecordBegin>(n) != nullptr; }
  void EndRecord() override { Next<ContainerEnd>("end of record"); }
  bool BeginList(std::string_view n, size_t& size) override {
    const ListBegin* l = Next<ListBegin>(n);
    if (!l) return false;
    // Fields::Field resizes the target's vector to this before visiting elements, so a target list
    // of 5 shrinks to 2 when 2 were recorded.
    size = l->size;
    return true;
  }
  void EndList() override { Next<ContainerEnd>("end of list"); }

 private:
  template <class T>
  void Assign(std::string_view name, T& v) {
    if (const T* value = Next<T>(name)) v = *value;
  }

  // The next recorded value when it has the expected kind. A mismatch means the target visited
  // different fields than the source (a Reflect that depends on state not yet copied): the copy
  // stops there rather than writing values into the wrong fields.
  template <class T>
  const T* Next(std::string_view name) {
    // Once failed, every later read gives null, so the remaining fields keep their values and
    // m_failedAt still names the first mismatch.
    if (m_failed) return nullptr;
    if (m_pos < m_tape.size())
      if (const T* v = std::get_if<T>(&m_tape[m_pos])) {
        ++m_pos;
        return v;
      }
    // Also reached when the tape has run out because the target visits more fields than the source
    // did.
    m_failed = true;
    m_failedAt = std::string(name);
    return nullptr;
  }

  // Both are references to objects owned by CopyFields or its caller, which must outlive the
  // Playback.
  const std::vector<Value>& m_tape;
  const CopyRemap& m_remap;
  size_t m_pos = 0;
  bool m_failed = false;
  std::string m_failedAt;
};

}  // namespace

// Types are compared by registered name before anything is recorded, so a mismatch leaves the
// target untouched. A failure during playback is different: fields assigned before it stay
// assigned, and the log names where it stopped.
void CopyFields(Behaviour& source, Behaviour& target, const CopyRemap& remap) {
  if (source.TypeName() != target.TypeName()) {
    Log::Error("cannot copy fields of " + std::string(source.TypeName()) + " onto " +
               std::string(target.TypeName()));
    return;
  }
  std::vector<Value> tape;
  Snapshot snapshot(tape);
  source.Reflect(snapshot);
  Playback playback(tape, remap);
  target.Reflect(playback);
  if (playback.failed()) {
    Log::Error("copy of " + std::string(source.TypeName()) +
               (source.node() ? " on " + source.node()->Path() : std::string()) + " stopped at field \"" +
               playback.failedAt() + "\": the copy visits different fields");
  }
}

}  // namespace engine
