#pragma once
// The message the engine object broadcasts on its global messenger when the game ends (the window is
// closed, the process is asked to stop, the exit panel's quit button): observers put whatever they
// hold only in memory into their persisters' records. Every persister writes its file right after
// the broadcast, once.

namespace vantrel {

struct ApplicationQuitEv {};

}  // namespace vantrel
