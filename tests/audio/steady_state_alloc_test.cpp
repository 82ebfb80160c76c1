// The audio update runs every frame: once sounds are playing, delaying and fading, advancing them
// must not allocate. Global allocation is counted (only while a counting scope is open) by replacing
// the global operator new of this test program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "audio/audio_system.h"
#include "audio/sfx_data.h"
#include "audio/sfx_manager.h"
#include "audio_test_app.h"

// The whole unaligned family is replaced, so that every allocation and release of the program pairs
// malloc with free (a sanitizer runtime would otherwise pair its own new with this delete).
namespace {
bool g_counting = false;
size_t g_allocations = 0;

void* CountedAlloc(std::size_t size) noexcept {
  if (g_counting) ++g_allocations;
  return std::malloc(size ? size : 1);
}
void* CountedAllocOrThrow(std::size_t size) {
  if (void* p = CountedAlloc(size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
  return CountedAllocOrThrow(size);
}
void* operator new[](std::size_t size) {
  return CountedAllocOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAlloc(size);
}
// GCC cannot see that the replacement new above is malloc once it inlines these.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using audiotest::AudioPrefab;
using audiotest::AudioTestApp;

// Counts the allocations made while it is alive.
class AllocationCount {
 public:
  AllocationCount() {
    g_allocations = 0;
    g_counting = true;
  }
  ~AllocationCount() { g_counting = false; }
  size_t count() const { return g_allocations; }
};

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
    auto* p = new int(3);
    delete p;
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 1u);
}

}  // namespace
