/*
 * Hands the color and touch flag to the field visitor, before derived classes add theirs.
 */
#include "engine/graphic.h"

namespace engine {

void Graphic::Reflect(Fields& f) {
  f.Field("color", color);
  f.Field("catchesTouches", catchesTouches);
}

}  // namespace engine
