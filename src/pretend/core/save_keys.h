#pragma once
// The keys of object and record pairs, and the ids of the game-wide records.

#include <string_view>

namespace vantrel::pretend {

struct SaveKeys {
  static constexpr std::string_view Record = "rec";
  static constexpr std::string_view ProcessedRecord = "processed_rec";
  static constexpr std::string_view Temp = "temporary";
  static constexpr std::string_view PosX = "x";
  static constexpr std::string_view PosY = "y";
  // A prefix: followed by the component id ("active0", "active1", ...).
  static constexpr std::string_view IsActive = "active";
  static constexpr std::string_view Parent = "parent";
  // "1" when the object's node lay directly under the scene's main root, "0" otherwise: a free object
  // that was authored inside a plain group node goes back under the main root, where its position
  // was measured. Records written before this key existed load as before.
  static constexpr std::string_view InMainRoot = "in_root";
  // The node's place among its siblings (0 is drawn first): restored once every object has loaded.
  // Records without it keep the authored order.
  static constexpr std::string_view SiblingIndex = "sibling";
  static constexpr std::string_view ColliderArea = "collider_area";
  static constexpr std::string_view StickToOther = "stick_to_other";
  static constexpr std::string_view ArrayableKey = "array_key";
  static constexpr std::string_view ArrayableValue = "array_value";
  static constexpr std::string_view ArrayableSelectKey = "select_key";
  static constexpr std::string_view LastPlayedTween = "last_tween";
  static constexpr std::string_view PoolableRelease = "pool_release";
  static constexpr std::string_view TappableIndex = "tap_idx";
  // Followed by the component id: "1" while a remembering puzzle stands solved.
  static constexpr std::string_view PuzzleSolved = "puzzle_solved";
};

}  // namespace vantrel::pretend
