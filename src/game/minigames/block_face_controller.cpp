/*
 * Shows one reaction face at a time in place of an idle face. A request is stored in
 * m_nextFaceTween and played at once or when m_timerTweenFace runs out in UpdateBlockFace; playing
 * moves it to m_lastFaceTween, and the end of its tween brings back the idle face and rolls for
 * the next one. InitBlockFace must come first, since without a tweener a face is hidden again as
 * soon as it is shown.
 */
#include "game/minigames/block_face_controller.h"

#include <string>

#include "engine/node.h"
#include "foundation/math_extensions.h"
#include "tween/tween_chainer.h"

namespace quenfold::blockstack {

namespace {
std::string FaceTweenName(int face) {
  return "tw_face" + std::to_string(face);
}
}  // namespace

// A placeholder seed: InitBlockFace gives every face controller a freshly seeded generator.
BlockFaceController::BlockFaceController() : m_rand(0) {}
BlockFaceController::~BlockFaceController() = default;

void BlockFaceController::Reflect(engine::Fields& f) {
  f.Field("m_faces", m_faces);
  f.Field("m_faceIdle", m_faceIdle);
}

void BlockFaceController::InitBlockFace(Block& block) {
  m_block = &block;
  m_rand = vantrel::MathExtensions::GetRandom();
  m_tweener = std::make_unique<vantrel::CTweenChainer>(vantrel::TweenerType::Simultaneous);
  m_tweener->Add(node(), true);
  StopAll();
}

void BlockFaceController::UpdateBlockFace(float dt) {
  if (m_tweener) m_tweener->Update(dt);
  if (m_timerTweenFace && !m_timerTweenFace->UpdateTimer(dt)) {
    // Cleared before playing: a face without its tween ends inside PlayNextFaceTween and may set a
    // new timer, which a later reset would lose.
    m_timerTweenFace.reset();
    StopPrevFaceTween();
    PlayNextFaceTween();
  }
}

void BlockFaceController::SetNextFaceTween(int faceTween) {
  if (faceTween < 0) return;
  m_nextFaceTween = faceTween;
  StopPrevFaceTween();
  PlayNextFaceTween();
}

void BlockFaceController::SetNextFaceTween(int faceTween, int minDelay, int maxDelay) {
  if (faceTween < 0) return;
  m_nextFaceTween = faceTween;
  m_timerTweenFace.emplace(static_cast<float>(m_rand.Next(minDelay, maxDelay)));
}

void BlockFaceController::SetFallFace() {
  // StopAll also drops a waiting idle reaction. Its timer would otherwise fire during the new
  // face, hide it and find no next face to play.
  StopAll();
  SetNextFaceTween(Roll() <= 50 ? m_faceWow : m_faceLaugh);
}

void BlockFaceController::SetStackFace() {
  StopAll();
  const int r = Roll();
  SetNextFaceTween(r <= 30 ? m_faceLaugh : r <= 60 ? m_faceSmile : m_faceMakeFun);
}

void BlockFaceController::SetBounceFace() {
  StopAll();
  const int r = Roll();
  if (r <= 50)
    SetNextFaceTween(m_faceCrazy);
  else if (r <= 90)
    SetNextFaceTween(m_faceMakeFun);
  // otherwise the idle face stays
}

// A roll of 91 to 99 gives -1, which schedules nothing, so the idle face then stays until another
// reaction is asked for. Otherwise the delay is 1 to 6 whole seconds, as the upper bound is left
// out.
void BlockFaceController::SetNextIdleFace() {
  const int r = Roll();
  const int face = r <= 60   ? m_faceNormal
                   : r <= 70 ? m_faceSmile
                   : r <= 80 ? m_faceLaugh
                   : r <= 90 ? m_faceMakeFun
                             : -1;
  SetNextFaceTween(face, 1, 7);
}

void BlockFaceController::OnShowBlock() {
  SetNextFaceTween(m_faceNormal, 0, 2);
}

void BlockFaceController::PlayNextFaceTween() {
  const int face = m_nextFaceTween;
  if (face < 0) return;
  SetFaceVisibility(face, true);
  SetFaceIdleVisibility(false);
  m_lastFaceTween = face;
  // Cleared before the tween starts, because done can run at once and store the next idle face
  // here.
  m_nextFaceTween = -1;
  // A stopped face tween still calls back on the next update; only the face playing now may end.
  const uint32_t play = ++m_facePlay;
  auto done = [this, face, play] {
    if (play != m_facePlay) return;
    SetFaceVisibility(face, false);
    SetFaceIdleVisibility(true);
    SetNextIdleFace();
  };
  // A face without its tween shows for no time at all: straight back to idle.
  if (!m_tweener || !m_tweener->PlayExistingTween(FaceTweenName(face), done)) done();
}

void BlockFaceController::StopPrevFaceTween() {
  const int face = m_lastFaceTween;
  if (face < 0) return;
  SetFaceVisibility(face, false);
  // If play 5 was running, this makes the count 6, so the done of play 5 no longer matches and
  // cannot end a newer face.
  ++m_facePlay;
  if (m_tweener) m_tweener->StopTween(FaceTweenName(face));
}

void BlockFaceController::StopAll() {
  ++m_facePlay;
  if (m_tweener) m_tweener->Stop();
  m_timerTweenFace.reset();
  // Hidden before the two indices are cleared, as they tell which faces to hide; SetFaceVisibility
  // ignores -1.
  SetFaceVisibility(m_lastFaceTween, false);
  SetFaceVisibility(m_nextFaceTween, false);
  SetFaceIdleVisibility(true);
  m_lastFaceTween = -1;
  m_nextFaceTween = -1;
}

void BlockFaceController::SetFaceVisibility(int index, bool isVisible) {
  if (index < 0 || static_cast<size_t>(index) >= m_faces.size()) return;
  if (engine::Node* face = m_faces[static_cast<size_t>(index)].get()) face->SetActive(isVisible);
}

void BlockFaceController::SetFaceIdleVisibility(bool isVisible) {
  if (engine::Node* idle = m_faceIdle.get()) idle->SetActive(isVisible);
}

}  // namespace quenfold::blockstack
