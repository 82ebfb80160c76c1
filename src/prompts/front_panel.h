#pragma once
// Helpers of the panels that engine systems own (the rate prompt, the privacy panel, the grown-ups'
// gate). Such a panel is a node under the engine object, which lives for the whole run; the engine's
// root is the world's first root and is drawn under the scene, and the scene's locale manager does
// not reach it. So a panel is brought to the front when it opens and localizes its own texts.

namespace engine {
class Node;
}

namespace quenfold::panels {

// Moves the root of `panel` to the end of the world's roots and `panel` to the end of its siblings:
// drawn last and hit first, over the running scene and over the other panels.
void BringToFront(engine::Node& panel);
// Whether the game's current language reads right to left.
bool IsRightToLeft();
// Gives every localized text under `panel` (inactive ones included) its text in the current
// language, right-to-left text shaped into visual order. Nothing without a localization system.
void LocalizeTexts(engine::Node& panel);

}  // namespace quenfold::panels
