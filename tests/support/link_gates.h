#pragma once
// A stand-in for the grown-ups' gate, for tests of the things that ask to open links: it records
// each request and opens the link only when the test passes it, as a grown-up would.

#include <functional>
#include <utility>

#include "engine/link_gate.h"

namespace testsupport {

class TestLinkGate : public engine::LinkGate {
 public:
  bool AskGrownUp(std::function<void()> onPassed) override {
    ++m_asked;
    m_pending = std::move(onPassed);
    return true;
  }
  // The grown-up passes the gate: the pending link opens.
  void Pass() {
    std::function<void()> pending = std::move(m_pending);
    m_pending = nullptr;
    if (pending) pending();
  }
  int Asked() const { return m_asked; }
  bool HasPending() const { return static_cast<bool>(m_pending); }

 private:
  std::function<void()> m_pending;
  int m_asked = 0;
};

}  // namespace testsupport
