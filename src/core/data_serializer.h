#pragma once
// Reads and writes persisted records by file name. Records are plain data classes that list their
// fields in Reflect(engine::Fields&); the serializer turns them into a file and back through that
// list. The record templates reduce to the virtual record operations a concrete serializer provides.
//
// A file that is there but has not been read (it could not be, or it is damaged and could not be
// moved aside) may hold a child's progress: the serializer refuses every save over it until a later
// load has read it, so running on defaults never costs what was saved.

#include <functional>
#include <optional>
#include <string_view>

#include "engine/fields.h"
#include "engine/log.h"

namespace vantrel {

// What a load found at a path.
enum class LoadStatus {
  Loaded,      // the record was read from its file
  Absent,      // no file: the owner starts from defaults and may create the file
  SetAside,    // the file was damaged and is kept under another name: as Absent
  Unreadable,  // the file is there but could not be read: defaults in memory, the file is kept unread
  Damaged,     // the file is damaged and could not be moved aside: as Unreadable
};

// Whether a load with this outcome leaves the name free for a new file.
inline bool MayCreateFile(LoadStatus status) {
  return status == LoadStatus::Absent || status == LoadStatus::SetAside;
}

class IDataSerializer {
 public:
  using Reflector = std::function<void(engine::Fields&)>;

  virtual ~IDataSerializer() = default;

  // Writes `data` to `path`, creating or replacing the file. False when the write failed (logged;
  // the previous file, if any, is kept) or was refused because the file there is unread.
  template <engine::Reflectable T>
  bool Save(T& data, std::string_view path) {
    return SaveRecord([&data](engine::Fields& f) { data.Reflect(f); }, path);
  }
  // The record read from `path`, or none when there is no usable file there (`status` says why). A
  // record starts from its default constructor, so fields the file lacks keep their defaults.
  template <engine::Reflectable T>
  std::optional<T> Load(std::string_view path, LoadStatus& status) {
    std::optional<T> record(std::in_place);
    status = LoadRecord([&record](engine::Fields& f) { record->Reflect(f); }, path);
    if (status != LoadStatus::Loaded) record.reset();
    return record;
  }
  template <engine::Reflectable T>
  std::optional<T> Load(std::string_view path) {
    LoadStatus status = LoadStatus::Absent;
    return Load<T>(path, status);
  }

  // The start-up load of a persister: `record` becomes the file's record, or its defaults. Only when
  // there is no file (or a damaged one was set aside) is `createLine` logged (when not empty) and
  // the defaults written at once, so the file exists after the first start.
  template <engine::Reflectable T>
  LoadStatus LoadOrCreate(T& record, std::string_view path, std::string_view createLine) {
    LoadStatus status = LoadStatus::Absent;
    std::optional<T> loaded = Load<T>(path, status);
    record = loaded ? std::move(*loaded) : T{};
    if (MayCreateFile(status)) {
      if (!createLine.empty()) engine::Log::Info(createLine);
      Save(record, path);
    }
    return status;
  }
  // The retry of a persister whose file is unread: reads it again. A record read replaces `record`
  // (true); a file that is now gone or set aside is created from `record` as it is; a file still
  // unread stays untouched. Does nothing when `path` is not unread.
  template <engine::Reflectable T>
  bool RetryUnread(T& record, std::string_view path) {
    if (!IsUnread(path)) return false;
    LoadStatus status = LoadStatus::Absent;
    std::optional<T> loaded = Load<T>(path, status);
    if (loaded) {
      record = std::move(*loaded);
      return true;
    }
    if (MayCreateFile(status)) Save(record, path);
    return false;
  }

  virtual bool Exists(std::string_view path) const = 0;
  // Deletes the file if it exists; does nothing otherwise.
  virtual void Delete(std::string_view path) = 0;
  // Whether the last load of `path` left a file there unread (saves to it are refused meanwhile).
  virtual bool IsUnread(std::string_view path) const = 0;
  // Whether any path is unread.
  virtual bool AnyUnread() const = 0;

 protected:
  virtual bool SaveRecord(const Reflector& reflect, std::string_view path) = 0;
  // Fills the record behind `reflect` and says what was found; on anything but Loaded the record
  // may be partly filled and is thrown away by Load.
  virtual LoadStatus LoadRecord(const Reflector& reflect, std::string_view path) = 0;
};

}  // namespace vantrel
