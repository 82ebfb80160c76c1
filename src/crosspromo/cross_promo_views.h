#pragma once
// The views of the cross-promotion system: a banner with a row (or column) of icon slots at one edge
// of the screen, which slides in, and a pop-up with one large icon, which fades in. An icon opens its
// game's store link when tapped. Pictures come from the system's cache; a game whose picture is not
// cached is not shown.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/signal.h"
#include "engine/ui_elements.h"
#include "foundation/random.h"
#include "foundation/timer.h"

namespace engine {
class AlphaGroup;
}

namespace vantrel {

class CGestureHandler;
class CTweenChainer;
class CTweenFade;
class CTweenMove;
class CrossPromoPersister;
class PromoPictures;

class ICrossPromoView {
 public:
  virtual ~ICrossPromoView() = default;
  virtual bool IsVisible() const = 0;
  virtual void InitView(CrossPromoPersister& persister, const PromoPictures& pictures, bool hideAdText) = 0;
  virtual void Show(float delay) = 0;
  virtual void Hide() = 0;
  virtual void UpdateView(float dt) = 0;
  virtual void OnIconPress() = 0;
};

// One icon: a picture that opens its link when tapped.
class CrossPromoIcon : public engine::Behaviour {
  QF_BEHAVIOUR(CrossPromoIcon)

 public:
  CrossPromoIcon();
  ~CrossPromoIcon() override;
  void Reflect(engine::Fields& f) override;

  void InitIcon(ICrossPromoView& controller);
  void SetIcon(const std::string& sprite, const std::string& url);
  void OnPress();
  const std::string& Url() const { return m_url; }

  engine::Ref<engine::Image> m_image;  // authored

 protected:
  ICrossPromoView* m_controller = nullptr;
  std::string m_url;

 private:
  std::unique_ptr<CGestureHandler> m_gestures;
  engine::Connection m_tap;
};

// A banner slot: its icon shakes now and then ("tw_shake1" / "tw_shake2") while the banner shows.
class BannerIcon final : public CrossPromoIcon {
  QF_BEHAVIOUR(BannerIcon)

 public:
  BannerIcon();
  ~BannerIcon() override;
  void Reflect(engine::Fields& f) override;

  void InitBannerIcon(ICrossPromoView& controller, bool hideAdText);
  void StartDelayAnimation();
  void UpdateIcon(float dt);

  engine::NodeRef m_adText;  // authored: a label over the icon

 private:
  void StartAnimation();
  std::optional<Timer> m_timer;
  std::unique_ptr<CTweenChainer> m_moveTween;
  Random m_rand{0};
};

class PopupIcon final : public CrossPromoIcon {
  QF_BEHAVIOUR(PopupIcon)
};

class CrossPromoBanner final : public engine::Behaviour, public ICrossPromoView {
  QF_BEHAVIOUR(CrossPromoBanner)

 public:
  enum class Position : int32_t { top = 0, bottom = 1, left = 2, right = 3 };
  static constexpr float m_viewThick = 100.0f;

  CrossPromoBanner();
  ~CrossPromoBanner() override;
  void Reflect(engine::Fields& f) override;

  bool IsVisible() const override;
  void InitView(CrossPromoPersister& persister, const PromoPictures& pictures, bool hideAdText) override;
  void Show(float delay) override;
  void Hide() override;
  void UpdateView(float dt) override;
  void OnIconPress() override {}
  void RefreshIcons();

  // Authored.
  Position m_position = Position::bottom;
  std::vector<engine::Ref<BannerIcon>> m_icons;

 private:
  void InitPosition();
  void ShowNow();
  void RepositionIcons(size_t count);

  CrossPromoPersister* m_persister = nullptr;
  const PromoPictures* m_pictures = nullptr;
  std::optional<Timer> m_timer;
  engine::Vec2 m_showPos, m_hidePos;
  std::unique_ptr<CTweenChainer> m_tweens;
  std::unique_ptr<CTweenMove> m_tweenShow;
};

class CrossPromoPopup final : public engine::Behaviour, public ICrossPromoView {
  QF_BEHAVIOUR(CrossPromoPopup)

 public:
  CrossPromoPopup();
  ~CrossPromoPopup() override;
  void Reflect(engine::Fields& f) override;

  bool IsVisible() const override;
  void InitView(CrossPromoPersister& persister, const PromoPictures& pictures, bool hideAdText) override;
  void Show(float delay) override;
  void Hide() override;
  void UpdateView(float dt) override;
  void OnIconPress() override;
  // Bound to the pop-up's close button.
  void OnClose();
  void RefreshIcon();
  int IndexPopup() const { return m_indexPopup; }

  engine::Ref<PopupIcon> m_icon;  // authored

 private:
  void ShowNow();
  CrossPromoPersister* m_persister = nullptr;
  const PromoPictures* m_pictures = nullptr;
  std::optional<Timer> m_timer;
  engine::AlphaGroup* m_alphaGroup = nullptr;
  std::unique_ptr<CTweenChainer> m_tweens;
  std::unique_ptr<CTweenFade> m_tweenShow;
  int m_indexPopup = 0;
};

std::span<const engine::EnumEntry> EnumEntriesOf(CrossPromoBanner::Position);

// Brings the root of `node` (the engine object) to the end of the world's roots, so a view shown over
// a scene is drawn last and hit first.
void BringRootToFront(engine::Node& node);

}  // namespace vantrel
