/*
 * Checks the JSON layer from three sides: the text a JsonWriter produces, what reading that text
 * does to a record, and which documents JsonDocument refuses. Small structs list their fields in a
 * Reflect method, and both ToJson and ReadRecord work through that one list, so a record read back
 * from its own output has to match. Reading goes in a fixed order: Parse fills a document,
 * ReadRecord copies from its root into an existing record, and a JsonReadReport collects errors
 * and references still to be bound. Most tests are tables of cases run by one loop, with a label
 * or the JSON text attached to failures.
 */
#include "engine/json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <simdjson.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/world.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// --- records used by the tests ------------------------------------------------------------------

enum class Mood { Happy = 0, Sad = 1, Sleepy = 5 };
// The values jump from 1 to 5 on purpose for the tests below: reading "Sleepy" must give 5, so a
// reader that used the position in this list, 2, would fail.
constexpr EnumEntry kMoodNames[] = {{"Happy", 0}, {"Sad", 1}, {"Sleepy", 5}};
// Only the type of the argument matters, which is why it has no name. The span points at an array
// with static storage, so it stays valid after the return.
[[maybe_unused]] std::span<const EnumEntry> EnumEntriesOf(Mood) {
  return kMoodNames;
}

// The defaults are neither zero nor empty, so a member that JSON left alone can be told from one
// that was cleared. Reading {"label": "b"} into a fresh Inner must give count 1 and label "b".
struct Inner {
  int32_t count = 1;
  std::string label = "x";
  void Reflect(Fields& f) {
    f.Field("count", count);
    f.Field("label", label);
  }
  // Needed by the EXPECT_EQ and ElementsAre checks that compare whole Inner values and lists of
  // them.
  bool operator==(const Inner&) const = default;
};

// Has one member for each kind of value under test, including lists of records, of enums and of
// lists. The scalar and vector defaults are distinctive because many cases prove a rejected value
// by finding the default still there. Changing one breaks those cases and the expected text in
// WritesFieldsInDeclarationOrder.
struct AllKinds {
  bool flag = false;
  int32_t i32 = 10;
  int64_t i64 = 20;
  float f = 1.5f;
  double d = 2.5;
  std::string s = "default";
  Vec2 v2{1, 2};
  Vec3 v3{1, 2, 3};
  Color c{0.1f, 0.2f, 0.3f, 0.4f};
  Mood mood = Mood::Happy;
  Inner inner;
  std::vector<Inner> inners;
  std::vector<int32_t> numbers;
  std::vector<std::string> words;
  std::vector<std::vector<int32_t>> grid;
  std::vector<Mood> moods;

  // The order of these calls is the order of the keys in the written text, which one test compares
  // in full. On reading, the names given here also become the paths in error messages, such as
  // "inners[1].count".
  void Reflect(Fields& fl) {
    fl.Field("flag", flag);
    fl.Field("i32", i32);
    fl.Field("i64", i64);
    fl.Field("f", f);
    fl.Field("d", d);
    fl.Field("s", s);
    fl.Field("v2", v2);
    fl.Field("v3", v3);
    fl.Field("c", c);
    fl.Field("mood", mood);
    fl.Field("inner", inner);
    fl.Field("inners", inners);
    fl.Field("numbers", numbers);
    fl.Field("words", words);
    fl.Field("grid", grid);
    fl.Field("moods", moods);
  }
};

// The record is not reset first, so whatever the caller put in it survives unless the JSON
// replaces it; ListsTakeTheLengthOfTheJsonArray depends on that. The document is local and gone on
// return, so callers look only at the record and the report. A parse failure is recorded but does
// not stop the helper.
JsonReadReport ReadInto(std::string_view text, AllKinds& record, bool unknownKeys = false) {
  JsonDocument doc;
  std::string error;
  EXPECT_TRUE(doc.Parse(text, {}, error)) << error;
  JsonReadReport report;
  report.reportUnknownKeys = unknownKeys;
  ReadRecord(doc.root(), record, report);
  return report;
}

// --- writer ---------------------------------------------------------------------------------------

struct WriterCase {
  // Printed when the case fails, since the written text alone may not show which case it was.
  const char* label;
  // Gets a new writer for each case, so no separator state carries over from the case before.
  std::function<void(JsonWriter&)> write;
  std::string expected;
};

