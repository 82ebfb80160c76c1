#pragma once
// A UI canvas in a bare world with the engine's real pointer dispatch: tests build nodes under the
// canvas and feed frames of pointer samples through engine::Input::Process.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/backend.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/ui_elements.h"
#include "engine/world.h"

namespace uitest {

inline engine::PointerSample Down(engine::Vec2 p, int id = 0) {
  return {id, engine::PointerPhase::Down, p};
}
inline engine::PointerSample Move(engine::Vec2 p, int id = 0) {
  return {id, engine::PointerPhase::Move, p};
}
inline engine::PointerSample Up(engine::Vec2 p, int id = 0) {
  return {id, engine::PointerPhase::Up, p};
}

// A portrait canvas. With the default screen (the reference resolution) canvas units are pixels and
// the canvas centre sits at screen (320, 568); SetScreen(1280, 2272) gives a root scale of 2.
class CanvasFixture : public ::testing::Test {
 protected:
  engine::World world;
  engine::Input input;
  engine::Node* canvas = nullptr;

  void SetUp() override {
    world.SetScreenSize({640.0f, 1136.0f});
    canvas = world.CreateRoot("Canvas");
    canvas->AddBehaviour<engine::CanvasScaler>();
  }

  void SetScreen(engine::Vec2 size) {
    world.SetScreenSize(size);
    canvas->GetBehaviour<engine::CanvasScaler>()->Apply();
  }

  engine::Node* AddNode(engine::Node* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size) {
    engine::Node* n = parent->AddChild(name);
    n->rect().anchoredPosition = pos;
    n->rect().sizeDelta = size;
    return n;
  }
  // A node whose image catches touches, so the dispatcher can hit it.
  engine::Node* AddImage(engine::Node* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size) {
    engine::Node* n = AddNode(parent, name, pos, size);
    n->AddBehaviour<engine::Image>();
    return n;
  }

  // The screen point of a canvas position.
  engine::Vec2 Screen(engine::Vec2 canvasPos) const { return canvas->rect().WorldMatrix().Apply(canvasPos); }

  // One frame of pointer samples, in screen pixels.
  void Frame(std::initializer_list<engine::PointerSample> samples) {
    engine::InputFrame f;
    f.pointers.assign(samples.begin(), samples.end());
    input.Process(world, f);
  }
};

}  // namespace uitest
