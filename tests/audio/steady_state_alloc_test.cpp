// The audio update runs every frame: once sounds are playing, delaying and fading, advancing them
// must not allocate. Global allocation is counted (only while a counting scope is open) by the
// counting operator new of tests/support.
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/audio_system.h"
#include "audio/sfx_data.h"
#include "audio/sfx_manager.h"
#include "audio_test_app.h"
#include "support/allocation_count.h"

namespace {

using audiotest::AudioPrefab;
using audiotest::AudioTestApp;

using testsupport::AllocationCount;

TEST(AudioSteadyStateTest, AdvancingPlayingDelayedAndFadingSoundsAllocatesNothing) {
  const char* playlists =
      R"([ { "m_bgmLevels": [ { "m_name": "tune_c", "m_loopCount": -1, "m_isFadeOnStart": true, "m_fadeSpeed": 0.2 } ] } ])";
  AudioTestApp t;
  t.Start(AudioPrefab(6, playlists));
  vantrel::SfxManager& sfx = t.Sfx();
  sfx.SetBGMName("bg_kids_menu", "bg_kids_game");
  sfx.PlaySound("long_noise", -1, 0.0f, true);          // fading in
  sfx.PlaySound("bg_kids_menu", -1);                    // music, steady
  sfx.PlaySound("warning", 1, 2.0f);                    // waiting out its delay
  sfx.PlaySound("long_noise", -1, 0.0f, false, [] {});  // to be faded out
  t.Frames(2);
  sfx.StopAudioByName("long_noise", true, 0.05f);  // fading out both long_noise players slowly
  t.Frames(1);

  vantrel::AudioSystem* audio = t.Audio();
  size_t allocations = 0;
  {
    AllocationCount counter;
    for (int i = 0; i < 6; ++i) {
      audio->UpdateSystem(audiotest::kDt);
      (void)sfx.IsSoundPlaying("bg_kids_menu");
    }
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  // The walk did advance them: the delayed sound is still waiting and the music still sounds.
  EXPECT_FALSE(sfx.IsSoundPlaying("warning"));
  EXPECT_TRUE(sfx.IsSoundPlaying("bg_kids_menu"));
  EXPECT_TRUE(t.Bgm().MusicPlayer()->IsPlaying());
}

// The counter itself works, so the test above cannot pass by counting nothing.
TEST(AudioSteadyStateTest, TheCounterSeesAllocations) {
  size_t allocations = 0;
  {
    AllocationCount counter;
    int* volatile p = new int(3);  // volatile: the compiler may not drop the pair
    delete p;
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 1u);
}

}  // namespace
