#pragma once
// The cloners: each clone event shows one more copy of a picture (a sticker on the page, a scoop of
// food on the plate), each undo event takes the last one shown back. A fixed number of copies is made
// at set-up: copy 0 is the authored reference image itself, the others are duplicates of its node
// placed under the clone area and named after the reference with their number appended. Copies are
// hidden until handed out; the copy handed out is the last one prepared that is still hidden, so the
// reference is handed out last. Nothing is saved: the copies vanish when the scene is left.
//
//   PtdCloneable      pictures from an authored id -> sprite table; a copy keeps its authored size
//   PtdFoodCloneable  every picture of a few resource folders, keyed by picture name; a shown copy
//                     takes half the picture's natural size and is drawn above its siblings, and
//                     cloned / undone events are sent

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/fields.h"
#include "engine/ui_elements.h"
#include "foundation/sprite_data.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace engine {
class Node;
}

namespace vantrel::pretend {

// A clone filter of the food cloner. Its size limit is part of the authored record and not used by
// the food cloner.
class CloneableEv : public BaseReceiverEv {
 public:
  float m_maxSize = 0.0f;

  void Reflect(engine::Fields& f) override;
};

// The copies of one cloner: the hidden ones (a stack, top handed out next) and the shown ones (last
// shown on top).
class CloneCopies {
 public:
  // Makes `count` copies of `reference` (the reference is copy 0) under `area` (the reference's own
  // parent when null), hides them all and stacks them. `owner` names the cloner in log lines.
  void Prepare(engine::Image* reference, engine::Node* area, int count, const engine::Node& owner);

  // The top hidden copy, shown with `sprite`, or null when every copy is out.
  engine::Image* Show(const std::string& sprite);
  // Hides the last copy shown and puts it back on top of the hidden ones; null when none is out.
  engine::Image* TakeBack();

  const std::vector<engine::Image*>& Items() const { return m_items; }
  const std::vector<engine::Image*>& Released() const { return m_released; }

 private:
  std::vector<engine::Image*> m_items;
  std::vector<engine::Image*> m_released;
};

// Picture lookup by id under the id rule (ignoring letter case).
class SpriteTable {
 public:
  void Clear() { m_sprites.clear(); }
  void Add(const std::string& id, const std::string& sprite);
  // The picture for `id`; the empty text when there is none.
  const std::string& Find(const std::string& id) const;
  size_t Size() const { return m_sprites.size(); }

 private:
  static std::string Key(const std::string& id);
  std::unordered_map<std::string, std::string> m_sprites;
};

class PtdCloneable : public PtdComponentActive {
  QF_BEHAVIOUR(PtdCloneable)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  // A clone filter shows the next copy with the picture named by the event's id (true even when none
  // is left); otherwise each matching undo filter takes one copy back (false).
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  const CloneCopies& Copies() const { return m_copies; }

  // Authored.
  engine::Ref<engine::Image> m_reference;
  engine::NodeRef m_cloneArea;
  std::vector<SpriteData> m_spriteData;
  int32_t m_maxCount = 0;
  std::vector<BaseReceiverEv> m_cloneEvs;
  std::vector<BaseReceiverEv> m_undoEvs;

 private:
  SpriteTable m_sprites;
  CloneCopies m_copies;
};

class PtdFoodCloneable : public PtdComponentActive {
  QF_BEHAVIOUR(PtdFoodCloneable)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  const CloneCopies& Copies() const { return m_copies; }
  size_t PictureCount() const { return m_sprites.Size(); }

  // Authored.
  engine::Ref<engine::Image> m_reference;
  engine::NodeRef m_cloneArea;
  std::vector<std::string> m_spriteFolders;  // resource folders; every picture in them, by its name
  int32_t m_maxCount = 0;
  std::vector<CloneableEv> m_cloneEvs;
  std::vector<BaseReceiverEv> m_undoEvs;
  bool m_hasClonedEv = false;
  BaseSenderEv m_clonedEv;
  bool m_hasUndoneEv = false;
  BaseSenderEv m_undoneEv;

 private:
  SpriteTable m_sprites;
  CloneCopies m_copies;
};

}  // namespace vantrel::pretend
