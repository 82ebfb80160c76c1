/*
 * Checks two things about the UI elements: the names their reflection reports, and how the native
 * size of a picture is found. For names, a listing visitor is passed through Reflect and the
 * result is compared, in order, with a literal list. The size tests climb in layers: SVG text and
 * PNG header bytes in memory first, then sprite files on disk, then an Image that resolves its
 * sprite through a running App or without one. PngHead builds the PNG bytes for all the layers
 * that need them.
 */
#include "engine/ui_elements.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_folder.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/pointer_trigger.h"
#include "engine/world.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Lists the names a Reflect declares, in order, fields and methods alike.
class NameLister final : public FieldsVisitorBase {
 public:
  using Fields::Field;
  std::vector<std::string> names;
  void Field(std::string_view n, bool&) override { names.emplace_back(n); }
  void Field(std::string_view n, int32_t&) override { names.emplace_back(n); }
  void Field(std::string_view n, float&) override { names.emplace_back(n); }
  void Field(std::string_view n, std::string&) override { names.emplace_back(n); }
  void Field(std::string_view n, Vec2&) override { names.emplace_back(n); }
  void Field(std::string_view n, Color&) override { names.emplace_back(n); }
  void Field(std::string_view n, CallList&) override { names.emplace_back(n); }

 protected:
  // Enum fields arrive as an int with their entry table; only the name is kept, so "alignment"
  // appears in Text's list like any plain field.
  void EnumField(std::string_view n, int&, std::span<const EnumEntry>) override { names.emplace_back(n); }
  bool BeginList(std::string_view n, size_t&) override {
    names.emplace_back(n);
    return false;  // the list's elements are not listed
  }
  bool WantsMethods() const override { return true; }
  // The prefix keeps a method distinguishable from a field of the same name, as in Button's
  // "method Press".
  void MethodEntry(std::string_view n, CallArgKind, MethodInvoker) override {
    names.push_back("method " + std::string(n));
  }
};

// B must be default constructible. The object belongs to no node, so Reflect has to work on a
// detached behaviour.
template <class B>
std::vector<std::string> NamesOf() {
  B b;
  NameLister lister;
  b.Reflect(lister);
  return lister.names;
}

// ElementsAre compares order and count as well as spelling, so adding, renaming or moving a
// reflected field means updating its list here.
TEST(UiElements, ContentFieldNamesAreTheMemberNames) {
  EXPECT_THAT(NamesOf<Image>(), ElementsAre("color", "catchesTouches", "sprite", "preserveAspect"));
  EXPECT_THAT(NamesOf<Text>(), ElementsAre("color", "catchesTouches", "text", "fontSize", "alignment", "wrap",
                                           "bold", "language", "visualOrder"));
  EXPECT_THAT(NamesOf<AlphaGroup>(), ElementsAre("alpha", "interactable", "blocksTouches"));
  EXPECT_THAT(NamesOf<CanvasScaler>(), ElementsAre("referenceResolution", "matchMode", "matchWidthOrHeight"));
  EXPECT_THAT(NamesOf<Button>(), ElementsAre("interactable", "onClick", "method Press"));
  EXPECT_THAT(NamesOf<PointerTrigger>(), ElementsAre("m_entries"));
}

TEST(UiElements, TextAlignNamesCoverEveryValue) {
  std::vector<std::string> names;
  for (const EnumEntry& e : EnumEntriesOf(TextAlign{})) {
    // Before the push, names.size() is the index of this entry, so the values must run from 0
    // without gaps in table order: "Center" is fifth and must be 4.
    EXPECT_EQ(e.value, static_cast<int>(names.size()));
    names.emplace_back(e.name);
  }
  EXPECT_THAT(names, ElementsAre("TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft",
                                 "Bottom", "BottomRight"));
}

// --- native size -----------------------------------------------------------------------------

struct SvgCase {
  const char* name;
  const char* text;
  bool ok;
  // Compared only when ok is true; the failing rows leave it empty.
  Vec2 size;
};

