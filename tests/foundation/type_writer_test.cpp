#include "foundation/type_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

struct Frame {
  bool typing;
  const char* text;
};

void WriteFrames(CTypeWriter& writer, float dt, const std::vector<Frame>& frames) {
  int i = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(i++);
    std::string txt = "stale";
    EXPECT_EQ(writer.Write(dt, txt), f.typing);
    EXPECT_EQ(txt, f.text);
  }
}

TEST(CTypeWriter, OneCharacterPerElapsedInterval) {
  CTypeWriter writer(0.1f);
  writer.AddText("hi");
  EXPECT_TRUE(writer.IsTyping());
  WriteFrames(writer, 0.15f, {{true, ""}, {true, "h"}, {true, "hi"}, {false, ""}});
  EXPECT_FALSE(writer.IsTyping());
}

TEST(CTypeWriter, AtMostOneCharacterPerCallAndOvershootIsDropped) {
  CTypeWriter writer(0.1f);
  writer.AddText("abc");
  // A long frame still types one letter; 0.06 + 0.06 passes the interval again only on the second call.
  WriteFrames(writer, 0.5f, {{true, ""}, {true, "a"}});
  WriteFrames(writer, 0.06f, {{true, "a"}, {true, "ab"}, {true, "ab"}, {true, "abc"}, {false, ""}});
}

TEST(CTypeWriter, QueuedTextsAreAppendedAndClearEmptiesEverything) {
  CTypeWriter writer(0.0f);  // any positive frame passes the interval
  writer.AddText("ab");
  writer.AddText("c");
  WriteFrames(writer, 0.01f,
              {{true, ""}, {true, "a"}, {true, "ab"}, {true, "ab"}, {true, "abc"}, {false, ""}});
  writer.AddText("xyz");
  WriteFrames(writer, 0.01f, {{true, "abc"}, {true, "abcx"}});
  writer.Clear();
  EXPECT_FALSE(writer.IsTyping());
  WriteFrames(writer, 0.01f, {{false, ""}});
  writer.AddText("q");
  WriteFrames(writer, 0.01f, {{true, ""}, {true, "q"}});
}

TEST(CTypeWriter, MultiByteLettersAppearWhole) {
  CTypeWriter writer(0.0f);
  writer.AddText("\xC3\xA9\xE3\x81\x82!");  // e acute (2 bytes), hiragana a (3 bytes), !
  WriteFrames(
      writer, 0.01f,
      {{true, ""}, {true, "\xC3\xA9"}, {true, "\xC3\xA9\xE3\x81\x82"}, {true, "\xC3\xA9\xE3\x81\x82!"}});
  writer.SetDuration(1.0f);
  writer.AddText("z");
  // A new text starts at once; with a one-second interval its letter needs two frames of 0.6 s.
  WriteFrames(writer, 0.6f,
              {{true, "\xC3\xA9\xE3\x81\x82!"},
               {true, "\xC3\xA9\xE3\x81\x82!"},
               {true, "\xC3\xA9\xE3\x81\x82!z"},
               {false, ""}});
}

}  // namespace
}  // namespace vantrel
