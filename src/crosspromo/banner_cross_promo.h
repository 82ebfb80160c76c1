#pragma once
// The banner cross-promotion system: one game at a time on a strip, the next game at each scene change
// (or on a timer), in every scene except the listed ones. Placement for a children's game as in the
// cross-promotion system: nothing before the first scene change, and the content switch turns it off.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/system.h"
#include "crosspromo/cross_promo_views.h"
#include "crosspromo/promo_cycle.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "foundation/timer.h"

namespace vantrel {

class BannerCrossPromoPersister;
class BannerCrossPromoView;

class BannerCrossPromoIcon final : public CrossPromoIcon {
  QF_BEHAVIOUR(BannerCrossPromoIcon)
};

class BannerCrossPromoView final : public engine::Behaviour, public ICrossPromoView {
  QF_BEHAVIOUR(BannerCrossPromoView)

 public:
  void Reflect(engine::Fields& f) override;
  bool IsVisible() const override;
  void InitView(CrossPromoPersister&, const PromoPictures&, bool) override {}
  void InitBannerView(BannerCrossPromoPersister& persister, const PromoPictures& pictures);
  void Show(float delay) override;
  void Hide() override;
  void UpdateView(float dt) override;
  void OnIconPress() override {}
  void RefreshIcon();
  void NextImage();
  int IndexImage() const { return m_indexImage; }

  engine::Ref<BannerCrossPromoIcon> m_icon;  // authored

 private:
  void ShowNow();
  BannerCrossPromoPersister* m_persister = nullptr;
  const PromoPictures* m_pictures = nullptr;
  std::optional<Timer> m_timer;
  int m_indexImage = -1;
};

class BannerCrossPromoManager : public engine::Behaviour, public ISystem {
  QF_BEHAVIOUR(BannerCrossPromoManager)

 public:
  static constexpr const char* m_folderName = "bannercrosspromo";

  BannerCrossPromoManager();
  ~BannerCrossPromoManager() override;
  void Reflect(engine::Fields& f) override;

  void InitSystem() override {}
  void StartSystem(VantrelEngine& gameEngine) override;
  void UpdateSystem(float dt) override;
  void OnChangeScene(int index) override;

  bool IsActive() const;
  void DownloadJson();
  bool ShowBanner(float delay);
  void ResetBannerChangeTimer();
  void SetAdsStatus(bool adStatus) { m_isSystemAdsOn = adStatus; }
  BannerCrossPromoPersister* Persister() const { return m_persister; }

  // Authored.
  bool m_isActive = false;
  bool m_onScreenTop = false;
  float m_scale = 0.0f;
  std::string m_jsonUrlIOS;
  std::string m_jsonUrlAndroid;
  std::string m_jsonUrlSecondStore;
  bool m_isSecondStoreBuild = false;
  int32_t m_loadJsonInterval = 3600;
  bool m_changeBannerBasedOnInterval = false;
  int32_t m_bannerChangeInterval = 30;
  engine::Ref<BannerCrossPromoView> m_bannerView;
  std::vector<int32_t> m_hideIndexSceneBanner;

 private:
  void Log(const std::string& text) const;
  void OnPicturesDone(bool failed, bool differentVersion);

  std::string m_jsonURL;
  bool m_urlChosen = false;
  std::optional<Timer> m_changeBannerTimer;
  int m_currentSceneIndex = 0;
  bool m_isGameStart = true;
  // Set at the first scene change after the start screen: nothing shows before it.
  bool m_leftStartScreen = false;
  bool m_isSystemAdsOn = true;
  BannerCrossPromoPersister* m_persister = nullptr;
  std::unique_ptr<PromoCycle> m_cycle;
};

}  // namespace vantrel