TEST(JsonWriterTest, FormatsEveryKindOfValue) {
  const float inf = std::numeric_limits<float>::infinity();
  // Integral values keep a ".0", so 1.0f stays recognisable as a floating-point number. Floats are
  // written with the digits a float needs: 0.1f gives "0.1", not the longer expansion it has as a
  // double. NaN and infinity become null because JSON has no notation for them.
  const WriterCase cases[] = {
      {"float integral", [](JsonWriter& w) { w.Float(1.0f); }, "1.0"},
      {"float fraction", [](JsonWriter& w) { w.Float(0.1f); }, "0.1"},
      {"float negative zero", [](JsonWriter& w) { w.Float(-0.0f); }, "-0.0"},
      {"float large", [](JsonWriter& w) { w.Float(1e20f); }, "1e+20"},
      {"float small", [](JsonWriter& w) { w.Float(1.5e-7f); }, "1.5e-07"},
      {"float max", [](JsonWriter& w) { w.Float(std::numeric_limits<float>::max()); }, "3.4028235e+38"},
      {"float nan", [](JsonWriter& w) { w.Float(std::nanf("")); }, "null"},
      {"float inf", [inf](JsonWriter& w) { w.Float(-inf); }, "null"},
      {"double fraction", [](JsonWriter& w) { w.Double(0.1); }, "0.1"},
      {"double integral", [](JsonWriter& w) { w.Double(123456789.0); }, "123456789.0"},
      {"double huge", [](JsonWriter& w) { w.Double(1e300); }, "1e+300"},
      {"int", [](JsonWriter& w) { w.Int(-42); }, "-42"},
      {"int64 min", [](JsonWriter& w) { w.Int(std::numeric_limits<int64_t>::min()); },
       "-9223372036854775808"},
      {"bools",
       [](JsonWriter& w) {
         // The writer puts in the commas itself: callers just list the values, and the expected
         // text has one between neighbours but none after the opening bracket.
         w.BeginArray();
         w.Bool(true);
         w.Bool(false);
         w.Null();
         w.EndArray();
       },
       "[true,false,null]"},
      {"quote and backslash", [](JsonWriter& w) { w.String("a\"b\\c"); }, R"("a\"b\\c")"},
      {"short escapes", [](JsonWriter& w) { w.String("\n\r\t\b\f"); }, R"("\n\r\t\b\f")"},
      {"control chars", [](JsonWriter& w) { w.String(std::string_view("\x01\x1f\0", 3)); },
       R"("\u0001\u001f\u0000")"},
      {"utf8 passes through", [](JsonWriter& w) { w.String("h\xC3\xA9llo \xE6\x97\xA5 \xF0\x9F\x90\xA3"); },
       "\"h\xC3\xA9llo \xE6\x97\xA5 \xF0\x9F\x90\xA3\""},
      {"invalid utf8 replaced",
       [](JsonWriter& w) {
         // The literal is split because a hex escape takes in every hex digit that follows, so
         // "\xFFb" would be one escape instead of two bytes. 0xFF can't occur in UTF-8, and 0xC3
         // announces a second byte that isn't there. Each is replaced by U+FFFD, the bytes EF BF
         // BD.
         w.String(
             "a\xFF"
             "b\xC3");
       },
       "\"a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\""},
      {"nested containers",
       [](JsonWriter& w) {
         // Covers separators at each level: none after an opening bracket or a key, one between
         // siblings, and one after a nested container closes. Keys are escaped like strings, so
         // k"ey comes out as "k\"ey".
         w.BeginObject();
         w.Key("a");
         w.Int(1);
         w.Key("b");
         w.BeginArray();
         w.Int(1);
         w.BeginObject();
         w.EndObject();
         w.BeginArray();
         w.EndArray();
         w.EndArray();
         w.Key("k\"ey");
         w.String("");
         w.EndObject();
       },
       R"({"a":1,"b":[1,{},[]],"k\"ey":""})"},
  };
  for (const WriterCase& c : cases) {
    JsonWriter w;
    c.write(w);
    EXPECT_EQ(w.text(), c.expected) << c.label;
  }
}

TEST(JsonWriterTest, TextCanBeReadWhileWritingAndTakenForReuse) {
  JsonWriter w;
  // Smaller than even the first piece of output, which is eight characters, so the reserve has to
  // act as a hint and not as a limit.
  w.Reserve(4);
  w.BeginArray();
  w.String("first");
  // The array is still open here: text() shows exactly what has been written so far and closes
  // nothing.
  EXPECT_EQ(w.text(), R"(["first")");
  const std::string longText(5000, 'x');  // grows well past the reserve
  w.String(longText);
  w.EndArray();
  EXPECT_EQ(w.text(), "[\"first\",\"" + longText + "\"]");
  EXPECT_EQ(w.Take(), "[\"first\",\"" + longText + "\"]");
  // Take must leave the writer as if new. Text or separator state kept from the array would show
  // up as the old content, or as a comma before this object.
  w.BeginObject();
  w.Key("again");
  w.Int(1);
  w.EndObject();
  EXPECT_EQ(w.Take(), R"({"again":1})");
}

TEST(JsonWriterTest, NumbersAndStringsReadBackExactly) {
  // Picks values where printing too few digits would show: 1/3 has no finite binary or decimal
  // form, and the last two are the smallest normal and smallest subnormal floats. 16777217 is 2^24
  // + 1, which a float can't hold, so the literal is already 16777216 before it is written.
  const float floats[] = {0.1f,
                          1.0f / 3.0f,
                          123.456f,
                          -7.0e-12f,
                          16777217.0f,
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min()};
  // 2.0e-308 lies below the smallest normal double, about 2.2e-308, so it covers subnormals.
  // 9007199254740993 is 2^53 + 1 and is rounded to 9007199254740992 by the literal itself.
  const double doubles[] = {0.1, 1.0 / 3.0, 2.0e-308, 9007199254740993.0};
  // The string with a nul inside needs its length, 8, spelled out; built from the bare literal it
  // would end after "nul".
  const std::string strings[] = {"plain", "tab\tquote\"slash\\", std::string("nul\0byte", 8),
                                 "\xD8\xA7\xD9\x84"};
  JsonWriter w;
  w.BeginArray();
  for (float f : floats) w.Float(f);
  for (double d : doubles) w.Double(d);
  for (const auto& s : strings) w.String(s);
  w.EndArray();

  // An independent parser reads the output, so a mistake shared by the engine's own writer and
  // reader can't hide. The elements point into the parser's memory, so it has to outlive them.
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  ASSERT_EQ(parser.parse(w.text()).get(root), simdjson::SUCCESS) << w.text();
  simdjson::dom::array array = root.get_array().value();
  // One index runs over three lists laid end to end. With 7 floats and 4 doubles, 0 to 6 are
  // floats, 7 to 10 are doubles, and 11 is the first string, found at 11 - 7 - 4 = 0.
  size_t i = 0;
  for (simdjson::dom::element e : array) {
    if (i < std::size(floats)) {
      // The parser hands back a double, so it is narrowed before comparing. The short text "0.1"
      // read as a double differs from 0.1f, and only the cast brings them together.
      EXPECT_EQ(static_cast<float>(e.get_double().value()), floats[i]) << i;
    } else if (i < std::size(floats) + std::size(doubles)) {
      EXPECT_EQ(e.get_double().value(), doubles[i - std::size(floats)]) << i;
    } else {
      EXPECT_EQ(std::string(e.get_string().value()), strings[i - std::size(floats) - std::size(doubles)])
          << i;
    }
    ++i;
  }
  // Without this the loop would also pass on an array that ended early.
  EXPECT_EQ(i, std::size(floats) + std::size(doubles) + std::size(strings));
}

