#pragma once
// A behaviour that exists only in the end-to-end test build: it reports where its node is, can be
// dragged, and logs the notes authored calls send it, so a script driving the real window from
// outside can see what the game did.

#include <string>

#include "engine/behaviour.h"
#include "engine/pointer_trigger.h"

namespace engine {
class TypeRegistry;
}

namespace e2e {

class E2eProbe : public engine::Behaviour, public engine::IPointerHandler {
  QF_BEHAVIOUR(E2eProbe)

 public:
  void Reflect(engine::Fields& f) override;
  bool HandlesPointer(engine::PointerEventKind kind) const override;
  void OnPointer(engine::PointerEventKind kind, const engine::PointerEventData& data) override;
  void Note(const std::string& text);

  bool draggable = false;

 protected:
  void Start() override;

 private:
  engine::Vec2 m_grabOffset;
};

// Registers the probe (the test executable calls it next to the engine's registration).
void RegisterE2eTypes(engine::TypeRegistry& registry);

}  // namespace e2e
