#pragma once
// The UI behaviours drawn and hit-tested by the engine: images, texts, alpha groups, masks and the
// canvas scaler. Each lives in its own header; this one brings them all in for code that uses several.

#include "engine/alpha_group.h"
#include "engine/canvas_scaler.h"
#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/rect_mask.h"
#include "engine/sprite_native_size.h"
#include "engine/text.h"
