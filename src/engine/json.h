#pragma once
// JSON for content and persisted records. Parsing is simdjson's (size and depth capped); writing is
// our compact writer. Records are read and written through their Reflect(Fields&) lists.

#include <cstddef>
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
  const simdjson::dom::element& root() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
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

  const std::string& text() const { return out_; }
  std::string Take() { return std::move(out_); }
  void Reserve(size_t n) { out_.reserve(n); }

 private:
  void Separator();
  std::string out_;
  std::vector<bool> first_;  // per open container: nothing written yet
  bool afterKey_ = false;
};

// Where a reader reports problems; scene loading uses it to name the file, node and field.
struct JsonReadReport {
  bool reportUnknownKeys = false;  // content: unknown keys are errors; persisted files ignore them
  bool allowReferences = false;    // content may hold "@path" references and authored calls
  std::string context;             // prefix for messages, e.g. "scenes/bath.json: Canvas/Main/Sponge: Image"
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
