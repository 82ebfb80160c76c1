#pragma once
// PtdArrayable: one picture chosen from a two-level table, a set (a shirt's colour family) and an item
// within it (the shade), switched by events and by previous/next set pickers. The choice and the
// picker's position are kept in the owner's record, so the shirt is the same on the next visit.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "engine/image.h"
#include "engine/math.h"
#include "foundation/sprite_data.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel::pretend {

// A filter whose matching event's id becomes the arrayable's set or item.
class ArrayableEv : public BaseReceiverEv {};

// A filter that moves a set picker by m_delta positions.
class SelectableEv : public BaseReceiverEv {
 public:
  int32_t m_delta = 0;

  void Reflect(engine::Fields& f) override;
};

// A set picker: walks a list of set keys, clamped at both ends (no wrapping).
class SelectArrayEv {
 public:
  std::vector<SelectableEv> m_selectEvs;
  std::vector<std::string> m_ids;
  int32_t m_idx = 0;

  void Reflect(engine::Fields& f);
  // The first matching filter moves the position by its delta, clamped to the list; true on a match.
  bool Matches(const BaseSenderEv& ev, EventScope scope, bool ignoreScope = false);
  // The key at the position; empty for an empty list.
  const std::string& GetSelected() const;
  // The position becomes the last one whose id equals `key`; unchanged when none does.
  void SetSelected(std::string_view key);
};

// One set of the table: its key and its items.
class ArrayImageData {
 public:
  std::string m_id;
  std::vector<SpriteData> m_valueData;

  void Reflect(engine::Fields& f);
};

class PtdArrayable : public PtdComponentActive {
  QF_BEHAVIOUR(PtdArrayable)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  void Reinit() override;
  void OnLoaded() override;

  // Shows the picture of (Key, Value) when the table has it; otherwise changes nothing. After set-up
  // the picture is also resized (m_maxSize) and given m_onAppearAlpha.
  void Render(bool isInit);
  const std::string& Key() const { return m_key; }
  const std::string& Value() const { return m_value; }

  // Authored.
  std::vector<ArrayableEv> m_keyEvs;
  std::vector<ArrayableEv> m_valueEvs;
  std::vector<SelectArrayEv> m_selectKeyEvs;
  engine::Ref<engine::Image> m_target;
  std::vector<ArrayImageData> m_keyData;
  float m_maxSize = 0.0f;
  std::string m_defaultKeyId;
  std::string m_defaultValueId;
  float m_onAppearAlpha = 1.0f;

 protected:
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

 private:
  // The sprite of (Key, Value), or null when the table lacks either.
  const std::string* FindSprite() const;
  void Store(std::string_view key, const std::string& value);
  void StoreSelectIndex(int index);

  std::string m_key;
  std::string m_value;
  // Save keys: "array_key", "array_value" and "select_key", each followed by the component id.
  std::string m_keySaveKey;
  std::string m_valueSaveKey;
  std::string m_selectSaveKey;
  engine::Vec2 m_originScale{1.0f, 1.0f};
  float m_originAlpha = 1.0f;
};

}  // namespace vantrel::pretend
