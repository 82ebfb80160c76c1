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

  std::string error;
  if (!ReadRecordText(*text, reflect, m_limits, error)) {
    SetAside(path, error);
    return false;
  }
  return true;
}

bool JsonDataSerializer::ReadRecordText(std::string_view text, const Reflector& reflect,
                                        const engine::JsonLimits& limits, std::string& error) {
  engine::JsonDocument doc;
  if (!doc.Parse(text, limits, error)) return false;
  engine::JsonReadReport report;
  engine::ReadFields(doc.root(), reflect, report);
  if (report.errors.empty()) return true;
  error = report.errors.front();
  if (report.errors.size() > 1) error += " (and " + std::to_string(report.errors.size() - 1) + " more)";
  return false;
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
