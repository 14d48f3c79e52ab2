#pragma once
// A state machine of animation states driven by named parameters, as content describes it.
//
// The controller is a JSON asset (content-relative name, e.g. "animators/Door.anim.json"):
//
//   {"parameters": [{"name": "CurAnim", "type": "int", "default": 0},
//                   {"name": "Transit", "type": "trigger"}, {"name": "Breaking", "type": "bool"}],
//    "default": "Idle",
//    "states": [{"name": "Idle", "length": 1, "loop": true,
//                "curves": [{"path": "Panel", "property": "localPosition",
//                            "keys": [[0, 0,0,0], [1, 0.6,0,0]]}]}],
//    "transitions": [{"from": "*", "to": "Walk",
//                     "when": [{"param": "Transit"}, {"param": "CurAnim", "op": "==", "value":
//                     1}]}]}
//
// A transition fires when all its conditions hold; a trigger condition consumes the trigger.
// "from" is a state name or "*" (any state other than the target). Each state may animate
// local position, Euler angles or scale of objects below the animator (`path` from its object;
// empty for the object itself) by linear interpolation between keys [time, x, y, z]. States
// advance with scaled time. Parameters may be set before a controller is assigned; they keep
// their values. Without a controller the animator still stores parameters (tests read them).
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace engine {

class AnimatorController;

class Animator : public Behaviour {
  public:
    /// Content name of the controller asset; set from scene files.
    std::string controller;
    /// Playback speed multiplier.
    float speed = 1.0f;

    void SetInteger(const std::string& name, int v);
    void SetFloat(const std::string& name, float v);
    void SetBool(const std::string& name, bool v);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    /// Triggers stay set until a transition consumes them.
    bool IsTriggerSet(const std::string& name) const;

    /// The current state's name (empty without a controller).
    const std::string& state() const { return state_; }
    /// Seconds spent in the current state.
    float stateTime() const { return stateTime_; }
    /// Jumps to a state by name; false when the controller has none of that name.
    bool Play(const std::string& stateName);

    void Awake() override;
    void Update() override;

  private:
    struct Param {
        std::string name;
        int kind = 0; // 0 int, 1 float, 2 bool, 3 trigger
        float value = 0;
    };
    Param* Find(const std::string& name);
    const Param* Find(const std::string& name) const;
    Param& Ensure(const std::string& name, int kind);
    void Load();
    void EvaluateTransitions();
    void ApplyPose();

    std::vector<Param> params_;
    Ref<AnimatorController> ctrl_;
    std::string loadedName_;
    std::string state_;
    int stateIndex_ = -1;
    float stateTime_ = 0;
};

/// A parsed controller: parameters, states with curves, transitions. Loaded through Assets.
class AnimatorController : public Asset {
  public:
    struct Key {
        float t;
        Vector3 v;
    };
    struct Curve {
        std::string path;
        int property = 0; // 0 localPosition, 1 localEuler, 2 localScale
        std::vector<Key> keys;
    };
    struct State {
        std::string name;
        float length = 1.0f;
        bool loop = false;
        std::vector<Curve> curves;
    };
    struct Condition {
        std::string param;
        int op = 0; // 0 trigger/true, 1 ==, 2 !=, 3 >, 4 <, 5 false
        float value = 0;
    };
    struct Transition {
        int from = -1; // -1: any state
        int to = 0;
        std::vector<Condition> when;
    };
    struct ParamDecl {
        std::string name;
        int kind = 0;
        float value = 0;
    };
    std::vector<ParamDecl> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    int StateIndex(const std::string& n) const;
    /// Parses controller JSON; false with `error` naming the problem.
    static bool Parse(const std::string& text, AnimatorController& out, std::string& error);
};

} // namespace engine
