/*
 * Extends the localization manager with a panel that is the system's own node, so opening or
 * closing the panel is a matter of the node's active state. A choice made on the panel runs
 * through SetLanguage, which switches the language, hands the id to the shell for saving and
 * closes the panel. The shell is looked up in StartSystem; without it a choice still takes effect
 * but is not stored.
 */
#include "game/shell/quenfold_ptd_locale.h"

#include <memory>
#include <vector>

#include "core/vantrel_engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/world.h"
#include "foundation/string_ext.h"
#include "game/shell/quenfold_ptd_system.h"
#include "locale/locale_text.h"
#include "locale/rtl_text_shaper.h"

namespace quenfold::pretend {

namespace {

constexpr std::string_view kRightToLeftLanguage = "ar";

// Moves the root of `node` to the end of its world's roots, where it is drawn last and hit first.
void BringRootToFront(engine::Node& node) {
  engine::World* world = node.world();
  engine::Node* root = node.Root();
  if (!world || world->roots().empty() || world->roots().back().get() == root) return;
  // Ownership passes through `owned`: the world gives the root up and takes it back. A null result
  // leaves the roots as they are.
  if (std::unique_ptr<engine::Node> owned = world->TakeRoot(root)) world->AdoptRoot(std::move(owned));
}

}  // namespace

void QuenfoldPtdLocale::Reflect(engine::Fields& f) {
  LocalizationManager::Reflect(f);
  f.Method("SetLanguage", this, &QuenfoldPtdLocale::SetLanguage);
}

void QuenfoldPtdLocale::InitSystem() {
  LocalizationManager::InitSystem();
  Show(false);
}

void QuenfoldPtdLocale::StartSystem(vantrel::VantrelEngine& gameEngine) {
  LocalizationManager::StartSystem(gameEngine);
  m_ptdSystem = gameEngine.GetSystem<QuenfoldPtdSystem>();
}

void QuenfoldPtdLocale::Show(bool flag) {
  if (flag) {
    // The texts are filled before the node is activated, so the panel does not open on the texts
    // of an earlier language.
    RefreshPanelTexts();
    BringRootToFront(*node());
  }
  node()->SetActive(flag);
}

bool QuenfoldPtdLocale::IsShowing() const {
  return node()->ActiveInHierarchy();
}

void QuenfoldPtdLocale::SetLanguage(const std::string& id) {
  if (HasLanguage(id)) {
    SetLang(id);
    if (m_ptdSystem) m_ptdSystem->SaveLanguage(id);
  } else {
    engine::Log::Warning("QuenfoldPtdLocale: no language table for \"" + id + "\": the language stays \"" +
                         Lang() + "\"");
  }
  Show(false);
}

bool QuenfoldPtdLocale::HandleBackKey() {
  // A closed panel returns false and leaves the key unused.
  if (!IsShowing()) return false;
  Show(false);
  return true;
}

void QuenfoldPtdLocale::RefreshPanelTexts() {
  // One flag decides both the shaping below and what each text is told about it, so the two agree.
  const bool shape = vantrel::StringExt::IsEqual(Lang(), kRightToLeftLanguage);
  for (vantrel::ILocaleText* text : node()->GetBehavioursInChildren<vantrel::ILocaleText>(true)) {
    const std::string& localized = GetLocalizedText(text->LocId());
    text->SetLocLanguage(Lang(), shape);
    if (shape)
      text->SetLocText(
          vantrel::RtlTextShaper::Shape(localized, vantrel::RtlTextShaper::Direction::RightToLeft));
    else
      text->SetLocText(localized);
  }
}

}  // namespace quenfold::pretend
