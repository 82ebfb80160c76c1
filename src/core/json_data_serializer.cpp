#include "core/json_data_serializer.h"

#include <string>

#include "engine/data_folder.h"
#include "engine/log.h"

namespace vantrel {

bool JsonDataSerializer::Exists(std::string_view path) const {
  return m_folder.Exists(path);
}

void JsonDataSerializer::Delete(std::string_view path) {
  if (m_folder.Exists(path)) m_folder.Delete(path);
}

bool JsonDataSerializer::SaveRecord(const Reflector& reflect, std::string_view path) {
  engine::JsonWriter writer;
  engine::WriteFields(writer, reflect);
  return m_folder.Write(path, writer.text());
}

bool JsonDataSerializer::LoadRecord(const Reflector& reflect, std::string_view path) {
  if (!m_folder.Exists(path)) return false;
  std::optional<std::string> text = m_folder.Read(path);
  if (!text) return false;  // unreadable (logged by the folder): used as missing, left where it is

  const ReadResult result = ReadRecordText(*text, reflect, m_limits);
  if (!result.usable) {
    SetAside(path, result.error);
    return false;
  }
  if (result.badFields.empty()) return true;
  return KeepReadableFields(reflect, path, result.badFields);
}

JsonDataSerializer::ReadResult JsonDataSerializer::ReadRecordText(std::string_view text,
                                                                  const Reflector& reflect,
                                                                  const engine::JsonLimits& limits) {
  ReadResult result;
  engine::JsonDocument doc;
  if (!doc.Parse(text, limits, result.error)) return result;
  if (!doc.RootIsObject()) {
    result.error = "expected a JSON object";
    return result;
  }
  result.usable = true;
  engine::JsonReadReport report;
  engine::ReadFields(doc.root(), reflect, report);
  result.badFields = std::move(report.errors);
  return result;
}

namespace {

// "field a: why; field b: why", the first few of them: a file damaged all through must not make a
// log line as long as itself.
std::string Listed(const std::vector<std::string>& badFields) {
  constexpr size_t kNamed = 10;
  std::string out;
  for (size_t i = 0; i < badFields.size() && i < kNamed; ++i) {
    if (i) out += "; ";
    out += badFields[i];
  }
  if (badFields.size() > kNamed) out += "; and " + std::to_string(badFields.size() - kNamed) + " more";
  return out;
}

}  // namespace

bool JsonDataSerializer::KeepReadableFields(const Reflector& reflect, std::string_view path,
                                            const std::vector<std::string>& badFields) {
  const std::string file(path);
  const std::string what = std::to_string(badFields.size()) + (badFields.size() == 1 ? " field" : " fields");
  std::optional<std::string> newName = m_folder.MoveAside(path);
  if (!newName) {
    // Without a copy the bad fields would be gone at the next save: the file is left as it is.
    engine::Log::Warning("saved file " + file + " has " + what + " that cannot be read (" +
                         Listed(badFields) + ") and cannot be moved aside: defaults are used");
    return false;
  }
  engine::Log::Warning("saved file " + file + " has " + what + " that cannot be read (" + Listed(badFields) +
                       "): kept as " + *newName +
                       "; those fields take their defaults, every other field is loaded");
  SaveRecord(reflect, path);
  return true;
}

void JsonDataSerializer::SetAside(std::string_view path, const std::string& reason) {
  std::optional<std::string> newName = m_folder.MoveAside(path);
  const std::string file(path);
  if (newName)
    engine::Log::Warning("saved file " + file + " cannot be read (" + reason + "): kept as " + *newName +
                         ", defaults are used");
  else
    engine::Log::Warning("saved file " + file + " cannot be read (" + reason +
                         ") and cannot be moved aside: defaults are used");
}

}  // namespace vantrel
