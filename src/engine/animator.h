#pragma once
// The least animation state machine the game asks for: named states with tags on one layer, a
// normalized time per state, typed parameters and triggered transitions.

#include <span>
#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace engine {

enum class AnimParamType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
std::span<const EnumEntry> EnumEntriesOf(AnimParamType);

class Animator : public Behaviour {
  QF_BEHAVIOUR(Animator)

 public:
  struct State {
    std::string name;
    std::string tag;
    float length = 1.0f;  // seconds for normalized time 0 -> 1
    bool loop = false;
    std::string next;  // state entered when a non-looping state ends (empty: stay)
    void Reflect(Fields& f);
  };
  struct Parameter {
    std::string name;
    AnimParamType type = AnimParamType::Float;
    float value = 0.0f;
    // Not authored: a bool that went from false to true since the last update, so its transitions
    // fire once on the change rather than every frame it stays true.
    bool risen = false;
    void Reflect(Fields& f);
  };
  // Parameter change -> state: when `parameter` is set (trigger, used up) or becomes true (bool), enter
  // `state`; the first transition that fires in an update wins.
  struct Transition {
    std::string parameter;
    std::string state;
    float duration = 0.0f;  // seconds spent in transition
    void Reflect(Fields& f);
  };

  void Reflect(Fields& f) override;

  bool HasParameterOfType(const std::string& name, AnimParamType type) const;
  void SetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  void SetFloat(const std::string& name, float value);
  void SetInteger(const std::string& name, int value);
  float GetFloat(const std::string& name) const;
  void Play(const std::string& stateName);

  const State* CurrentState() const;
  bool CurrentStateHasTag(const std::string& tag) const;
  float NormalizedTime() const { return m_normalizedTime; }
  bool IsInTransition() const { return m_transitionLeft > 0.0f; }

  std::vector<State> m_states;  // the first is the entry state
  std::vector<Parameter> m_parameters;
  std::vector<Transition> m_transitions;

 protected:
  void Awake() override;
  void Update(float dt) override;

 private:
  Parameter* FindParameter(const std::string& name);
  const Parameter* FindParameter(const std::string& name) const;
  void Enter(int stateIndex, float transition);
  int m_current = -1;
  float m_normalizedTime = 0.0f;
  float m_transitionLeft = 0.0f;
};

}  // namespace engine
