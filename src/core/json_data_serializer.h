#pragma once
// Persisted records as compact JSON files in the persistent data folder. Paths are file names
// relative to the folder ("ratedata.txt"); the folder refuses names that would leave it.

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

  engine::DataFolder& folder() const { return m_folder; }

  // The parse-and-fill step of a load, on text already read: false with `error` set when the text is
  // not a JSON object within `limits`, or a field has the wrong type or an out-of-range number.
  static bool ReadRecordText(std::string_view text, const Reflector& reflect,
                             const engine::JsonLimits& limits, std::string& error);

 protected:
  // Written atomically by the data folder: a failed write leaves the previous file as it was.
  bool SaveRecord(const Reflector& reflect, std::string_view path) override;
  // A missing file is none without a log line. A file that is there but cannot be used (not JSON,
  // cut off, a field of the wrong type or a number out of range) is moved aside, kept for a look,
  // logged with its old and new names, and then treated as missing so the owner starts from its
  // defaults and writes a fresh file. Keys the record does not have are ignored.
  bool LoadRecord(const Reflector& reflect, std::string_view path) override;

 private:
  void SetAside(std::string_view path, const std::string& reason);

  engine::DataFolder& m_folder;
  engine::JsonLimits m_limits;
};

}  // namespace vantrel
