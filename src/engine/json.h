#pragma once
// JSON for content and persisted records. Parsing is simdjson's (size and depth capped); writing is
// our compact writer. Records are read and written through their Reflect(Fields&) lists.

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fields.h"

namespace simdjson::dom {
class element;
}

namespace engine {

struct JsonLimits {
  size_t maxBytes = 16 * 1024 * 1024;
  size_t maxDepth = 64;
};

// A parsed document. Keeps the parser alive for the elements handed out.
class JsonDocument {
 public:
  JsonDocument();
  ~JsonDocument();
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;

  // Parses `text`; on failure returns false and sets `error` (truncated, too deep, too large...).
  bool Parse(std::string_view text, const JsonLimits& limits, std::string& error);
  // The parsed root; a null element before a successful Parse (valid until the next Parse).
  const simdjson::dom::element& root() const;
  // Whether the root is a JSON object (what every record file must be).
  bool RootIsObject() const;

 private:
  struct Impl;
  mutable std::unique_ptr<Impl> impl_;  // recreated on use after a move
};

// Compact JSON text writer on std::to_chars: shortest round-trip numbers, floats always with a
// fraction or exponent ("1.0"), strings escaped. Non-finite numbers are written as null.
class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);
  void Null();
  void Bool(bool v);
  void Int(int64_t v);
  void Float(float v);
  void Double(double v);
  void String(std::string_view v);

  // The text written so far. (The buffer is kept larger than the text while writing, so each token
  // is copied in without a size check per byte; reading it trims the buffer to the text.)
  const std::string& text() const {
    out_.resize(size_);
    return out_;
  }
  std::string Take() {
    out_.resize(size_);
    size_ = 0;
    commaDue_ = false;
    return std::move(out_);
  }
  void Reserve(size_t n) { out_.reserve(n); }

 private:
  char* Room(size_t n) {
    if (out_.size() - size_ < n) Grow(n);
    return out_.data() + size_;
  }
  void Put(char c) {
    *Room(1) = c;
    ++size_;
  }
  void Put(std::string_view s) {
    std::memcpy(Room(s.size()), s.data(), s.size());
    size_ += s.size();
  }
  void Grow(size_t n);
  // A comma is due before the next value or key exactly when the last thing written completed a
  // value; an opening bracket or a key leaves none due. No per-container state is needed.
  void Separator() {
    if (commaDue_) Put(',');
  }
  void Quoted(std::string_view s, bool isKey);

  mutable std::string out_;  // bytes [0, size_) are the text; the rest is room to write into
  size_t size_ = 0;
  std::string scratch_;  // escaping and number formatting, reused
  bool commaDue_ = false;
};

// Where a reader reports problems; scene loading uses it to name the file, node and field.
struct JsonReadReport {
  bool reportUnknownKeys = false;  // content: unknown keys are errors; persisted files ignore them
  bool allowReferences = false;    // content may hold "@path" references and authored calls
  std::string context;             // prefix for messages, e.g. "scenes/bath.json: Canvas/Main/Sponge: Image"
  // Keys of the top-level object that belong to the caller, not to the fields ("type" of a behaviour
  // object): never reported as unknown.
  std::vector<std::string> ignoredKeys;
  std::vector<std::string> errors;
  // References found while reading: resolved by the scene loader after the tree is built.
  struct PendingRef {
    RefBase* ref;
    std::string path;      // after "@", before ":"
    std::string typeName;  // after ":" (may be empty)
    std::string field;     // the field's dotted name, for error messages
  };
  std::vector<PendingRef> refs;
};

// Reads fields from a JSON object: missing keys keep their current values, wrong types and numbers
// out of a field's range are reported (and the field kept), unknown keys reported when asked.
// A null for a float or double keeps the value silently (the writer stores non-finite numbers as null);
// an empty string or null for a reference clears it. Lists take the JSON array's length.
void ReadFields(const simdjson::dom::element& object, const std::function<void(Fields&)>& reflect,
                JsonReadReport& report);

template <Reflectable R>
void ReadRecord(const simdjson::dom::element& object, R& record, JsonReadReport& report) {
  ReadFields(object, [&](Fields& f) { record.Reflect(f); }, report);
}

// Writes fields as one JSON object, in declaration order.
void WriteFields(JsonWriter& writer, const std::function<void(Fields&)>& reflect);

template <Reflectable R>
std::string ToJson(R& record) {
  JsonWriter w;
  WriteFields(w, [&](Fields& f) { record.Reflect(f); });
  return w.Take();
}

// Parses `text` into `record` (which keeps its defaults for missing keys). False with `error` set
// when the text is not a JSON object or a field has a wrong type or an out-of-range number.
template <Reflectable R>
bool FromJson(std::string_view text, R& record, std::string& error, const JsonLimits& limits = {}) {
  JsonDocument doc;
  if (!doc.Parse(text, limits, error)) return false;
  JsonReadReport report;
  ReadRecord(doc.root(), record, report);
  if (!report.errors.empty()) {
    error = report.errors.front();
    return false;
  }
  return true;
}

}  // namespace engine
