#pragma once
// The real bath seen through a BathApp: its objects, the foam on the bear and the soap bubbles.

#include <cstddef>
#include <vector>

#include "game/care/bath_body_soap.h"
#include "game/care/bath_body_soap_controller.h"
#include "game/care/bath_bubble.h"
#include "game/care/bath_bubble_controller.h"
#include "game/care/care_scene_app.h"

namespace caretest {

class BathView : public SceneView {
 public:
  using SceneView::SceneView;

  quenfold::BathBodySoapController& Foam() {
    return *Obj("Bear/Soap")->GetBehaviour<quenfold::BathBodySoapController>();
  }
  quenfold::BathBubbleController& Bubbles() {
    return *Obj("Bubbles")->GetBehaviour<quenfold::BathBubbleController>();
  }
  // The foam patches on the bear now.
  std::vector<quenfold::BathBodySoap*> ShownFoam() {
    std::vector<quenfold::BathBodySoap*> out;
    for (quenfold::BathBodySoap* p : Foam().Patches())
      if (p->IsActive()) out.push_back(p);
    return out;
  }
  size_t ShownBubbles() {
    size_t n = 0;
    for (const quenfold::BathBubble* b : Bubbles().Bubbles()) n += b->IsActive();
    return n;
  }
};

}  // namespace caretest
