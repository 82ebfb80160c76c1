/*
 * Moves one block through its states and hands the outcome to the controller. ToMachine shows a
 * hidden block under the carrier, OnRelease lets it fall, and UpdateFalling either rests it on the
 * tower and calls OnStackDone or sends it bouncing, after which Reset hides it again. UpdateBlock
 * advances whichever state is current, and the face controller is told of the fall, the landing or
 * the bounce. A hidden node marks a block as free for reuse.
 */
#include "game/minigames/block.h"

#include <cmath>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/math_extensions.h"
#include "game/minigames/block_face_controller.h"
#include "game/minigames/block_machine.h"
#include "game/minigames/block_stack_game_controller.h"
#include "tween/tween_chainer.h"

namespace quenfold::blockstack {

namespace {
// Whether two rects under the same parent overlap (touching edges do not count), ignoring rotation:
// blocks fall upright; a bouncing one no longer meets the tower.
bool Overlaps(const engine::RectTransform& a, const engine::RectTransform& b) {
  // Twice the centre distance is compared with the summed sizes, taking anchored positions as
  // centres: two blocks 100 wide overlap at a distance of 99 but not at 100.
  const engine::Vec2 pa = a.anchoredPosition, pb = b.anchoredPosition;
  const engine::Vec2 sa = a.RectSize(), sb = b.RectSize();
  return std::fabs(pa.x - pb.x) * 2.0f < sa.x + sb.x && std::fabs(pa.y - pb.y) * 2.0f < sa.y + sb.y;
}
}  // namespace

// A placeholder seed: InitBlock gives every block a freshly seeded generator.
Block::Block() : m_rand(0) {}
Block::~Block() = default;

void Block::Reflect(engine::Fields& f) {
  f.Field("m_blockFace", m_blockFace);
  f.Field("m_content", m_content);
  f.Field("m_sprite", m_sprite);
}

void Block::InitBlock(BlockStackGameController& controller, int index) {
  m_controller = &controller;
  m_index = index;
  m_rand = vantrel::MathExtensions::GetRandom();
  m_tweener = std::make_unique<vantrel::CTweenChainer>(vantrel::TweenerType::Simultaneous);
  m_tweener->Add(node(), false);
  if (BlockFaceController* face = m_blockFace.get()) face->InitBlockFace(*this);
  Reset();
}

// Makes the block free again: GetNextBlock picks the first block whose node is inactive. The angle
// is cleared because bouncing has turned it.
void Block::Reset() {
  SetAnimState(kResting);
  SetPos(-1000.0f, -1000.0f);
  rect().localEulerAngles.z = 0.0f;
  node()->SetActive(false);
  m_rectTopBlock = nullptr;
  if (BlockFaceController* face = m_blockFace.get()) face->StopAll();
}

void Block::SetPos(float x, float y) {
  rect().anchoredPosition = {x, y};
}

void Block::ShowBlock() {
  if (engine::Image* content = m_content.get(); content && !m_sprite.empty())
    content->sprite = m_sprite[static_cast<size_t>(m_rand.Next(0, static_cast<int>(m_sprite.size())))];
  if (BlockFaceController* face = m_blockFace.get()) face->OnShowBlock();
  node()->SetActive(true);
}

void Block::ToMachine(BlockMachine& machine, float canvasHeight) {
  engine::Node* place = machine.m_blockPlace.get();
  // Reparented before SetPos, so that 0, 0 is measured from the carrying node.
  node()->SetParent(place ? place : machine.node(), true);
  m_bottomBorder = -canvasHeight / 2.0f;
  SetPos(0.0f, 0.0f);
  ShowBlock();
}

void Block::OnRelease(engine::Node& stackPlace, engine::RectTransform& topBlock) {
  if (m_animState != kResting) return;
  node()->SetParent(&stackPlace, true);
  SetAnimState(kFalling);
  m_rectTopBlock = &topBlock;
}

void Block::SetAnimState(int state) {
  if (state == m_animState) return;
  m_animState = state;
  switch (state) {
    case kResting:
      m_speedX = m_speedY = m_speedR = 0.0f;
      break;
    case kFalling:
      // UpdateFalling moves first and then takes off m_grav, so the speed runs -10, -40, -70 over
      // the first frames.
      m_speedY = -10.0f;
      if (BlockFaceController* face = m_blockFace.get()) face->SetFallFace();
      break;
    case kScrolling:
      if (!m_tweener || !m_tweener->PlayExistingTween("tw_moveup", [this] { SetAnimState(kResting); }))
        SetAnimState(kResting);
      break;
    case kBouncing:
      // Less 30 a frame, the upward speed falls below zero after 24 frames and the block starts to
      // drop.
      m_speedY = 700.0f;
      m_speedX = m_isBounceRight ? 300.0f : -300.0f;
      m_speedR = m_isBounceRight ? -2.0f : 2.0f;
      break;
    default:
      break;
  }
}

void Block::UpdateBlock(float dt) {
  if (BlockFaceController* face = m_blockFace.get()) face->UpdateBlockFace(dt);
  switch (m_animState) {
    case kFalling:
      UpdateFalling(dt);
      break;
    case kBouncing: {
      engine::Vec2& pos = rect().anchoredPosition;
      pos.y += m_speedY * dt;
      pos.x += m_speedX * dt;
      m_speedY -= m_grav;
      rect().localEulerAngles.z += m_speedR;
      if (IsOutOfBottom()) Reset();
      break;
    }
    case kScrolling:
    case kResting:
      // A resting block only has its landing squeeze to finish.
      if (m_tweener) m_tweener->Update(dt);
      break;
    default:
      break;
  }
}

void Block::UpdateFalling(float dt) {
  engine::Vec2& pos = rect().anchoredPosition;
  pos.y += m_speedY * dt;
  m_speedY -= m_grav;
  if (m_rectTopBlock && Overlaps(rect(), *m_rectTopBlock)) {
    const engine::Vec2 top = m_rectTopBlock->anchoredPosition;
    // With the tower's top at x 0, a block landing at 80 stacks and keeps that offset, from which
    // the next block is then measured; one at 90 bounces off to the right.
    if (std::fabs(pos.x - top.x) <= m_minDistance) {
      // Two blocks 100 high with the top at y 0 give a rest of 100; a block that has sunk to 92 in
      // this step is lifted back to 100.
      const float rest = top.y + m_rectTopBlock->Height() / 2.0f + rect().Height() / 2.0f;
      if (pos.y > rest) return;
      pos.y = rest;
      SetAnimState(kResting);
      // Must follow the change to kResting: OnStackDone can start the scroll, which puts this
      // block in kScrolling, and resting it afterwards would cancel that.
      if (m_controller) m_controller->OnStackDone(m_index);
      if (m_tweener) m_tweener->PlayExistingTween("tw_squeeze");
      if (BlockFaceController* face = m_blockFace.get()) face->SetStackFace();
      return;
    }
    if (m_controller) m_controller->OnBlockBounce();
    m_isBounceRight = pos.x > top.x;
    SetAnimState(kBouncing);
    if (BlockFaceController* face = m_blockFace.get()) face->SetBounceFace();
    return;
  }
  if (IsOutOfBottom()) Reset();
}

void Block::MovingUp(int) {
  SetAnimState(kScrolling);
}

bool Block::IsOutOfBottom() const {
  // A block is done once it has left the screen: 200 units (more than a block) below the bottom edge.
  return rect().anchoredPosition.y < m_bottomBorder - 200.0f;
}

}  // namespace quenfold::blockstack
