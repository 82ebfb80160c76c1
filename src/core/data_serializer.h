#pragma once
// Reads and writes persisted records by file name. Records are plain data classes that list their
// fields in Reflect(engine::Fields&); the serializer turns them into a file and back through that
// list. The record templates reduce to the virtual record operations a concrete serializer provides.

#include <functional>
#include <optional>
#include <string_view>

#include "engine/fields.h"

namespace vantrel {

class IDataSerializer {
 public:
  using Reflector = std::function<void(engine::Fields&)>;

  virtual ~IDataSerializer() = default;

  // Writes `data` to `path`, creating or replacing the file. False when the write failed (logged;
  // the previous file, if any, is kept).
  template <engine::Reflectable T>
  bool Save(T& data, std::string_view path) {
    return SaveRecord([&data](engine::Fields& f) { data.Reflect(f); }, path);
  }
  // The record read from `path`, or none when there is no usable file there. A record starts from
  // its default constructor, so fields the file lacks keep their defaults.
  template <engine::Reflectable T>
  std::optional<T> Load(std::string_view path) {
    std::optional<T> record(std::in_place);
    if (!LoadRecord([&record](engine::Fields& f) { record->Reflect(f); }, path)) record.reset();
    return record;
  }
  virtual bool Exists(std::string_view path) const = 0;
  // Deletes the file if it exists; does nothing otherwise.
  virtual void Delete(std::string_view path) = 0;

 protected:
  virtual bool SaveRecord(const Reflector& reflect, std::string_view path) = 0;
  // Fills the record behind `reflect`; false when there is no usable file (the record may then be
  // partly filled and is thrown away by Load).
  virtual bool LoadRecord(const Reflector& reflect, std::string_view path) = 0;
};

}  // namespace vantrel