// Strings and keys of every length around the short-text path (under eight bytes, copied with
// overlapping loads and stores), each plain and with a byte that needs escaping at every position:
// each is written exactly as an escaper working byte by byte writes it, and reads back as it was.
TEST(JsonWriterTest, ShortAndLongTextIsWrittenByteForByte) {
  auto reference = [](std::string_view s) {
    std::string out = "\"";
    for (char ch : s) {
      // Where char is signed, bytes above 0x7F are negative. Without the cast they would count as
      // below 0x20 and be escaped instead of copied.
      const auto c = static_cast<unsigned char>(ch);
      if (c == '"' || c == '\\') {
        out += '\\';
        out += ch;
      } else if (c == '\n') {
        out += "\\n";
      } else if (c < 0x20) {
        // Holds a backslash, the u, four hex digits and the terminating nul: seven bytes.
        char esc[7];
        std::snprintf(esc, sizeof esc, "\\u%04x", c);
        out += esc;
      } else {
        out += ch;
      }
    }
    return out + "\"";
  };
  std::vector<std::string> texts;
  // Lengths 0 to 17 step over the eight-byte boundary and go past twice that size. Every letter in
  // a text is different, 'a' to 'q' at the longest, so a byte copied to the wrong place changes
  // the result.
  for (size_t length = 0; length <= 17; ++length) {
    std::string plain;
    for (size_t i = 0; i < length; ++i) plain += static_cast<char>('a' + i);
    texts.push_back(plain);
    for (size_t at = 0; at < length; ++at)
      for (char special : {'"', '\\', '\n', '\x01', '\0'}) {
        // Overwrites a byte instead of inserting one, so the length under test stays the same. A
        // text of length n adds n times 5 variants, for example 15 for "abc".
        std::string text = plain;
        text[at] = special;
        texts.push_back(text);
      }
  }
  texts.push_back("\xC3\xA9t\xC3\xA9");  // five bytes of valid UTF-8, above 0x7F
  for (const std::string& text : texts) {
    JsonWriter w;
    w.BeginObject();
    w.Key(text);
    w.String(text);
    w.Key("after");
    w.BeginArray();
    w.Int(1);
    w.String(text);  // after a comma
    w.EndArray();
    w.KeyAndString("k", text);
    w.KeyAndString(text, "v");
    w.EndObject();
    // A second value at the top level: the writer doesn't refuse it and sets a comma before it.
    // The whole text is therefore not one JSON document, which is why only the object is cut out
    // for parsing below.
    w.BeginArray();
    w.EndArray();
    w.KeyAndString(text, text);  // after a comma, with no value before it
    const std::string quoted = reference(text);
    EXPECT_EQ(w.text(), "{" + quoted + ":" + quoted + ",\"after\":[1," + quoted + "],\"k\":" + quoted + "," +
                            quoted + ":\"v\"},[]," + quoted + ":" + quoted)
        << quoted;

    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // None of the texts contains a brace, so the first "},[]" is where the object ends; the + 1
    // keeps its closing brace.
    const std::string object = w.text().substr(0, w.text().find("},[]") + 1);
    ASSERT_EQ(parser.parse(object).get(root), simdjson::SUCCESS) << object;
    // The text is a key twice in this object, first with itself as value and later with "v". The
    // lookup returns the first match, so the order of the writer calls above matters.
    EXPECT_EQ(root[text].get_string().value(), text) << quoted;
    EXPECT_EQ(root["k"].get_string().value(), text) << quoted;
  }
}

TEST(JsonWriterTest, WritesFieldsInDeclarationOrder) {
  AllKinds r;
  r.inners = {Inner{2, "a"}};
  r.grid = {{1, 2}, {}};
  // Enums are written as numbers, so this becomes [5] in the expected text. The reader takes both
  // the number and the name.
  r.moods = {Mood::Sleepy};
  EXPECT_EQ(
      ToJson(r),
      R"({"flag":false,"i32":10,"i64":20,"f":1.5,"d":2.5,"s":"default","v2":[1.0,2.0],"v3":[1.0,2.0,3.0],)"
      R"("c":[0.1,0.2,0.3,0.4],"mood":0,"inner":{"count":1,"label":"x"},"inners":[{"count":2,"label":"a"}],)"
      R"("numbers":[],"words":[],"grid":[[1,2],[]],"moods":[5]})");
}

// --- reading --------------------------------------------------------------------------------------

struct ReadCase {
  const char* json;
  std::function<void(const AllKinds&)> check;  // on the record after reading
  std::string error;                           // expected fragment of the only error; empty: none
};

