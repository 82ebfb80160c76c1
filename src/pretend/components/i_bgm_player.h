#pragma once
// The game-wide music player, as scene components see it. The game's own engine system implements it
// (it knows which track is current, so a scene's music replaces the right one); a component finds it
// on the engine with GetSystem<IBgmPlayer>().

#include <string>

namespace vantrel::pretend {

class IBgmPlayer {
 public:
  virtual ~IBgmPlayer() = default;
  // Starts the named music looping unless it is already playing, stopping the music before it.
  virtual void PlayBGM(const std::string& name) = 0;
  // The music playing now (empty when none): sound silencers spare it.
  virtual const std::string& GetCurrentBGM() const = 0;
};

}  // namespace vantrel::pretend
