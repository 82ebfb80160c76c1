#pragma once
// A bound on synchronous chains that re-enter themselves: a pretend event delivered while another is
// being delivered, an authored call run from inside an authored call. Content can wire such a chain
// into a loop (two attachables answering each other, a button whose click presses itself); without a
// bound the loop runs until the stack overflows.
//
// Each level of the chain is entered with a frame (what is being delivered or called) and left when it
// is done. The entry that would go deeper than kMaxNesting levels is refused: the caller names the loop
// in one warning. From then on the chain is being stopped: every further entry is dropped silently
// until the chain has unwound out of the level where it began to repeat (the outermost frame that
// occurs again further down, or the outermost level when nothing repeats). Stopping that much is what
// keeps a loop whose frames fan out (one event answered by two receivers) from running again on every
// branch; what was going on before the loop began goes on normally. That may run into the cap again
// (a second receiver of the tap starting the same loop): it is stopped the same way, but only the
// first refusal of an outermost chain is reported, so one tap logs one warning.
//
// Frames are kept in a fixed array, so entering and leaving allocate nothing; they point at things
// that live on the callers' stack for as long as their level is entered.

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace engine {

inline constexpr size_t kMaxNesting = 32;

template <class Frame>
class NestingCap {
 public:
  enum class Entry {
    Entered,  // go on, and Leave when done
    Refused,  // the cap was reached just now, for the first time in this chain: go no further, and
              // report the loop (DescribeLoop)
    Dropped,  // a loop is being stopped, or was reported already: go no further, silently
  };

  // `same(a, b)` says whether two frames are the same step of a chain (the same event, the same call).
  template <class Same>
  Entry Enter(const Frame& frame, Same&& same) {
    if (m_stopping) return Entry::Dropped;
    if (m_depth == kMaxNesting) {
      m_stopping = true;
      m_stopAtDepth = FirstRepeated(frame, same);
      if (m_reported) return Entry::Dropped;
      m_reported = true;
      return Entry::Refused;
    }
    m_frames[m_depth++] = frame;
    return Entry::Entered;
  }

  void Leave() {
    if (m_depth == 0) return;
    --m_depth;
    if (m_stopping && m_depth <= m_stopAtDepth) m_stopping = false;
    if (m_depth == 0) m_reported = false;
  }

  // Enters on construction and leaves on destruction, when the level was entered.
  class Scope {
   public:
    template <class Same>
    Scope(NestingCap& cap, const Frame& frame, Same&& same) : m_cap(cap), m_entry(cap.Enter(frame, same)) {}
    ~Scope() {
      if (m_entry == Entry::Entered) m_cap.Leave();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    Entry entry() const { return m_entry; }

   private:
    NestingCap& m_cap;
    Entry m_entry;
  };

  size_t Depth() const { return m_depth; }
  bool Stopping() const { return m_stopping; }
  // The levels entered now, outermost first.
  std::span<const Frame> Frames() const { return {m_frames.data(), m_depth}; }

  // "a -> b -> a": the loop the refused `frame` ran into, each frame named by `label(frame)`. It is
  // read from the refused frame's latest earlier occurrence when it has one; else from the innermost
  // frame's (the refused one may be a step that does not repeat, such as a call that comes before the
  // repeating one in its list); else it is the whole chain, which is then only deep, or changes as it
  // goes (counted ids).
  template <class Same, class Label>
  std::string DescribeLoop(const Frame& frame, Same&& same, Label&& label) const {
    size_t from = 0;
    bool endsWithRefused = true;
    if (const size_t i = LatestBefore(m_depth, frame, same); i < m_depth) {
      from = i;
    } else if (m_depth > 0) {
      if (const size_t j = LatestBefore(m_depth - 1, m_frames[m_depth - 1], same); j < m_depth) {
        from = j;
        endsWithRefused = false;
      }
    }
    std::string text;
    for (size_t i = from; i < m_depth; ++i) {
      if (!text.empty()) text += " -> ";
      text += label(m_frames[i]);
    }
    if (endsWithRefused) {
      if (!text.empty()) text += " -> ";
      text += label(frame);
    }
    return text;
  }

 private:
  // The latest level below `end` whose frame is the same as `frame`; m_depth when there is none.
  template <class Same>
  size_t LatestBefore(size_t end, const Frame& frame, Same& same) const {
    for (size_t i = end; i-- > 0;)
      if (same(m_frames[i], frame)) return i;
    return m_depth;
  }

  // The outermost level whose frame occurs again deeper down or is the refused one; 0 when none is.
  // Only run when the cap is reached, so the quadratic walk over 32 levels costs nothing in play.
  template <class Same>
  size_t FirstRepeated(const Frame& refused, Same& same) const {
    for (size_t i = 0; i < m_depth; ++i) {
      if (same(m_frames[i], refused)) return i;
      for (size_t j = i + 1; j < m_depth; ++j)
        if (same(m_frames[i], m_frames[j])) return i;
    }
    return 0;
  }

  std::array<Frame, kMaxNesting> m_frames{};
  size_t m_depth = 0;
  bool m_stopping = false;
  bool m_reported = false;   // a refusal of the current outermost chain has been reported
  size_t m_stopAtDepth = 0;  // while stopping: entries are dropped until the depth is back to this
};

}  // namespace engine
