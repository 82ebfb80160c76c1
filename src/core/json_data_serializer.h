#pragma once
// Persisted records as compact JSON files in the persistent data folder. Paths are file names
// relative to the folder ("ratedata.txt"); the folder refuses names that would leave it.

#include <set>
#include <string>
#include <string_view>
#include <vector>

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

  // What reading a record's text found.
  struct ReadResult {
    // The text is a JSON object within the limits; when false nothing was filled and `error` says why.
    bool usable = false;
    std::string error;
    // Fields that could not be read (wrong type, number out of range), each as "field NAME: why";
    // they keep the values they had (the record's defaults), every other field is filled.
    std::vector<std::string> badFields;

    bool whole() const { return usable && badFields.empty(); }
  };
  // The parse-and-fill step of a load, on text already read.
  static ReadResult ReadRecordText(std::string_view text, const Reflector& reflect,
                                   const engine::JsonLimits& limits);
  // The same on a document kept by the caller, whose parser buffers are reused between texts.
  static ReadResult ReadRecordText(std::string_view text, const Reflector& reflect,
                                   const engine::JsonLimits& limits, engine::JsonDocument& doc);
  // The same on a text followed, in its buffer, by engine::kJsonPadding readable bytes (as a load
  // reads the file): parsed where it lies, without a copy.
  static ReadResult ReadPaddedRecordText(std::string_view text, const Reflector& reflect,
                                         const engine::JsonLimits& limits, engine::JsonDocument& doc);

 protected:
  // Written atomically by the data folder: a failed write leaves the previous file as it was. Refused
  // (false, without a log line) while the file at `path` is unread.
  bool SaveRecord(const Reflector& reflect, std::string_view path) override;
  // A missing file is Absent without a log line. A file that is there but cannot be used at all (not
  // JSON, cut off, not an object) is moved aside, kept for a look, logged with its old and new names,
  // and reported SetAside so the owner starts from its defaults and writes a fresh file. A file with
  // some fields that cannot be read (a wrong type, a number out of range) is moved aside too, but the
  // record keeps every field that read cleanly (Loaded); only the bad ones take their defaults, one
  // warning names them all, and the readable part is written back under the old name at once. A file
  // that cannot be read, or is damaged and cannot be moved aside, is logged once and left where it
  // is, unread, until a later load reads it (logged when it does). Keys the record does not have are
  // ignored.
  LoadStatus LoadRecord(const Reflector& reflect, std::string_view path) override;

 private:
  // Marks `path` unread (logging `line` only when it was not unread already) and returns `status`.
  LoadStatus KeepUnread(std::string_view path, LoadStatus status, const std::string& line);
  void MarkRead(std::string_view path);
  static ReadResult FillRecord(engine::JsonDocument& doc, const Reflector& reflect, ReadResult result);
  LoadStatus KeepReadableFields(const Reflector& reflect, std::string_view path,
                                const std::vector<std::string>& badFields);

  engine::DataFolder& m_folder;
  engine::JsonLimits m_limits;
  // Paths whose file is there but has not been read: never written over.
  std::set<std::string, std::less<>> m_unread;
  // Kept between saves and loads: a save file is hundreds of kilobytes, and fresh buffers for its
  // text and its parse would be mapped, zeroed and faulted in page by page on every save and load.
  std::string m_textBuffer;
  std::string m_readBuffer;  // the file's bytes and the parser's padding after them
  engine::JsonDocument m_document;
};

}  // namespace vantrel