TEST(JsonReadTest, ReadsValuesAndReportsBadOnes) {
  // An untouched record to compare with where the default is awkward to spell out, as for the
  // colour.
  const AllKinds defaults;
  // A rejected value adds one error and leaves its field as it was; a vector or colour is refused
  // as a whole, so [4, 1e40, 5] doesn't even change x. What counts as an integer is the value, not
  // the notation: 4.0 is accepted, 2.5 is not. 2147483648 and -2147483649 are the first values
  // outside 32 bits. A two-element v3 keeps its z, a three-element colour gets alpha 1, and in
  // "#FF0080" the 80 is 128, giving 128 / 255.
  const ReadCase cases[] = {
      {R"({})",
       [&](const AllKinds& r) {
         EXPECT_EQ(r.i32, 10);
         EXPECT_EQ(r.s, "default");
         EXPECT_EQ(r.c, defaults.c);
       },
       ""},
      {R"({"i32": -7, "i64": -9223372036854775808})",
       [](const AllKinds& r) {
         EXPECT_EQ(r.i32, -7);
         EXPECT_EQ(r.i64, std::numeric_limits<int64_t>::min());
       },
       ""},
      {R"({"i32": 4.0})", [](const AllKinds& r) { EXPECT_EQ(r.i32, 4); }, ""},
      {R"({"i32": "7"})", [](const AllKinds& r) { EXPECT_EQ(r.i32, 10); }, "field i32: expected an integer"},
      {R"({"i32": 2.5})", [](const AllKinds& r) { EXPECT_EQ(r.i32, 10); }, "field i32: expected an integer"},
      {R"({"i32": 2147483648})", [](const AllKinds& r) { EXPECT_EQ(r.i32, 10); },
       "field i32: number out of range for a 32-bit integer"},
      {R"({"i32": -2147483649})", [](const AllKinds& r) { EXPECT_EQ(r.i32, 10); }, "out of range"},
      {R"({"i64": 9223372036854775808})", [](const AllKinds& r) { EXPECT_EQ(r.i64, 20); },
       "field i64: number out of range for a 64-bit integer"},
      {R"({"i64": 1e19})", [](const AllKinds& r) { EXPECT_EQ(r.i64, 20); }, "field i64: number out of range"},
      {R"({"f": 3, "d": 1e300})",
       [](const AllKinds& r) {
         EXPECT_EQ(r.f, 3.0f);
         EXPECT_EQ(r.d, 1e300);
       },
       ""},
      {R"({"f": 1e39})", [](const AllKinds& r) { EXPECT_EQ(r.f, 1.5f); },
       "field f: number out of range for a float"},
      {R"({"f": null, "d": null})",
       [](const AllKinds& r) {
         // Null is what the writer puts out for NaN and infinity, so for floats and doubles it is
         // accepted silently and the old value stays.
         EXPECT_EQ(r.f, 1.5f);
         EXPECT_EQ(r.d, 2.5);
       },
       ""},
      {R"({"d": true})", [](const AllKinds& r) { EXPECT_EQ(r.d, 2.5); }, "field d: expected a number"},
      {R"({"flag": true})", [](const AllKinds& r) { EXPECT_TRUE(r.flag); }, ""},
      {R"({"flag": 1})", [](const AllKinds& r) { EXPECT_FALSE(r.flag); },
       "field flag: expected true or false"},
      {R"({"s": "h\u00e9\n"})", [](const AllKinds& r) { EXPECT_EQ(r.s, "h\xC3\xA9\n"); }, ""},
      {R"({"s": 5})", [](const AllKinds& r) { EXPECT_EQ(r.s, "default"); }, "field s: expected a string"},
      {R"({"v2": [3, -4.5]})", [](const AllKinds& r) { EXPECT_EQ(r.v2, Vec2(3, -4.5f)); }, ""},
      {R"({"v2": [3]})", [](const AllKinds& r) { EXPECT_EQ(r.v2, Vec2(1, 2)); }, "field v2: expected [x, y]"},
      {R"({"v2": [3, "4"]})", [](const AllKinds& r) { EXPECT_EQ(r.v2, Vec2(1, 2)); },
       "field v2: expected [x, y]"},
      {R"({"v2": [1, 2, 3]})", [](const AllKinds& r) { EXPECT_EQ(r.v2, Vec2(1, 2)); },
       "field v2: expected [x, y]"},
      {R"({"v3": [4, 5, 6]})", [](const AllKinds& r) { EXPECT_EQ(r.v3, Vec3(4, 5, 6)); }, ""},
      {R"({"v3": [4, 5]})", [](const AllKinds& r) { EXPECT_EQ(r.v3, Vec3(4, 5, 3)); }, ""},
      {R"({"v3": [4, 1e40, 5]})", [](const AllKinds& r) { EXPECT_EQ(r.v3, Vec3(1, 2, 3)); },
       "field v3: number out of range for a float"},
      {R"({"c": [0.5, 0.25, 1]})", [](const AllKinds& r) { EXPECT_EQ(r.c, Color(0.5f, 0.25f, 1, 1)); }, ""},
      {R"({"c": [0, 0, 0, 0.5]})", [](const AllKinds& r) { EXPECT_EQ(r.c, Color(0, 0, 0, 0.5f)); }, ""},
      {R"({"c": "#FF0080"})", [](const AllKinds& r) { EXPECT_EQ(r.c, Color(1, 0, 128 / 255.0f, 1)); }, ""},
      {R"({"c": "#00ff0040"})", [](const AllKinds& r) { EXPECT_EQ(r.c, Color(0, 1, 0, 64 / 255.0f)); }, ""},
      {R"({"c": "#12345"})", [&](const AllKinds& r) { EXPECT_EQ(r.c, defaults.c); },
       "field c: expected [r, g, b(, a)]"},
      {R"({"c": "#GG0000"})", [&](const AllKinds& r) { EXPECT_EQ(r.c, defaults.c); }, "field c: expected"},
      {R"({"c": [1, 1]})", [&](const AllKinds& r) { EXPECT_EQ(r.c, defaults.c); }, "field c: expected"},
      {R"({"mood": "Sad"})", [](const AllKinds& r) { EXPECT_EQ(r.mood, Mood::Sad); }, ""},
      {R"({"mood": "sleepy"})", [](const AllKinds& r) { EXPECT_EQ(r.mood, Mood::Sleepy); }, ""},
      {R"({"mood": 5})", [](const AllKinds& r) { EXPECT_EQ(r.mood, Mood::Sleepy); }, ""},
      {R"({"mood": "Grumpy"})", [](const AllKinds& r) { EXPECT_EQ(r.mood, Mood::Happy); },
       "field mood: unknown value \"Grumpy\" (expected one of: Happy, Sad, Sleepy)"},
      {R"({"mood": 1.5})", [](const AllKinds& r) { EXPECT_EQ(r.mood, Mood::Happy); },
       "field mood: expected a number or a name"},
      {R"({"moods": ["Sad", 0]})",
       [](const AllKinds& r) { EXPECT_THAT(r.moods, ElementsAre(Mood::Sad, Mood::Happy)); }, ""},
      {R"({"moods": ["Sad", "Nope"]})", [](const AllKinds& r) { EXPECT_EQ(r.moods.size(), 2u); },
       "field moods[1]: unknown value \"Nope\""},
      {R"({"inner": {"count": 9}})",
       [](const AllKinds& r) {
         // A nested record is read in place: the label isn't in the JSON, so it keeps "x".
         EXPECT_EQ(r.inner, (Inner{9, "x"}));
       },
       ""},
      {R"({"inner": 3})", [](const AllKinds& r) { EXPECT_EQ(r.inner, Inner{}); },
       "field inner: expected an object"},
      {R"({"inner": {"label": false}})", [](const AllKinds& r) { EXPECT_EQ(r.inner, Inner{}); },
       "field inner.label: expected a string"},
      {R"({"inners": [{"count": 2}, {"label": "b"}, {}]})",
       [](const AllKinds& r) {
         // Elements added to a list start from Inner's own defaults, and each object then changes
         // only what it names; the empty object gives a plain Inner.
         EXPECT_THAT(r.inners, ElementsAre(Inner{2, "x"}, Inner{1, "b"}, Inner{}));
       },
       ""},
      {R"({"inners": [{}, {"count": "a"}]})", [](const AllKinds& r) { EXPECT_EQ(r.inners.size(), 2u); },
       "field inners[1].count: expected an integer"},
      {R"({"numbers": [1, 2, 3], "words": ["a", "b"]})",
       [](const AllKinds& r) {
         // Bad elements, tried in the cases after this one, don't shorten a list. [1, 2.5] still
         // gives two entries, the second left at 0, and the error names the index.
         EXPECT_THAT(r.numbers, ElementsAre(1, 2, 3));
         EXPECT_THAT(r.words, ElementsAre("a", "b"));
       },
       ""},
      {R"({"numbers": {}})", [](const AllKinds& r) { EXPECT_THAT(r.numbers, IsEmpty()); },
       "field numbers: expected an array"},
      {R"({"numbers": [1, 2.5]})", [](const AllKinds& r) { EXPECT_THAT(r.numbers, ElementsAre(1, 0)); },
       "field numbers[1]: expected an integer"},
      {R"({"grid": [[1, 2], [], [3]]})",
       [](const AllKinds& r) {
         // Guards the indexing below. A failed ASSERT returns from this lambda only, so the loop
         // still goes on to look at the report.
         ASSERT_EQ(r.grid.size(), 3u);
         EXPECT_THAT(r.grid[0], ElementsAre(1, 2));
         EXPECT_THAT(r.grid[1], IsEmpty());
         EXPECT_THAT(r.grid[2], ElementsAre(3));
       },
       ""},
      {R"({"grid": [[1], [2, "x"]]})", [](const AllKinds&) {}, "field grid[1][1]: expected an integer"},
      // Unknown keys are ignored unless asked for (see the next test).
      {R"({"zzz": 1, "inner": {"nope": 2}, "i32": 3})", [](const AllKinds& r) { EXPECT_EQ(r.i32, 3); }, ""},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.json);
    AllKinds record;
    const JsonReadReport report = ReadInto(c.json, record);
    c.check(record);
    if (c.error.empty()) {
      EXPECT_THAT(report.errors, IsEmpty());
    } else {
      // Asks for exactly one error, so a bad value that was reported twice, or caused a second
      // complaint further up, would fail. It also has to come before errors[0] is touched.
      ASSERT_EQ(report.errors.size(), 1u);
      EXPECT_THAT(report.errors[0], HasSubstr(c.error));
    }
  }
}

TEST(JsonReadTest, ListsTakeTheLengthOfTheJsonArray) {
  AllKinds record;
  // Both lists start longer than their JSON arrays, so reading has to shrink them: three entries
  // to one, and three to none.
  record.inners = {Inner{5, "a"}, Inner{6, "b"}, Inner{7, "c"}};
  record.numbers = {9, 9, 9};
  const JsonReadReport report = ReadInto(R"({"inners": [{"label": "z"}], "numbers": []})", record);
  EXPECT_THAT(report.errors, IsEmpty());
  EXPECT_THAT(record.inners, ElementsAre(Inner{5, "z"}));  // the kept element keeps its other values
  EXPECT_THAT(record.numbers, IsEmpty());
}

TEST(JsonReadTest, ReportsUnknownKeysOnlyWhenAsked) {
  const char* json = R"({"type": "Image", "zzz": 1, "inner": {"nope": 2, "type": 3, "count": 4},
                         "inners": [{}, {"extra": true}], "i32": 3})";
  JsonDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Parse(json, {}, error)) << error;

  AllKinds quiet;
  JsonReadReport lenient;
  ReadRecord(doc.root(), quiet, lenient);
  EXPECT_THAT(lenient.errors, IsEmpty());

  AllKinds strict;
  JsonReadReport report;
  report.reportUnknownKeys = true;
  // Put in front of each message with a colon and a space, so an error can be traced to its place
  // in a scene.
  report.context = "scenes/bath.json: Canvas/Sponge: Image";
  report.ignoredKeys = {"type"};  // reserved only at the top level
  ReadRecord(doc.root(), strict, report);
  // ElementsAre fixes the order too. Although zzz comes before inner in the text, it is reported
  // last: unknown keys inside nested records come out before those of the record that holds them.
  EXPECT_THAT(report.errors,
              ElementsAre("scenes/bath.json: Canvas/Sponge: Image: unknown field inner.nope",
                          "scenes/bath.json: Canvas/Sponge: Image: unknown field inner.type",
                          "scenes/bath.json: Canvas/Sponge: Image: unknown field inners[1].extra",
                          "scenes/bath.json: Canvas/Sponge: Image: unknown field zzz"));
  // Known fields are still read, whatever their position.
  EXPECT_EQ(strict.i32, 3);
  EXPECT_EQ(strict.inner.count, 4);
}

