#pragma once
// The bath scene at its busiest, played on the game's real content over the backends a benchmark
// gives (headless, or the software renderer): every foam patch on the bear (14) shrinking under the
// running shower held over it, whose spray (60 drops) and splash (12) loop, all 16 soap bubbles
// rising, and both shared splash emitters (14 drops each) going off where the toys were dropped into
// the water; the idle life (breathing, rocking, steam and glints) runs as always.
// Refill() brings it back to that state; the benchmarks call it every kRefillEvery frames outside
// their timing.

#include <cstdlib>
#include <string>

#include "engine/app.h"
#include "game/care/bath_body_soap.h"
#include "game/care/bath_body_soap_controller.h"
#include "game/care/bath_bubble_controller.h"
#include "pretend/components/particles.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_game_controller.h"
#include "pretend/core/ptd_object.h"
#include "real_content_game.h"

namespace bench {

struct BathScene : RealContentGame {
  static constexpr int kRefillEvery = 30;

  vantrel::pretend::PtdGameController* controller = nullptr;
  quenfold::BathBodySoapController* foam = nullptr;
  quenfold::BathBubbleController* bubbles = nullptr;
  vantrel::pretend::PtdParticleController* splashes[2] = {nullptr, nullptr};

  BathScene(engine::Backends backends, bool busy) : RealContentGame("bath", backends) {
    LoadOrAbort("bath");
    app->RunFrame();
    controller = app->world().FindRoot("GameController")->GetBehaviour<vantrel::pretend::PtdGameController>();
    foam = Find<quenfold::BathBodySoapController>("Bear/Soap");
    bubbles = Find<quenfold::BathBubbleController>("Bubbles");
    splashes[0] = Find<vantrel::pretend::PtdParticleController>("FxSplash1");
    splashes[1] = Find<vantrel::pretend::PtdParticleController>("FxSplash2");
    if (!controller || !foam || !bubbles || !splashes[0] || !splashes[1]) std::abort();
    if (!busy) return;
    // The shower held over the bear and the sponge on its chest: every patch scrubbed on lies under
    // the water, so all of them shrink in every frame.
    Find<vantrel::pretend::PtdObject>("Shower")->rect().anchoredPosition = {0.0f, 330.0f};
    Find<vantrel::pretend::PtdObject>("Sponge")->rect().anchoredPosition = {0.0f, 120.0f};
    Send("Shower", "shower", "ev_shower_on");
    Refill();
    app->RunFrame();
    app->RunFrame();
    if (!foam->IsCleaning()) std::abort();
    // Past the particles' show delays and into their rounds, so the frames measured are typical.
    for (int i = 0; i < 120; ++i) app->RunFrame();
    Refill();
  }

  // Routes an event as the named object's own components send it.
  void Send(const std::string& object, const std::string& sender, const std::string& id) {
    controller->BroadcastEvent(Find<vantrel::pretend::PtdObject>(object),
                               vantrel::pretend::BaseSenderEv(sender, id));
  }
  // Back to the busiest state: every patch scrubbed on, every bubble up, both splash emitters going.
  void Refill() {
    for (size_t i = 0; i < foam->Patches().size(); ++i) Send("Bear", "bear", "ev_scrub1");
    while (bubbles->GetBubbleIndex() >= 0) Send("SoapBottle", "bottle", "ev_bubble");
    if (!splashes[0]->IsAnimated()) Send("Boat", "boat", "ev_toy_splash");
    if (!splashes[1]->IsAnimated()) Send("Whale", "whale", "ev_toy_splash");
  }
  // Whether the scene is still at its busiest (for a benchmark to refuse figures that are not).
  const char* Busy() {
    size_t shown = 0;
    for (const quenfold::BathBodySoap* p : foam->Patches()) shown += p->IsActive();
    if (shown != foam->Patches().size()) return "the foam was not kept on the bear";
    if (!Find<vantrel::pretend::PtdParticleController>("Shower/Water/SprayMask/Spray")->IsAnimated() ||
        !Find<vantrel::pretend::PtdParticleController>("Shower/Water/Splash")->IsAnimated())
      return "the shower stopped";
    return nullptr;
  }
};

}  // namespace bench
