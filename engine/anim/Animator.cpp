/*
 * Plays keyframed poses on a transform and its children, driven by a small state machine read from
 * JSON. `Parse` checks the text and turns names into indices and number codes, which the animator
 * then uses without checking again. Setting a parameter evaluates the transitions at once, while
 * `Update` only advances the state's time and applies the pose. `Load` runs at the start of the
 * main entry points, so a changed `controller` name takes effect at the next call. Without a valid
 * controller, parameters still work but no state plays.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// ---- controller asset ----------------------------------------------------------------------

int AnimatorController::StateIndex(const std::string& n) const {
    // When two states share a name, the first one is found and the second cannot be reached by
    // name.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Appends to `out`, so it expects an empty controller. After a failure `out` may be partly filled
// and has to be discarded, as the loader below does.
bool AnimatorController::Parse(const std::string& text, AnimatorController& out,
                               std::string& error) {
    // A value of an unexpected type anywhere (a name that is a number) stops the load with
    // a message, never escapes as an exception.
    try {
        using json = nlohmann::json;
        json j;
        std::string why;
        if (!JsonReader::Parse(text, "animator", j, why)) {
            // The caller names the file; keep only the reason.
            error = why.substr(std::string("animator: ").size());
            return false;
        }
        if (!j.is_object()) {
            error = "not a JSON object";
            return false;
        }
        auto num = [](const json& v, float d) {
            float f = d;
            return JsonReader::Float(v, f) ? f : d; // out of a float's range: the default
        };
        if (j.contains("parameters")) {
            for (const json& p : j["parameters"]) {
                if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
                    error = "a parameter needs a string 'name'";
                    return false;
                }
                ParamDecl d;
                d.name = p["name"].get<std::string>();
                const std::string type = p.value("type", "int");
                // These codes are stored as the parameter's kind. `EvaluateTransitions` relies on
                // 3 meaning trigger.
                d.kind = type == "int"       ? 0
                         : type == "float"   ? 1
                         : type == "bool"    ? 2
                         : type == "trigger" ? 3
                                             : -1;
                if (d.kind < 0) {
                    error = "parameter '" + d.name + "': type must be int, float, bool or trigger";
                    return false;
                }
                // All kinds share one float, so true becomes 1 and false 0.
                if (p.contains("default"))
                    d.value = p["default"].is_boolean() ? (p["default"].get<bool>() ? 1.f : 0.f)
                                                        : num(p["default"], 0);
                out.parameters.push_back(d);
            }
        }
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
            error = "needs a non-empty array 'states'";
            return false;
        }
        for (const json& s : j["states"]) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                error = "a state needs a string 'name'";
                return false;
            }
            State st;
            st.name = s["name"].get<std::string>();
            // The lower bound keeps `fmod` in `ApplyPose` from dividing by zero: a length of 0
            // becomes 0.001 seconds.
            st.length = std::max(1e-3f, num(s.value("length", json(1.0)), 1.0f));
            st.loop = s.value("loop", false);
            if (s.contains("curves")) {
                for (const json& c : s["curves"]) {
                    Curve cv;
                    cv.path = c.value("path", "");
                    const std::string prop = c.value("property", "localPosition");
                    // `ApplyPose` picks the setter by these codes, so both places must change
                    // together.
                    cv.property = prop == "localPosition" ? 0
                                  : prop == "localEuler"  ? 1
                                  : prop == "localScale"  ? 2
                                                          : -1;
                    if (cv.property < 0) {
                        error = "state '" + st.name +
                                "': property must be localPosition, localEuler or localScale";
                        return false;
                    }
                    for (const json& k : c.value("keys", json::array())) {
                        if (!k.is_array() || k.size() != 4) {
                            error = "state '" + st.name + "': a key is [time, x, y, z]";
                            return false;
                        }
                        // Keys stay in file order and are not sorted; `ApplyPose` expects their
                        // times to rise.
                        cv.keys.push_back(
                            {num(k[0], 0), {num(k[1], 0), num(k[2], 0), num(k[3], 0)}});
                    }
                    st.curves.push_back(std::move(cv));
                }
            }
            out.states.push_back(std::move(st));
        }
        // Resolved once all states are known. A missing 'default' means the first state, while an
        // unknown name gives -1 and is refused, so the index is valid whenever `Parse` succeeds.
        out.defaultState = j.contains("default") ? out.StateIndex(j.value("default", "")) : 0;
        if (out.defaultState < 0) {
            error = "'default' names no state";
            return false;
        }
        if (j.contains("transitions")) {
            for (const json& t : j["transitions"]) {
                Transition tr;
                const std::string from = t.value("from", "*"), to = t.value("to", "");
                // -1 means any source state, but it is also what `StateIndex` returns for an
                // unknown name. The check below therefore looks at `from` again to tell the two
                // apart.
                tr.from = from == "*" ? -1 : out.StateIndex(from);
                tr.to = out.StateIndex(to);
                if ((from != "*" && tr.from < 0) || tr.to < 0) {
                    error = "transition '" + from + "' -> '" + to + "' names an unknown state";
                    return false;
                }
                // Without 'when' the list stays empty, and the transition applies whenever its
                // source state is current.
                for (const json& w : t.value("when", json::array())) {
                    Condition c;
                    c.param = w.value("param", "");
                    const std::string op = w.value("op", "");
                    // A missing op asks for a nonzero value and "false" for zero; both ignore
                    // 'value'. The numbers are the cases of the switch in `EvaluateTransitions`.
                    c.op = op.empty()      ? 0
                           : op == "=="    ? 1
                           : op == "!="    ? 2
                           : op == ">"     ? 3
                           : op == "<"     ? 4
                           : op == "false" ? 5
                                           : -1;
                    if (c.op < 0 || c.param.empty()) {
                        error = "transition to '" + to +
                                "': a condition needs 'param' and an op of ==, !=, >, <, false";
                        return false;
                    }
                    if (w.contains("value"))
                        c.value = w["value"].is_boolean() ? (w["value"].get<bool>() ? 1.f : 0.f)
                                                          : num(w["value"], 0);
                    tr.when.push_back(c);
                }
                out.transitions.push_back(std::move(tr));
            }
        }
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("a value has the wrong type (") + e.what() + ")";
        return false;
    }
}

namespace {
// The constant exists to run the registration during static initialisation, before any controller
// is requested through `Assets`.
const bool kLoaderRegistered = [] {
    Assets::RegisterLoader(typeid(AnimatorController),
                           [](const std::string& name) -> std::shared_ptr<Asset> {
                               std::string text;
                               if (!Paths::ReadFile(Paths::ContentFile(name), text)) {
                                   Log::Error("Animator: controller '" + name +
                                              "' not found under the content folder");
                                   return nullptr;
                               }
                               auto c = std::make_shared<AnimatorController>();
                               std::string err;
                               // The partly filled controller is dropped on failure, so an
                               // animator gets either a fully checked controller or none.
                               if (!AnimatorController::Parse(text, *c, err)) {
                                   Log::Error(name + ": " + err);
                                   return nullptr;
                               }
                               c->name = name;
                               return c;
                           });
    return true;
}();
} // namespace

// ---- animator ------------------------------------------------------------------------------

Animator::Param* Animator::Find(const std::string& name) {
    for (auto& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}
const Animator::Param* Animator::Find(const std::string& name) const {
    for (auto& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}
// Returns the parameter, creating it with value 0 if needed. An existing one keeps its kind,
// whichever setter is used. The reference points into a vector and is valid only until the next
// parameter is added, so callers write through it at once.
Animator::Param& Animator::Ensure(const std::string& name, int kind) {
    if (Param* p = Find(name)) return *p;
    params_.push_back({name, kind, 0});
    return params_.back();
}

void Animator::SetInteger(const std::string& n, int v) {
    // Integers are stored as floats, which are exact up to 16777216; larger values may be rounded.
    Ensure(n, 0).value = static_cast<float>(v);
    EvaluateTransitions();
}
void Animator::SetFloat(const std::string& n, float v) {
    Ensure(n, 1).value = v;
    EvaluateTransitions();
}
void Animator::SetBool(const std::string& n, bool v) {
    Ensure(n, 2).value = v ? 1.f : 0.f;
    EvaluateTransitions();
}
// The trigger stays set until a transition that tests it is taken or `ResetTrigger` clears it. Set
// too early, it waits for a state that can use it.
void Animator::SetTrigger(const std::string& n) {
    Ensure(n, 3).value = 1.f;
    EvaluateTransitions();
}
// Unlike the setters, this evaluates no transitions, so a condition that waits for the trigger to
// be off is only noticed at the next setter call.
void Animator::ResetTrigger(const std::string& n) {
    Ensure(n, 3).value = 0.f;
}
int Animator::GetInteger(const std::string& n) const {
    auto* p = Find(n);
    return p ? static_cast<int>(p->value) : 0;
}
float Animator::GetFloat(const std::string& n) const {
    auto* p = Find(n);
    return p ? p->value : 0.f;
}
bool Animator::GetBool(const std::string& n) const {
    auto* p = Find(n);
    return p && p->value != 0.f;
}
bool Animator::IsTriggerSet(const std::string& n) const {
    return GetBool(n);
}

void Animator::Load() {
    // The name is remembered before loading, so a controller that fails to load is not tried again
    // in each frame; only a different name starts another attempt.
    if (controller == loadedName_) return;
    loadedName_ = controller;
    ctrl_ = controller.empty() ? Ref<AnimatorController>()
                               : Assets::Load<AnimatorController>(controller);
    stateIndex_ = -1;
    state_.clear();
    if (!ctrl_) return;
    // Only missing parameters are added. A value set before the controller was loaded wins over
    // the declared default.
    for (const auto& d : ctrl_->parameters)
        if (!Find(d.name)) params_.push_back({d.name, d.kind, d.value});
    stateIndex_ = ctrl_->defaultState;
    state_ = ctrl_->states[stateIndex_].name;
    stateTime_ = 0;
    // Poses the model right away, so the first state is visible before the first `Update`.
    ApplyPose();
}

void Animator::Awake() {
    Load();
}

// Jumps to a state without looking at transitions. Playing the current state restarts it from time
// 0. Returns false, leaving the current state alone, if the name is unknown or no controller is
// loaded.
bool Animator::Play(const std::string& name) {
    Load();
    if (!ctrl_) return false;
    int i = ctrl_->StateIndex(name);
    if (i < 0) return false;
    stateIndex_ = i;
    state_ = ctrl_->states[i].name;
    stateTime_ = 0;
    ApplyPose();
    return true;
}

void Animator::EvaluateTransitions() {
    Load();
    if (!ctrl_) return;
    // A few passes let chained transitions settle within one call, without looping forever.
    for (int pass = 0; pass < 4; ++pass) {
        bool moved = false;
        for (const auto& t : ctrl_->transitions) {
            // Transitions into the current state are skipped. Otherwise one from any state, with
            // its condition still true, would restart its target at every setter call.
            if (t.to == stateIndex_ || (t.from >= 0 && t.from != stateIndex_)) continue;
            bool ok = true;
            for (const auto& c : t.when) {
                const Param* p = Find(c.param);
                // An unknown parameter counts as 0, so a condition such as `!= 1` holds for it.
                const float v = p ? p->value : 0.f;
                switch (c.op) {
                case 0:
                    ok = v != 0.f;
                    break;
                case 1:
                    ok = v == c.value;
                    break;
                case 2:
                    ok = v != c.value;
                    break;
                case 3:
                    ok = v > c.value;
                    break;
                case 4:
                    ok = v < c.value;
                    break;
                case 5:
                    ok = v == 0.f;
                    break;
                }
                // All conditions must hold, so the first that fails settles it.
                if (!ok) break;
            }
            if (!ok) continue;
            // Clears the triggers this transition tested, so one trigger drives one step. If A to
            // B and B to C both wait for the same trigger, setting it once stops in B.
            for (const auto& c : t.when)
                if (Param* p = Find(c.param); p && p->kind == 3) p->value = 0.f;
            stateIndex_ = t.to;
            state_ = ctrl_->states[t.to].name;
            // The pose is not applied here; the next `Update` does that, after adding its own
            // frame time to this 0.
            stateTime_ = 0;
            moved = true;
            // The next pass starts again from the first transition, so file order decides when
            // several could apply.
            break;
        }
        if (!moved) break;
    }
}

void Animator::Update() {
    Load();
    if (!ctrl_ || stateIndex_ < 0) return;
    // Keeps growing past the state's length; `ApplyPose` wraps or limits it. `speed` scales the
    // time, so 0 freezes the pose.
    stateTime_ += Time::deltaTime() * speed;
    ApplyPose();
}

void Animator::ApplyPose() {
    if (!ctrl_ || stateIndex_ < 0) return;
    const auto& st = ctrl_->states[stateIndex_];
    // With a length of 2, a time of 5 becomes 1 in a looping state, while a state that does not
    // loop stays at 2 and holds its last pose.
    float t = st.loop ? std::fmod(stateTime_, st.length) : std::min(stateTime_, st.length);
    for (const auto& c : st.curves) {
        if (c.keys.empty()) continue;
        // An empty path animates the animator's own object. A child that cannot be found is
        // skipped, and the other curves still apply.
        Transform* target = c.path.empty() ? transform() : transform()->Find(c.path);
        if (!target) continue;
        // The last key is the starting value, so a time beyond all keys holds it without a case of
        // its own.
        Vector3 v = c.keys.back().v;
        if (t <= c.keys.front().t)
            v = c.keys.front().v;
        else
            for (size_t k = 1; k < c.keys.size(); ++k)
                if (t <= c.keys[k].t) {
                    const auto& a = c.keys[k - 1];
                    const auto& b = c.keys[k];
                    // For keys at 1 and 3 seconds, a time of 1.5 gives 0.25, so a value going from
                    // 0 to 8 is at 2. Two keys with the same time make a jump: the first applies
                    // up to that time, the second right after it.
                    const float u = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1.f;
                    v = a.v + (b.v - a.v) * u;
                    break;
                }
        // Angles are blended number by number and not along the shorter arc: halfway from 350 to
        // 10 degrees is 180, not 0. Curves that cross the full turn need keys such as 350 and 370.
        if (c.property == 0)
            target->setLocalPosition(v);
        else if (c.property == 1)
            target->setLocalEulerAngles(v);
        else
            target->setLocalScale(v);
    }
}

} // namespace engine

ENGINE_REGISTER_TYPE_NAMED(AnimatorController, engine::AnimatorController, engine::Asset) {}
ENGINE_REGISTER_TYPE_NAMED(Animator, engine::Animator, engine::Behaviour) {
    using engine::Animator;
    // `state` and `stateTime` are registered with a getter alone; the state is changed through
    // `Play` or the parameter methods.
    type.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .property<std::string>("state", [](Animator& a) { return a.state(); })
        .property<float>("stateTime", [](Animator& a) { return a.stateTime(); })
        .method("SetInteger", &Animator::SetInteger)
        .method("SetFloat", &Animator::SetFloat)
        .method("SetBool", &Animator::SetBool)
        .method("SetTrigger", &Animator::SetTrigger)
        .method("ResetTrigger", &Animator::ResetTrigger)
        .method("GetInteger", &Animator::GetInteger)
        .method("GetBool", &Animator::GetBool)
        .method("Play", &Animator::Play);
}
