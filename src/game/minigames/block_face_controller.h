#pragma once
// The faces of one block in the block-stack game. Six reaction faces and an idle face are child
// nodes; face n plays its tween "tw_face" + n and, when that ends, the idle face comes back and the
// next idle reaction is scheduled after a random delay. The block asks for a reaction when it falls,
// lands or bounces off.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "foundation/random.h"
#include "foundation/timer.h"

namespace vantrel {
class CTweenChainer;
}

namespace quenfold::blockstack {

class Block;

class BlockFaceController : public engine::Behaviour {
  QF_BEHAVIOUR(BlockFaceController)

 public:
  static constexpr int m_faceNormal = 0;
  static constexpr int m_faceWow = 1;
  static constexpr int m_faceLaugh = 2;
  static constexpr int m_faceSmile = 3;
  static constexpr int m_faceMakeFun = 4;
  static constexpr int m_faceCrazy = 5;

  BlockFaceController();
  ~BlockFaceController() override;

  void Reflect(engine::Fields& f) override;

  void InitBlockFace(Block& block);
  void UpdateBlockFace(float dt);

  // Face `faceTween` at once (the previous one stopped), or after a whole number of seconds drawn
  // from [minDelay, maxDelay). A negative face changes nothing.
  void SetNextFaceTween(int faceTween);
  void SetNextFaceTween(int faceTween, int minDelay, int maxDelay);

  void SetFallFace();
  void SetStackFace();
  void SetBounceFace();
  void SetNextIdleFace();
  void OnShowBlock();

  void PlayNextFaceTween();
  void StopPrevFaceTween();
  void StopAll();
  void SetFaceVisibility(int index, bool isVisible);
  void SetFaceIdleVisibility(bool isVisible);

  int NextFace() const { return m_nextFaceTween; }
  int LastFace() const { return m_lastFaceTween; }
  bool HasPendingFace() const { return m_timerTweenFace.has_value(); }

  // Authored.
  std::vector<engine::NodeRef> m_faces;  // six faces, indexed by face number
  engine::NodeRef m_faceIdle;

 private:
  int Roll() { return m_rand.Next(1, 100); }  // 1 to 99

  Block* m_block = nullptr;
  int m_nextFaceTween = -1;
  int m_lastFaceTween = -1;
  uint32_t m_facePlay = 0;  // counts face plays and stops, so a stale completion is ignored
  std::optional<vantrel::Timer> m_timerTweenFace;
  std::unique_ptr<vantrel::CTweenChainer> m_tweener;
  vantrel::Random m_rand;
};

}  // namespace quenfold::blockstack
