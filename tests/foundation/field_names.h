#pragma once
// Test support: records the field names a record's Reflect declares, with nested records and lists
// written as "outer.inner", so tests can pin the authored field names that content depends on.

#include <string>
#include <vector>

#include "engine/fields.h"

namespace vantrel::testing_support {

class FieldNameRecorder : public engine::FieldsVisitorBase {
 public:
  using engine::FieldsVisitorBase::Field;
  std::vector<std::string> names;

  void Field(std::string_view name, bool&) override { Add(name); }
  void Field(std::string_view name, int32_t&) override { Add(name); }
  void Field(std::string_view name, float&) override { Add(name); }
  void Field(std::string_view name, std::string&) override { Add(name); }
  void Field(std::string_view name, engine::Vec2&) override { Add(name); }

 protected:
  bool BeginRecord(std::string_view name) override {
    m_prefix.push_back(Full(name) + ".");
    return true;
  }
  void EndRecord() override { m_prefix.pop_back(); }
  bool BeginList(std::string_view name, size_t&) override {
    Add(std::string(name) + "[]");
    return false;  // the list itself is left alone; only its name is recorded
  }

 private:
  std::string Full(std::string_view name) const {
    return (m_prefix.empty() ? "" : m_prefix.back()) + std::string(name);
  }
  void Add(std::string_view name) { names.push_back(Full(name)); }
  std::vector<std::string> m_prefix;
};

template <class R>
std::vector<std::string> FieldNamesOf(R& record) {
  FieldNameRecorder recorder;
  record.Reflect(recorder);
  return recorder.names;
}

}  // namespace vantrel::testing_support
