// The real drawing room (content/scenes/drawing.json), played headless with scripted touches through
// the pointer dispatch as a child would: a crayon drawn across the paper on the easel leaves dots of
// its colour, another crayon its own, the sponge wipes with the paper's white; each goes back to the
// tray when let go. A drawing lasts one visit: after the map the paper is fresh. The screen is the
// reference canvas (640 x 1136), so a canvas position (x, y) is the screen point (320 + x, 568 + y).

#include <gtest/gtest.h>

#include <string>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/care_scene_app.h"
#include "pretend/components/drawing.h"

namespace caretest {
namespace {

using vantrel::pretend::PtdCanvas;

constexpr const char* kObjects = "Canvas/Main/Objects/";
constexpr const char* kMusicClip = QUENFOLD_CONTENT_DIR "/audio/bg_drawing.ogg";

engine::Vec2 Screen(engine::Vec2 canvas) {
  return {320.0f + canvas.x, 568.0f + canvas.y};
}

class DrawingPlay {
 public:
  explicit DrawingPlay(BathApp& t) : m_t(t) {}
  engine::Node* Obj(const std::string& path) { return m_t.N(std::string(kObjects) + path); }
  engine::Vec2 At(const std::string& path) {
    const engine::Vec2 s = Obj(path)->rect().WorldPosition();
    return {s.x - 320.0f, s.y - 568.0f};
  }
  PtdCanvas& Paper() { return *Obj("Paper")->GetBehaviour<PtdCanvas>(); }
  // The dots shown on the paper, and how many of them have the colour `c`.
  size_t Shown() {
    size_t n = 0;
    for (size_t i = 0; i < Paper().DotCount(); ++i) n += Paper().Dot(i)->node()->ActiveInHierarchy();
    return n;
  }
  size_t ShownOf(engine::Color c) {
    size_t n = 0;
    for (size_t i = 0; i < Paper().DotCount(); ++i) {
      const engine::Image* d = Paper().Dot(i);
      n += d->node()->ActiveInHierarchy() && d->color.r == c.r && d->color.g == c.g && d->color.b == c.b;
    }
    return n;
  }
  // Drags `tool` from its place along the canvas points, then lets go.
  void Stroke(const std::string& tool, std::initializer_list<engine::Vec2> canvasPoints, int frames) {
    std::vector<engine::Vec2> points{Screen(At(tool))};
    for (engine::Vec2 p : canvasPoints) points.push_back(Screen(p));
    m_t.input().Drag(m_t.Next(), points, frames);
    m_t.RunInput(40);
  }

 private:
  BathApp& m_t;
};

TEST(DrawingScene, CrayonsDrawInTheirColoursTheSpongeWipesAndThePaperIsFreshNextVisit) {
  BathApp t;
  t.Start("drawing");
  t.Frames(3);
  DrawingPlay room(t);
  EXPECT_TRUE(t.audio().IsClipPlaying(kMusicClip));
  EXPECT_EQ(room.Shown(), 0u);
  const engine::Color red{0.94f, 0.28f, 0.28f, 1.0f};
  const engine::Color green{0.24f, 0.7f, 0.38f, 1.0f};
  const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};

  const engine::Vec2 redHome = room.At("CrayonRed");
  room.Stroke("CrayonRed", {{-150, 100}, {-100, 300}, {100, 300}}, 60);
  const size_t reds = room.ShownOf(red);
  EXPECT_GE(reds, 10u);
  EXPECT_NEAR(room.At("CrayonRed").x, redHome.x, 0.5f) << "back in the tray";
  EXPECT_NEAR(room.At("CrayonRed").y, redHome.y, 0.5f);
  room.Stroke("CrayonGreen", {{-150, 0}, {150, 0}}, 40);
  EXPECT_GE(room.ShownOf(green), 8u);
  EXPECT_EQ(room.ShownOf(red), reds) << "green does not change the red line";
  EXPECT_GE(t.Plays("pop"), 2u);

  // The sponge rubs over the red line's top: white dots cover it.
  room.Stroke("Sponge", {{-100, 300}, {100, 300}}, 40);
  EXPECT_GE(room.ShownOf(white), 5u);
  EXPECT_GE(t.Plays("scrub"), 1u);

  // To the map and back: a fresh paper.
  t.input().Tap(t.Next(), Screen(room.At("ButtonHome")));
  t.RunInput(3);
  ASSERT_EQ(t.app().scenes().activeScene(), "map");
  t.input().Tap(t.Next(), t.N("Canvas/Main/Objects/DoorDrawing")->rect().WorldPosition());
  t.RunInput(3);
  ASSERT_EQ(t.app().scenes().activeScene(), "drawing");
  t.Frames(2);
  EXPECT_EQ(room.Shown(), 0u);
  EXPECT_NEAR(room.At("CrayonRed").x, redHome.x, 0.5f);
}

}  // namespace
}  // namespace caretest