// A missing dimension is derived from the view box's aspect: width 100 with a 300 by 150 box gives
// 100 * 150 / 300 = 50 high, and height 60 gives 60 * 300 / 150 = 120 wide. The first two view box
// numbers are its origin and do not count towards the size. Several rows stop after the opening
// tag, because that alone must be enough.
const SvgCase kSvgCases[] = {
    {"width and height",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="220" height="180">)",
     true,
     {220, 180}},
    {"pixels and spaces",
     R"(<svg width = ' 64px ' height="32.5px" viewBox="0 0 10 10"></svg>)",
     true,
     {64, 32.5f}},
    {"view box only", R"(<svg viewBox="0 0 300 120"><rect/></svg>)", true, {300, 120}},
    {"view box with commas", R"(<svg viewBox="-5,-5, 40,20"/>)", true, {40, 20}},
    {"width and view box aspect", R"(<svg width="100" viewBox="0 0 300 150">)", true, {100, 50}},
    {"height and view box aspect", R"(<svg height="60" viewBox="0 0 300 150">)", true, {120, 60}},
    {"percentages fall back to the view box",
     R"(<svg width="100%" height="100%" viewBox="0 0 80 40">)",
     true,
     {80, 40}},
    {"prologue, doctype and comments first",
     "<?xml version=\"1.0\"?>\n<!DOCTYPE svg>\n<!-- <svg width=\"1\" height=\"1\"> -->\n"
     "<svg width=\"50\" height=\"70\">",
     true,
     {50, 70}},
    {"stroke-width is not width",
     R"(<svg stroke-width="5" height="10" viewBox="0 0 20 10">)",
     true,
     {20, 10}},
    {"no size at all", R"(<svg xmlns="http://www.w3.org/2000/svg"><circle r="4"/></svg>)", false, {}},
    {"zero size", R"(<svg width="0" height="0">)", false, {}},
    {"negative view box", R"(<svg viewBox="0 0 -10 10">)", false, {}},
    {"not an svg", R"(<html width="10" height="10">)", false, {}},
    {"svgfoo is not svg", R"(<svgfoo width="10" height="10">)", false, {}},
    {"unterminated tag", R"(<svg width="10" height="10")", false, {}},
    {"unterminated quote", R"(<svg width="10 height="10">)", false, {}},
    {"empty", "", false, {}},
};

TEST(UiElements, SvgNativeSizeReadsTheRootElement) {
  for (const SvgCase& c : kSvgCases) {
    SCOPED_TRACE(c.name);
    Vec2 size{-1, -1};
    EXPECT_EQ(SvgNativeSize(c.text, size), c.ok);
    if (c.ok) {
      // The tolerance allows for float rounding where a side is computed from the aspect.
      EXPECT_NEAR(size.x, c.size.x, 1e-4f);
      EXPECT_NEAR(size.y, c.size.y, 1e-4f);
    } else {
      EXPECT_EQ(size, (Vec2{-1, -1}));  // untouched
    }
  }
}

// Builds the first 29 bytes of a PNG: 8 of signature, 4 of chunk length, 4 of chunk type, 4 each
// for width and height, then 5 more. Passing another chunk type gives a header that must be
// refused.
std::string PngHead(uint32_t w, uint32_t h, const char* chunk = "IHDR") {
  std::string s = "\x89PNG\r\n\x1a\n";
  // The explicit length is needed because the bytes begin with zeros, where a plain C string would
  // end. The value 13 covers width, height and the five bytes after them.
  s += std::string("\0\0\0\x0d", 4);
  s += chunk;
  // Most significant byte first: 70000 is 0x00011170 and is written as 00 01 11 70.
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
  s += std::string(5, '\0');  // depth, colour type, compression, filter, interlace
  return s;
}

