#pragma once
// ViewComponent: the behaviour base of everything a screen manager sets up (screens, navigators), so
// that the manager's authored list can name them all by one type.

#include "engine/behaviour.h"
#include "ui/i_view.h"

namespace vantrel {

class ViewComponent : public engine::Behaviour, public IViewComponent {};

}  // namespace vantrel
