#pragma once
// Picks the target of a tween from its TargetType and node. A target type outside the four, a kind the
// chosen target does not serve (a colour tween on a UI rect), or a node without the element (an Image
// target on a node without an image) gives no target; the tween then reports it once when it is played
// and does nothing.

#include <array>
#include <memory>
#include <type_traits>

#include "engine/node.h"
#include "engine/ui_elements.h"
#include "tween/tween_target.h"
#include "tween/tween_targets.h"

namespace vantrel {

// The kind name of a carrier, for log lines.
template <class T>
constexpr const char* TweenKindName() {
  if constexpr (std::is_same_v<T, TweenMoveData>)
    return "move";
  else if constexpr (std::is_same_v<T, TweenRotationData>)
    return "rotation";
  else if constexpr (std::is_same_v<T, TweenScaleData>)
    return "scale";
  else if constexpr (std::is_same_v<T, TweenFadeData>)
    return "fade";
  else if constexpr (std::is_same_v<T, TweenColorData>)
    return "color";
  else if constexpr (std::is_same_v<T, TweenAnimData>)
    return "sprite animation";
  else if constexpr (std::is_same_v<T, TweenNumberData>)
    return "number";
  else
    return "unknown";
}

template <class T>
class TweenTargetFactory {
 public:
  using CreateFn = std::unique_ptr<ITweenTarget<T>> (*)(engine::Node& node);

  TweenTargetFactory()
      : m_targets{{
            &CreateImage,       // TargetType::Image
            &CreateAlphaGroup,  // TargetType::AlphaGroup
            &CreateUiRect,      // TargetType::UiRect
            &CreateText,        // TargetType::Text
        }} {}

  // The target of that type for the node when it serves kind T; null otherwise.
  std::unique_ptr<ITweenTarget<T>> Create(TargetType targetType, engine::Node* node) const {
    const auto index = static_cast<size_t>(targetType);
    if (!node || index >= m_targets.size()) return nullptr;
    return m_targets[index](*node);
  }

  // Why Create gives no target, for the one warning a misconfigured tween logs.
  static const char* WhyNoTarget(TargetType targetType, engine::Node* node) {
    if (!node) return "it has no node to animate";
    switch (targetType) {
      case TargetType::Image:
        if (!Serves<TargetImage>()) return "an Image target does not serve this kind";
        return "the node has no Image";
      case TargetType::AlphaGroup:
        return "an AlphaGroup target does not serve this kind";
      case TargetType::UiRect:
        return "a UiRect target does not serve this kind";
      case TargetType::Text:
        if (!Serves<TargetText>()) return "a Text target does not serve this kind";
        return "the node has no Text";
    }
    return "its target type is unknown";
  }

  // The creation functions, indexed by TargetType.
  std::array<CreateFn, 4> m_targets;

 private:
  template <class Target>
  static constexpr bool Serves() {
    return std::is_base_of_v<ITweenTarget<T>, Target>;
  }

  static std::unique_ptr<ITweenTarget<T>> CreateImage(engine::Node& node) {
    (void)node;
    if constexpr (Serves<TargetImage>()) {
      if (auto* image = node.GetBehaviour<engine::Image>()) return std::make_unique<TargetImage>(*image);
    }
    return nullptr;
  }
  static std::unique_ptr<ITweenTarget<T>> CreateAlphaGroup(engine::Node& node) {
    if constexpr (Serves<TargetAlphaGroup>()) {
      auto* group = node.GetBehaviour<engine::AlphaGroup>();
      if (!group) group = node.AddBehaviour<engine::AlphaGroup>();
      return std::make_unique<TargetAlphaGroup>(*group);
    } else {
      (void)node;
      return nullptr;
    }
  }
  static std::unique_ptr<ITweenTarget<T>> CreateUiRect(engine::Node& node) {
    if constexpr (Serves<TargetUiRect>()) {
      return std::make_unique<TargetUiRect>(node.rect());
    } else {
      (void)node;
      return nullptr;
    }
  }
  static std::unique_ptr<ITweenTarget<T>> CreateText(engine::Node& node) {
    (void)node;
    if constexpr (Serves<TargetText>()) {
      if (auto* text = node.GetBehaviour<engine::Text>()) return std::make_unique<TargetText>(*text);
    }
    return nullptr;
  }
};

}  // namespace vantrel
