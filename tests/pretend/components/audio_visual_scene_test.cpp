// Audio-visual reactions and scene music in small pretend-play scenes: a tapped duck that grows with
// a sound, reports when it has grown and is shown grown on the next visit; reactions without a tween
// and stopping reactions; start tweens that are not remembered; and the scene music, through the
// game's music player or, without one, straight on the sound-effect manager.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "audio/sfx_manager.h"
#include "core/system.h"
#include "engine/log.h"
#include "engine/node.h"
#include "pretend/components/audio_visual.h"
#include "pretend/components/i_bgm_player.h"
#include "pretend/components/ptd_scene_app.h"
#include "tween/tween_chainer.h"

namespace ptdtest {
namespace {

using vantrel::pretend::BaseSenderEv;
using vantrel::pretend::PtdAudioVisual;

// Grows to 1.5 times over a quarter of a second.
const std::string kGrow = R"({ "type": "TweenScale", "m_tweenData": { "m_id": "tw_grow" }, "m_type": "UiRect",
    "m_scaleData": [ { "m_scale": [1.5, 1.5], "m_tween": { "m_easeType": "OutQuad",
      "m_timeData": { "m_duration": { "m_min": 0.25, "m_max": 0.25 } } } } ] })";

// A tappable duck (component 0) with an audio-visual component (component 1): its own tap makes it
// grow with the bell and report "ev_duck_grown"; ("game", "ev_ding") only rings; ("game", "ev_halt")
// stops the growing and reports "ev_duck_halted".
std::string Duck(const std::string& extraFields = "") {
  return NodeJson("Duck", {0, 0}, {100, 100},
                  R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true },
                     { "type": "PtdTappable", "m_startIdx": -1, "m_tapData": [ )" +
                      Ev("duck", "ev_duck_tap") + R"( ] },
                     { "type": "PtdAudioVisual", )" +
                      extraFields + R"( "m_audioVisualEvs": [
                       { "m_type": "Internal", "m_eventId": "ev_duck_tap", "m_tween": { "m_tweenId": "tw_grow" },
                         "m_sfxs": [ { "m_sfxName": "bell" } ], "m_onDoneTweenEv": )" +
                      Ev("duck", "ev_duck_grown") + R"( },
                       { "m_type": "Global", "m_senderId": "game", "m_eventId": "ev_ding",
                         "m_sfxs": [ { "m_sfxName": "ding" } ], "m_onDoneTweenEv": )" +
                      Ev("duck", "ev_never") + R"( },
                       { "m_type": "Global", "m_senderId": "game", "m_eventId": "ev_halt",
                         "m_tween": { "m_tweenId": "tw_grow", "m_shouldStop": true },
                         "m_onDoneTweenEv": )" +
                      Ev("duck", "ev_duck_halted") + R"( } ] }, )" + kGrow);
}

void TapDuck(PtdSceneApp& t) {
  t.input().Tap(t.Next(), kCentre);
  t.RunInput(0);
}

void Send(PtdSceneApp& t, const std::string& id) {
  t.Controller()->BroadcastEvent(t.Ptd(t.N("Canvas/Main/Spy")), BaseSenderEv("game", id));
}

float ScaleOf(engine::Node* n) {
  return n->rect().localScale.x;
}

std::string SavedValue(PtdSceneApp& t, const std::string& objectId, const std::string& key) {
  auto record = t.Persister()->GetObjectData(objectId);
  std::string value;
  if (record) record->TryGetString(key, value);
  return value;
}

