#pragma once
// Adapts the UI canvas of a pretend-play scene to the screen's aspect ratio, once, when the scene
// starts. On wide screens (height / width at most m_minAspectRatioToExpand) the main canvas switches
// to m_screenModeIphoneX, by default the canvas scaler's Expand mode, which fits the whole 640 x 1136
// reference area on screen; on very tall screens the main group is narrowed.

#include "core/scene_controller.h"
#include "engine/behaviour.h"
#include "engine/ui_elements.h"

namespace vantrel::pretend {

class PtdScreenController : public engine::Behaviour, public ISceneController {
  QF_BEHAVIOUR(PtdScreenController)

 public:
  static constexpr float kGameGroupWideScaleX = 1.11f;
  static constexpr float kThinAspectRatio = 2.17f;
  static constexpr float kThinScaleX = 0.95f;
  static constexpr engine::Vec2 kDefaultThinSize{524.0f, 1136.0f};

  void Reflect(engine::Fields& f) override;

  void InitSceneController(ISceneStarter& sceneStarter) override;
  void StartSceneController(ISceneStarter&) override {}
  void UpdateSceneController(float) override {}

  // The adaptation for a screen of this many pixels (InitSceneController uses the world's screen).
  void Adapt(engine::Vec2 screenSize);

  // Authored.
  engine::Ref<engine::CanvasScaler> m_mainScreenScaler;
  engine::ScreenMatchMode m_screenModeIphoneX = engine::ScreenMatchMode::Expand;
  engine::Ref<engine::RectMask> m_mainMask;
  engine::NodeRef m_gameMainGroup;
  float m_minAspectRatioToExpand = 1.5f;
  bool m_activeThinDeviceCheck = false;
  engine::NodeRef m_mainGroup;
  engine::Vec2 iphoneXSize{0.0f, 0.0f};  // (0, 0) means kDefaultThinSize
};

}  // namespace vantrel::pretend
