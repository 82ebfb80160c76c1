/*
 * Decides when the banner and the pop-up appear and keeps their list up to date. StartSystem finds
 * the persister, builds the PromoCycle, initialises both views and asks for the first list. Each
 * later scene change hides the views, asks for a list again and starts delayed shows, which
 * UpdateSystem counts down along with the cycle. When the pictures are done, OnPicturesDone passes
 * the result to the persister and refreshes the views. m_started is set only once the persister
 * and the cycle exist, so the methods that use them test it first.
 */
#include "crosspromo/cross_promo_manager.h"

#include <algorithm>

#include "core/game_persisters.h"
#include "core/vantrel_engine.h"
#include "crosspromo/cross_promo_views.h"
#include "crosspromo/promo_persister.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"

namespace vantrel {

namespace {
const char* kPrefix = "cross promo : ";
}  // namespace

CrossPromoManager::CrossPromoManager() = default;
CrossPromoManager::~CrossPromoManager() = default;

void CrossPromoManager::Reflect(engine::Fields& f) {
  f.Field("m_isActive", m_isActive);
  f.Field("m_jsonUrlIOS", m_jsonUrlIOS);
  f.Field("m_jsonUrlAndroid", m_jsonUrlAndroid);
  f.Field("m_jsonUrlSecondStore", m_jsonUrlSecondStore);
  f.Field("m_isSecondStoreBuild", m_isSecondStoreBuild);
  f.Field("m_loadJsonInterval", m_loadJsonInterval);
  f.Field("m_banner", m_banner);
  f.Field("m_popup", m_popup);
  f.Field("m_indexSceneBanner", m_indexSceneBanner);
  f.Field("m_indexScenePopup", m_indexScenePopup);
}

void CrossPromoManager::InitSystem() {
  // Set before any StartSystem runs, so a SetAdsStatus call from another system's start is not
  // overwritten here.
  m_isSystemAdsOn = true;
}

void CrossPromoManager::StartSystem(VantrelEngine& gameEngine) {
  if (!m_isActive) return;
  m_jsonURL = m_isSecondStoreBuild ? m_jsonUrlSecondStore : m_jsonUrlAndroid;
  m_hideAdText = m_isSecondStoreBuild;
  m_persisters = gameEngine.GetSystem<GamePersisters>();
  m_persister = m_persisters ? m_persisters->GetPersister<CrossPromoPersister>() : nullptr;
  if (!m_persister) {
    engine::Log::Warning(std::string(kPrefix) + "no CrossPromoPersister is running; the system stays off");
    m_isActive = false;
    return;
  }
  // An empty scene list means build index 0 alone, not every scene.
  if (m_indexSceneBanner.empty()) m_indexSceneBanner.push_back(0);
  if (m_indexScenePopup.empty()) m_indexScenePopup.push_back(0);
  PromoCycle::Hooks hooks;
  hooks.parse = [this](std::string_view body, std::string& error) {
    return m_persister->SetDownloadedData(body, error);
  };
  hooks.rounds = [this] {
    return std::vector<PromoCycle::Round>{
        {"banner", &m_persister->DownloadedData().banners, &m_persister->StoredData().banners},
        {"popup", &m_persister->DownloadedData().popups, &m_persister->StoredData().popups}};
  };
  hooks.onListFailed = [this] { m_persister->OnLoadFailed(); };
  // A list that cannot be parsed is not reported to the persister; OnLoadFailed is called only for
  // a failed list download or failed pictures.
  hooks.onParseFailed = [] {};
  hooks.onPicturesDone = [this](bool failed, bool different) { OnPicturesDone(failed, different); };
  m_cycle = std::make_unique<PromoCycle>(PromoLogStyle{kPrefix, "", kPrefix, false, true},
                                         PromoPictures(m_folderName), std::move(hooks));
  // Must be set before DownloadJson below, which returns at once while it is false.
  m_started = true;
  if (CrossPromoBanner* banner = m_banner.get())
    banner->InitView(*m_persister, m_cycle->Pictures(), m_hideAdText);
  if (CrossPromoPopup* popup = m_popup.get())
    popup->InitView(*m_persister, m_cycle->Pictures(), m_hideAdText);
  // Nothing shows on the screen a child sees at start: the first show waits for a scene change.
  DownloadJson();
  if (!m_isSystemAdsOn) {
    if (m_popup) m_popup->Hide();
    if (m_banner) m_banner->Hide();
  }
}

bool CrossPromoManager::Listed(const std::vector<int32_t>& scenes) const {
  return std::find(scenes.begin(), scenes.end(), m_currentSceneIndex) != scenes.end();
}

void CrossPromoManager::ShowBanner(float delay) {
  CrossPromoBanner* banner = m_banner.get();
  if (!m_started || !m_isActive || !m_isSystemAdsOn || !banner) return;
  // When the scene or the list does not allow the banner, it is actively hidden, which also
  // cancels a pending show.
  if (m_leftStartScreen && Listed(m_indexSceneBanner) && !m_persister->StoredData().banners.empty())
    banner->Show(delay);
  else
    banner->Hide();
}

void CrossPromoManager::ShowPopup(float delay, bool isAnyScene) {
  CrossPromoPopup* popup = m_popup.get();
  if (!m_started || !m_isActive || !popup || !m_leftStartScreen) return;
  // isAnyScene skips only the scene list. The start screen, the ads status and an empty list still
  // prevent the pop-up, and unlike ShowBanner a refusal hides nothing.
  if ((Listed(m_indexScenePopup) || isAnyScene) && !m_persister->StoredData().popups.empty() &&
      m_isSystemAdsOn)
    popup->Show(delay);
}

void CrossPromoManager::OnChangeScene(int index) {
  if (!m_started || !m_isActive) return;
  if (m_isGameStart) {  // the start screen's own load
    m_isGameStart = false;
    return;
  }
  m_leftStartScreen = true;
  // Has to be stored before the shows below, because Listed compares against it.
  m_currentSceneIndex = index;
  // The views belong to the scene they were shown over.
  if (m_banner) m_banner->Hide();
  // Hiding also clears a countdown left from the previous scene. Otherwise Show would ignore the
  // new request: with 1.5 of 2 seconds gone, the view would appear 0.5 seconds after the change.
  if (m_popup) m_popup->Hide();
  DownloadJson();
  ShowBanner(2.0f);
  ShowPopup(2.0f, false);
}

void CrossPromoManager::UpdateSystem(float dt) {
  if (!m_started || !m_isActive) return;
  if (engine::App* application = app()) m_cycle->Update(*application);
  // The views are updated even while hidden, because the countdown that will show them runs in
  // UpdateView.
  if (CrossPromoBanner* banner = m_banner.get()) banner->UpdateView(dt);
  if (CrossPromoPopup* popup = m_popup.get()) popup->UpdateView(dt);
}

void CrossPromoManager::DownloadJson() {
  if (!m_started || !m_isActive) return;
  if (m_cycle->IsDownloading()) {
    engine::Log::Info(std::string(kPrefix) + "try to load json, but still downloading last request");
    return;
  }
  if (m_jsonURL.empty()) {
    engine::Log::Info(std::string(kPrefix) + "empty json url");
    return;
  }
  // Tested after the cheaper refusals; it keeps frequent scene changes from each starting a
  // download.
  if (!m_persister->IsIntervalValid(m_loadJsonInterval)) {
    engine::Log::Info(std::string(kPrefix) + "try to load json, but interval too short");
    return;
  }
  if (engine::App* application = app()) m_cycle->Start(*application, m_jsonURL);
}

void CrossPromoManager::OnPicturesDone(bool failed, bool differentVersion) {
  if (failed) {
    m_persister->OnLoadFailed();
  } else if (differentVersion) {
    engine::Log::Info(std::string(kPrefix) + "refresh stored json");
    // Comes before the refreshes, since both views read StoredData.
    m_persister->OnLoadSuccess();
    if (m_banner) m_banner->RefreshIcons();
    if (m_popup) m_popup->RefreshIcon();
    // Has no effect on a countdown already running: the banner then appears when that ends, with
    // the new list. The pop-up is only refreshed and waits for its next show.
    ShowBanner(0.0f);
  }
  // Done for every outcome, including an unchanged list, which needs nothing else.
  m_persister->CleanDownloadedData();
}

}  // namespace vantrel