TEST(JsonReadTest, FieldsOutOfOrderAreFound) {
  AllKinds record;
  // The keys are in a different order from the Reflect calls, which start with flag, i32 and i64.
  // Unknown keys are reported here, so a known key that was passed over would show up as an error
  // as well.
  const JsonReadReport report = ReadInto(R"({"s": "b", "i32": 1, "flag": true, "i64": 2})", record, true);
  EXPECT_THAT(report.errors, IsEmpty());
  EXPECT_EQ(record.s, "b");
  EXPECT_EQ(record.i32, 1);
  EXPECT_TRUE(record.flag);
  EXPECT_EQ(record.i64, 2);
}

// FromJson joins parsing and reading in one call. Where ReadRecord only collects errors, a single
// bad field makes the whole call return false with the message in error. The cases cover a wrong
// root, a bad field and a text that doesn't parse.
TEST(JsonReadTest, FromJsonFailsOnNonObjectsAndBadFields) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {"[1, 2]", "expected a JSON object"},
      {"\"text\"", "expected a JSON object"},
      {R"({"i32": "x"})", "field i32: expected an integer"},
      {R"({"i32": )", "truncated"},
  };
  for (const Case& c : cases) {
    AllKinds record;
    std::string error;
    EXPECT_FALSE(FromJson(c.json, record, error)) << c.json;
    EXPECT_THAT(error, HasSubstr(c.error)) << c.json;
    EXPECT_EQ(record.i32, 10) << c.json;
  }
}