TEST(UiElements, PngNativeSizeReadsTheHeader) {
  Vec2 size;
  // A height above 65535 shows that more than the two low bytes are read.
  ASSERT_TRUE(PngNativeSize(PngHead(300, 70000), size));
  EXPECT_EQ(size, (Vec2{300, 70000}));

  Vec2 untouched{-1, -1};
  EXPECT_FALSE(PngNativeSize(PngHead(0, 10), untouched));
  EXPECT_FALSE(PngNativeSize(PngHead(10, 10, "IDAT"), untouched));
  // The height ends at byte 24, so 23 bytes cut off its last byte.
  EXPECT_FALSE(PngNativeSize(PngHead(10, 10).substr(0, 23), untouched));
  std::string badSignature = PngHead(10, 10);
  badSignature[1] = 'Q';
  EXPECT_FALSE(PngNativeSize(badSignature, untouched));
  EXPECT_EQ(untouched, (Vec2{-1, -1}));
}

TEST(UiElements, SpriteFileNativeSizeReadsContentFiles) {
  Vec2 size;
  // Tied to the real content file: resizing duck.svg changes this expectation.
  ASSERT_TRUE(SpriteFileNativeSize(std::string(QUENFOLD_CONTENT_DIR) + "/sprites/sample/duck.svg", size));
  EXPECT_EQ(size, (Vec2{220, 180}));

  enginetest::ContentFolder folder;
  folder.Write("dot.png", PngHead(12, 34));
  folder.Write("broken.svg", "not a picture");
  ASSERT_TRUE(SpriteFileNativeSize(folder.dir() + "/dot.png", size));
  EXPECT_EQ(size, (Vec2{12, 34}));
  EXPECT_FALSE(SpriteFileNativeSize(folder.dir() + "/broken.svg", size));
  EXPECT_FALSE(SpriteFileNativeSize(folder.dir() + "/missing.svg", size));
}

TEST(UiElements, ImageNativeSizeComesFromTheSpriteThroughTheApp) {
  // Both folders are declared before the App, so they are destroyed after it.
  enginetest::ContentFolder content;
  enginetest::ContentFolder data("data");
  content.Write("sprites/wide.svg", R"(<svg width="64" height="32"></svg>)");
  content.Write("sprites/dot.png", PngHead(12, 34));
  content.Write("sprites/broken.svg", "<svg>");
  LogCapture log;
  App app({content.dir(), "", data.dir(), {}}, Backends{});
  Node* n = app.world().CreateRoot("Pic");
  auto* image = n->AddBehaviour<Image>();

  // Sprite names carry no extension; the same form must find wide.svg here and dot.png below.
  image->sprite = "sprites/wide";
  EXPECT_EQ(image->NativeSize(), (Vec2{64, 32}));
  image->SetNativeSize();
  EXPECT_EQ(n->rect().RectSize(), (Vec2{64, 32}));
  image->sprite = "sprites/dot";  // a new sprite is read afresh
  EXPECT_EQ(image->NativeSize(), (Vec2{12, 34}));

  // Cleared so that the count below covers only the broken sprite, whose root element gives no
  // size and so yields the 100 by 100 default.
  log.Clear();
  image->sprite = "sprites/broken";
  EXPECT_EQ(image->NativeSize(), (Vec2{100, 100}));
  EXPECT_EQ(image->NativeSize(), (Vec2{100, 100}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);  // read and reported once, then cached
  image->sprite = "sprites/none";
  EXPECT_EQ(image->NativeSize(), (Vec2{100, 100}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "sprites/none"));
}

TEST(UiElements, ImageWithoutResourcesFallsBackToADefaultSize) {
  // A world without an application has nowhere to read sprites from.
  World world;
  Node* n = world.CreateRoot("Pic");
  auto* image = n->AddBehaviour<Image>();
  image->sprite = "sprites/sample/duck";
  // Precondition of the test: an App still alive here would give the image somewhere to look for
  // the sprite.
  ASSERT_EQ(App::Instance(), nullptr);
  EXPECT_EQ(image->NativeSize(), (Vec2{100, 100}));
  image->SetNativeSize();
  EXPECT_EQ(n->rect().RectSize(), (Vec2{100, 100}));
  // An empty sprite name gets the same default as one that cannot be read.
  image->sprite.clear();
  EXPECT_EQ(image->NativeSize(), (Vec2{100, 100}));
}

}  // namespace
}  // namespace engine
