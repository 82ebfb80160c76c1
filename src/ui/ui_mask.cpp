#include "ui/ui_mask.h"

#include "engine/node.h"
#include "engine/ui_elements.h"

namespace vantrel {

void UIMask::Start() {
  // One mask is enough: a node that already clips (authored, or a copy of a started mask) keeps it.
  if (!node()->GetBehaviour<engine::RectMask>()) node()->AddBehaviour<engine::RectMask>();
}

}  // namespace vantrel
