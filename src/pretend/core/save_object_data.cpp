/*
 * Keeps an object's saved state as a vector of text pairs and finds them by linear search. Lookup,
 * replacement and removal stop at the first match in insertion order, while GetStrings walks the
 * whole list. SameKey and SamePair hold the comparison rule for all of them, and numbers are
 * turned into text on the way in and parsed back in TryGetInt.
 */
#include "pretend/core/save_object_data.h"

#include <charconv>

#include "foundation/string_ext.h"

namespace vantrel::pretend {

namespace {
bool SameKey(const KVData& pair, std::string_view key) {
  return StringExt::IsEqual(pair.k, key);
}
bool SamePair(const KVData& pair, std::string_view key, std::string_view value) {
  return StringExt::IsEqual(pair.k, key) && StringExt::IsEqual(pair.v, value);
}
}  // namespace

KVData::KVData(std::string key, int64_t number) : k(std::move(key)) {
  Add(number);
}

// The longest int64_t, -9223372036854775808, takes 20 characters, so the conversion always fits in
// 24 and ec needs no check. to_chars writes no terminating zero, hence the assignment up to end.
void KVData::Add(int64_t number) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
  v.assign(buf, end);
}

void KVData::Reflect(engine::Fields& f) {
  f.Field("k", k);
  f.Field("v", v);
}

void SaveObjectData::AddPair(KVData pair) {
  kv.push_back(std::move(pair));
}

void SaveObjectData::InsertPair(KVData pair) {
  // A match keeps its position and the spelling of its key; only the value is replaced. Later
  // duplicates of the key stay as they are.
  if (KVData* existing = TryGetPair(pair.k)) {
    existing->v = std::move(pair.v);
    return;
  }
  kv.push_back(std::move(pair));
}

const KVData* SaveObjectData::TryGetPair(std::string_view key) const {
  for (const KVData& pair : kv)
    if (SameKey(pair, key)) return &pair;
  return nullptr;
}

// The pointer leads into the vector, so adding or removing pairs can invalidate it; use it before
// changing the list.
KVData* SaveObjectData::TryGetPair(std::string_view key) {
  for (KVData& pair : kv)
    if (SameKey(pair, key)) return &pair;
  return nullptr;
}

bool SaveObjectData::TryGetPair(std::string_view key, KVData& pair) const {
  const KVData* found = TryGetPair(key);
  if (!found) return false;
  pair = *found;
  return true;
}

void SaveObjectData::RemovePair(std::string_view key) {
  for (auto it = kv.begin(); it != kv.end(); ++it)
    if (SameKey(*it, key)) {
      kv.erase(it);
      return;
    }
}

bool SaveObjectData::TryGetPairWithValue(std::string_view key, std::string_view value, KVData& pair) const {
  for (const KVData& p : kv)
    if (SamePair(p, key, value)) {
      pair = p;
      return true;
    }
  return false;
}

bool SaveObjectData::RemovePairWithValue(std::string_view key, std::string_view value) {
  for (auto it = kv.begin(); it != kv.end(); ++it)
    if (SamePair(*it, key, value)) {
      kv.erase(it);
      return true;
    }
  return false;
}

// Since letter case is ignored, adding ("a", "Bear") after ("a", "bear") leaves the list
// unchanged.
void SaveObjectData::AddPairWithValue(std::string_view key, std::string_view value) {
  for (const KVData& p : kv)
    if (SamePair(p, key, value)) return;
  kv.emplace_back(std::string(key), std::string(value));
}

bool SaveObjectData::TryGetString(std::string_view key, std::string& text) const {
  if (const KVData* found = TryGetPair(key)) {
    text = found->v;
    return true;
  }
  text.clear();
  return false;
}

bool SaveObjectData::TryGetInt(std::string_view key, int& number) const {
  // Set before the lookup so that every failure leaves -1. A stored "-1" gives the same number, so
  // only the return value tells them apart.
  number = -1;
  const KVData* found = TryGetPair(key);
  if (!found) return false;
  // The whole value must be a decimal integer in range: "12", "-3"; not "12.5", " 7", "7a" or "".
  std::string_view text = found->v;
  // from_chars accepts a minus sign but no plus, so "+7" is parsed as "7".
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // For "12.5" parsing stops at the dot with value 12 and no error; only the comparison of end
  // with the end of the text rejects it.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  number = value;
  return true;
}

std::vector<std::string> SaveObjectData::GetStrings(std::string_view key) const {
  std::vector<std::string> values;
  for (const KVData& pair : kv)
    if (SameKey(pair, key)) values.push_back(pair.v);
  return values;
}

void SaveObjectData::Reflect(engine::Fields& f) {
  f.Field("id", id);
  f.Field("kv", kv);
}

}  // namespace vantrel::pretend
