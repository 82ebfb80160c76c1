#pragma once
// One authored frame-by-frame sprite animation: its frames and an optional size limit for them.

#include <string>
#include <vector>

#include "engine/fields.h"

namespace vantrel {

struct AnimData {
  std::string Id;
  std::vector<std::string> Sprites;  // the frames, as sprite resource paths
  float MaxSize = 0.0f;              // above 0: the larger side of each shown frame is at most this

  void Reflect(engine::Fields& f);
};

}  // namespace vantrel
