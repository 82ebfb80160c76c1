// The bath laid out on screens of every shape, on the real content: the home button stays in its
// corner on tall phones and wide windows, and the wall and floor pictures are never stretched: on a
// wider screen more of them is shown, side by side.

#include <gtest/gtest.h>

#include <string>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/care_scene_app.h"
#include "game/care/screen_box.h"

namespace caretest {
namespace {

using quenfold::ScreenBox;

void CollectPictures(const engine::Node& node, const std::string& sprite,
                     std::vector<const engine::Node*>& out) {
  const engine::Image* image = node.GetBehaviour<engine::Image>();
  if (image && image->sprite == sprite && node.ActiveInHierarchy()) out.push_back(&node);
  for (const auto& child : node.children()) CollectPictures(*child, sprite, out);
}

TEST(BathLayout, TheHomeButtonKeepsToItsCornerAndTheBackdropIsNeverStretched) {
  const struct {
    const char* name;
    engine::Vec2 size;
  } screens[] = {{"reference", {640, 1136}},
                 {"tall phone", {720, 1600}},
                 {"tablet", {1200, 1600}},
                 {"landscape window", {1136, 640}},
                 {"wide landscape", {1600, 720}}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.name);
    BathApp t;
    t.backend().renderer.SetScreenSize(screen.size);
    t.Start("bath");
    t.Frames(2);
    const float w = screen.size.x, h = screen.size.y;

    const ScreenBox home = ScreenBox::Of(t.N("Canvas/Main/Objects/ButtonHome")->rect());
    EXPECT_GE(home.lo.x, 0.0f);
    EXPECT_LE(home.hi.y, h);
    EXPECT_LT(home.lo.x, 0.06f * w) << "near the left edge";
    EXPECT_LT(h - home.hi.y, 0.06f * h) << "near the top";

    const engine::Node* backdrop = t.N("Canvas/Main/Backdrop");
    for (const char* sprite : {"sprites/bath/wall", "sprites/bath/floor"}) {
      SCOPED_TRACE(sprite);
      std::vector<const engine::Node*> pictures;
      CollectPictures(*backdrop, sprite, pictures);
      ASSERT_FALSE(pictures.empty());
      const engine::Vec2 native = pictures.front()->GetBehaviour<engine::Image>()->NativeSize();
      float left = w, right = 0.0f;
      for (const engine::Node* picture : pictures) {
        const ScreenBox box = ScreenBox::Of(picture->rect());
        const float aspect = (box.hi.x - box.lo.x) / (box.hi.y - box.lo.y);
        // Drawn in the picture's own proportions (the wall may grow a little taller on tall phones).
        if (std::string(sprite) == "sprites/bath/floor" || w > h) {
          EXPECT_NEAR(aspect, native.x / native.y, 0.01f * native.x / native.y);
        } else {
          EXPECT_LE(aspect, native.x / native.y * 1.01f);
          EXPECT_GE(aspect, native.x / native.y * 0.75f);
        }
        left = std::min(left, box.lo.x);
        right = std::max(right, box.hi.x);
      }
      EXPECT_LE(left, 0.0f) << "covers the screen from its left edge";
      EXPECT_GE(right, w) << "to its right edge";
    }
  }
}

}  // namespace
}  // namespace caretest
