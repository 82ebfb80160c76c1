#pragma once
// The four tween targets: each adapts one engine element of a node to the float vectors of the tween
// core, for the kinds it serves.
//
//   TargetImage       Move, Rotation, Scale (on the image's UI rect), Fade, Color
//   TargetUiRect      Move, Rotation, Scale
//   TargetAlphaGroup  Fade
//   TargetText        Number, Color, Fade

#include <array>
#include <cstddef>
#include <cstdint>

#include "tween/tween_target.h"

namespace engine {
class AlphaGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace vantrel {

// Move: anchored position (x, y). Rotation: the world angle about the screen axis in whole degrees,
// in [0, 360]. Scale: local scale (x, y), written with z = 0.
class TargetUiRect final : public ITweenTarget<TweenMoveData>,
                           public ITweenTarget<TweenRotationData>,
                           public ITweenTarget<TweenScaleData> {
 public:
  explicit TargetUiRect(engine::RectTransform& rect);

  TweenMoveData& GetTargetData(TweenMoveData& data) override;
  void SetTargetData(const TweenMoveData& data) override;
  TweenRotationData& GetTargetData(TweenRotationData& data) override;
  void SetTargetData(const TweenRotationData& data) override;
  TweenScaleData& GetTargetData(TweenScaleData& data) override;
  void SetTargetData(const TweenScaleData& data) override;

  // A move only stores the anchored position and a scale the local scale (z = 0); a rotation write
  // does more.
  TweenStore DirectStore(const TweenMoveData& data) override;
  TweenStore DirectStore(const TweenScaleData& data) override;
  using ITweenTarget<TweenRotationData>::DirectStore;
  // The rect's node (every kind served).
  engine::WeakHandle TargetLifetime() const override { return m_life; }

 private:
  // The turn of the parent's frame that the last rotation was written under. A rect's world matrix has
  // a linear part (turn, scale, mirroring) that comes from nothing but the angle and the x and y
  // scale of each rect in its chain up to the root, so while the same rects with the same bits of
  // those values make up the chain, the parent's angle and mirroring are the ones computed last.
  // Chains deeper than kDepth are resolved on every write.
  struct ParentTurn {
    static constexpr size_t kDepth = 4;
    struct Level {
      const engine::RectTransform* rect = nullptr;
      uint32_t degrees = 0, scaleX = 0, scaleY = 0;
    };
    std::array<Level, kDepth> chain{};
    uint8_t depth = 0;  // levels in use; 0 with `known` means the rect is a root
    bool known = false;
    bool mirrored = false;
    float degrees = 0.0f;

    static Level Of(const engine::RectTransform& rect);
    // Whether the chain from `parent` up is the one remembered, bit for bit.
    bool Matches(const engine::RectTransform* parent) const;
    // Remembers the chain from `parent` up with the angle and mirroring of the parent's world matrix.
    void Remember(const engine::RectTransform* parent, float parentDegrees, bool parentMirrored);
  };

  engine::RectTransform* m_rect;
  engine::WeakHandle m_life;
  ParentTurn m_parentTurn;
};

// Move, Rotation and Scale act on the image's UI rect as TargetUiRect does. Fade: the alpha of the
// image colour. Color: r, g, b, a of the image colour.
class TargetImage final : public ITweenTarget<TweenMoveData>,
                          public ITweenTarget<TweenRotationData>,
                          public ITweenTarget<TweenScaleData>,
                          public ITweenTarget<TweenFadeData>,
                          public ITweenTarget<TweenColorData> {
 public:
  explicit TargetImage(engine::Image& image);

  TweenMoveData& GetTargetData(TweenMoveData& data) override { return m_rect.GetTargetData(data); }
  void SetTargetData(const TweenMoveData& data) override { m_rect.SetTargetData(data); }
  TweenRotationData& GetTargetData(TweenRotationData& data) override { return m_rect.GetTargetData(data); }
  void SetTargetData(const TweenRotationData& data) override { m_rect.SetTargetData(data); }
  TweenScaleData& GetTargetData(TweenScaleData& data) override { return m_rect.GetTargetData(data); }
  void SetTargetData(const TweenScaleData& data) override { m_rect.SetTargetData(data); }
  TweenFadeData& GetTargetData(TweenFadeData& data) override;
  void SetTargetData(const TweenFadeData& data) override;
  TweenColorData& GetTargetData(TweenColorData& data) override;
  void SetTargetData(const TweenColorData& data) override;

  TweenStore DirectStore(const TweenMoveData& data) override { return m_rect.DirectStore(data); }
  TweenStore DirectStore(const TweenScaleData& data) override { return m_rect.DirectStore(data); }
  // A fade stores the colour's alpha; a colour of all four channels the whole colour.
  TweenStore DirectStore(const TweenFadeData& data) override;
  TweenStore DirectStore(const TweenColorData& data) override;
  using ITweenTarget<TweenRotationData>::DirectStore;
  // The image (which goes no later than its node's rect).
  engine::WeakHandle TargetLifetime() const override { return m_life; }

 private:
  engine::Image* m_image;
  TargetUiRect m_rect;
  engine::WeakHandle m_life;
};

// Fade: the group alpha. A group is interactive and blocks touches only while its alpha is 1 or more,
// so a half-faded panel cannot be tapped.
class TargetAlphaGroup final : public ITweenTarget<TweenFadeData> {
 public:
  explicit TargetAlphaGroup(engine::AlphaGroup& group);

  TweenFadeData& GetTargetData(TweenFadeData& data) override;
  void SetTargetData(const TweenFadeData& data) override;
  engine::WeakHandle TargetLifetime() const override { return m_life; }

 private:
  engine::AlphaGroup* m_group;
  engine::WeakHandle m_life;
};

// Number: shows the value as a whole number (halves away from zero); the text is never read back.
// Color and Fade: the text colour and its alpha.
class TargetText final : public ITweenTarget<TweenNumberData>,
                         public ITweenTarget<TweenColorData>,
                         public ITweenTarget<TweenFadeData> {
 public:
  explicit TargetText(engine::Text& text);

  TweenNumberData& GetTargetData(TweenNumberData& data) override { return data; }
  void SetTargetData(const TweenNumberData& data) override;
  TweenColorData& GetTargetData(TweenColorData& data) override;
  void SetTargetData(const TweenColorData& data) override;
  TweenFadeData& GetTargetData(TweenFadeData& data) override;
  void SetTargetData(const TweenFadeData& data) override;
  engine::WeakHandle TargetLifetime() const override { return m_life; }

 private:
  engine::Text* m_text;
  engine::WeakHandle m_life;
};

}  // namespace vantrel
