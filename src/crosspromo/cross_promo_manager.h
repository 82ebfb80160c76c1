#pragma once
// The cross-promotion system: downloads a small list of the publisher's other games (a picture and a
// store link each) and their pictures, keeps the last accepted list, and shows the pictures on a
// banner at one screen edge and in a pop-up, in the scenes the content lists. Placement for a
// children's game: never on the screen a child sees at start (nothing shows before the first scene
// change), only in the listed scenes (never the menu unless listed), and a content switch
// (m_isActive) turns the whole system off. Without network it shows nothing and logs one line per
// attempt.

#include <memory>
#include <string>
#include <vector>

#include "core/system.h"
#include "crosspromo/promo_cycle.h"
#include "crosspromo/promo_pictures.h"
#include "engine/behaviour.h"
#include "engine/fields.h"

namespace vantrel {

class CrossPromoBanner;
class CrossPromoPersister;
class CrossPromoPopup;
class GamePersisters;

class CrossPromoManager : public engine::Behaviour, public ISystem {
  QF_BEHAVIOUR(CrossPromoManager)

 public:
  static constexpr const char* m_folderName = "crosspromo";

  CrossPromoManager();
  ~CrossPromoManager() override;
  void Reflect(engine::Fields& f) override;

  void InitSystem() override;
  void StartSystem(VantrelEngine& gameEngine) override;
  void UpdateSystem(float dt) override;
  void OnChangeScene(int index) override;

  void DownloadJson();
  void ShowBanner(float delay);
  void ShowPopup(float delay, bool isAnyScene = false);
  void SetAdsStatus(bool adStatus) { m_isSystemAdsOn = adStatus; }

  bool IsDownloading() const { return m_cycle && m_cycle->IsDownloading(); }
  CrossPromoPersister* Persister() const { return m_persister; }

  // Authored.
  bool m_isActive = false;
  std::string m_jsonUrlIOS;
  std::string m_jsonUrlAndroid;
  std::string m_jsonUrlSecondStore;  // the second store's build
  bool m_isSecondStoreBuild = false;
  int32_t m_loadJsonInterval = 3600;
  engine::Ref<CrossPromoBanner> m_banner;
  engine::Ref<CrossPromoPopup> m_popup;
  std::vector<int32_t> m_indexSceneBanner;
  std::vector<int32_t> m_indexScenePopup;

 private:
  void OnPicturesDone(bool failed, bool differentVersion);
  bool Listed(const std::vector<int32_t>& scenes) const;

  std::string m_jsonURL;
  bool m_hideAdText = false;
  int m_currentSceneIndex = 0;
  bool m_isGameStart = true;
  // Set at the first scene change after the start screen: nothing shows before it.
  bool m_leftStartScreen = false;
  bool m_isSystemAdsOn = false;
  bool m_started = false;
  GamePersisters* m_persisters = nullptr;
  CrossPromoPersister* m_persister = nullptr;
  std::unique_ptr<PromoCycle> m_cycle;
};

}  // namespace vantrel
