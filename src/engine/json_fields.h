#pragma once
// Records to and from JSON through their Reflect(Fields&) lists: content (scenes, prefabs) and
// persisted files are both read by ReadFields and written by WriteFields.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "engine/json_document.h"
#include "engine/json_writer.h"

namespace engine {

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
  ReadFields(
      object, [&](Fields& f) { record.Reflect(f); }, report);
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
