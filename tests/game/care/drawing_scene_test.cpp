// The real drawing room (content/scenes/drawing.json), played headless with scripted touches through
// the pointer dispatch as a child would: a crayon drawn across the paper on the easel leaves dots of
// its colour, another crayon its own, the sponge wipes the drawing away down to the paper; each goes
// back to the tray when let go. Stamps print their shapes where the paper is tapped, and the new-paper
// button gives a fresh sheet. A drawing lasts one visit: after the map the paper is fresh. The screen is the
// reference canvas (640 x 1136), so a canvas position (x, y) is the screen point (320 + x, 568 + y).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/care_scene_app.h"
#include "pretend/components/drawing.h"

namespace caretest {
namespace {

using vantrel::pretend::PtdCanvas;

constexpr const char* kMusicClip = QUENFOLD_CONTENT_DIR "/audio/bg_drawing.ogg";

constexpr float kLineTop = 320.0f;

class DrawingPlay : public SceneView {
 public:
  using SceneView::SceneView;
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
  room.Stroke("CrayonRed", {{-150, 100}, {-100, kLineTop}, {100, kLineTop}}, 60);
  const size_t reds = room.ShownOf(red);
  EXPECT_GE(reds, 10u);
  EXPECT_NEAR(room.At("CrayonRed").x, redHome.x, 0.5f) << "back in the tray";
  EXPECT_NEAR(room.At("CrayonRed").y, redHome.y, 0.5f);
  room.Stroke("CrayonGreen", {{-150, 50}, {150, 50}}, 40);
  EXPECT_GE(room.ShownOf(green), 8u);
  EXPECT_EQ(room.ShownOf(red), reds) << "green does not change the red line";
  EXPECT_GE(t.Plays("pop"), 2u);