TEST(JsonReadTest, RoundTripsEveryFieldKind) {
  AllKinds original;
  original.flag = true;
  original.i32 = std::numeric_limits<int32_t>::min();
  original.i64 = std::numeric_limits<int64_t>::max();
  original.f = 0.1f;
  original.d = 1.0 / 3.0;
  original.s = "quote \" backslash \\ newline \n \x01 \xE2\x9C\x93";
  original.v2 = {-0.5f, 1e-8f};
  original.v3 = {1e30f, -2, 0};
  original.c = {0.0f, 0.5f, 1.0f, 0.75f};
  original.mood = Mood::Sleepy;
  original.inner = {42, "inner"};
  original.inners = {{1, "a"}, {2, ""}, {3, "c"}};
  original.numbers = {0, -1, 2147483647};
  original.words = {"", "w"};
  original.grid = {{}, {1}, {2, 3}};
  original.moods = {Mood::Sad, Mood::Happy};

  const std::string text = ToJson(original);
  AllKinds copy;
  // Four entries against three in the original, all with other values, so the read has to drop one
  // and overwrite both members of the rest.
  copy.inners = {{9, "z"}, {9, "z"}, {9, "z"}, {9, "z"}};
  std::string error;
  ASSERT_TRUE(FromJson(text, copy, error)) << error;
  EXPECT_EQ(copy.flag, original.flag);
  EXPECT_EQ(copy.i32, original.i32);
  EXPECT_EQ(copy.i64, original.i64);
  EXPECT_EQ(copy.f, original.f);
  EXPECT_EQ(copy.d, original.d);
  EXPECT_EQ(copy.s, original.s);
  EXPECT_EQ(copy.v2, original.v2);
  EXPECT_EQ(copy.v3, original.v3);
  EXPECT_EQ(copy.c, original.c);
  EXPECT_EQ(copy.mood, original.mood);
  EXPECT_EQ(copy.inner, original.inner);
  EXPECT_EQ(copy.inners, original.inners);
  EXPECT_EQ(copy.numbers, original.numbers);
  EXPECT_EQ(copy.words, original.words);
  EXPECT_EQ(copy.grid, original.grid);
  EXPECT_EQ(copy.moods, original.moods);
  // Stricter than the comparisons above in one respect: 0.0 and -0.0 are equal as numbers but are
  // written differently.
  EXPECT_EQ(ToJson(copy), text);
}

// --- documents --------------------------------------------------------------------------------------

TEST(JsonDocumentTest, RefusesBrokenOversizedAndTooDeepDocuments) {
  // Only containers count as levels: 64 brackets around a number are still accepted, and one more
  // is refused.
  const std::string deep64 = std::string(64, '[') + "1" + std::string(64, ']');
  const std::string deep65 = std::string(65, '[') + "1" + std::string(65, ']');
  // Objects get a case of their own, so a depth check that counted only arrays would be caught.
  const std::string objects65 = [] {
    std::string s;
    for (int i = 0; i < 65; ++i) s += "{\"a\":";
    s += "1";
    for (int i = 0; i < 65; ++i) s += "}";
    return s;
  }();
  struct Case {
    const char* label;
    std::string text;
    // Empty braces take the defaults, whose depth cap is the 64 seen in the expected messages. The
    // size cap is inclusive: "[1, 2, 3]" is nine bytes and passes with a limit of 9, while one
    // trailing space makes it ten and fails.
    JsonLimits limits;
    const char* error;  // null: accepted
  } cases[] = {
      {"nested to the cap", deep64, {}, nullptr},
      {"arrays one level too deep", deep65, {}, "deeper than 64"},
      {"objects one level too deep", objects65, {}, "deeper than 64"},
      {"custom depth cap", "[[[1]]]", {.maxBytes = 100, .maxDepth = 2}, "deeper than 2"},
      {"at the size cap", "[1, 2, 3]", {.maxBytes = 9, .maxDepth = 64}, nullptr},
      {"over the size cap", "[1, 2, 3] ", {.maxBytes = 9, .maxDepth = 64}, "too large (10 bytes, limit 9)"},
      {"truncated object", R"({"a": [1, 2)", {}, "truncated"},
      {"truncated string", R"({"a": "abc)", {}, "truncated"},
      {"truncated after key", R"({"a":)", {}, "truncated"},
      {"empty", "", {}, "empty"},
      {"bad atom", R"({"a": tru})", {}, "invalid JSON"},
      {"trailing comma", "[1,]", {}, "invalid JSON"},
      {"trailing garbage", "{} x", {}, "invalid JSON"},
      {"invalid utf8", "[\"\xFF\"]", {}, "invalid JSON"},
  };
  for (const Case& c : cases) {
    JsonDocument doc;
    std::string error;
    const bool ok = doc.Parse(c.text, c.limits, error);
    if (c.error) {
      EXPECT_FALSE(ok) << c.label;
      EXPECT_THAT(error, HasSubstr(c.error)) << c.label;
    } else {
      EXPECT_TRUE(ok) << c.label << ": " << error;
    }
  }
}

