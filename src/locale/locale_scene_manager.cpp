/*
 * Connects a scene's text elements to the localization manager. At scene start it registers as
 * listener, gathers the elements and fills them; each language change then runs the same fill over
 * the gathered list. The list holds plain pointers, so a destroy observer on the world removes
 * elements as they go away. OnDestroy undoes both registrations.
 */
#include "locale/locale_scene_manager.h"

#include <algorithm>

#include "core/vantrel_engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "foundation/string_ext.h"
#include "locale/localization_manager.h"
#include "locale/rtl_text_shaper.h"

namespace vantrel {

namespace {
// The language whose texts are shaped right to left before they are shown.
constexpr std::string_view kRightToLeftLanguage = "ar";
}  // namespace

LocaleSceneManager::LocaleSceneManager() : m_destroyWatch(*this) {}

LocaleSceneManager::~LocaleSceneManager() {
  // Does nothing if OnDestroy has already run, since m_watchedWorld is null by then.
  StopWatching();
}

void LocaleSceneManager::Reflect(engine::Fields& f) {
  f.Field("m_root", m_root);
  f.Method("Show", this, &LocaleSceneManager::Show);
}

void LocaleSceneManager::StartSceneController(ISceneStarter& sceneStarter) {
  VantrelEngine* engine = sceneStarter.Engine();
  m_localeManager = engine ? engine->GetSystem<LocalizationManager>() : nullptr;
  if (!m_localeManager) {
    engine::Log::Warning("LocaleSceneManager on " + node()->Path() +
                         " finds no LocalizationManager on the engine: its texts stay as authored");
    return;
  }
  m_localeManager->SetListener(this);

  // Emptied first so that a repeated start rebuilds the list instead of adding to it.
  m_localeTexts.clear();
  if (engine::Node* root = m_root.get()) {
    for (ILocaleText* text : root->GetBehavioursInChildren<ILocaleText>(true))
      if (std::find(m_localeTexts.begin(), m_localeTexts.end(), text) == m_localeTexts.end())
        m_localeTexts.push_back(text);
  } else {
    engine::Log::Warning("LocaleSceneManager on " + node()->Path() + " has no m_root: no texts to localize");
  }
  // The null check keeps a second start from adding the same observer to the world twice.
  if (!m_watchedWorld && world()) {
    m_watchedWorld = world();
    m_watchedWorld->AddDestroyObserver(&m_destroyWatch);
  }
  SetLocaleTexts();
}

// The language id is ignored because the refresh asks the manager for its current language, so the
// manager must store the new language before it notifies.
void LocaleSceneManager::OnChangeLanguage(const std::string&) {
  SetLocaleTexts();
}

void LocaleSceneManager::Show(bool flag) {
  if (m_localeManager) m_localeManager->Show(flag);
}

void LocaleSceneManager::SetLocaleTexts() {
  if (!m_localeManager) return;
  const bool shape = StringExt::IsEqual(m_localeManager->Lang(), kRightToLeftLanguage);
  for (ILocaleText* text : m_localeTexts) {
    const std::string& localized = m_localeManager->GetLocalizedText(text->LocId());
    // Has to come before SetLocText: LocaleText only stores the language and order flag here and
    // applies them when the text is set. In the other order it would show new text with the
    // previous language's settings.
    text->SetLocLanguage(m_localeManager->Lang(), shape);
    if (shape)
      text->SetLocText(RtlTextShaper::Shape(localized, RtlTextShaper::Direction::RightToLeft));
    else
      text->SetLocText(localized);
  }
}

void LocaleSceneManager::TextDestroyWatch::OnBehaviourDestroying(engine::Behaviour* behaviour) {
  // Casts across from the behaviour to the text interface; behaviours of other kinds give null and
  // are skipped.
  auto* text = dynamic_cast<ILocaleText*>(behaviour);
  if (!text) return;
  std::erase(m_owner.m_localeTexts, text);
}

void LocaleSceneManager::StopWatching() {
  if (m_watchedWorld) {
    m_watchedWorld->RemoveDestroyObserver(&m_destroyWatch);
    m_watchedWorld = nullptr;
  }
}

void LocaleSceneManager::OnDestroy() {
  StopWatching();
  // Leave no dangling listener behind. The manager lives on the engine object; while that engine is
  // the live one its systems are alive (when the whole world is torn down the engine may already be
  // gone, and then there is nothing to clear).
  VantrelEngine* engine = VantrelEngine::Instance();
  // The pointer is compared with the engine's current system before it is dereferenced, and the
  // listener is cleared only if it is still this object, so another scene's listener stays in
  // place.
  if (m_localeManager && engine && engine->GetSystem<LocalizationManager>() == m_localeManager &&
      m_localeManager->Listener() == this)
    m_localeManager->SetListener(nullptr);
  m_localeManager = nullptr;
}

}  // namespace vantrel
