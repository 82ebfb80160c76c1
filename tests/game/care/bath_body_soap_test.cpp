// The bath's foam patches in a small scene: a "Bear" object whose "Soap" node holds the controller and
// the patch template, and a "Sponge" object with the soap place; strokes and rinsing are events routed
// from another object, as the sponge and the shower send them.

#include "game/care/bath_body_soap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/random.h"
#include "game/care/bath_body_soap_controller.h"
#include "game/care/care_scene_app.h"

namespace caretest {
namespace {

using quenfold::BathBodySoap;
using quenfold::BathBodySoapController;

std::string SoapScene(int total, const std::string& extraFields = "") {
  const std::string controller =
      R"({ "type": "BathBodySoapController", "m_template": "@Canvas/Main/Objects/Bear/Soap/Patch",
      "m_spongeSoapPlace": "@Canvas/Main/Objects/Sponge/Place", "m_total": )" +
      std::to_string(total) + R"(,
      "m_onWashBody": )" +
      GlobalFilter("sponge", "ev_scrub") + R"(, "m_onStartCleanBody": )" +
      GlobalFilter("shower", "ev_rinse_on") + R"(, "m_onStopCleanBody": )" +
      GlobalFilter("shower", "ev_rinse_off") + extraFields + " }";
  const std::string patch =
      NodeJson("Patch", {0, 0}, {80, 80}, R"({ "type": "Image", "catchesTouches": false })");
  const std::string soap =
      NodeJson("Soap", {0, 40}, {300, 300}, controller, R"("children": [ )" + patch + " ]");
  const std::string bear =
      NodeJson("Bear", {0, 100}, {300, 400}, R"({ "type": "PtdObject" })", R"("children": [ )" + soap + " ]");
  const std::string place = NodeJson("Place", {10, 20}, {20, 20}, "");
  const std::string sponge = NodeJson("Sponge", {-150, -80}, {100, 80}, R"({ "type": "PtdObject" })",
                                      R"("children": [ )" + place + " ]");
  return bear + ", " + sponge;
}

BathBodySoapController* SoapOf(CareSceneApp& t) {
  return t.Get<BathBodySoapController>("Canvas/Main/Objects/Bear/Soap");
}

std::vector<bool> Shown(BathBodySoapController& c) {
  std::vector<bool> out;
  for (BathBodySoap* p : c.Patches()) out.push_back(p->IsActive());
  return out;
}

