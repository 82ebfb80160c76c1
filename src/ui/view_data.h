#pragma once
// The authored records of screens and navigators, and the visibility states a view goes through.

#include <cstdint>
#include <span>
#include <string>

#include "audio/sfx_data.h"
#include "engine/fields.h"

namespace vantrel {

// Stored as its number.
enum class ViewState : int32_t { WillAppear = 0, DidAppear = 1, WillDisappear = 2, DidDisappear = 3 };
std::span<const engine::EnumEntry> EnumEntriesOf(ViewState);

struct ViewData {
  std::string m_viewId;      // the screen's id, unique within its manager
  bool m_isDefault = false;  // shown when the scene starts

  ViewData() = default;
  ViewData(std::string id, bool isDefault) : m_viewId(std::move(id)), m_isDefault(isDefault) {}

  void Reflect(engine::Fields& f);
};

struct ViewNavigatorData {
  std::string m_viewId;
  bool m_flag = true;  // true shows the view, false hides it
  SfxData m_sfx;       // played when the switch happens

  ViewNavigatorData() = default;
  ViewNavigatorData(std::string id, bool flag, SfxData sfx)
      : m_viewId(std::move(id)), m_flag(flag), m_sfx(std::move(sfx)) {}

  void Reflect(engine::Fields& f);
};

}  // namespace vantrel
