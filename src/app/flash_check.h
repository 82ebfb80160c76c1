#pragma once
// The flashing check: nothing in a scene may blink, that is swing far in brightness or opacity and
// back, more than kMaxFlashesPerSecond times a second (the rate at which flashing becomes a risk for
// a child prone to seizures, and plainly uncomfortable for every other). It reads the settings of
// every fade and colour tween and every twinkling particle below a root, inactive nodes included, and
// works out how often each one can flash once it plays.

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace quenfold {

inline constexpr float kMaxFlashesPerSecond = 3.0f;
// A change of opacity, or of brightness (relative luminance), at least this large is a swing; a swing
// there and one back is a flash.
inline constexpr float kFlashSwing = 0.5f;

// One line per tween or particle set below `root` that flashes too often, naming its node.
std::vector<std::string> FlashProblems(const engine::Node& root);

}  // namespace quenfold
