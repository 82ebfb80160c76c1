/*
 * Shows ready-made copies of a reference image, one for each matching event, and takes them back
 * newest first on undo. At set-up both components fill a SpriteTable and let CloneCopies::Prepare
 * make the copies. After that an event only moves an image between two stacks, hidden in m_items
 * and shown in m_released. PtdCloneable fills its table from authored pairs; PtdFoodCloneable
 * fills it from resource folders, and also resizes the copy and reports what happened.
 */
#include "pretend/components/clone.h"

#include <cctype>
#include <string>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "foundation/ui_rect_extensions.h"

namespace vantrel::pretend {

void CloneableEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_maxSize", m_maxSize);
}

// --- CloneCopies ------------------------------------------------------------------------------------

void CloneCopies::Prepare(engine::Image* reference, engine::Node* area, int count,
                          const engine::Node& owner) {
  m_items.clear();
  m_released.clear();
  if (!reference) {
    engine::Log::Warning("cloner on " + owner.Path() + " has no reference image; it clones nothing");
    return;
  }
  engine::Node* refNode = reference->node();
  if (count < 1) {
    engine::Log::Warning("cloner on " + owner.Path() + " has a maximum count of " + std::to_string(count) +
                         "; it clones nothing");
    // Even when nothing can be cloned the reference is hidden, so the sample picture does not stay
    // on screen.
    refNode->SetActive(false);
    return;
  }
  if (!area) {
    engine::Log::Warning("cloner on " + owner.Path() +
                         " has no clone area; its copies go beside the reference");
    area = refNode->parent();
  }
  m_items.reserve(static_cast<size_t>(count));
  m_released.reserve(static_cast<size_t>(count));
  // The reference is itself the first item and keeps its own parent, so a count of 5 needs four
  // copies in the area.
  m_items.push_back(reference);
  engine::World* world = refNode->world();
  for (int i = 1; i < count && world; ++i) {
    engine::Node* copy = world->Instantiate(*refNode, area, false);
    engine::Image* image = copy ? copy->GetBehaviour<engine::Image>() : nullptr;
    if (!image) {
      engine::Log::Warning("cloner on " + owner.Path() + " could not copy " + refNode->Path());
      // A failed copy is skipped and the loop goes on, so the stack may end up smaller than the
      // count asked for.
      continue;
    }
    copy->SetName(refNode->name() + std::to_string(i));
    m_items.push_back(image);
  }
  for (engine::Image* image : m_items) image->node()->SetActive(false);
}

engine::Image* CloneCopies::Show(const std::string& sprite) {
  if (m_items.empty()) return nullptr;
  // Images leave from the back: with a count of 3, copy 2 is shown first, then copy 1, then the
  // reference. When none is left the caller gets null.
  engine::Image* image = m_items.back();
  m_items.pop_back();
  image->sprite = sprite;
  image->node()->SetActive(true);
  m_released.push_back(image);
  return image;
}

engine::Image* CloneCopies::TakeBack() {
  if (m_released.empty()) return nullptr;
  engine::Image* image = m_released.back();
  m_released.pop_back();
  image->node()->SetActive(false);
  // The image returns to the top of the hidden stack, so the next Show uses this same one again.
  m_items.push_back(image);
  return image;
}

// --- SpriteTable ------------------------------------------------------------------------------------

std::string SpriteTable::Key(const std::string& id) {
  std::string key = id;
  // Lower-casing on both Add and Find makes ids match whatever their case, so "Egg" finds "egg".
  // The cast to unsigned char is required because tolower is undefined for negative values other
  // than EOF.
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

void SpriteTable::Add(const std::string& id, const std::string& sprite) {
  if (id.empty()) return;  // an empty id never equals any event id
  // When two ids differ only in case, or not at all, the one added last wins.
  m_sprites.insert_or_assign(Key(id), sprite);
}

const std::string& SpriteTable::Find(const std::string& id) const {
  // The function returns a reference, so the empty result must outlive the call; hence the static.
  static const std::string kNone;
  if (id.empty()) return kNone;
  auto it = m_sprites.find(Key(id));
  return it == m_sprites.end() ? kNone : it->second;
}

// --- PtdCloneable -----------------------------------------------------------------------------------

void PtdCloneable::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_reference", m_reference);
  f.Field("m_cloneArea", m_cloneArea);
  f.Field("m_spriteData", m_spriteData);
  f.Field("m_maxCount", m_maxCount);
  f.Field("m_cloneEvs", m_cloneEvs);
  f.Field("m_undoEvs", m_undoEvs);
}

