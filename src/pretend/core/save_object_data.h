#pragma once
// The key/value state of one pretend object (or of a game-wide record): text pairs in insertion
// order, persisted as {"id": ..., "kv": [{"k": ..., "v": ...}, ...]}. Keys (and values, where an
// operation takes one) are compared with the id rule: ignoring letter case, and an empty key never
// matches anything. The same key may occur more than once; operations that look one up take the
// first pair with it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fields.h"

namespace vantrel::pretend {

class KVData {
 public:
  std::string k;
  std::string v;

  KVData() = default;
  explicit KVData(std::string key) : k(std::move(key)) {}
  KVData(std::string key, std::string text) : k(std::move(key)), v(std::move(text)) {}
  KVData(std::string key, const char* text) : k(std::move(key)), v(text ? text : "") {}
  KVData(std::string key, int64_t number);
  KVData(std::string key, int number) : KVData(std::move(key), static_cast<int64_t>(number)) {}

  // Replace the value.
  void Add(int64_t number);
  void Add(int number) { Add(static_cast<int64_t>(number)); }
  void Add(std::string text) { v = std::move(text); }

  void Reflect(engine::Fields& f);
};

class SaveObjectData {
 public:
  std::string id;
  std::vector<KVData> kv;

  SaveObjectData() = default;
  explicit SaveObjectData(std::string theId) : id(std::move(theId)) {}

  size_t Count() const { return kv.size(); }
  void Clear() { kv.clear(); }

  // Appends, even when the key is already there.
  void AddPair(KVData pair);
  // The first pair with the key takes the new value; without one the pair is appended.
  void InsertPair(KVData pair);
  // The first pair with the key; null when there is none. (The out-parameter form of the record's
  // users is TryGetPair(key, out): here the pointer is the "out".)
  const KVData* TryGetPair(std::string_view key) const;
  KVData* TryGetPair(std::string_view key);
  bool TryGetPair(std::string_view key, KVData& pair) const;
  // Removes the first pair with the key, if any.
  void RemovePair(std::string_view key);
  // The first pair whose key and value both match.
  bool TryGetPairWithValue(std::string_view key, std::string_view value, KVData& pair) const;
  bool RemovePairWithValue(std::string_view key, std::string_view value);
  // Appends (key, value) unless such a pair exists.
  void AddPairWithValue(std::string_view key, std::string_view value);
  // The value of the first pair with the key; the empty text and false when there is none.
  bool TryGetString(std::string_view key, std::string& text) const;
  // True when a pair with the key exists and its whole value is a decimal integer (optional sign).
  // The number is -1 when the key is absent (and left at -1 when the value does not parse).
  bool TryGetInt(std::string_view key, int& number) const;
  // The values of every pair with the key, in order.
  std::vector<std::string> GetStrings(std::string_view key) const;

  void Reflect(engine::Fields& f);
};

// A pretend object's record is the very record object the scene persister keeps, so both sides hold
// it by shared ownership: the persister may rebuild its list (every save does) while objects still
// write into their records.
using SaveObjectDataPtr = std::shared_ptr<SaveObjectData>;

}  // namespace vantrel::pretend