TEST(BathBodySoap, PatchesAreTheTemplateAndItsCopiesUnderTheControllerAllHidden) {
  CareSceneApp t;
  t.PlayScene(SoapScene(4));
  t.Start();
  BathBodySoapController* c = SoapOf(t);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->Patches().size(), 4u);
  engine::Node* soapNode = t.Obj("Bear/Soap");
  ASSERT_EQ(soapNode->ChildCount(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(soapNode->Child(i)->name(), "bdsoap" + std::to_string(i));
    EXPECT_EQ(c->Patches()[i]->node(), soapNode->Child(i));
  }
  EXPECT_EQ(Shown(*c), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(c->IndexSelected(), 0);
}

TEST(BathBodySoap, EachStrokeShowsTheNextPatchOnTheSpongePlaceWithADrawnTurnAndSize) {
  CareSceneApp t;
  t.PlayScene(SoapScene(4));
  t.Start();
  BathBodySoapController* c = SoapOf(t);
  engine::Node* place = t.Obj("Sponge/Place");
  // The first stroke uses patch 1, and patch 0 comes last.
  const std::vector<int> expected = {1, 2, 3, 0, 1, 2};
  for (size_t stroke = 0; stroke < expected.size(); ++stroke) {
    SCOPED_TRACE(stroke);
    // The sponge is somewhere else for every stroke, turned, as a child's hand holds it.
    t.Obj("Sponge")->rect().anchoredPosition = {-200.0f + 60.0f * static_cast<float>(stroke), -40.0f};
    t.Obj("Sponge")->rect().localEulerAngles = {0, 0, 25.0f};
    t.Send("sponge", "ev_scrub");
    ASSERT_EQ(c->IndexSelected(), expected[stroke]);
    const BathBodySoap* patch = c->Patches()[static_cast<size_t>(expected[stroke])];
    const engine::RectTransform& r = patch->node()->rect();
    EXPECT_TRUE(patch->IsActive());
    EXPECT_EQ(patch->node()->parent(), t.Obj("Bear/Soap"));
    const engine::Vec2 at = r.WorldPosition();
    const engine::Vec2 want = place->rect().WorldPosition();
    EXPECT_NEAR(at.x, want.x, 1e-3);
    EXPECT_NEAR(at.y, want.y, 1e-3);
    const float turn = r.localEulerAngles.z;
    EXPECT_EQ(turn, std::floor(turn));
    EXPECT_GE(turn, 0.0f);
    EXPECT_LT(turn, 360.0f);
    EXPECT_EQ(r.localScale.x, r.localScale.y);
    const float tenths = r.localScale.x * 10.0f;
    EXPECT_NEAR(tenths, std::round(tenths), 1e-4);
    EXPECT_GE(std::round(tenths), 2.0f);
    EXPECT_LE(std::round(tenths), 10.0f);
  }
  // Four patches shown after six strokes: the patches are reused in turn.
  EXPECT_EQ(Shown(*c), (std::vector<bool>{true, true, true, true}));
}

TEST(BathBodySoap, WithOnePatchEveryStrokeMovesItToTheSpongeWithANewSizeAndTurn) {
  CareSceneApp t;
  t.PlayScene(SoapScene(1));
  t.Start();
  BathBodySoapController* c = SoapOf(t);
  ASSERT_EQ(c->Patches().size(), 1u);
  std::set<std::pair<float, float>> looks;
  for (int stroke = 0; stroke < 12; ++stroke) {
    t.Obj("Sponge")->rect().anchoredPosition = {-120.0f + 20.0f * static_cast<float>(stroke),
                                                10.0f * static_cast<float>(stroke)};
    t.Send("sponge", "ev_scrub");
    EXPECT_EQ(c->IndexSelected(), 0);
    const engine::RectTransform& r = c->Patches()[0]->node()->rect();
    EXPECT_TRUE(c->Patches()[0]->IsActive());
    EXPECT_NEAR(r.WorldPosition().x, t.Obj("Sponge/Place")->rect().WorldPosition().x, 1e-3);
    EXPECT_NEAR(r.WorldPosition().y, t.Obj("Sponge/Place")->rect().WorldPosition().y, 1e-3);
    looks.insert({r.localEulerAngles.z, r.localScale.x});
  }
  // Twelve draws of 360 turns: the same look twelve times would mean nothing is drawn.
  EXPECT_GT(looks.size(), 1u);
}

TEST(BathBodySoap, RinsingShrinksShownPatchesAndAPauseKeepsTheirSize) {
  // A patch drawn as 0.2 is gone after 1 s of rinsing, one of 1.0 after 5 s; the rinse is stopped for a
  // while after 0.5 s and the patches wait at their reduced size.
  CareSceneApp t;
  t.PlayScene(SoapScene(3));
  t.Start();
  BathBodySoapController* c = SoapOf(t);
  t.Send("sponge", "ev_scrub");
  t.Send("sponge", "ev_scrub");
  BathBodySoap* small = c->Patches()[1];
  BathBodySoap* big = c->Patches()[2];
  small->node()->rect().localScale = {0.2f, 0.2f, 1.0f};
  big->node()->rect().localScale = {1.0f, 1.0f, 1.0f};

  t.Send("shower", "ev_rinse_on");
  EXPECT_TRUE(c->IsCleaning());
  t.Frames(32);  // 0.5 s
  EXPECT_NEAR(small->node()->rect().localScale.x, 0.1f, 1e-4);
  EXPECT_NEAR(small->node()->rect().localScale.y, 0.1f, 1e-4);
  EXPECT_NEAR(big->node()->rect().localScale.x, 0.9f, 1e-4);
  t.Send("shower", "ev_rinse_off");
  t.Frames(64);
  EXPECT_NEAR(small->node()->rect().localScale.x, 0.1f, 1e-4);
  EXPECT_NEAR(big->node()->rect().localScale.x, 0.9f, 1e-4);
  EXPECT_TRUE(small->IsActive());
  EXPECT_FALSE(c->Patches()[0]->IsActive());  // never shown, never touched

  t.Send("shower", "ev_rinse_on");
  t.Frames(30);  // 0.97 s of rinsing in all
  EXPECT_TRUE(small->IsActive());
  t.Frames(4);  // 1.03 s
  EXPECT_FALSE(small->IsActive());
  EXPECT_TRUE(big->IsActive());
  t.Frames(252);  // 318 frames of rinsing: 4.97 s
  EXPECT_TRUE(big->IsActive());
  t.Frames(4);  // 5.03 s
  EXPECT_FALSE(big->IsActive());
  // A vanished patch comes back at full draw on its next turn.
  t.Send("shower", "ev_rinse_off");
  t.Send("sponge", "ev_scrub");
  EXPECT_TRUE(c->Patches()[0]->IsActive());
  EXPECT_GE(c->Patches()[0]->node()->rect().localScale.x, 0.2f - 1e-6f);
}

TEST(BathBodySoap, AnInactiveControllerNeitherShowsNorShrinksUntilSwitchedOn) {
  CareSceneApp t;
  t.PlayScene(
      SoapScene(2, R"(, "m_isInactive": true, "m_activateEvs": [ { "m_type": "Global", "m_senderId": "door",
      "m_eventId": "ev_on", "m_flag": true } ])"));
  t.Start();
  BathBodySoapController* c = SoapOf(t);
  t.Send("sponge", "ev_scrub");
  EXPECT_EQ(Shown(*c), (std::vector<bool>{false, false}));
  EXPECT_EQ(c->IndexSelected(), 0);
  t.Send("door", "ev_on");
  t.Send("sponge", "ev_scrub");
  EXPECT_EQ(Shown(*c), (std::vector<bool>{false, true}));
}

TEST(BathBodySoap, SizesComeFromTheBigRangeMostOfTheTime) {
  // r in [1, 100): r <= 60 draws n from [7, 11), the rest from [2, 11); scale = n / 10. So a size of
  // 0.7 or more comes with probability (60 + 39 * 4 / 9) / 99 = 0.78.
  vantrel::Random rand(20240611);
  constexpr int kDraws = 20000;
  int big = 0;
  std::set<int> seen;
  for (int i = 0; i < kDraws; ++i) {
    const float s = BathBodySoap::ScaleFor(rand);
    const int tenths = static_cast<int>(std::lround(s * 10.0f));
    ASSERT_NEAR(s * 10.0f, static_cast<float>(tenths), 1e-4);
    seen.insert(tenths);
    big += tenths >= 7;
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_NEAR(static_cast<double>(big) / kDraws, (60.0 + 39.0 * 4.0 / 9.0) / 99.0, 0.015);
}

}  // namespace
}  // namespace caretest