void PtdCloneable::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  // Clearing first keeps entries of an earlier set-up from lingering in the table.
  m_sprites.Clear();
  for (const SpriteData& entry : m_spriteData) m_sprites.Add(entry.m_id, entry.m_sprite);
  m_copies.Prepare(m_reference.get(), m_cloneArea.get(), m_maxCount, *node());
}

bool PtdCloneable::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const BaseReceiverEv& filter : m_cloneEvs) {
    if (!filter.Matches(ev, scope, false)) continue;
    m_copies.Show(m_sprites.Find(ev.m_eventId));  // nothing happens when every copy is out
    return true;
  }
  for (const BaseReceiverEv& filter : m_undoEvs)
    if (filter.Matches(ev, scope, false)) m_copies.TakeBack();
  return false;
}

// --- PtdFoodCloneable -------------------------------------------------------------------------------

void PtdFoodCloneable::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_reference", m_reference);
  f.Field("m_cloneArea", m_cloneArea);
  f.Field("m_spriteFolders", m_spriteFolders);
  f.Field("m_maxCount", m_maxCount);
  f.Field("m_cloneEvs", m_cloneEvs);
  f.Field("m_undoEvs", m_undoEvs);
  f.Field("m_hasClonedEv", m_hasClonedEv);
  f.Field("m_clonedEv", m_clonedEv);
  f.Field("m_hasUndoneEv", m_hasUndoneEv);
  f.Field("m_undoneEv", m_undoneEv);
}

void PtdFoodCloneable::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sprites.Clear();
  if (engine::App* application = app()) {
    for (const std::string& folder : m_spriteFolders) {
      const std::vector<std::string> paths = application->resources().List(folder);
      if (paths.empty())
        engine::Log::Warning("PtdFoodCloneable on " + node()->Path() + ": no pictures in folder \"" + folder +
                             "\"");
      for (const std::string& path : paths) {
        const size_t slash = path.rfind('/');
        // The id is the part after the last slash: "food/egg" is stored under "egg". If two
        // folders hold the same file name, the folder listed later supplies the picture.
        m_sprites.Add(slash == std::string::npos ? path : path.substr(slash + 1), path);
      }
    }
  }
  m_copies.Prepare(m_reference.get(), m_cloneArea.get(), m_maxCount, *node());
}

bool PtdFoodCloneable::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const CloneableEv& filter : m_cloneEvs) {
    if (!filter.Matches(ev, scope, false)) continue;
    if (engine::Image* copy = m_copies.Show(m_sprites.Find(ev.m_eventId))) {
      // The size is read after Show has set the new picture; a native size of 200 by 120 becomes
      // 100 by 60.
      UiRectExtensions::SetSize(copy->rect(), copy->NativeSize() * 0.5f);
      // Show hands out the last-made image first, so without this the sibling order would not
      // follow the order in which copies appear.
      copy->node()->SetAsLastSibling();
      if (m_hasClonedEv) BroadcastEvent(m_clonedEv);
    }
    // The event counts as handled even when every copy is out, but then no cloned event is sent.
    return true;
  }
  for (const BaseReceiverEv& filter : m_undoEvs) {
    if (!filter.Matches(ev, scope, false)) continue;
    // Each matching undo filter takes back one copy, so two matches remove two. The undone event
    // is sent only if there was a copy to take back, and the method still returns false.
    if (m_copies.TakeBack() && m_hasUndoneEv) BroadcastEvent(m_undoneEv);
  }
  return false;
}

}  // namespace vantrel::pretend
