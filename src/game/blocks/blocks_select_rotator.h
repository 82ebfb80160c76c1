#pragma once
// The rotation button of the blocks puzzle and the charges it holds: a crown that reaches it adds a
// charge (with a pulse); a tap spends one to put the tray into rotate mode, once per mode.

#include <memory>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/signal.h"
#include "engine/ui_elements.h"

namespace vantrel {
class CGestureHandler;
class TweenScale;
}  // namespace vantrel

namespace quenfold::blocks {

class BlocksSelect;

class BlocksSelectRotator : public engine::Behaviour {
  QF_BEHAVIOUR(BlocksSelectRotator)

 public:
  BlocksSelectRotator();
  ~BlocksSelectRotator() override;

  void Reflect(engine::Fields& f) override;

  void InitRotator(BlocksSelect& select);
  void Add();
  bool CanRotate() const { return m_count > 0; }
  void UpdateCount(int delta);
  void UpdateRotator(float dt);
  void OnTap();
  int Count() const { return m_count; }

  // Authored.
  engine::Ref<engine::Image> m_imgGauge;
  engine::Ref<engine::Text> m_txtCount;
  engine::Ref<vantrel::TweenScale> m_tweenScale;

 private:
  BlocksSelect* m_select = nullptr;
  int m_count = 0;
  std::unique_ptr<vantrel::CGestureHandler> m_gestures;
  engine::Connection m_tapConnection;
};

}  // namespace quenfold::blocks
