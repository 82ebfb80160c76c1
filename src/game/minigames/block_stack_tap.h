#pragma once
// The full-screen tap area of the block-stack game: every tap anywhere on it drops the block.

#include <memory>

#include "engine/behaviour.h"
#include "engine/signal.h"

namespace vantrel {
class CGestureHandler;
}

namespace quenfold::blockstack {

class BlockStackGameController;

class BlockStackTap : public engine::Behaviour {
  QF_BEHAVIOUR(BlockStackTap)

 public:
  BlockStackTap();
  ~BlockStackTap() override;

  void InitTapArea(BlockStackGameController& controller);

 private:
  std::unique_ptr<vantrel::CGestureHandler> m_tapHandler;
  engine::Connection m_tapConnection;
};

}  // namespace quenfold::blockstack