TEST(PtdAudioVisualScene, AReactionGrowsWithItsSoundReportsWhenDoneAndIsShownGrownOnTheNextVisit) {
  PtdSceneApp t;
  t.PlayScene(Duck());
  t.Start();
  auto* av = t.Obj("Duck")->GetBehaviour<PtdAudioVisual>();
  EXPECT_EQ(av->SaveKey(), "last_tween1");
  TapDuck(t);
  const long tapFrame = t.Frame();
  EXPECT_TRUE(t.Ptd(t.Obj("Duck"))->Tweener()->IsTweenPlaying("tw_grow"));
  EXPECT_EQ(t.Ptd(t.Obj("Duck"))->ObjectData().TryGetPair("last_tween1")->v, "tw_grow");
  t.Frames(1);
  EXPECT_EQ(t.Plays("bell"), 1u);
  EXPECT_EQ(t.Count("ev_duck_grown"), 0u);
  t.Frames(20);
  EXPECT_EQ(ScaleOf(t.Obj("Duck")), 1.5f);
  ASSERT_EQ(t.FramesOf("ev_duck_grown").size(), 1u);
  // A quarter of a second is 16 frames from the tap's own frame; the chainer reports on the update
  // after the tween has reached its end.
  EXPECT_EQ(t.FramesOf("ev_duck_grown")[0] - (tapFrame - 1), 17);

  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Controller()->ToScene("play");
  t.Frames(2);
  engine::Node* duck = t.Obj("Duck");
  ASSERT_NE(duck, nullptr);
  // Grown at once, not growing again, and nothing reported for it.
  EXPECT_EQ(ScaleOf(duck), 1.5f);
  EXPECT_FALSE(t.Ptd(duck)->Tweener()->IsTweenPlaying("tw_grow"));
  EXPECT_EQ(t.Count("ev_duck_grown"), 0u);
  EXPECT_EQ(SavedValue(t, "Duck", "last_tween1"), "tw_grow");
  t.Frames(20);
  EXPECT_EQ(ScaleOf(duck), 1.5f);
  EXPECT_EQ(t.Count("ev_duck_grown"), 0u);

  // A restart reads the file: the same.
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Stop();
  t.Start();
  EXPECT_EQ(ScaleOf(t.Obj("Duck")), 1.5f);
}

TEST(PtdAudioVisualScene, AReactionWithoutATweenOnlyPlaysItsSoundsAndIsNotRemembered) {
  PtdSceneApp t;
  t.PlayScene(Duck());
  t.Start();
  Send(t, "ev_ding");
  t.Frames(30);
  EXPECT_EQ(t.Plays("ding"), 1u);
  EXPECT_EQ(t.Count("ev_never"), 0u);
  EXPECT_EQ(ScaleOf(t.Obj("Duck")), 1.0f);
  EXPECT_EQ(t.Ptd(t.Obj("Duck"))->ObjectData().TryGetPair("last_tween1"), nullptr);
}

TEST(PtdAudioVisualScene, AStopReactionReportsAtOnceWhetherOrNotTheTweenPlays) {
  PtdSceneApp t;
  t.PlayScene(Duck());
  t.Start();
  // Nothing playing: reported in the same delivery.
  Send(t, "ev_halt");
  EXPECT_EQ(t.Count("ev_duck_halted"), 1u);
  EXPECT_EQ(t.Ptd(t.Obj("Duck"))->ObjectData().TryGetPair("last_tween1"), nullptr);

  // Halfway through the growing: it stops where it is.
  TapDuck(t);
  t.Frames(6);
  Send(t, "ev_halt");
  EXPECT_EQ(t.Count("ev_duck_halted"), 2u);
  const float halted = ScaleOf(t.Obj("Duck"));
  EXPECT_GT(halted, 1.0f);
  EXPECT_LT(halted, 1.5f);
  t.Frames(20);
  EXPECT_EQ(ScaleOf(t.Obj("Duck")), halted);
  EXPECT_FALSE(t.Ptd(t.Obj("Duck"))->Tweener()->IsTweenPlaying("tw_grow"));
}

TEST(PtdAudioVisualScene, StartTweensPlayAtSetUpAndAreNotRemembered) {
  PtdSceneApp t;
  t.PlayScene(Duck(R"("m_onStartTweenIds": ["tw_grow"],)"));
  t.Start();
  EXPECT_TRUE(t.Ptd(t.Obj("Duck"))->Tweener()->IsTweenPlaying("tw_grow"));
  t.Frames(20);
  EXPECT_EQ(ScaleOf(t.Obj("Duck")), 1.5f);
  EXPECT_EQ(t.Count("ev_duck_grown"), 0u);  // a start tween reports nothing
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Controller()->ToScene("play");
  t.Frames(1);
  std::vector<std::string> keys = t.SavedKeys("Duck");
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "last_tween1"), 0);
}

TEST(PtdAudioVisualScene, ARememberedTweenThatNoLongerExistsIsLoggedAndIgnored) {
  PtdSceneApp t;
  t.Data("ptddata.txt", R"({ "m_sceneData": [ { "m_sceneId": "play", "m_saveables": [
    { "id": "Duck", "kv": [ { "k": "last_tween1", "v": "tw_gone" } ] } ] } ] })");
  t.PlayScene(Duck());
  engine::LogCapture log;
  t.Start();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "tw_gone"));
  EXPECT_EQ(ScaleOf(t.Obj("Duck")), 1.0f);
}

