/*
 * Holds the views that the cross-promotion systems show: tappable icons, a banner that slides in
 * from a screen edge and a pop-up that fades in. A manager calls InitView once, then Show and
 * Hide, and must call UpdateView every frame, since delays and tweens advance only there. Both
 * views read the persister's StoredData at each refresh and skip games whose picture is not
 * cached. A tap goes from the gesture handler to the icon, which opens its link and then tells its
 * view.
 */
#include "crosspromo/cross_promo_views.h"

#include <algorithm>
#include <array>

#include "crosspromo/promo_persister.h"
#include "crosspromo/promo_pictures.h"
#include "engine/alpha_group.h"
#include "engine/app.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/world.h"
#include "foundation/math_extensions.h"
#include "tween/tween_chainer.h"
#include "tween/tween_fade.h"
#include "tween/tween_move.h"
#include "ui/gesture_handler.h"

namespace vantrel {

namespace {
// Ties the authored names to the numbers of Position, so the two must stay in step.
constexpr std::array<engine::EnumEntry, 4> kPositions{{{"top", 0}, {"bottom", 1}, {"left", 2}, {"right", 3}}};
}  // namespace

std::span<const engine::EnumEntry> EnumEntriesOf(CrossPromoBanner::Position) {
  return kPositions;
}

// Moves the whole root of the node, with everything else under it, to the end of the world's
// roots. Ownership is handed out and back without a copy, so pointers to the nodes stay valid. A
// root that is already last is left alone.
void BringRootToFront(engine::Node& node) {
  engine::World* world = node.world();
  engine::Node* root = node.Root();
  if (!world || world->roots().empty() || world->roots().back().get() == root) return;
  if (std::unique_ptr<engine::Node> owned = world->TakeRoot(root)) world->AdoptRoot(std::move(owned));
}

// --- icons ---------------------------------------------------------------------------------------------

CrossPromoIcon::CrossPromoIcon() = default;
CrossPromoIcon::~CrossPromoIcon() = default;

void CrossPromoIcon::Reflect(engine::Fields& f) {
  f.Field("m_image", m_image);
}

void CrossPromoIcon::InitIcon(ICrossPromoView& controller) {
  m_controller = &controller;
  // Until SetIcon supplies a link, a tap opens nothing, though the controller still hears of it.
  m_url.clear();
  m_gestures = std::make_unique<CGestureHandler>(*node());
  m_gestures->SetTappable();
  m_tap = m_gestures->OnTapListeners.Connect([this](engine::Vec2) { OnPress(); });
}

void CrossPromoIcon::SetIcon(const std::string& sprite, const std::string& url) {
  if (engine::Image* image = m_image.get()) {
    image->sprite = sprite;
    // The pictures come from downloaded lists, so their shape need not match the slot.
    image->preserveAspect = true;
  }
  m_url = url;
}

void CrossPromoIcon::OnPress() {
  // The application checks the link (web and store links only) and asks a grown-up first.
  if (!m_url.empty())
    if (engine::App* application = app() ? app() : engine::App::Instance()) application->OpenLink(m_url);
  // Told only after the link was used: the pop-up reacts by moving on to its next game, which
  // replaces m_url.
  if (m_controller) m_controller->OnIconPress();
}

BannerIcon::BannerIcon() = default;
BannerIcon::~BannerIcon() = default;

void BannerIcon::Reflect(engine::Fields& f) {
  CrossPromoIcon::Reflect(f);
  f.Field("m_adText", m_adText);
}

void BannerIcon::InitBannerIcon(ICrossPromoView& controller, bool hideAdText) {
  InitIcon(controller);
  m_moveTween = std::make_unique<CTweenChainer>(TweenerType::Simultaneous);
  m_moveTween->Add(node(), true);
  m_rand = MathExtensions::GetRandom();
  m_timer.reset();
  // The label is not hidden: its text becomes "New!" and its box is set to 40 by 30.
  if (hideAdText && m_adText) {
    if (engine::Node* label = m_adText->Child(0))
      if (auto* text = label->GetBehaviour<engine::Text>()) text->text = "New!";
    m_adText->rect().SetSize({40.0f, 30.0f});
  }
}

void BannerIcon::StartDelayAnimation() {
  // A wait already running is kept, so showing the banner again does not postpone the next shake.
  if (m_timer) return;
  m_timer.emplace(static_cast<float>(m_rand.Next(1, 7)));
}

void BannerIcon::StartAnimation() {
  const char* shake = m_rand.Next(1, 3) == 1 ? "tw_shake1" : "tw_shake2";
  // Forms a loop of wait, shake, wait. It ends when a shake finishes while the view is hidden, and
  // the banner's ShowNow starts it again. If the tween cannot be played, the next wait begins
  // directly, so the loop does not stall.
  if (!m_moveTween->PlayExistingTween(shake, [this] {
        if (m_controller && m_controller->IsVisible()) StartDelayAnimation();
      }))
    StartDelayAnimation();
}

void BannerIcon::UpdateIcon(float dt) {
  if (m_moveTween) m_moveTween->Update(dt);
  if (m_timer && !m_timer->UpdateTimer(dt)) {
    // Cleared first, because StartAnimation may call StartDelayAnimation at once, and that does
    // nothing while a timer exists.
    m_timer.reset();
    StartAnimation();
  }
}

// --- banner --------------------------------------------------------------------------------------------

CrossPromoBanner::CrossPromoBanner() = default;
CrossPromoBanner::~CrossPromoBanner() = default;

void CrossPromoBanner::Reflect(engine::Fields& f) {
  f.Field("m_position", m_position);
  f.Field("m_icons", m_icons);
}

bool CrossPromoBanner::IsVisible() const {
  return node()->activeSelf();
}

void CrossPromoBanner::InitView(CrossPromoPersister& persister, const PromoPictures& pictures,
                                bool hideAdText) {
  m_persister = &persister;
  m_pictures = &pictures;
  // Comes first because Hide and the slide tween below use the two positions computed here.
  InitPosition();
  for (const engine::Ref<BannerIcon>& icon : m_icons)
    if (BannerIcon* slot = icon.get()) slot->InitBannerIcon(*this, hideAdText);
  m_timer.reset();
  Hide();
  m_tweens = std::make_unique<CTweenChainer>(TweenerType::Simultaneous);
  m_tweenShow = std::make_unique<CTweenMove>(node(), m_showPos, 0.3f, Easing::OutQuad, TargetType::UiRect);
  RefreshIcons();
}

// Pins the banner to its edge and derives the hidden position by shifting the authored one
// outwards by the thickness. With an authored (0, 0) and a thickness of 100, top hides at (0,
// 100), bottom at (0, -100), left at (-100, 0) and right at (100, 0). It must run only once per
// banner: it ends by moving the banner to the hidden position, which a second run would take for
// the shown one.
void CrossPromoBanner::InitPosition() {
  engine::RectTransform& r = rect();
  m_showPos = r.anchoredPosition;
  switch (m_position) {
    case Position::top:
      r.anchorMin = {0.0f, 1.0f};
      r.anchorMax = {1.0f, 1.0f};
      r.pivot = {0.5f, 1.0f};
      r.sizeDelta = {r.sizeDelta.x, m_viewThick};
      m_hidePos = {m_showPos.x, m_showPos.y + m_viewThick};
      break;
    case Position::bottom:
      r.anchorMin = {0.0f, 0.0f};
      r.anchorMax = {1.0f, 0.0f};
      r.pivot = {0.5f, 0.0f};
      r.sizeDelta = {r.sizeDelta.x, m_viewThick};
      m_hidePos = {m_showPos.x, m_showPos.y - m_viewThick};
      break;
    case Position::left:
    case Position::right: {
      const bool left = m_position == Position::left;
      r.anchorMin = {left ? 0.0f : 1.0f, 0.0f};
      r.anchorMax = {left ? 0.0f : 1.0f, 1.0f};
      r.pivot = {left ? 0.0f : 1.0f, 0.5f};
      // The anchors already span the full height, so the height delta is 0 and only the thickness
      // is set.
      r.sizeDelta = {m_viewThick, 0.0f};
      m_hidePos = {m_showPos.x + (left ? -m_viewThick : m_viewThick), m_showPos.y};
      break;
    }
  }
  r.anchoredPosition = m_hidePos;
}

void CrossPromoBanner::Show(float delay) {
  // The first delay wins: requests made during a countdown, even immediate ones, are dropped until
  // it ends or Hide clears it.
  if (m_timer) return;
  if (delay <= 0.0f) {
    ShowNow();
    return;
  }
  m_timer.emplace(delay);
}

void CrossPromoBanner::ShowNow() {
  node()->SetActive(true);
  BringRootToFront(*node());
  // Laid out again now that the banner has the screen's size (at start-up it may not have).
  RefreshIcons();
  m_tweenShow->m_data.front().m_pos = m_showPos;
  // The chainer receives a bare pointer; the banner owns the tween and has to keep it alive while
  // it plays.
  const std::array<ITween*, 1> tweens{m_tweenShow.get()};
  m_tweens->Stop();
  m_tweens->PlayOnly(tweens);
  for (const engine::Ref<BannerIcon>& icon : m_icons)
    if (BannerIcon* slot = icon.get()) slot->StartDelayAnimation();
}

void CrossPromoBanner::Hide() {
  // Dropping the timer matters as much as hiding the node, since a pending countdown would bring
  // the banner back.
  m_timer.reset();
  node()->SetActive(false);
  rect().anchoredPosition = m_hidePos;
}

void CrossPromoBanner::UpdateView(float dt) {
  if (m_timer && !m_timer->UpdateTimer(dt)) {
    // Cleared before ShowNow so that the next Show is not mistaken for a repeat.
    m_timer.reset();
    ShowNow();
  }
  if (m_tweens && m_tweens->IsPlaying()) m_tweens->Update(dt);
  for (const engine::Ref<BannerIcon>& icon : m_icons)
    if (BannerIcon* slot = icon.get()) slot->UpdateIcon(dt);
}

void CrossPromoBanner::RefreshIcons() {
  // Every slot is switched off first, so slots beyond a shorter new list do not keep showing old
  // games.
  for (const engine::Ref<BannerIcon>& icon : m_icons)
    if (icon) icon->node()->SetActive(false);
  if (!m_persister || !m_pictures) return;
  const std::vector<IconData>& banners = m_persister->StoredData().banners;
  engine::App* application = app() ? app() : engine::App::Instance();
  for (size_t i = 0; i < banners.size(); ++i) {
    if (i >= m_icons.size()) return;  // more games than slots: the slots keep their layout
    BannerIcon* slot = m_icons[i].get();
    if (!slot || !application) continue;
    const std::string sprite = m_pictures->Resource(*application, banners[i].img);
    if (sprite.empty()) continue;  // not cached: not shown
    slot->SetIcon(sprite, banners[i].url);
    slot->node()->SetActive(true);
  }
  // Slots without a cached picture are counted too: with 3 games and the second one missing, the
  // first and third keep their places with a gap between them.
  RepositionIcons(std::min(m_icons.size(), banners.size()));
}

void CrossPromoBanner::RepositionIcons(size_t count) {
  // A count above 0 implies at least one slot, so front() is valid after the first test.
  if (count == 0 || !m_icons.front()) return;
  const bool horizontal = m_position == Position::top || m_position == Position::bottom;
  const float length = horizontal ? rect().Width() : rect().Height();
  const engine::Vec2 slotSize = m_icons.front()->rect().RectSize();
  const float w = horizontal ? slotSize.x : slotSize.y;
  const float n = static_cast<float>(count);
  // Equal gaps go between the slots and at both ends, so n slots need n + 1 gaps. A length of 800
  // with 3 slots of 100 gives (800 - 300) / 4 = 125. Slots that do not fit give a negative gap and
  // overlap.
  const float gap = (length - w * n) / (n + 1.0f);
  for (size_t k = 0; k < count; ++k) {
    BannerIcon* slot = m_icons[k].get();
    if (!slot) continue;
    // Measured from the middle of the banner to the centre of the slot. In the same example the
    // first slot is at -400 + 125 + 50 = -225, and the others follow in steps of 225, at 0 and
    // 225. The first slot's size is used for all of them.
    const float along = -length / 2.0f + gap + w / 2.0f + static_cast<float>(k) * (w + gap);
    slot->rect().anchoredPosition = horizontal ? engine::Vec2{along, 0.0f} : engine::Vec2{0.0f, along};
  }
}

// --- pop-up --------------------------------------------------------------------------------------------

CrossPromoPopup::CrossPromoPopup() = default;
CrossPromoPopup::~CrossPromoPopup() = default;

void CrossPromoPopup::Reflect(engine::Fields& f) {
  f.Field("m_icon", m_icon);
  f.Method("OnClose", this, &CrossPromoPopup::OnClose);
}

bool CrossPromoPopup::IsVisible() const {
  return node()->activeSelf();
}

void CrossPromoPopup::InitView(CrossPromoPersister& persister, const PromoPictures& pictures, bool) {
  m_persister = &persister;
  m_pictures = &pictures;
  m_alphaGroup = node()->GetBehaviour<engine::AlphaGroup>();
  // The fade works on an alpha group, so one is added when the content has none. This comes before
  // Hide, which sets its alpha to 0.
  if (!m_alphaGroup) m_alphaGroup = node()->AddBehaviour<engine::AlphaGroup>();
  if (PopupIcon* icon = m_icon.get()) icon->InitIcon(*this);
  Hide();
  m_tweens = std::make_unique<CTweenChainer>(TweenerType::Simultaneous);
  m_tweenShow =
      std::make_unique<CTweenFade>(node(), 1.0f, 0.2f, 0.0f, Easing::Linear, TargetType::AlphaGroup);
  m_indexPopup = 0;
  RefreshIcon();
}

void CrossPromoPopup::Show(float delay) {
  // Unlike the banner, a pop-up that is already open ignores the request as well, so its fade is
  // not replayed.
  if (m_timer || node()->activeSelf()) return;
  if (delay <= 0.0f) {
    ShowNow();
    return;
  }
  m_timer.emplace(delay);
}

void CrossPromoPopup::ShowNow() {
  node()->SetActive(true);
  BringRootToFront(*node());
  const std::array<ITween*, 1> tweens{m_tweenShow.get()};
  m_tweens->Stop();
  m_tweens->PlayOnly(tweens);
}

void CrossPromoPopup::Hide() {
  m_timer.reset();
  node()->SetActive(false);
  if (m_alphaGroup) m_alphaGroup->alpha = 0.0f;
}

void CrossPromoPopup::UpdateView(float dt) {
  if (m_timer && !m_timer->UpdateTimer(dt)) {
    m_timer.reset();
    ShowNow();
  }
  if (m_tweens && m_tweens->IsPlaying()) m_tweens->Update(dt);
}

void CrossPromoPopup::OnIconPress() {
  // A tap on the game closes the pop-up just as its close action does, so both paths move on to
  // the next game.
  OnClose();
}

void CrossPromoPopup::OnClose() {
  Hide();
  const size_t count = m_persister ? m_persister->StoredData().popups.size() : 0;
  // Each closing moves to the next game for the next show: with 2 games, 0 becomes 1 and 1 becomes
  // 0. An empty list resets the index and avoids a division by zero.
  m_indexPopup = count == 0 ? 0 : (m_indexPopup + 1) % static_cast<int>(count);
  RefreshIcon();
}

void CrossPromoPopup::RefreshIcon() {
  if (!m_persister || !m_pictures || m_persister->StoredData().popups.empty()) return;
  PopupIcon* icon = m_icon.get();
  engine::App* application = app() ? app() : engine::App::Instance();
  if (!icon || !application) return;
  // Off until a picture is found, so a game without a cached picture does not show the previous
  // game's picture and link.
  icon->node()->SetActive(false);
  const auto& popups = m_persister->StoredData().popups;
  // A newly stored list may be shorter than the one the index was made for: index 3 with 2 games
  // starts again at 0.
  if (m_indexPopup >= static_cast<int>(popups.size())) m_indexPopup = 0;
  const IconData& entry = popups[static_cast<size_t>(m_indexPopup)];
  const std::string sprite = m_pictures->Resource(*application, entry.img);
  if (sprite.empty()) return;
  icon->SetIcon(sprite, entry.url);
  icon->node()->SetActive(true);
}

}  // namespace vantrel