TEST(JsonDocumentTest, ReusesItsParserAndStaysSafeAfterAFailure) {
  JsonDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Parse(R"({"i32": 1})", {}, error));
  // Parses into the same document again. The root must now describe the second text, with nothing
  // left of the first.
  ASSERT_TRUE(doc.Parse(R"({"i32": 2, "s": "second"})", {}, error));
  AllKinds record;
  JsonReadReport report;
  ReadRecord(doc.root(), record, report);
  EXPECT_EQ(record.i32, 2);
  EXPECT_EQ(record.s, "second");

  // After a failed parse the root is a null: reading reports instead of touching stale memory.
  ASSERT_FALSE(doc.Parse(R"({"i32": 3)", {}, error));
  JsonReadReport after;
  ReadRecord(doc.root(), record, after);
  EXPECT_THAT(after.errors, ElementsAre("expected a JSON object"));
  EXPECT_EQ(record.i32, 2);

  // A document that was never parsed has to behave like one whose parse failed: its root reads as
  // a non-object and leads to the same error.
  JsonDocument fresh;
  JsonReadReport unparsed;
  ReadRecord(fresh.root(), record, unparsed);
  EXPECT_THAT(unparsed.errors, ElementsAre("expected a JSON object"));
}

// --- references and authored calls --------------------------------------------------------------------

class Target final : public Behaviour {
  // Gives the type the name that stands after the colon in a written reference, as in
  // "@Canvas/Menu:JsonTestTarget". The expected texts below rely on it.
  QF_BEHAVIOUR(JsonTestTarget)
};

struct Link {
  NodeRef node;
  Ref<Target> target;
  void Reflect(Fields& f) {
    f.Field("node", node);
    f.Field("target", target);
  }
};

// Holds both kinds of reference directly, again inside a list of records, and through authored
// calls, so paths such as "links[1].target" and "onClick[0].ref" can be checked.
struct Wiring {
  NodeRef node;
  Ref<Target> target;
  std::vector<Link> links;
  CallList onClick;
  void Reflect(Fields& f) {
    f.Field("node", node);
    f.Field("target", target);
    f.Field("links", links);
    f.Field("onClick", onClick);
  }
};

struct RefCase {
  const char* json;
  bool allowReferences;
  std::vector<std::string> refs;  // "field=path|type" for each pending reference
  std::string error;
};

// Flattens each pending reference to one string, so a whole list can be compared at once.
// {"links": [{}, {"target": "@B:T"}]} gives "links[1].target=B|T"; a node reference has no type,
// so its string ends with the bar.
std::vector<std::string> Describe(const JsonReadReport& report) {
  std::vector<std::string> out;
  for (const auto& r : report.refs) out.push_back(r.field + "=" + r.path + "|" + r.typeName);
  return out;
}

TEST(JsonReadTest, RecordsReferencesAndAuthoredCallsAsPending) {
  // An empty string or null means no reference and leaves nothing pending, while "@" alone is a
  // reference with an empty path. A colon must be followed by a type name. A call with an error
  // leaves no pending reference behind, even if its target was fine, but the calls after it are
  // still read and keep their index. With references disallowed, even an empty call list is
  // refused.
  const RefCase cases[] = {
      {R"({"node": "@Canvas/Main", "target": "@Canvas/Main/Sponge:JsonTestTarget"})",
       true,
       {"node=Canvas/Main|", "target=Canvas/Main/Sponge|JsonTestTarget"},
       ""},
      {R"({"node": "", "target": null})", true, {}, ""},
      {R"({"node": "@"})", true, {"node=|"}, ""},
      {R"({"node": "@Canvas"})", false, {}, "field node: references are not allowed here"},
      {R"({"node": "Canvas"})", true, {}, "field node: expected a reference"},
      {R"({"node": "@Canvas:"})", true, {}, "field node: expected a reference"},
      {R"({"node": 5})", true, {}, "field node: expected a reference"},
      {R"({"links": [{"node": "@A"}, {"target": "@B:T"}]})",
       true,
       {"links[0].node=A|", "links[1].target=B|T"},
       ""},
      {R"({"onClick": [{"target": "@Canvas/Menu:Menu", "method": "SetLanguage", "text": "ar"},
                       {"target": "@X:Y", "method": "Show", "ref": "@Z/W"},
                       {"target": "@X:Y", "method": "Clear", "ref": ""}]})",
       true,
       {"onClick[0].target=Canvas/Menu|Menu", "onClick[1].target=X|Y", "onClick[1].ref=Z/W|",
        "onClick[2].target=X|Y"},
       ""},
      {R"({"onClick": [{"target": "@X:Y"}]})", true, {}, "field onClick[0]: missing \"method\""},
      {R"({"onClick": [{"method": "Go"}]})", true, {}, "field onClick[0]: missing \"target\""},
      {R"({"onClick": [{"target": "X", "method": "Go"}]})",
       true,
       {},
       "field onClick[0]: target: expected a reference"},
      {R"({"onClick": [{"target": "@X:Y", "method": "Go", "int": 1, "bool": true}]})",
       true,
       {},
       "field onClick[0]: more than one argument"},
      {R"({"onClick": [{"target": "@X:Y", "method": "Go", "int": 3000000000}]})",
       true,
       {},
       "field onClick[0]: int: number out of range"},
      {R"({"onClick": [5, {"target": "@X:Y", "method": "Go"}]})",
       true,
       {"onClick[1].target=X|Y"},
       "field onClick[0]: expected a call"},
      {R"({"onClick": {}})", true, {}, "field onClick: expected a list of calls"},
      {R"({"onClick": []})", false, {}, "field onClick: authored calls are not allowed here"},
  };
  for (const RefCase& c : cases) {
    SCOPED_TRACE(c.json);
    JsonDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(c.json, {}, error)) << error;
    Wiring wiring;
    JsonReadReport report;
    report.allowReferences = c.allowReferences;
    ReadRecord(doc.root(), wiring, report);
    EXPECT_EQ(Describe(report), c.refs);
    if (c.error.empty()) {
      EXPECT_THAT(report.errors, IsEmpty());
    } else {
      ASSERT_EQ(report.errors.size(), 1u);
      EXPECT_THAT(report.errors[0], HasSubstr(c.error));
    }
    EXPECT_FALSE(wiring.node);  // pending references are left unbound
  }
}

