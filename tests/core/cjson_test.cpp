/*
 * Feeds short texts to CJson::Deserialize and checks both the table returned and the log output. A
 * parameterized test compares each row with its expected pairs and exact warning count, while two
 * further tests cover the warning's wording and the reuse of one reader. Text cut off inside a
 * pair still has to yield the pairs completed before it.
 */
#include "core/cjson.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/log.h"

namespace {

using Table = std::map<std::string, std::string>;

// The label becomes the test name's suffix, so it must be unique and use only characters gtest
// accepts in names.
struct CJsonCase {
  const char* label;
  std::string text;
  Table expected;
  size_t warnings;
};

class CJsonTest : public ::testing::TestWithParam<CJsonCase> {};

TEST_P(CJsonTest, ReadsTheFlatTable) {
  const CJsonCase& c = GetParam();
  // Opened before the call so that the lines it logs are counted.
  engine::LogCapture capture;
  vantrel::CJson reader;
  const auto result = reader.Deserialize(c.text);
  // Copying into a sorted map makes the comparison independent of the result's own order.
  EXPECT_EQ(Table(result.begin(), result.end()), c.expected);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), c.warnings);
  EXPECT_EQ(capture.Lines().size(), c.warnings);  // nothing else is logged
}

// Warnings count per call, not per problem: repeating both "a" and "b" still gives 1. A last key
// closed by a brace is dropped silently, but a text ending after the colon warns. Raw strings keep
// backslashes as literal characters.
INSTANTIATE_TEST_SUITE_P(
    CJson, CJsonTest,
    ::testing::Values(
        CJsonCase{"Plain", R"({"hello":"Hi","bye":"Bye"})", {{"hello", "Hi"}, {"bye", "Bye"}}, 0},
        CJsonCase{"SpacesAroundColonAndBetweenPairs",
                  "{ \"hello\" : \"Hi\" ,\n  \"bye\"\t:\t\"Bye\"\r\n}",
                  {{"hello", "Hi"}, {"bye", "Bye"}},
                  0},
        CJsonCase{"QuotedKeyWithoutColonIsSkipped", R"({"note", "hello": "Hi"})", {{"hello", "Hi"}}, 0},
        CJsonCase{"ListOfStringsGivesNothing", R"(["a", "b"])", {}, 0},
        CJsonCase{"KeyWithoutValueAtTheEndIsDropped", R"({"a":"A","b"})", {{"a", "A"}}, 0},
        CJsonCase{"BackslashesAreCopied", R"({"path":"a\b\n"})", {{"path", R"(a\b\n)"}}, 0},
        CJsonCase{"EmptyValueAndNonAsciiText",
                  "{\"e\":\"\",\"ar\":\"\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7\",\"jp\":\"\xe3\x81\x93\"}",
                  {{"e", ""}, {"ar", "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7"}, {"jp", "\xe3\x81\x93"}},
                  0},
        CJsonCase{"EmptyText", "", {}, 0}, CJsonCase{"EmptyObject", "{}", {}, 0},
        CJsonCase{"EndsInsideAValue", R"({"a":"A","b":"Bro)", {{"a", "A"}}, 1},
        CJsonCase{"EndsInsideAKey", R"({"a":"A","b)", {{"a", "A"}}, 1},
        CJsonCase{"EndsAfterTheColon", R"({"a":"A","b": )", {{"a", "A"}}, 1},
        CJsonCase{"RepeatedKeysKeepTheFirstValue",
                  R"({"a":"1","a":"2","b":"3","b":"4","c":"5"})",
                  {{"a", "1"}, {"b", "3"}, {"c", "5"}},
                  1},
        CJsonCase{"RepeatedKeyAndTruncatedGiveOneWarning",
                  R"({"a":"1","a":"2","b":"ok","c":"cut)",
                  {{"a", "1"}, {"b", "ok"}},
                  1}),
    [](const ::testing::TestParamInfo<CJsonCase>& info) { return std::string(info.param.label); });

TEST(CJson, TheWarningNamesTheTableAndTheProblem) {
  engine::LogCapture capture;
  vantrel::CJson reader;
  // Repeats "hi" and also stops inside the last value, so one line must report both problems.
  reader.Deserialize(R"({"hi":"Hello","hi":"Again","bye":"Good)", "locale/locale_en");
  // Fatal on failure, because the first line is indexed next.
  ASSERT_EQ(capture.Lines().size(), 1u);
  const std::string& line = capture.Lines()[0].text;
  EXPECT_NE(line.find("locale/locale_en"), std::string::npos) << line;
  EXPECT_NE(line.find("\"hi\""), std::string::npos) << line;
  EXPECT_NE(line.find("ends inside a key or a value"), std::string::npos) << line;
}

TEST(CJson, AReaderCanBeUsedForSeveralTables) {
  vantrel::CJson reader;
  // Ends mid-value, so leftover state would show up in the second table.
  const auto first = reader.Deserialize(R"({"a":"1)");
  const auto second = reader.Deserialize(R"({"b":"2"})");
  EXPECT_TRUE(first.empty());
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second.at("b"), "2");
}

}  // namespace