  // The sponge rubs along the red line's top: the red there is gone, and nothing white is painted in
  // its place; the rest of the red line and the green line stay.
  const size_t greens = room.ShownOf(green);
  // From its shelf beside the paper down and round the right of the paper, so that only the red
  // line's top is rubbed.
  room.Stroke("Sponge", {{-250, -100}, {300, -100}, {300, kLineTop}, {100, kLineTop}, {-100, kLineTop}}, 50);
  EXPECT_EQ(room.ShownOf(white), 0u);
  EXPECT_LT(room.ShownOf(red), reds - 5);
  EXPECT_GT(room.ShownOf(red), 3u) << "the part of the line the sponge did not touch";
  EXPECT_EQ(room.ShownOf(green), greens);
  for (size_t i = 0; i < room.Paper().DotCount(); ++i) {
    const engine::Node* dot = room.Paper().Dot(i)->node();
    if (!dot->ActiveInHierarchy()) continue;
    const engine::Vec2 at = dot->rect().WorldPosition();
    EXPECT_FALSE(std::abs(at.y - Screen({0, kLineTop}).y) < 20.0f &&
                 std::abs(at.x - Screen({0, kLineTop}).x) < 80.0f)
        << "a dot left under the sponge's path at " << at.x << ", " << at.y;
  }
  EXPECT_GE(t.Plays("scrub"), 1u);
  // Wiped paper takes a crayon again.
  room.Stroke("CrayonGreen", {{-60, kLineTop}, {60, kLineTop}}, 30);
  EXPECT_GT(room.ShownOf(green), greens + 4);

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

// The stamps print on the paper where it is tapped (the star until another shape is picked), each
// with a thump; the new-paper button takes the prints and the crayon away and gives a fresh sheet.
TEST(DrawingScene, StampsPrintWhereThePaperIsTappedAndANewPaperClearsEverything) {
  BathApp t;
  t.Start("drawing");
  t.Frames(3);
  DrawingPlay room(t);
  auto prints = [&](const std::string& shape) {
    std::vector<engine::Vec2> at;
    engine::Node* area = room.Obj("Paper/Prints");
    for (size_t i = 0; i < area->ChildCount(); ++i) {
      engine::Node* p = area->Child(i);
      const auto* image = p->GetBehaviour<engine::Image>();
      if (p->ActiveInHierarchy() && image->sprite == "sprites/drawing/print_" + shape)
        at.push_back(p->rect().WorldPosition());
    }
    return at;
  };
  auto tapPaper = [&](engine::Vec2 canvas) {
    t.input().Tap(t.Next(), Screen(canvas));
    t.RunInput(10);
  };
  tapPaper({-100, 300});
  ASSERT_EQ(prints("star").size(), 1u);
  EXPECT_NEAR(prints("star")[0].x, Screen({-100, 300}).x, 1.0f);
  EXPECT_NEAR(prints("star")[0].y, Screen({-100, 300}).y, 1.0f);
  // The picked stamp is marked by the ring behind it.
  EXPECT_NEAR(room.At("StampPicked").x, room.At("StampStar").x, 0.5f);
  t.input().Tap(t.Next(), Screen(room.At("StampHeart")));
  t.RunInput(30);
  EXPECT_NEAR(room.At("StampPicked").x, room.At("StampHeart").x, 0.5f);
  EXPECT_NEAR(room.At("StampPicked").y, room.At("StampHeart").y, 0.5f);
  tapPaper({100, 100});
  tapPaper({0, 200});
  EXPECT_EQ(prints("star").size(), 1u);
  EXPECT_EQ(prints("heart").size(), 2u);
  EXPECT_EQ(t.Plays("drawing_stamp"), 3u);
  room.Stroke("CrayonBlue", {{-150, 150}, {150, 150}}, 30);
  ASSERT_GT(room.Shown(), 5u);

  t.input().Tap(t.Next(), Screen(room.At("NewPaper")));
  t.RunInput(30);
  EXPECT_EQ(room.Shown(), 0u);
  EXPECT_TRUE(prints("star").empty());
  EXPECT_TRUE(prints("heart").empty());
  EXPECT_EQ(t.Plays("paper_open"), 1u);
  // The fresh sheet is drawn and stamped on as before.
  room.Stroke("CrayonBlue", {{-150, 150}, {150, 150}}, 30);
  EXPECT_GT(room.Shown(), 5u);
  tapPaper({50, 350});
  EXPECT_EQ(prints("heart").size(), 1u);
}

// Little surprises around the room: each answers one tap with a sound and a motion, is big enough
// for a small finger, and sits clear of the bottom strip where a resting wrist touches.
TEST(DrawingScene, SurprisesAnswerATapWithASoundAndAMotion) {
  BathApp t;
  t.Start("drawing");
  t.Frames(3);
  DrawingPlay room(t);
  struct Surprise {
    const char* object;
    const char* sound;
  };
  for (const Surprise& s : {Surprise{"SunPicture", "drawing_twinkle"}, Surprise{"Bird", "doctor_tweet"},
                            Surprise{"Cat", "drawing_meow"}, Surprise{"PaintPot", "drawing_blop"},
                            Surprise{"BrushJar", "doctor_rattle"}}) {
    const engine::RectTransform& rect = room.Obj(s.object)->rect();
    EXPECT_GE(std::min(rect.Width(), rect.Height()), 75.0f) << s.object;
    EXPECT_GT(rect.WorldPosition().y - rect.Height() / 2, 150.0f) << s.object;
    const size_t before = t.Plays(s.sound);
    const engine::Vec2 pos = rect.anchoredPosition;
    t.input().Tap(t.Next(), rect.WorldPosition());
    float moved = 0.0f;
    for (int f = 0; f < 20; ++f) {
      t.Frames(1);
      moved = std::max({moved, std::abs(rect.anchoredPosition.x - pos.x),
                        std::abs(rect.anchoredPosition.y - pos.y), std::abs(rect.localEulerAngles.z) * 4.0f,
                        std::abs(rect.localScale.x - 1.0f) * 100.0f});
    }
    EXPECT_EQ(t.Plays(s.sound), before + 1) << s.object;
    EXPECT_GT(moved, 5.0f) << s.object;
    t.Frames(90);
    EXPECT_NEAR(rect.anchoredPosition.y, pos.y, 0.5f) << s.object << " comes to rest where it was";
  }
  EXPECT_EQ(room.Shown(), 0u) << "no surprise draws on the paper";
}

}  // namespace
}  // namespace caretest
