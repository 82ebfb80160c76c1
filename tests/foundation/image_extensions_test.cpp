/*
 * Tests the helpers that place, size, colour and move UI images, and the matching ones for text.
 * Placement can be captured into an ImageData and applied to another image, so both directions are
 * tested and then joined. The fixture's image sits under a turned holder, which separates world
 * angles from local ones.
 */
#include "foundation/image_extensions.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/node.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "foundation/text_ext.h"
#include "foundation/ui_rect_extensions.h"

namespace vantrel {
namespace {

using engine::Color;
using engine::Vec2;

class ImageExtensionsTest : public testing::Test {
 protected:
  void SetUp() override {
    canvas = world.CreateRoot("Canvas");
    holder = canvas->AddChild("Holder");
    // With the parent at 20 degrees, a helper that mixed up local and world rotation would be off
    // by 20.
    holder->rect().localEulerAngles.z = 20;
    Node* n = holder->AddChild("Picture");
    image = n->AddBehaviour<engine::Image>();
  }
  using Node = engine::Node;
  engine::World world;
  Node* canvas = nullptr;
  Node* holder = nullptr;
  engine::Image* image = nullptr;
};

TEST_F(ImageExtensionsTest, SetImageDataAppliesSpriteRotationSizeAndPosition) {
  // The name in the data is not used when applying it: the sprite comes from the path argument.
  const ImageData data("ignored", {12, -7}, {80, 60}, 135.0f);
  ImageExtensions::SetImageData(*image, "sprites/bath/duck", data);
  EXPECT_EQ(image->sprite, "sprites/bath/duck");
  // The local angle behind this is 135 - 20 = 115.
  EXPECT_EQ(UiRectExtensions::Rotation(image->rect()), 135.0f);  // a world angle, whatever the holder's turn
  EXPECT_NEAR(image->rect().Width(), 80, 1e-4f);
  EXPECT_NEAR(image->rect().Height(), 60, 1e-4f);
  EXPECT_EQ(image->rect().anchoredPosition, Vec2(12, -7));
}

TEST_F(ImageExtensionsTest, ImageDataCapturesTheRoundedPlacement) {
  image->sprite = "sprites/shop/apple";
  image->rect().anchoredPosition = {3, 4};
  image->rect().sizeDelta = {10.125f, 20.3333f};
  // The holder adds its 20, and the capture rounds the 44.6 to a whole 45 degrees.
  image->rect().localEulerAngles.z = -20 + 44.6f;  // 44.6 in the world
  const ImageData data = ImageExtensions::ImageData(*image);
  EXPECT_EQ(data.m_spriteName, "apple");
  EXPECT_EQ(data.m_pos, Vec2(3, 4));
  // Sizes are rounded to two decimals, and a half goes to the even digit: 10.125 becomes 10.12.
  EXPECT_FLOAT_EQ(data.m_size.x, 10.12f);
  EXPECT_FLOAT_EQ(data.m_size.y, 20.33f);
  EXPECT_EQ(data.m_rotation, 45.0f);

  // Captured data applied to another image reproduces the placement.
  auto* copy = holder->AddChild("Copy")->AddBehaviour<engine::Image>();
  // The data keeps only "apple", so the full sprite path has to be passed alongside it.
  ImageExtensions::SetImageData(*copy, image->sprite, data);
  EXPECT_EQ(ImageExtensions::ImageData(*copy).m_rotation, 45.0f);
  EXPECT_EQ(ImageExtensions::SpriteName(*copy), "apple");
}

TEST_F(ImageExtensionsTest, SpriteNameIsTheLastPathPart) {
  // An image without a sprite gives an empty name.
  EXPECT_EQ(ImageExtensions::SpriteName(*image), "");
  image->sprite = "duck";
  EXPECT_EQ(ImageExtensions::SpriteName(*image), "duck");
  // Without a slash the whole string is the name. With several, what follows the last one counts.
  EXPECT_EQ(SpriteNameOf("sprites/a/b/star_2"), "star_2");
}

TEST_F(ImageExtensionsTest, SetMaxSizeStartsFromTheNaturalSize) {
  // Without an application no sprite file can be read: the natural size is the 100 x 100 fallback.
  image->rect().sizeDelta = {300, 10};
  // The 300 x 10 size set above is dropped first. Scaling that down instead would give 40 x 1.33,
  // not a square.
  ImageExtensions::SetMaxSize(*image, 40);
  EXPECT_NEAR(image->rect().Width(), 40, 1e-4f);
  EXPECT_NEAR(image->rect().Height(), 40, 1e-4f);
  ImageExtensions::SetMaxSize(*image, 400);  // fits: the natural size stays
  EXPECT_NEAR(image->rect().Width(), 100, 1e-4f);
}

TEST_F(ImageExtensionsTest, ColourAndAlpha) {
  image->color = {0.1f, 0.2f, 0.3f, 0.4f};
  const std::vector<float> two{1, 0.5f};
  ImageExtensions::SetColor(*image, two);
  // Two values replace red and green only, so blue and alpha keep 0.3 and 0.4.
  EXPECT_EQ(image->color, Color(1, 0.5f, 0.3f, 0.4f));
  const std::vector<float> four{0, 0, 0, 0.9f};
  ImageExtensions::SetColor(*image, four);
  EXPECT_EQ(image->color, Color(0, 0, 0, 0.9f));
  ImageExtensions::SetAlpha(*image, 0.25f);
  EXPECT_EQ(ImageExtensions::Alpha(*image), 0.25f);
  // Changing the alpha leaves the colour channels as they were.
  EXPECT_EQ(image->color.r, 0.0f);
  ImageExtensions::SetColor(*image, Color(1, 1, 0, 1));
  EXPECT_EQ(image->color, Color(1, 1, 0, 1));

  auto* text = canvas->AddChild("Label")->AddBehaviour<engine::Text>();
  text->color = {1, 1, 1, 1};
  const std::vector<float> red{1, 0, 0};
  TextExt::SetColor(*text, red);
  // Three values leave the alpha at 1.
  EXPECT_EQ(text->color, Color(1, 0, 0, 1));
  TextExt::SetAlpha(*text, 0.5f);
  EXPECT_EQ(TextExt::Alpha(*text), 0.5f);
}

TEST_F(ImageExtensionsTest, SetPosAndSetParent) {
  ImageExtensions::SetPos(*image, {30, 40});
  EXPECT_EQ(image->rect().anchoredPosition, Vec2(30, 40));
  // Taken before the move, since the check needs the old place on screen.
  const Vec2 onScreen = image->rect().WorldPosition();
  Node* other = canvas->AddChild("Other");
  // The new parent is offset, so keeping the anchored position unchanged would shift the image on
  // screen.
  other->rect().anchoredPosition = {100, 100};
  ImageExtensions::SetParent(*image, other->rect());
  EXPECT_EQ(image->node()->parent(), other);
  EXPECT_NEAR(image->rect().WorldPosition().x, onScreen.x, 1e-3f);  // stays where it was on screen
  EXPECT_NEAR(image->rect().WorldPosition().y, onScreen.y, 1e-3f);
}

}  // namespace
}  // namespace vantrel
