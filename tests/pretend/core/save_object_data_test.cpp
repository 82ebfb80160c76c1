/*
 * Exercises a record of key/value pairs that belongs to one id. Pairs keep the order they were
 * added in, keys may repeat, and lookups ignore case. InsertPair and RemovePair act on the first
 * match, while GetStrings gathers the values of every match. Values are held as text, numbers
 * included, so an integer is parsed again on reading and the JSON carries strings only.
 */
#include "pretend/core/save_object_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json.h"
#include "pretend/core/save_keys.h"

namespace {

using vantrel::pretend::KVData;
using vantrel::pretend::SaveKeys;
using vantrel::pretend::SaveObjectData;

TEST(SaveObjectData, InsertPairChangesOnlyTheFirstPairOfAKeyAndAppendsANewKey) {
  SaveObjectData d("sponge");
  d.AddPair(KVData("k", "1"));
  d.AddPair(KVData("K", "2"));  // the same key, another case
  d.InsertPair(KVData("k", "changed"));
  ASSERT_EQ(d.Count(), 2u);
  EXPECT_EQ(d.kv[0].v, "changed");
  EXPECT_EQ(d.kv[1].v, "2");
  d.InsertPair(KVData("other", 7));
  ASSERT_EQ(d.Count(), 3u);
  EXPECT_EQ(d.kv[2].k, "other");
  EXPECT_EQ(d.kv[2].v, "7");
  EXPECT_EQ(d.GetStrings("K"), (std::vector<std::string>{"changed", "2"}));
}

TEST(SaveObjectData, TryGetIntTakesOnlyWholeDecimalIntegers) {
  struct Case {
    const char* value;
    bool ok;
    int number;
  } cases[] = {
      {"1", true, 1},      {"-3", true, -3},
      {"0", true, 0},      {"2147483647", true, 2147483647},
      {"12.5", false, -1}, {"", false, -1},
      {"7a", false, -1},   {" 7", false, -1},
      {"abc", false, -1},  {"99999999999", false, -1},
  };
  for (const Case& c : cases) {
    SaveObjectData d("o");
    d.AddPair(KVData("n", c.value));
    // 42 is neither an expected number nor the -1 of a failed read, so a call that left n alone
    // would show up.
    int n = 42;
    EXPECT_EQ(d.TryGetInt("N", n), c.ok) << c.value;
    EXPECT_EQ(n, c.number) << c.value;
  }
  // A missing key ends like unreadable text: false, with n set to -1.
  SaveObjectData empty("o");
  int n = 42;
  EXPECT_FALSE(empty.TryGetInt("n", n));
  EXPECT_EQ(n, -1);
}

TEST(SaveObjectData, AnEmptyKeyNeverMatches) {
  SaveObjectData d("o");
  d.AddPair(KVData("", "x"));
  // Starts non-empty to prove that a failed read clears the output.
  std::string text = "untouched";
  EXPECT_FALSE(d.TryGetString("", text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(d.TryGetPair(""), nullptr);
  d.InsertPair(KVData("", "y"));  // no match: appended
  EXPECT_EQ(d.Count(), 2u);
}

TEST(SaveObjectData, PairsWithValuesAndRemoval) {
  SaveObjectData d("o");
  d.AddPairWithValue("pool_release", "a");
  d.AddPairWithValue("pool_release", "B");
  d.AddPairWithValue("POOL_RELEASE", "b");  // (key, value) already there, ignoring case
  EXPECT_EQ(d.Count(), 2u);
  KVData found;
  EXPECT_TRUE(d.TryGetPairWithValue("pool_release", "b", found));
  // Values match without regard to case too, and the pair comes back as stored: asking for "b"
  // yields "B".
  EXPECT_EQ(found.v, "B");
  EXPECT_FALSE(d.TryGetPairWithValue("pool_release", "c", found));
  EXPECT_TRUE(d.RemovePairWithValue("pool_release", "A"));
  EXPECT_FALSE(d.RemovePairWithValue("pool_release", "A"));
  EXPECT_EQ(d.GetStrings("pool_release"), std::vector<std::string>{"B"});
  d.AddPair(KVData("x", "1"));
  d.AddPair(KVData("x", "2"));
  // Takes out only the first of the two x pairs, so "2" stays.
  d.RemovePair("X");
  EXPECT_EQ(d.GetStrings("x"), std::vector<std::string>{"2"});
  d.RemovePair("missing");
  EXPECT_EQ(d.Count(), 2u);
}

TEST(SaveObjectData, ActivatorValuesReadBackAsIntegers) {
  SaveObjectData d("lamp");
  // The read below finds this key as "active0", so the constant must spell "active", in whatever
  // case.
  d.InsertPair(KVData(std::string(SaveKeys::IsActive) + "0", "1"));
  int v = 0;
  ASSERT_TRUE(d.TryGetInt("active0", v));
  EXPECT_EQ(v, 1);
  KVData pair("k", -12);
  EXPECT_EQ(pair.v, "-12");
  // Add replaces the value and does no arithmetic: -12 followed by 5 gives "5", not "-7".
  pair.Add(5);
  EXPECT_EQ(pair.v, "5");
  pair.Add(std::string("text"));
  EXPECT_EQ(pair.v, "text");
  EXPECT_EQ(KVData("k").v, "");
}

TEST(SaveObjectData, PersistsAsIdAndKeyValueList) {
  SaveObjectData d("sponge");
  d.AddPair(KVData("x", 12));
  d.AddPair(KVData("parent", ""));
  EXPECT_EQ(engine::ToJson(d), R"({"id":"sponge","kv":[{"k":"x","v":"12"},{"k":"parent","v":""}]})");
  SaveObjectData back;
  std::string error;
  ASSERT_TRUE(engine::FromJson(engine::ToJson(d), back, error)) << error;
  EXPECT_EQ(back.id, "sponge");
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_EQ(back.kv[0].v, "12");
}

}  // namespace