TEST(JsonReadTest, PendingReferencesPointAtTheFieldsAndCallArgumentsAreRead) {
  JsonDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Parse(R"({"links": [{"node": "@A"}, {"node": "@B"}],
                            "onClick": [{"target": "@X:Y", "method": "Pick", "int": -3},
                                        {"target": "@X:Y", "method": "Scale", "float": 0.25},
                                        {"target": "@X:Y", "method": "Toggle", "bool": true},
                                        {"target": "@X:Y", "method": "Say", "text": "hi"},
                                        {"target": "@X:Y", "method": "Go"}]})",
                        {}, error))
      << error;
  Wiring wiring;
  JsonReadReport report;
  report.allowReferences = true;
  ReadRecord(doc.root(), wiring, report);
  // These checks are fatal because the lines below index into the lists and would run past the end
  // if one were short.
  ASSERT_THAT(report.errors, IsEmpty());
  ASSERT_EQ(wiring.links.size(), 2u);
  ASSERT_EQ(wiring.onClick.calls.size(), 5u);
  ASSERT_EQ(report.refs.size(), 7u);
  // The report holds addresses of fields inside wiring, not copies, so they are good only while
  // the record lives and its vectors don't reallocate. The reader must therefore not grow a list
  // after noting an address in it, which comparing with the finished vectors checks.
  EXPECT_EQ(report.refs[0].ref, &wiring.links[0].node);
  EXPECT_EQ(report.refs[1].ref, &wiring.links[1].node);
  // The two link references take the first places, so the target of call i is at 2 + i, up to
  // index 6 of the seven.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(report.refs[2 + i].ref, &wiring.onClick.calls[i].target);
  const auto& calls = wiring.onClick.calls;
  EXPECT_EQ(calls[0].method, "Pick");
  EXPECT_EQ(calls[0].arg.kind, CallArgKind::Int);
  EXPECT_EQ(calls[0].arg.intValue, -3);
  EXPECT_EQ(calls[1].arg.kind, CallArgKind::Float);
  // 0.25 is exact in binary, so comparing with == is fine here.
  EXPECT_EQ(calls[1].arg.floatValue, 0.25f);
  EXPECT_EQ(calls[2].arg.kind, CallArgKind::Bool);
  EXPECT_TRUE(calls[2].arg.boolValue);
  EXPECT_EQ(calls[3].arg.kind, CallArgKind::Text);
  EXPECT_EQ(calls[3].arg.text, "hi");
  EXPECT_EQ(calls[4].arg.kind, CallArgKind::None);
}

TEST(JsonWriterTest, WritesReferencesAsPathsAndCallsAsObjects) {
  // Declared before wiring, so it is destroyed after it, and the nodes' world outlives the
  // references to them.
  World world;
  Node* canvas = world.CreateRoot("Canvas");
  Node* menu = canvas->AddChild("Menu");
  Target* target = menu->AddBehaviour<Target>();

  Wiring wiring;
  wiring.node = NodeRef(menu);
  wiring.target = Ref<Target>(target);
  wiring.links.resize(1);  // both references empty
  AuthoredCall call;
  // The reference is typed on the base class, yet the expected text names JsonTestTarget: the name
  // written is that of the object, not of the reference.
  call.target = Ref<Behaviour>(target);
  call.method = "SetLanguage";
  call.arg.kind = CallArgKind::Text;
  call.arg.text = "ar";
  wiring.onClick.calls.push_back(call);
  AuthoredCall second;
  second.target = Ref<Behaviour>(target);
  second.method = "Show";
  // The kind decides which key carries the argument: "text" for the first call and "ref" here. It
  // has to be set together with the matching member.
  second.arg.kind = CallArgKind::Reference;
  second.arg.reference = NodeRef(canvas);
  wiring.onClick.calls.push_back(second);

  // Node references come out as the path from the root, and behaviour references add a colon and
  // the type name. Empty ones are written as "", which the reader takes back as no reference.
  EXPECT_EQ(
      ToJson(wiring),
      R"({"node":"@Canvas/Menu","target":"@Canvas/Menu:JsonTestTarget","links":[{"node":"","target":""}],)"
      R"("onClick":[{"target":"@Canvas/Menu:JsonTestTarget","method":"SetLanguage","text":"ar"},)"
      R"({"target":"@Canvas/Menu:JsonTestTarget","method":"Show","ref":"@Canvas"}]})");
}

}  // namespace
}  // namespace engine
