/*
 * Runs a strip that advertises one game at a time. StartSystem connects a PromoCycle to the
 * persister through hooks and gives the view that persister and the cycle's pictures. From then on
 * UpdateSystem drives the cycle, the view's delay and the change timer, scene changes request a
 * list and show or hide the strip, and OnPicturesDone takes in the result. The view holds no list
 * of its own, only an index into StoredData. A non-null m_cycle means that start-up got through,
 * so it also vouches for m_persister.
 */
#include "crosspromo/banner_cross_promo.h"

#include <algorithm>

#include "core/game_persisters.h"
#include "core/vantrel_engine.h"
#include "crosspromo/promo_persister.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"

namespace vantrel {

namespace {
// Opens a colour tag, so a line that starts with kPrefix has to end with kSuffix.
const char* kPrefix = "<color=blue>banner cross promo : ";
const char* kSuffix = "</color>";
}  // namespace

bool BannerCrossPromoView::IsVisible() const {
  return node()->activeSelf();
}

void BannerCrossPromoView::Reflect(engine::Fields& f) {
  f.Field("m_icon", m_icon);
}

// Keeps bare pointers to both arguments, so the persister and the owner of the pictures must
// outlive their use here. The icon's own node is switched on because from here on only the strip's
// node is turned on and off.
void BannerCrossPromoView::InitBannerView(BannerCrossPromoPersister& persister,
                                          const PromoPictures& pictures) {
  m_persister = &persister;
  m_pictures = &pictures;
  if (BannerCrossPromoIcon* icon = m_icon.get()) {
    icon->InitIcon(*this);
    icon->node()->SetActive(true);
  }
  Hide();
  RefreshIcon();
}

void BannerCrossPromoView::Show(float delay) {
  // A running countdown wins over any new request, even one with no delay. Only Hide or the end of
  // the countdown clears it.
  if (m_timer) return;
  if (delay <= 0.0f) {
    ShowNow();
    return;
  }
  m_timer.emplace(delay);
}

void BannerCrossPromoView::ShowNow() {
  node()->SetActive(true);
  BringRootToFront(*node());
}

void BannerCrossPromoView::Hide() {
  m_timer.reset();
  node()->SetActive(false);
}

void BannerCrossPromoView::UpdateView(float dt) {
  // UpdateTimer returning false means the time is up. The timer is dropped before showing, so that
  // later Show calls are accepted again.
  if (m_timer && !m_timer->UpdateTimer(dt)) {
    m_timer.reset();
    ShowNow();
  }
}

void BannerCrossPromoView::RefreshIcon() {
  if (!m_persister || !m_pictures) return;
  const auto& banners = m_persister->StoredData().banners;
  BannerCrossPromoIcon* icon = m_icon.get();
  engine::App* application = app() ? app() : engine::App::Instance();
  if (banners.empty() || !icon || !application) return;
  // The index can be out of range at the start, when it is -1, or after a shorter list was stored:
  // index 4 with 3 banners goes back to 0.
  if (m_indexImage < 0 || m_indexImage >= static_cast<int>(banners.size())) m_indexImage = 0;
  const IconData& entry = banners[static_cast<size_t>(m_indexImage)];
  const std::string sprite = m_pictures->Resource(*application, entry.img);
  // Without a cached picture the icon keeps its previous picture and link together, so a tap never
  // opens a game other than the one pictured.
  if (!sprite.empty()) icon->SetIcon(sprite, entry.url);
}

void BannerCrossPromoView::NextImage() {
  const size_t count = m_persister ? m_persister->StoredData().banners.size() : 0;
  // Moves only the index; the picture follows at the next RefreshIcon. With 3 banners, 2 becomes
  // (2 + 1) % 3 = 0, and the initial -1 becomes 0. An empty list is handled apart because the
  // modulo would divide by zero.
  m_indexImage = count == 0 ? 0 : (m_indexImage + 1) % static_cast<int>(count);
}

BannerCrossPromoManager::BannerCrossPromoManager() = default;
BannerCrossPromoManager::~BannerCrossPromoManager() = default;

void BannerCrossPromoManager::Reflect(engine::Fields& f) {
  f.Field("m_isActive", m_isActive);
  f.Field("m_onScreenTop", m_onScreenTop);
  f.Field("m_scale", m_scale);
  f.Field("m_jsonUrlIOS", m_jsonUrlIOS);
  f.Field("m_jsonUrlAndroid", m_jsonUrlAndroid);
  f.Field("m_jsonUrlSecondStore", m_jsonUrlSecondStore);
  f.Field("m_isSecondStoreBuild", m_isSecondStoreBuild);
  f.Field("m_loadJsonInterval", m_loadJsonInterval);
  f.Field("m_changeBannerBasedOnInterval", m_changeBannerBasedOnInterval);
  f.Field("m_bannerChangeInterval", m_bannerChangeInterval);
  f.Field("m_bannerView", m_bannerView);
  f.Field("m_hideIndexSceneBanner", m_hideIndexSceneBanner);
}

bool BannerCrossPromoManager::IsActive() const {
  // Until StartSystem has picked an address the switch alone decides. Afterwards an empty address
  // counts as inactive too.
  return m_isActive && (!m_urlChosen || !m_jsonURL.empty());
}

void BannerCrossPromoManager::Log(const std::string& text) const {
  engine::Log::Info(kPrefix + text + kSuffix);
}

void BannerCrossPromoManager::StartSystem(VantrelEngine& gameEngine) {
  if (!m_isActive) return;
  m_jsonURL = m_isSecondStoreBuild ? m_jsonUrlSecondStore : m_jsonUrlAndroid;
  m_urlChosen = true;
  GamePersisters* persisters = gameEngine.GetSystem<GamePersisters>();
  m_persister = persisters ? persisters->GetPersister<BannerCrossPromoPersister>() : nullptr;
  if (!m_persister) {
    engine::Log::Warning(std::string(kPrefix) +
                         "no BannerCrossPromoPersister is running; the system stays off" + kSuffix);
    // Turning the switch off makes IsActive false, so the later calls return early and never touch
    // the null persister.
    m_isActive = false;
    return;
  }
  PromoCycle::Hooks hooks;
  hooks.parse = [this](std::string_view body, std::string& error) {
    return m_persister->SetDownloadedData(body, error);
  };
  // The downloaded and stored lists are handed over as a pair, which gives the cycle both sides to
  // compare.
  hooks.rounds = [this] {
    return std::vector<PromoCycle::Round>{
        {"banner", &m_persister->DownloadedData().banners, &m_persister->StoredData().banners}};
  };
  hooks.onListFailed = [this] { m_persister->OnLoadFailed(); };
  hooks.onParseFailed = [this] { m_persister->OnLoadFailed(); };
  hooks.onPicturesDone = [this](bool failed, bool different) { OnPicturesDone(failed, different); };
  m_cycle = std::make_unique<PromoCycle>(
      PromoLogStyle{kPrefix, kSuffix, "<color=blue> banner cross promo : ", true, true},
      PromoPictures(m_folderName), std::move(hooks));
  ResetBannerChangeTimer();
  if (BannerCrossPromoView* view = m_bannerView.get()) {
    // The view points into m_cycle, so the cycle must exist before this call and must not be
    // replaced while the view is in use.
    view->InitBannerView(*m_persister, m_cycle->Pictures());
    if (m_onScreenTop) {
      engine::RectTransform& r = view->rect();
      // Both anchors sit on the parent's top edge and span its width. The icon's pivot moves to
      // its own top edge, so at y = 0 it hangs down from there.
      r.anchorMin = {0.0f, 1.0f};
      r.anchorMax = {1.0f, 1.0f};
      r.anchoredPosition.y = 0.0f;
      if (view->m_icon) {
        view->m_icon->rect().pivot = {0.5f, 1.0f};
        view->m_icon->rect().anchoredPosition.y = 0.0f;
      }
    }
    // A scale of 0, the default, leaves the authored scale alone.
    if (m_scale > 0.0f && view->m_icon) view->m_icon->rect().localScale = {m_scale, m_scale, 1.0f};
  }
  DownloadJson();
}

void BannerCrossPromoManager::ResetBannerChangeTimer() {
  // Replaces a countdown that is still running. Without the interval option the timer stays empty,
  // and UpdateSystem then never changes the picture by itself.
  if (m_changeBannerBasedOnInterval) m_changeBannerTimer.emplace(static_cast<float>(m_bannerChangeInterval));
}

bool BannerCrossPromoManager::ShowBanner(float delay) {
  BannerCrossPromoView* view = m_bannerView.get();
  if (!IsActive() || !m_cycle || !view) return false;
  // The list names the scenes without a banner, so an empty list allows every scene.
  const bool hidden = std::find(m_hideIndexSceneBanner.begin(), m_hideIndexSceneBanner.end(),
                                m_currentSceneIndex) != m_hideIndexSceneBanner.end();
  if (!m_leftStartScreen || hidden || m_persister->StoredData().banners.empty()) {
    view->Hide();
    return false;
  }
  view->Show(delay);
  return true;
}

void BannerCrossPromoManager::OnChangeScene(int index) {
  if (!IsActive() || !m_cycle) return;
  if (m_isGameStart) {  // the start screen's own load
    m_isGameStart = false;
    return;
  }
  m_leftStartScreen = true;
  m_currentSceneIndex = index;
  DownloadJson();
  // The current game is shown first and the index moved after, ready for the next scene. With 3
  // games and index 0, successive scenes show 0, 1, 2 and 0 again. With the interval option the
  // timer does the stepping instead.
  if (ShowBanner(0.0f) && !m_changeBannerBasedOnInterval) {
    m_bannerView->RefreshIcon();
    m_bannerView->NextImage();
  }
}

void BannerCrossPromoManager::UpdateSystem(float dt) {
  if (!IsActive() || !m_cycle) return;
  if (engine::App* application = app()) m_cycle->Update(*application);
  if (BannerCrossPromoView* view = m_bannerView.get()) view->UpdateView(dt);
  if (m_changeBannerTimer && !m_changeBannerTimer->UpdateTimer(dt)) {
    ResetBannerChangeTimer();
    if (BannerCrossPromoView* view = m_bannerView.get()) {
      // Here the step comes before the refresh, since the current game has already had its
      // interval on screen.
      view->NextImage();
      view->RefreshIcon();
    }
  }
}

void BannerCrossPromoManager::DownloadJson() {
  if (!IsActive() || !m_cycle) return;
  if (m_cycle->IsDownloading()) {
    Log("try to load json, but still downloading last request");
    return;
  }
  if (m_jsonURL.empty()) {
    Log("empty json url");
    return;
  }
  // The persister decides whether enough time has passed, so changing scenes quickly does not
  // start a download each time.
  if (!m_persister->IsIntervalValid(m_loadJsonInterval)) {
    Log("try to load json, but interval too short");
    return;
  }
  if (engine::App* application = app()) m_cycle->Start(*application, m_jsonURL);
}

void BannerCrossPromoManager::OnPicturesDone(bool failed, bool differentVersion) {
  if (failed) {
    m_persister->OnLoadFailed();
  } else if (differentVersion) {
    // The new list starts with a full interval. OnLoadSuccess has to come before RefreshIcon,
    // which reads StoredData.
    ResetBannerChangeTimer();
    m_persister->OnLoadSuccess();
    if (m_bannerView) m_bannerView->RefreshIcon();
    ShowBanner(0.0f);
  } else {
    Log("same version");
  }
  // Runs after all three outcomes, and last, so the downloaded copy is still there while the
  // result is handled.
  m_persister->CleanDownloadedData();
}

}  // namespace vantrel
