/*
 * Changes the draw order of a panel's node tree and fills in its texts through the engine's
 * LocalizationManager. The manager is looked up afresh on each call, so nothing is cached here;
 * without an engine or manager, texts stay untouched and the reading direction counts as left to
 * right.
 */
#include "prompts/front_panel.h"

#include <memory>
#include <string_view>

#include "core/vantrel_engine.h"
#include "engine/node.h"
#include "engine/world.h"
#include "foundation/string_ext.h"
#include "locale/locale_text.h"
#include "locale/localization_manager.h"
#include "locale/rtl_text_shaper.h"

namespace quenfold::panels {

namespace {

constexpr std::string_view kRightToLeftLanguage = "ar";

vantrel::LocalizationManager* Localization() {
  const vantrel::VantrelEngine* gameEngine = vantrel::VantrelEngine::Instance();
  return gameEngine ? gameEngine->GetSystem<vantrel::LocalizationManager>() : nullptr;
}

}  // namespace

void BringToFront(engine::Node& panel) {
  // This orders the panel only among its siblings; the order of whole trees is decided by the
  // world's root list, handled below.
  panel.SetAsLastSibling();
  engine::World* world = panel.world();
  engine::Node* root = panel.Root();
  if (!world || world->roots().empty() || world->roots().back().get() == root) return;
  // The root's ownership passes through this local: it is taken out of the list and adopted again
  // at once, and a failed take adopts nothing.
  if (std::unique_ptr<engine::Node> owned = world->TakeRoot(root)) world->AdoptRoot(std::move(owned));
}

bool IsRightToLeft() {
  const vantrel::LocalizationManager* localization = Localization();
  return localization && vantrel::StringExt::IsEqual(localization->Lang(), kRightToLeftLanguage);
}

void LocalizeTexts(engine::Node& panel) {
  vantrel::LocalizationManager* localization = Localization();
  if (!localization) return;
  const bool shape = IsRightToLeft();
  // Inactive texts are included so that a panel can be localized while still hidden.
  for (vantrel::ILocaleText* text : panel.GetBehavioursInChildren<vantrel::ILocaleText>(true)) {
    const std::string& localized = localization->GetLocalizedText(text->LocId());
    text->SetLocLanguage(localization->Lang(), shape);
    if (shape)
      text->SetLocText(
          vantrel::RtlTextShaper::Shape(localized, vantrel::RtlTextShaper::Direction::RightToLeft));
    else
      text->SetLocText(localized);
  }
}

}  // namespace quenfold::panels
