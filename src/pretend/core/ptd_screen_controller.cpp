#include "pretend/core/ptd_screen_controller.h"

#include "engine/node.h"
#include "engine/world.h"
#include "foundation/ui_rect_extensions.h"

namespace vantrel::pretend {

void PtdScreenController::Reflect(engine::Fields& f) {
  f.Field("m_mainScreenScaler", m_mainScreenScaler);
  f.Field("m_screenModeIphoneX", m_screenModeIphoneX);
  f.Field("m_mainMask", m_mainMask);
  f.Field("m_gameMainGroup", m_gameMainGroup);
  f.Field("m_minAspectRatioToExpand", m_minAspectRatioToExpand);
  f.Field("m_activeThinDeviceCheck", m_activeThinDeviceCheck);
  f.Field("m_mainGroup", m_mainGroup);
  f.Field("iphoneXSize", iphoneXSize);
}

void PtdScreenController::InitSceneController(ISceneStarter&) {
  if (engine::World* w = world()) Adapt(w->screenSize());
}

void PtdScreenController::Adapt(engine::Vec2 screenSize) {
  // A degenerate screen (zero width) gives an infinite ratio: treated as very tall, never as wide.
  const float r = screenSize.y / screenSize.x;
  if (m_mainScreenScaler) {
    if (m_mainMask) m_mainMask->SetEnabled(true);
    if (r <= m_minAspectRatioToExpand) {
      m_mainScreenScaler->matchMode = m_screenModeIphoneX;
      // The canvas follows its mode from the scaler's next placement; place it now so the scene's
      // first frame is already laid out for this screen.
      m_mainScreenScaler->Apply();
      if (m_gameMainGroup) UiRectExtensions::SetScale(m_gameMainGroup->rect(), {kGameGroupWideScaleX, 1.0f});
    }
  }
  if (m_activeThinDeviceCheck) {
    if (iphoneXSize.x == 0.0f) iphoneXSize = kDefaultThinSize;
    if (r > kThinAspectRatio && m_mainGroup) {
      UiRectExtensions::SetSize(m_mainGroup->rect(), iphoneXSize);
      UiRectExtensions::SetScale(m_mainGroup->rect(), {kThinScaleX, 1.0f});
    }
  }
}

}  // namespace vantrel::pretend
