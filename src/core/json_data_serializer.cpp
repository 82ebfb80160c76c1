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

bool JsonDataSerializer::IsUnread(std::string_view path) const {
  return m_unread.find(path) != m_unread.end();
}

bool JsonDataSerializer::SaveRecord(const Reflector& reflect, std::string_view path) {
  if (IsUnread(path)) return false;  // said once, when the file was found unread
  engine::JsonWriter writer;
  engine::WriteFields(writer, reflect);
  return m_folder.Write(path, writer.text());
}

LoadStatus JsonDataSerializer::LoadRecord(const Reflector& reflect, std::string_view path) {
  const std::string file(path);
  engine::FileRead read = m_folder.ReadFile(path);
  if (read.state == engine::FileState::Absent) {
    MarkRead(path);
    return LoadStatus::Absent;
  }
  if (read.state == engine::FileState::Unreadable)
    return KeepUnread(path, LoadStatus::Unreadable,
                      "saved file " + file + " is there but cannot be read (" + read.error +
                          "): defaults are used, and it is not written over until it has been read");

  std::string error;
  if (!ReadRecordText(read.contents, reflect, m_limits, error)) {
    std::string moveFailure;
    if (std::optional<std::string> newName = m_folder.MoveAside(path, &moveFailure)) {
      MarkRead(path);
      engine::Log::Warning("saved file " + file + " cannot be read (" + error + "): kept as " + *newName +
                           ", defaults are used");
      return LoadStatus::SetAside;
    }
    return KeepUnread(path, LoadStatus::Damaged,
                      "saved file " + file + " cannot be read (" + error + ") and cannot be moved aside (" +
                          moveFailure + "): defaults are used, and it is left as it is");
  }
  if (IsUnread(path))
    engine::Log::Info("saved file " + file + " has been read after all: its record is back");
  MarkRead(path);
  return LoadStatus::Loaded;
}

LoadStatus JsonDataSerializer::KeepUnread(std::string_view path, LoadStatus status, const std::string& line) {
  if (m_unread.emplace(path).second) engine::Log::Warning(line);
  return status;
}

void JsonDataSerializer::MarkRead(std::string_view path) {
  if (auto it = m_unread.find(path); it != m_unread.end()) m_unread.erase(it);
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

}  // namespace vantrel
