#pragma once
// A tap area of the bird game (the left or the right half of the screen): each tap moves the bird one
// lane towards its side.

#include <memory>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/signal.h"

namespace vantrel {
class CGestureHandler;
}

namespace quenfold::bird {

class BirdGameController;

class BirdTap : public engine::Behaviour {
  QF_BEHAVIOUR(BirdTap)

 public:
  BirdTap();
  ~BirdTap() override;

  void Reflect(engine::Fields& f) override;
  void InitTapArea(BirdGameController& controller);

  bool m_isRight = false;  // authored: this area moves the bird right

 private:
  BirdGameController* m_controller = nullptr;
  std::unique_ptr<vantrel::CGestureHandler> m_tapHandler;
  engine::Connection m_tapConnection;
};

}  // namespace quenfold::bird
