/*
 * Moves a record's fields between JSON and C++ values, driven by a reflect callback that visits
 * the record's fields through a Fields visitor. Reading walks a parsed simdjson tree with a stack
 * of cursors: Take finds the value, the typed overload checks and stores it, and a missing key or
 * a bad value leaves the field as it was. Problems are collected in the JsonReadReport rather than
 * stopping the read, and node references are queued there for resolving later. Writing makes the
 * same visit over a JsonWriter, tracking only whether the innermost container is a list. Both
 * sides need Begin and End calls to pair up, since these push and pop the shared nesting state.
 */
#include "engine/json_fields.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/behaviour.h"
#include "engine/node.h"

namespace engine {

namespace dom = simdjson::dom;

namespace {

// Result of the number conversions below. They write their output only on Ok, so a caller's
// variable keeps its value after a failure.
enum class NumberStatus { Ok, WrongType, NotIntegral, OutOfRange };

// Accepts a number written as a double when it has no fraction: 3.0 gives 3, 3.5 is NotIntegral,
// and 1e300 counts as integral but is OutOfRange.
NumberStatus ToInt64(const dom::element& e, int64_t& out) {
  switch (e.type()) {
    case dom::element_type::INT64:
      out = e.get_int64().value_unsafe();
      return NumberStatus::Ok;
    case dom::element_type::UINT64:
      return NumberStatus::OutOfRange;  // only numbers above INT64_MAX are stored as unsigned
    case dom::element_type::DOUBLE: {
      const double d = e.get_double().value_unsafe();
      if (std::trunc(d) != d) return NumberStatus::NotIntegral;
      // 2^63 is exactly representable; every double below it converts without overflow.
      if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return NumberStatus::OutOfRange;
      out = static_cast<int64_t>(d);
      return NumberStatus::Ok;
    }
    default:
      return NumberStatus::WrongType;
  }
}

// Goes through 64 bits so that the range is tested before narrowing: 2147483648 is reported as
// OutOfRange instead of wrapping to a negative number.
NumberStatus ToInt32(const dom::element& e, int32_t& out) {
  int64_t v = 0;
  const NumberStatus s = ToInt64(e, v);
  if (s != NumberStatus::Ok) return s;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    return NumberStatus::OutOfRange;
  out = static_cast<int32_t>(v);
  return NumberStatus::Ok;
}

// Integers are accepted for floating-point fields, but above 2^53 they may round: 9007199254740993
// becomes 9007199254740992.
NumberStatus ToDouble(const dom::element& e, double& out) {
  switch (e.type()) {
    case dom::element_type::INT64:
      out = static_cast<double>(e.get_int64().value_unsafe());
      return NumberStatus::Ok;
    case dom::element_type::UINT64:
      out = static_cast<double>(e.get_uint64().value_unsafe());
      return NumberStatus::Ok;
    case dom::element_type::DOUBLE:
      out = e.get_double().value_unsafe();
      return NumberStatus::Ok;
    default:
      return NumberStatus::WrongType;
  }
}

NumberStatus ToFloat(const dom::element& e, float& out) {
  double d = 0.0;
  const NumberStatus s = ToDouble(e, d);
  if (s != NumberStatus::Ok) return s;
  // Tested before the cast, because converting a double beyond float's range is undefined
  // behaviour. Losing precision is accepted; only magnitude is refused.
  if (std::fabs(d) > static_cast<double>(FLT_MAX)) return NumberStatus::OutOfRange;
  out = static_cast<float>(d);
  return NumberStatus::Ok;
}

// Returns 0 to 15, or -1 for a character that is not a hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Leaves `out` untouched unless the whole text is valid. "#FF8000" has three digit pairs, 255, 128
// and 0, giving about (1.0, 0.502, 0.0), and alpha keeps its initial 1.0 because no fourth pair
// overwrites it.
bool ParseHexColor(std::string_view s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Seven characters give three pairs and nine give four, so the highest index read is 8 and
  // `channels` is never overrun.
  for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
    const int hi = HexDigit(s[1 + 2 * i]);
    const int lo = HexDigit(s[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

// Folds ASCII letters only, independent of the locale; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "@path" or "@path:Type". The type is after the last ':' (node names do not hold colons).
bool SplitReference(std::string_view text, std::string_view& path, std::string_view& type) {
  // "@a/b:Door" splits into "a/b" and "Door", "@a/b" leaves the type empty, and "@a/b:" is refused
  // because a colon promises a type. The results are views into `text`, so they must be copied if
  // they are to outlive it.
  if (text.empty() || text[0] != '@') return false;
  text.remove_prefix(1);
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    path = text;
    type = {};
  } else {
    path = text.substr(0, colon);
    type = text.substr(colon + 1);
    if (type.empty()) return false;
  }
  return true;
}

// v = text, for text in the parser's buffer (never inside `v`): emptied and appended to, which
// skips the general assignment's handling of a source that overlaps its destination. A record's
// text fields are most of a save file, so this is paid tens of thousands of times per load.
void AssignText(std::string& v, std::string_view text) {
  v.clear();
  v.append(text.data(), text.size());
}

constexpr std::string_view kExpectedReference = "expected a reference (\"@path\" or \"@path:Type\")";

// Reads fields in whatever order the callback asks for them. The innermost frame decides what a
// request means: in an object it is a lookup by name, in a list it is the next element and the
// name is ignored.
class JsonFieldReader final : public Fields {
 public:
  explicit JsonFieldReader(JsonReadReport& report) : m_report(report) { m_frames.reserve(16); }

  // Opens the root as the first frame with an empty name, which Dotted later skips. If the root is
  // not an object the callback never runs, so the record keeps all its values and one error is
  // reported.
  void Run(const dom::element& root, const std::function<void(Fields&)>& reflect) {
    if (!root.is_object()) {
      Error("expected a JSON object");
      return;
    }
    PushObject(root.get_object().value_unsafe(), {});
    reflect(*this);
    PopObject();
  }

  using Fields::Field;

  void Field(std::string_view name, bool& v) override {
    dom::element e;
    if (!Take(name, e)) return;
    if (e.is_bool())
      v = e.get_bool().value_unsafe();
    else
      FieldError(name, "expected true or false");
  }

  void Field(std::string_view name, int32_t& v) override {
    dom::element e;
    if (!Take(name, e)) return;
    // Converted into a local first, so that a number which is refused does not disturb the field's
    // current value.
    int32_t value = 0;
    const NumberStatus s = ToInt32(e, value);
    if (s == NumberStatus::Ok)
      v = value;
    else
      NumberError(name, s, "an integer", "a 32-bit integer");
  }

  void Field(std::string_view name, int64_t& v) override {
    dom::element e;
    if (!Take(name, e)) return;
    int64_t value = 0;
    const NumberStatus s = ToInt64(e, value);
    if (s == NumberStatus::Ok)
      v = value;
    else
      NumberError(name, s, "an integer", "a 64-bit integer");
  }

  void Field(std::string_view name, float& v) override {
    dom::element e;
    // A null leaves the current value in place and is not an error, unlike for the integer fields.
    if (!Take(name, e) || e.is_null()) return;  // null: a non-finite value was saved
    float value = 0.0f;
    const NumberStatus s = ToFloat(e, value);
    if (s == NumberStatus::Ok)
      v = value;
    else
      NumberError(name, s, "a number", "a float");
  }

  void Field(std::string_view name, double& v) override {
    dom::element e;
    if (!Take(name, e) || e.is_null()) return;
    double value = 0.0;
    const NumberStatus s = ToDouble(e, value);
    if (s == NumberStatus::Ok)
      v = value;
    else
      NumberError(name, s, "a number", "a double");
  }

  void Field(std::string_view name, std::string& v) override {
    dom::element e;
    if (!Take(name, e)) return;
    if (e.is_string())
      AssignText(v, e.get_string().value_unsafe());
    else
      FieldError(name, "expected a string");
  }

  void Field(std::string_view name, Vec2& v) override {
    dom::element e;
    if (!Take(name, e)) return;
    float c[2];
    if (ReadFloats(name, e, c, 2, 2, "[x, y]") == 2) v = Vec2(c[0], c[1]);
  }

  void Field(std::string_view name, Vec3& v) override {
    dom::element e;
    if (!Take(name, e)) return;
    float c[3];
    // [x, y] keeps z: content often gives only the plane.
    const size_t n = ReadFloats(name, e, c, 2, 3, "[x, y, z]");
    // With a current z of 5, [1, 2] gives (1, 2, 5) and [1, 2, 3] gives (1, 2, 3). A count of 0
    // means the error is already reported and `v` stays as it is.
    if (n >= 2) v = Vec3(c[0], c[1], n == 3 ? c[2] : v.z);
  }

  void Field(std::string_view name, Color& v) override {
    dom::element e;
    if (!Take(name, e)) return;
    constexpr std::string_view kExpected = "[r, g, b(, a)] or \"#RRGGBB[AA]\"";
    if (e.is_string()) {
      Color parsed;
      if (ParseHexColor(e.get_string().value_unsafe(), parsed))
        v = parsed;
      else
        FieldError(name, "expected " + std::string(kExpected));
      return;
    }
    float c[4];
    const size_t n = ReadFloats(name, e, c, 3, 4, kExpected);
    // A missing alpha becomes 1, not the field's previous alpha; this differs from Vec3, which
    // keeps its z.
    if (n >= 3) v = Color(c[0], c[1], c[2], n == 4 ? c[3] : 1.0f);
  }

  void Field(std::string_view name, RefBase& v) override {
    dom::element e;
    if (!Take(name, e)) return;
    // null and "" both mean an unbound reference. They are handled before the allowReferences
    // test, so clearing a reference works even where naming a node is refused.
    if (e.is_null() || (e.is_string() && e.get_string().value_unsafe().empty())) {
      v.Clear();
      return;
    }
    if (!e.is_string()) {
      FieldError(name, std::string(kExpectedReference));
      return;
    }
    if (!m_report.allowReferences) {
      FieldError(name, "references are not allowed here");
      return;
    }
    std::string_view path, type;
    if (!SplitReference(e.get_string().value_unsafe(), path, type)) {
      FieldError(name, std::string(kExpectedReference));
      return;
    }
    v.Clear();
    // The node is not looked up here. The report stores the address of `v`, so the field must not
    // move or be destroyed until the queued references have been dealt with. The path and type are
    // copied, so they do not depend on the JSON document staying alive.
    m_report.refs.push_back({&v, std::string(path), std::string(type), Dotted(name)});
  }

  void Field(std::string_view name, CallList& v) override {
    dom::element e;
    if (!Take(name, e)) return;
    // null empties the list even where calls are not allowed, whereas an array, including an empty
    // one, is refused there.
    if (e.is_null()) {
      v.calls.clear();
      return;
    }
    if (!e.is_array()) {
      FieldError(name, "expected a list of calls");
      return;
    }
    if (!m_report.allowReferences) {
      FieldError(name, "authored calls are not allowed here");
      return;
    }
    ReadCalls(name, e.get_array().value_unsafe(), v);
  }

 protected:
  void EnumField(std::string_view name, int& value, std::span<const EnumEntry> names) override {
    dom::element e;
    if (!Take(name, e)) return;
    if (e.is_string()) {
      const std::string_view text = e.get_string().value_unsafe();
      // An exact match is tried over the whole list before case is ignored, so two names that
      // differ only in case can both be selected. With names "on" and "ON", the text "ON" picks
      // the second, and "On" falls through to the second loop and picks the first.
      for (const EnumEntry& entry : names)
        if (entry.name == text) {
          value = entry.value;
          return;
        }
      for (const EnumEntry& entry : names)
        if (EqualsIgnoreCase(entry.name, text)) {
          value = entry.value;
          return;
        }
      std::string message = "unknown value \"" + std::string(text) + "\"";
      if (names.empty()) {
        message += " (expected a number)";
      } else {
        message += " (expected one of:";
        for (size_t i = 0; i < names.size(); ++i) message += (i ? ", " : " ") + std::string(names[i].name);
        message += ")";
      }
      FieldError(name, message);
      return;
    }
    // A number is stored without being checked against the named entries, so a value that has no
    // name is accepted.
    int32_t number = 0;
    const NumberStatus s = ToInt32(e, number);
    if (s == NumberStatus::Ok)
      value = number;
    else
      NumberError(name, s, "a number or a name", "a 32-bit integer");
  }

  // No frame is pushed when this returns false, so EndRecord must follow only a true result;
  // otherwise it would close the enclosing frame. Inside a list, Take has already consumed the
  // element even if it was not an object, so the next request moves on to the following one.
  bool BeginRecord(std::string_view name) override {
    dom::element e;
    if (!Take(name, e)) return false;
    if (!e.is_object()) {
      FieldError(name, "expected an object");
      return false;
    }
    PushObject(e.get_object().value_unsafe(), name);
    return true;
  }

  void EndRecord() override { PopObject(); }

  // As with BeginRecord, a false result opens nothing and must not be paired with EndList. `size`
  // is then left unchanged too.
  bool BeginList(std::string_view name, size_t& size) override {
    dom::element e;
    if (!Take(name, e)) return false;
    if (!e.is_array()) {
      FieldError(name, "expected an array");
      return false;
    }
    const dom::array array = e.get_array().value_unsafe();
    Frame& f = PushFrame();
    f.isList = true;
    f.name = name;
    f.taken = 0;
    f.item = array.begin();
    f.itemEnd = array.end();
    size = array.size();
    if (size >= 0xFFFFFF) {  // the tape saturates the count of huge arrays: count them
      size = 0;
      for (auto it = f.item; it != f.itemEnd; ++it) ++size;
    }
    return true;
  }

  // Elements that were not asked for are dropped silently; unknown-key reporting covers objects
  // only.
  void EndList() override { --m_depth; }

 private:
  // One open object or list. Only the members for the kind given by isList are meaningful; the
  // others may hold leftovers from an earlier use of the same slot.
  struct Frame {
    bool isList = false;
    std::string_view name;  // the field that opened the frame ("" for a list element or the root)
    // Object: the key expected next. Fields are read in declaration order, which is the order the
    // writer stores them in, so a lookup usually hits the next key without scanning.
    dom::object object;
    dom::object::iterator next;
    dom::object::iterator end;
    size_t nextIndex = 0;
    size_t keyCount = 0;
    size_t visitedOffset = 0;  // into m_visited, when unknown keys are reported
    // List: the element handed out next.
    dom::array::iterator item;
    dom::array::iterator itemEnd;
    size_t taken = 0;  // elements handed out so far
  };

  // Frames are kept when closed and reused by the next one opened at their depth: a frame is large,
  // and clearing a fresh one per record and per list would cost more than reading its few fields.
  // Every field a frame's readers use is set when it is opened.
  Frame& PushFrame() {
    // Growing the vector can move the frames, so a Frame reference must not be kept across a call
    // that may open another frame.
    if (m_depth == m_frames.size()) m_frames.emplace_back();
    return m_frames[m_depth++];
  }

  void PushObject(const dom::object& object, std::string_view name) {
    Frame& f = PushFrame();
    f.isList = false;
    f.name = name;
    f.object = object;
    f.next = object.begin();
    f.end = object.end();
    f.nextIndex = 0;
    f.keyCount = 0;
    // The flags of nested objects are stacked in one vector. If the root has 5 keys it owns flags
    // 0 to 4, and an object opened inside it starts at offset 5. New flags start at 0, and closing
    // the object cuts the vector back to its offset.
    if (m_report.reportUnknownKeys) {
      for (auto it = f.next; it != f.end; ++it) ++f.keyCount;
      f.visitedOffset = m_visited.size();
      m_visited.resize(m_visited.size() + f.keyCount, 0);
    }
  }

  // Reports the keys nobody asked for, then closes the frame. The order matters: Dotted builds its
  // path from the open frames, so lowering m_depth first would drop this object from the message.
  void PopObject() {
    const Frame& f = m_frames[m_depth - 1];
    if (m_report.reportUnknownKeys) {
      size_t index = 0;
      for (auto it = f.object.begin(); it != f.end; ++it, ++index) {
        if (m_visited[f.visitedOffset + index]) continue;
        const std::string_view key = it.key();
        // Depth 1 is the root, so ignoredKeys applies there alone; a key of the same name in a
        // nested object is still reported.
        if (m_depth == 1 && std::find(m_report.ignoredKeys.begin(), m_report.ignoredKeys.end(), key) !=
                                m_report.ignoredKeys.end())
          continue;
        Error("unknown field " + Dotted(key));
      }
      m_visited.resize(f.visitedOffset);
    }
    --m_depth;
  }

  // The JSON value for field `name` of the current record, or the next element of the current list.
  bool Take(std::string_view name, dom::element& out) {
    if (m_depth == 0) return false;
    Frame& f = m_frames[m_depth - 1];
    if (f.isList) {
      // Asking past the end of a list is not an error: the caller's value simply stays as it was.
      if (f.item == f.itemEnd) return false;
      out = *f.item;
      ++f.item;
      ++f.taken;
      return true;
    }
    // The iterator is advanced in place: copying it through a temporary costs a store-forwarding
    // stall per field on the hot path.
    if (f.next != f.end && SameKey(f.next, name)) {
      out = f.next.value();
      if (m_report.reportUnknownKeys) m_visited[f.visitedOffset + f.nextIndex] = 1;
      ++f.next;
      ++f.nextIndex;
      return true;
    }
    // nextIndex has to be reset and advanced together with f.next, because it selects the flag in
    // m_visited; if they drifted apart, the wrong key would be reported as unknown.
    f.nextIndex = 0;
    for (f.next = f.object.begin(); f.next != f.end; ++f.next, ++f.nextIndex) {
      if (SameKey(f.next, name)) {
        out = f.next.value();
        if (m_report.reportUnknownKeys) m_visited[f.visitedOffset + f.nextIndex] = 1;
        ++f.next;
        ++f.nextIndex;
        return true;
      }
    }
    return false;  // f.next is at the end: the next lookup scans from the start again
  }

  // Keys are short field names: a plain loop beats a call to memcmp.
  static bool SameKey(const dom::object::iterator& it, std::string_view name) {
    // Comparing the lengths first rejects most mismatches cheaply and keeps the loop within the
    // key's characters.
    if (it.key_length() != name.size()) return false;
    const char* key = it.key_c_str();
    for (size_t i = 0; i < name.size(); ++i)
      if (key[i] != name[i]) return false;
    return true;
  }

  // "objects[3].values[0].key": built only for messages.
  std::string Dotted(std::string_view leaf) const {
    std::string out;
    auto append = [&out](const Frame* parent, std::string_view name) {
      if (parent && parent->isList) {
        out += '[';
        // Take has already counted the current element, so its zero-based index is one less: after
        // the fourth element is handed out, taken is 4 and the text is "[3]".
        out += std::to_string(parent->taken - 1);
        out += ']';
      } else {
        if (!out.empty()) out += '.';
        out += name;
      }
    };
    // Starts at 1 because the root has no name. A frame opened from a list is shown by the
    // parent's index, not by its own name. For the example above, the frames add "objects", "[3]",
    // ".values" and "[0]", and the final append adds ".key".
    for (size_t i = 1; i < m_depth; ++i) append(&m_frames[i - 1], m_frames[i].name);
    append(m_depth == 0 ? nullptr : &m_frames[m_depth - 1], leaf);
    return out;
  }

  void Error(std::string message) {
    if (m_report.context.empty())
      m_report.errors.push_back(std::move(message));
    else
      m_report.errors.push_back(m_report.context + ": " + message);
  }

  void FieldError(std::string_view name, const std::string& what) {
    Error("field " + Dotted(name) + ": " + what);
  }

  // A wrong type and a fractional number share the "expected" message; only OutOfRange names the
  // range.
  void NumberError(std::string_view name, NumberStatus s, std::string_view kind, std::string_view range) {
    if (s == NumberStatus::OutOfRange)
      FieldError(name, "number out of range for " + std::string(range));
    else
      FieldError(name, "expected " + std::string(kind));
  }

  // Reads an array of minCount..maxCount numbers into out; returns the count, or 0 after an error.
  size_t ReadFloats(std::string_view name, const dom::element& e, float* out, size_t minCount,
                    size_t maxCount, std::string_view expected) {
    if (e.is_array()) {
      size_t n = 0;
      bool ok = true;
      const dom::array array = e.get_array().value_unsafe();  // a copy: the result is a temporary
      for (dom::element item : array) {
        // Checked before the write, so a longer array cannot overrun `out`: for a Vec2, the third
        // element of [1, 2, 3] stops the loop and gives the "expected" error.
        if (n == maxCount) {
          ok = false;
          break;
        }
        // `out` may be partly filled when this fails, which is why the callers pass a local array
        // and copy from it only after checking the count.
        const NumberStatus s = ToFloat(item, out[n++]);
        if (s == NumberStatus::OutOfRange) {
          FieldError(name, "number out of range for a float");
          return 0;
        }
        if (s != NumberStatus::Ok) ok = false;
      }
      if (ok && n >= minCount) return n;
    }
    FieldError(name, "expected " + std::string(expected));
    return 0;
  }

  // A validated call waiting to be stored. Its views point at the parsed document's strings and
  // are copied into owned strings by ReadCalls before the document can go away.
  struct ParsedCall {
    size_t index = 0;  // in the JSON array, for messages
    std::string_view targetPath, targetType, method;
    CallArg arg;
    bool hasRef = false;  // a "ref" argument naming a node (an empty one stays unbound)
    std::string_view refPath, refType;
  };

  void ReadCalls(std::string_view name, const dom::array& array, CallList& v) {
    // Parsed in full first, then stored: the pending references point into v.calls, which must not
    // move after they are recorded.
    std::vector<ParsedCall> parsed;
    size_t index = 0;
    for (dom::element item : array) {
      const std::string label = Dotted(name) + "[" + std::to_string(index++) + "]";
      ParsedCall call;
      call.index = index - 1;
      // A faulty call is left out while the others are kept. If the middle one of three is bad,
      // v.calls gets two entries, and the second still carries index 2 so that its messages match
      // the JSON.
      if (ReadCall(label, item, call)) parsed.push_back(std::move(call));
    }
    // Clearing before resizing gives freshly constructed entries, so no argument or target
    // survives from the earlier list.
    v.calls.clear();
    v.calls.resize(parsed.size());
    for (size_t i = 0; i < parsed.size(); ++i) {
      AuthoredCall& call = v.calls[i];
      const std::string label = Dotted(name) + "[" + std::to_string(parsed[i].index) + "]";
      call.method.assign(parsed[i].method);
      call.arg = std::move(parsed[i].arg);
      m_report.refs.push_back({&call.target, std::string(parsed[i].targetPath),
                               std::string(parsed[i].targetType), label + ".target"});
      if (parsed[i].hasRef)
        m_report.refs.push_back({&call.arg.reference, std::string(parsed[i].refPath),
                                 std::string(parsed[i].refType), label + ".ref"});
    }
  }

  // Keys may come in any order. The first invalid part reports one error and rejects the call,
  // while an unknown key is reported, if that is enabled, without rejecting it.
  bool ReadCall(const std::string& label, const dom::element& item, ParsedCall& call) {
    auto fail = [&](const std::string& what) {
      Error("field " + label + ": " + what);
      return false;
    };
    if (!item.is_object()) return fail("expected a call {\"target\": \"@path:Type\", \"method\": \"Name\"}");
    bool hasTarget = false, hasMethod = false, hasArg = false;
    const dom::object object = item.get_object().value_unsafe();
    for (auto [key, value] : object) {
      if (key == "target") {
        if (!value.is_string() ||
            !SplitReference(value.get_string().value_unsafe(), call.targetPath, call.targetType))
          return fail("target: " + std::string(kExpectedReference));
        hasTarget = true;
      } else if (key == "method") {
        if (!value.is_string() || value.get_string().value_unsafe().empty())
          return fail("method: expected a method name");
        call.method = value.get_string().value_unsafe();
        hasMethod = true;
      } else if (key == "text" || key == "int" || key == "float" || key == "bool" || key == "ref") {
        // A call carries at most one argument, so "int" together with "text" is refused, as is the
        // same argument key given twice. With none of these keys, call.arg stays
        // default-constructed.
        if (hasArg) return fail("more than one argument");
        hasArg = true;
        if (key == "text") {
          if (!value.is_string()) return fail("text: expected a string");
          call.arg.kind = CallArgKind::Text;
          call.arg.text.assign(value.get_string().value_unsafe());
        } else if (key == "int") {
          const NumberStatus s = ToInt32(value, call.arg.intValue);
          if (s == NumberStatus::OutOfRange) return fail("int: number out of range for a 32-bit integer");
          if (s != NumberStatus::Ok) return fail("int: expected an integer");
          call.arg.kind = CallArgKind::Int;
        } else if (key == "float") {
          const NumberStatus s = ToFloat(value, call.arg.floatValue);
          if (s == NumberStatus::OutOfRange) return fail("float: number out of range for a float");
          if (s != NumberStatus::Ok) return fail("float: expected a number");
          call.arg.kind = CallArgKind::Float;
        } else if (key == "bool") {
          if (!value.is_bool()) return fail("bool: expected true or false");
          call.arg.kind = CallArgKind::Bool;
          call.arg.boolValue = value.get_bool().value_unsafe();
        } else {
          // Set even when the reference is empty, so that a call passing an unbound reference
          // stays distinct from a call without an argument.
          call.arg.kind = CallArgKind::Reference;
          if (value.is_null() || (value.is_string() && value.get_string().value_unsafe().empty())) {
            call.hasRef = false;  // an explicit empty reference: nothing to resolve
          } else if (!value.is_string() ||
                     !SplitReference(value.get_string().value_unsafe(), call.refPath, call.refType)) {
            return fail("ref: " + std::string(kExpectedReference));
          } else {
            call.hasRef = true;
          }
        }
      } else if (m_report.reportUnknownKeys) {
        Error("unknown field " + label + "." + std::string(key));
      }
    }
    if (!hasTarget) return fail("missing \"target\"");
    if (!hasMethod) return fail("missing \"method\"");
    return true;
  }

  JsonReadReport& m_report;
  std::vector<Frame> m_frames;  // [0, m_depth) are open, innermost last
  size_t m_depth = 0;
  std::vector<uint8_t> m_visited;  // one flag per key of every open object, when unknown keys are reported
};

// Writing fields

std::string ReferenceText(const RefBase& ref) {
  // An unbound reference becomes "", which the reader's RefBase field turns back into a cleared
  // reference. A bound one becomes "@path", with ":Type" added when it names a behaviour, the form
  // SplitReference takes apart.
  if (!ref.node()) return {};
  std::string text = "@" + ref.node()->Path();
  if (const Behaviour* b = ref.behaviour()) {
    text += ':';
    text += b->TypeName();
  }
  return text;
}

// The writing visitor. It takes fields by non-const reference because it shares the Fields
// interface with the reader, but it does not change them.
class JsonFieldWriter final : public Fields {
 public:
  explicit JsonFieldWriter(JsonWriter& w) : m_w(w) { m_inList.reserve(16); }

  using Fields::Field;
  void Field(std::string_view name, bool& v) override {
    KeyFor(name);
    m_w.Bool(v);
  }
  void Field(std::string_view name, int32_t& v) override {
    KeyFor(name);
    m_w.Int(v);
  }
  void Field(std::string_view name, int64_t& v) override {
    KeyFor(name);
    m_w.Int(v);
  }
  void Field(std::string_view name, float& v) override {
    KeyFor(name);
    m_w.Float(v);
  }
  void Field(std::string_view name, double& v) override {
    KeyFor(name);
    m_w.Double(v);
  }
  void Field(std::string_view name, std::string& v) override {
    // The string overload chooses between the two writer calls itself instead of using KeyFor, so
    // that key and value can go out in one call.
    if (m_inList.back())
      m_w.String(v);
    else
      m_w.KeyAndString(name, v);
  }
  void Field(std::string_view name, Vec2& v) override {
    KeyFor(name);
    m_w.BeginArray();
    m_w.Float(v.x);
    m_w.Float(v.y);
    m_w.EndArray();
  }
  void Field(std::string_view name, Vec3& v) override {
    KeyFor(name);
    m_w.BeginArray();
    m_w.Float(v.x);
    m_w.Float(v.y);
    m_w.Float(v.z);
    m_w.EndArray();
  }
  void Field(std::string_view name, Color& v) override {
    // Written as four numbers, so alpha is stored explicitly and does not rely on the reader's
    // default of 1. The hex form is accepted on input only.
    KeyFor(name);
    m_w.BeginArray();
    m_w.Float(v.r);
    m_w.Float(v.g);
    m_w.Float(v.b);
    m_w.Float(v.a);
    m_w.EndArray();
  }
  void Field(std::string_view name, RefBase& v) override {
    KeyFor(name);
    m_w.String(ReferenceText(v));
  }
  void Field(std::string_view name, CallList& v) override {
    KeyFor(name);
    m_w.BeginArray();
    for (const AuthoredCall& call : v.calls) {
      m_w.BeginObject();
      m_w.Key("target");
      m_w.String(ReferenceText(call.target));
      m_w.Key("method");
      m_w.String(call.method);
      // The key name alone tells ReadCall which kind of argument follows, so the names here and
      // there must stay the same. None writes no key at all.
      switch (call.arg.kind) {
        case CallArgKind::None:
          break;
        case CallArgKind::Text:
          m_w.Key("text");
          m_w.String(call.arg.text);
          break;
        case CallArgKind::Int:
          m_w.Key("int");
          m_w.Int(call.arg.intValue);
          break;
        case CallArgKind::Float:
          m_w.Key("float");
          m_w.Float(call.arg.floatValue);
          break;
        case CallArgKind::Bool:
          m_w.Key("bool");
          m_w.Bool(call.arg.boolValue);
          break;
        case CallArgKind::Reference:
          m_w.Key("ref");
          m_w.String(ReferenceText(call.arg.reference));
          break;
      }
      m_w.EndObject();
    }
    m_w.EndArray();
  }

 protected:
  // Saves the number and ignores the names, so renaming an entry does not affect stored records,
  // while renumbering one changes their meaning.
  void EnumField(std::string_view name, int& value, std::span<const EnumEntry>) override {
    KeyFor(name);
    m_w.Int(value);
  }
  bool BeginRecord(std::string_view name) override {
    // KeyFor must come before the push, since it looks at the enclosing container. For a record in
    // a list the top is 1, so no key is written; after 0 is pushed, the record's own fields get
    // theirs.
    KeyFor(name);
    m_w.BeginObject();
    m_inList.push_back(0);
    return true;
  }
  void EndRecord() override {
    m_w.EndObject();
    m_inList.pop_back();
  }
  // `size` is neither read nor changed: the array's length is simply the number of elements
  // visited before EndList.
  bool BeginList(std::string_view name, size_t&) override {
    KeyFor(name);
    m_w.BeginArray();
    m_inList.push_back(1);
    return true;
  }
  void EndList() override {
    m_w.EndArray();
    m_inList.pop_back();
  }

 private:
  void KeyFor(std::string_view name) {
    if (!m_inList.back()) m_w.Key(name);
  }

  JsonWriter& m_w;
  std::vector<char> m_inList{0};  // per open container: elements have no keys
};

}  // namespace

// Errors and pending references are added to `report`, whose queued entries point into the fields
// that `reflect` visited. Those fields must therefore stay in place after this returns.
void ReadFields(const dom::element& object, const std::function<void(Fields&)>& reflect,
                JsonReadReport& report) {
  JsonFieldReader reader(report);
  reader.Run(object, reflect);
}

void WriteFields(JsonWriter& writer, const std::function<void(Fields&)>& reflect) {
  JsonFieldWriter visitor(writer);
  // The root braces are written here, not by the visitor, which is why its m_inList starts with
  // one entry already marking an open object. The writer must be at a point where a value may
  // follow.
  writer.BeginObject();
  reflect(visitor);
  writer.EndObject();
}

}  // namespace engine
