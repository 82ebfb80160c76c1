#pragma once
// The scene controller that keeps a scene's localized texts in the current language: when the scene
// starts it becomes the localization manager's listener, collects every localized text element
// below its root and fills them in; after that it refills them whenever the language changes.

#include <vector>

#include "core/scene_controller.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/world.h"
#include "locale/locale_listener.h"
#include "locale/locale_text.h"

namespace vantrel {

class LocalizationManager;

class LocaleSceneManager : public engine::Behaviour, public ISceneController, public ILocaleListener {
  QF_BEHAVIOUR(LocaleSceneManager)

 public:
  LocaleSceneManager();
  ~LocaleSceneManager() override;

  void Reflect(engine::Fields& f) override;

  void InitSceneController(ISceneStarter&) override {}
  void StartSceneController(ISceneStarter& sceneStarter) override;
  void UpdateSceneController(float) override {}

  void OnChangeLanguage(const std::string& langId) override;

  // Opens or closes the language menu of the localization system.
  void Show(bool flag);

  // Looks every collected text up in the current language and sets it; in Arabic the texts are
  // shaped into visual order first.
  void SetLocaleTexts();

  const std::vector<ILocaleText*>& LocaleTexts() const { return m_localeTexts; }
  LocalizationManager* LocaleManager() const { return m_localeManager; }

 protected:
  void OnDestroy() override;

 private:
  // Forgets text elements destroyed while the scene runs (a pooled or cloned object going away), so
  // a later refresh never touches them.
  class TextDestroyWatch : public engine::DestroyObserver {
   public:
    explicit TextDestroyWatch(LocaleSceneManager& owner) : m_owner(owner) {}
    void OnNodeDestroying(engine::Node*) override {}
    void OnBehaviourDestroying(engine::Behaviour* behaviour) override;

   private:
    LocaleSceneManager& m_owner;
  };

  void StopWatching();

  engine::NodeRef m_root;  // authored: the subtree whose texts are localized
  LocalizationManager* m_localeManager = nullptr;
  // The texts of the subtree, each once, in hierarchy order. Filled at scene start; afterwards only
  // destroyed elements leave it, and never during a refresh (setting a text destroys nothing).
  std::vector<ILocaleText*> m_localeTexts;
  TextDestroyWatch m_destroyWatch;
  engine::World* m_watchedWorld = nullptr;
};

}  // namespace vantrel