// --- scene music ------------------------------------------------------------------------------------

// The game's music player, reduced to what it was asked.
class TestMusicSystem : public engine::Behaviour,
                        public vantrel::ISystem,
                        public vantrel::pretend::IBgmPlayer {
  QF_BEHAVIOUR(TestMusicSystem)

 public:
  void InitSystem() override {}
  void StartSystem(vantrel::VantrelEngine&) override {}
  void UpdateSystem(float) override {}
  void OnChangeScene(int) override {}
  void PlayBGM(const std::string& name) override {
    asked.push_back(name);
    current = name;
  }
  const std::string& GetCurrentBGM() const override { return current; }
  std::vector<std::string> asked;
  std::string current;
};

std::string Music(bool onStart, const std::string& name) {
  return NodeJson("Music", {0, 0}, {10, 10},
                  std::string(R"({ "type": "PtdObject" }, { "type": "PtdChangeBGM", "m_changeOnStart": )") +
                      (onStart ? "true" : "false") + R"(, "m_bgmToPlay": ")" + name + R"(" })");
}

vantrel::SfxManager* Sfx() {
  auto* audio = vantrel::VantrelEngine::Instance()->GetSystem<vantrel::AudioSystem>();
  return audio ? audio->GetManager<vantrel::SfxManager>() : nullptr;
}

TEST(PtdChangeBGMScene, TheScenesMusicGoesThroughTheGamesMusicPlayer) {
  PtdSceneApp t;
  engine::TypeRegistry::Global().Register<TestMusicSystem>();
  t.Content("prefabs/engine.json",
            R"({ "root": { "name": "VantrelEngine", "behaviours": [ { "type": "VantrelEngine",
      "m_systemTemplates": ["prefabs/systems/persisters", "prefabs/systems/ptd", "prefabs/systems/audio",
                            "prefabs/systems/music"] } ] } })");
  t.Content("prefabs/systems/music.json",
            R"({ "root": { "name": "Music", "behaviours": [ { "type": "TestMusicSystem" } ] } })");
  t.PlayScene(Music(true, "bell"));
  t.Content("scenes/other.json", PretendScene("other", Music(false, "ding")));
  t.Start();
  auto* music = vantrel::VantrelEngine::Instance()->GetSystem<TestMusicSystem>();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->asked, (std::vector<std::string>{"bell"}));
  t.Frames(3);
  EXPECT_EQ(t.Plays("bell"), 0u);  // the player decides; the component plays nothing itself
  t.Controller()->ToScene("other");
  t.Frames(2);
  EXPECT_EQ(music->asked, (std::vector<std::string>{"bell"}));  // not on start: no change
}

TEST(PtdChangeBGMScene, WithoutTheGamesPlayerTheMusicLoopsAndReplacesTheMusicBeforeIt) {
  PtdSceneApp t;
  t.PlayScene("");
  t.Content("scenes/other.json", PretendScene("other", Music(true, "bell")));
  t.Start();
  vantrel::SfxManager* sfx = Sfx();
  ASSERT_NE(sfx, nullptr);
  sfx->SetBGMName("ding", "bell");
  sfx->PlaySound("ding", -1);
  t.Frames(2);
  ASSERT_TRUE(sfx->IsSoundPlaying("ding"));

  t.Controller()->ToScene("other");
  t.Frames(3);
  EXPECT_FALSE(sfx->IsSoundPlaying("ding"));
  EXPECT_TRUE(sfx->IsSoundPlaying("bell"));
  t.Frames(128);  // the clip is half a second long: it has started over several times
  EXPECT_TRUE(sfx->IsSoundPlaying("bell"));
  EXPECT_GE(t.Plays("bell"), 4u);

  // Coming back to a scene with the same music leaves the playing track alone.
  const size_t plays = t.Plays("bell");
  t.Controller()->ToScene("play");
  t.Frames(2);
  t.Controller()->ToScene("other");
  t.Frames(2);
  EXPECT_LE(t.Plays("bell"), plays + 1);  // at most the loop's own restart
  EXPECT_TRUE(sfx->IsSoundPlaying("bell"));
}

}  // namespace
}  // namespace ptdtest
