#pragma once
// Persisted records as compact JSON files in the persistent data folder. Paths are file names
// relative to the folder ("ratedata.txt"); the folder refuses names that would leave it.

#include <set>
#include <string>
#include <string_view>

#include "core/data_serializer.h"
#include "engine/json.h"

namespace engine {
class DataFolder;
}

namespace vantrel {

class JsonDataSerializer final : public IDataSerializer {
 public:
  explicit JsonDataSerializer(engine::DataFolder& folder, engine::JsonLimits limits = {})
      : m_folder(folder), m_limits(limits) {}

  bool Exists(std::string_view path) const override;
  void Delete(std::string_view path) override;
  bool IsUnread(std::string_view path) const override;
  bool AnyUnread() const override { return !m_unread.empty(); }

  engine::DataFolder& folder() const { return m_folder; }

  // The parse-and-fill step of a load, on text already read: false with `error` set when the text is
  // not a JSON object within `limits`, or a field has the wrong type or an out-of-range number.
  static bool ReadRecordText(std::string_view text, const Reflector& reflect,
                             const engine::JsonLimits& limits, std::string& error);

 protected:
  // Written atomically by the data folder: a failed write leaves the previous file as it was. Refused
  // (false, without a log line) while the file at `path` is unread.
  bool SaveRecord(const Reflector& reflect, std::string_view path) override;
  // A missing file is Absent without a log line. A file that is there but cannot be used (not JSON,
  // cut off, a field of the wrong type or a number out of range) is moved aside, kept for a look,
  // logged with its old and new names, and reported SetAside so the owner starts from its defaults
  // and writes a fresh file. A file that cannot be read, or is damaged and cannot be moved aside, is
  // logged once and left where it is, unread, until a later load reads it (logged when it does).
  // Keys the record does not have are ignored.
  LoadStatus LoadRecord(const Reflector& reflect, std::string_view path) override;

 private:
  // Marks `path` unread (logging `line` only when it was not unread already) and returns `status`.
  LoadStatus KeepUnread(std::string_view path, LoadStatus status, const std::string& line);
  void MarkRead(std::string_view path);

  engine::DataFolder& m_folder;
  engine::JsonLimits m_limits;
  // Paths whose file is there but has not been read: never written over.
  std::set<std::string, std::less<>> m_unread;
};

}  // namespace vantrel
