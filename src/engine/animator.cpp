/*
 * Plays a state machine in which one current state advances in normalized time and may continue to
 * its next state at the end. The setters only change parameters; Update then looks for a
 * transition whose trigger or bool has fired, whereas Play switches at once. States, parameters
 * and transitions refer to each other by name, and Awake warns about names that do not resolve
 * before entering the first state.
 */
#include "engine/animator.h"

#include <array>
#include <cmath>

#include "engine/log.h"
#include "engine/node.h"

namespace engine {

namespace {
constexpr std::array<EnumEntry, 4> kAnimParamTypeNames{{
    {"Float", static_cast<int>(AnimParamType::Float)},
    {"Int", static_cast<int>(AnimParamType::Int)},
    {"Bool", static_cast<int>(AnimParamType::Bool)},
    {"Trigger", static_cast<int>(AnimParamType::Trigger)},
}};

std::string Where(const Behaviour& b) {
  return b.node() ? "Animator on " + b.node()->Path() : "Animator";
}

// The first match wins when names are duplicated; -1 means there is none.
int FindState(const std::vector<Animator::State>& states, const std::string& name) {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}
}  // namespace

std::span<const EnumEntry> EnumEntriesOf(AnimParamType) {
  return kAnimParamTypeNames;
}

void Animator::State::Reflect(Fields& f) {
  f.Field("name", name);
  f.Field("tag", tag);
  f.Field("length", length);
  f.Field("loop", loop);
  f.Field("next", next);
}

void Animator::Parameter::Reflect(Fields& f) {
  f.Field("name", name);
  f.Field("type", type);
  f.Field("value", value);
}

void Animator::Transition::Reflect(Fields& f) {
  f.Field("parameter", parameter);
  f.Field("state", state);
  f.Field("duration", duration);
}

void Animator::Reflect(Fields& f) {
  f.Field("m_states", m_states);
  f.Field("m_parameters", m_parameters);
  f.Field("m_transitions", m_transitions);
  f.Method("Play", this, &Animator::Play);
  f.Method("SetTrigger", this, &Animator::SetTrigger);
}

void Animator::Awake() {
  // Authoring mistakes are reported once here; at run time the faulty entries are simply skipped.
  for (const State& s : m_states)
    if (!s.next.empty() && FindState(m_states, s.next) < 0)
      Log::Warning(Where(*this) + ": state '" + s.name + "' continues to unknown state '" + s.next + "'");
  for (const Transition& t : m_transitions) {
    if (FindState(m_states, t.state) < 0)
      Log::Warning(Where(*this) + ": transition to unknown state '" + t.state + "'");
    const Parameter* p = FindParameter(t.parameter);
    if (!p || (p->type != AnimParamType::Trigger && p->type != AnimParamType::Bool))
      Log::Warning(Where(*this) + ": transition on '" + t.parameter +
                   "', which is no trigger or bool parameter");
  }
  // A bool authored as true has not become true: it does not fire until it is set again.
  for (Parameter& p : m_parameters) p.risen = false;
  if (!m_states.empty()) Enter(0, 0.0f);
}

// Entering the current state again restarts it from 0. The switch itself is immediate: transition
// only sets the time that Update counts down.
void Animator::Enter(int stateIndex, float transition) {
  m_current = stateIndex;
  m_normalizedTime = 0.0f;
  m_transitionLeft = transition > 0.0f ? transition : 0.0f;  // NaN and negatives: no transition
}

void Animator::Update(float dt) {
  if (m_current < 0 || static_cast<size_t>(m_current) >= m_states.size()) return;
  // A dt of zero or less leaves the time alone, but the transitions below are still checked.
  if (dt > 0.0f) {
    m_transitionLeft = m_transitionLeft > dt ? m_transitionLeft - dt : 0.0f;
    const State& s = m_states[static_cast<size_t>(m_current)];
    // A state without a positive length takes no time: it is finished at its first update.
    const float step = s.length > 0.0f ? dt / s.length : 1.0f;
    m_normalizedTime += step;
    if (s.loop) {
      // Keeps the overshoot: with length 2 and dt 0.5 the step is 0.25, so 0.9 becomes 1.15 and
      // wraps to 0.15.
      m_normalizedTime = s.length > 0.0f ? m_normalizedTime - std::floor(m_normalizedTime) : 0.0f;
    } else if (m_normalizedTime >= 1.0f) {
      // Without a known next state the animation holds at 1. With one, the overshoot is dropped
      // and the next state starts at 0, so a chain of zero-length states takes one update per
      // state.
      m_normalizedTime = 1.0f;
      if (!s.next.empty()) {
        const int next = FindState(m_states, s.next);
        if (next >= 0) Enter(next, 0.0f);
      }
    }
  }

  // The first transition whose parameter fired wins; only its trigger is used up, so another trigger
  // set in the same frame fires on the next update.
  for (const Transition& t : m_transitions) {
    Parameter* p = FindParameter(t.parameter);
    if (!p) continue;
    const bool fires = (p->type == AnimParamType::Trigger && p->value != 0.0f) ||
                       (p->type == AnimParamType::Bool && p->risen);
    if (!fires) continue;
    // This runs after the step above, so a transition that fires in the same update replaces a
    // next state just entered.
    const int target = FindState(m_states, t.state);
    // Skipped before the trigger is used up, so a later transition on the same parameter can still
    // take it.
    if (target < 0) continue;
    if (p->type == AnimParamType::Trigger) p->value = 0.0f;
    // A bool fires once per rise; staying true does not fire it again.
    p->risen = false;
    Enter(target, t.duration);
    break;
  }
}

Animator::Parameter* Animator::FindParameter(const std::string& name) {
  for (Parameter& p : m_parameters)
    if (p.name == name) return &p;
  return nullptr;
}

const Animator::Parameter* Animator::FindParameter(const std::string& name) const {
  for (const Parameter& p : m_parameters)
    if (p.name == name) return &p;
  return nullptr;
}

// Lets a caller test for a parameter without the warning that the setters and GetFloat log on a
// mismatch.
bool Animator::HasParameterOfType(const std::string& name, AnimParamType type) const {
  const Parameter* p = FindParameter(name);
  return p && p->type == type;
}

namespace {
// The parameter when it exists with the expected type; otherwise logs and returns null.
template <class P>
P* Typed(P* p, const Behaviour& self, const std::string& name, AnimParamType type) {
  if (!p) {
    Log::Warning(Where(self) + ": no parameter '" + name + "'");
    return nullptr;
  }
  if (p->type != type) {
    Log::Warning(Where(self) + ": parameter '" + name + "' has another type");
    return nullptr;
  }
  return p;
}
}  // namespace

void Animator::SetTrigger(const std::string& name) {
  // The trigger stays set until a transition uses it, and setting it twice before then still fires
  // once.
  if (Parameter* p = Typed(FindParameter(name), *this, name, AnimParamType::Trigger)) p->value = 1.0f;
}

void Animator::SetBool(const std::string& name, bool value) {
  Parameter* p = Typed(FindParameter(name), *this, name, AnimParamType::Bool);
  if (!p) return;
  // Only a change from false to true counts as a rise. Setting true and then false before the next
  // Update cancels it, so nothing fires.
  if (value && p->value == 0.0f) p->risen = true;
  if (!value) p->risen = false;
  p->value = value ? 1.0f : 0.0f;
}

void Animator::SetFloat(const std::string& name, float value) {
  if (Parameter* p = Typed(FindParameter(name), *this, name, AnimParamType::Float)) p->value = value;
}

// The value is kept as a float, which is exact for integers up to 16777216 in magnitude; 16777217
// would be stored as 16777216.
void Animator::SetInteger(const std::string& name, int value) {
  if (Parameter* p = Typed(FindParameter(name), *this, name, AnimParamType::Int))
    p->value = static_cast<float>(value);
}

float Animator::GetFloat(const std::string& name) const {
  const Parameter* p = Typed(FindParameter(name), *this, name, AnimParamType::Float);
  // A missing or differently typed parameter reads as 0, after a warning.
  return p ? p->value : 0.0f;
}

void Animator::Play(const std::string& stateName) {
  const int index = FindState(m_states, stateName);
  if (index < 0) {
    Log::Warning(Where(*this) + ": no state '" + stateName + "' to play");
    return;
  }
  // Parameters are left as they are, so a trigger already set can still move the animator on at
  // the next Update.
  Enter(index, 0.0f);
}

// The pointer refers into m_states, so it holds only while that vector is unchanged; null means no
// valid state is current.
const Animator::State* Animator::CurrentState() const {
  if (m_current < 0 || static_cast<size_t>(m_current) >= m_states.size()) return nullptr;
  return &m_states[static_cast<size_t>(m_current)];
}

bool Animator::CurrentStateHasTag(const std::string& tag) const {
  const State* s = CurrentState();
  return s && s->tag == tag;
}

}  // namespace engine
