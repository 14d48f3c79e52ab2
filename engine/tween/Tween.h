#pragma once
// Tweens: values animated over time on game objects — position (straight or along a smooth
// path), scale, rotation, punches, colour fades, and plain values handed to a callback.
//
//     // Move the banner's y to 30 above the canvas over 1 s, easing in and out.
//     Tween::MoveTo(banner, {0, canvasY + 30, 0}, 1.0f,
//                   {.ease = EaseType::EaseInOutSine, .axes = TweenAxes::Y});
//     // Walk a passenger along its path after 0.6 s, facing the way it walks, then hide it.
//     Tween::MoveAlongPath(passenger, pathPoints, 10.0f,
//                          {.delay = 0.6f, .orientToPath = true, .onComplete = "HideChild"});
//     // Pop a button in: x scale from 0.4 to its own value.
//     Tween::ScaleFrom(button, {0.4f, 0, 0}, 1.0f,
//                      {.ease = EaseType::EaseOutElastic, .axes = TweenAxes::X});
//     Tween::Stop(banner); // every tween on the banner
//
// Timing. Tweens advance once per frame after the late updates (an engine system), by the
// scaled frame time: a time scale of 0 holds them, unless `ignoreTimeScale` asks for real time.
// A tween waits `delay` seconds, then runs `time` seconds. A tween whose object is inactive in
// the hierarchy waits (neither its delay nor its run advances); one whose object is destroyed
// ends silently, without its completion call.
//
// "To" and "from". A "to" tween reads where the object is when it begins (after the delay) and
// ends at the given value. A "from" tween puts the object at the given value at once (it waits
// there through the delay) and ends at the value the object had when the tween was made. "By"
// tweens end at the start value plus (for scale: times) the amount. `axes` picks which axes the
// given vector drives; the others keep their values.
//
// Loops. `loopType` None runs once. Loop restarts from the start after each run; PingPong runs
// forward, then back, and so on. `loops` is the number of runs (each ping-pong leg counts as
// one run); 0 means forever. The completion call comes after the last run (never for a tween
// that loops forever). An eased ping-pong leg back is the forward leg played backwards.
//
// Conflicts. When a tween begins (after its delay), other running tweens of the same kind on
// the same object (moves, scales, rotations, punches of one property, fades) are stopped
// without their completion calls, so the newest one wins instead of fighting. Value tweens never
// conflict.
//
// Completion. `onComplete` names a method sent as a message (GameObject::SendMessage) to
// `onCompleteTarget`, or to the tweened object when that is null, with `onCompleteParams` as its
// one argument (none when empty). It runs after the tween has been removed, so it may start new
// tweens on the same object.
//
// Paths. MoveAlongPath follows the Catmull-Rom curve through the points (every point is on it;
// the ends are extended straight), at an even speed along the curve's length. With
// `moveToPath` the object's own position becomes the first point when it is not already on it.
// `orientToPath` turns the object to face along the curve (its tangent) in the direction of
// travel, with world up kept up.
//
// Punches shake a property away from its value and back: the offset is `amount` times a
// decaying oscillation that starts and ends at zero, so the object ends where it began. They
// follow their own curve; `ease` does not apply to them.
//
// Fades change the alpha of every colour on the object (with `includeChildren`, below it too):
// components implementing IFadeable, or whose registered type has a Color field "color". An
// object with no colour logs a warning naming it, and the tween ends.
//
// Cost. Tweens live in a pool that grows to the largest number ever alive and is reused, so a
// steady state of tweens allocates nothing per frame; starting a tween allocates only when the
// pool (or a path longer than any before) has to grow, or for a callback too large to store
// in place.
//
// Threads: main thread only.
#include "engine/core/Value.h"
#include "engine/math/Vector.h"
#include "engine/tween/Easing.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

/// How a tween repeats. The integer codes are what content files store.
enum class LoopType : int { None = 0, Loop = 1, PingPong = 2 };

/// Bit mask of the vector axes a tween drives (x, y, z; for colours r, g, b).
struct TweenAxes {
    static constexpr uint8_t X = 1, Y = 2, Z = 4;
    static constexpr uint8_t XY = X | Y, All = X | Y | Z;
};

/// Everything about a tween but its target, its value and its duration. Written with
/// designated initializers, in declaration order: `{.delay = 0.2f, .ease = ...}`.
struct TweenOptions {
    /// Seconds to wait before the tween begins.
    float delay = 0.0f;
    /// The curve from start to end. The default is ease-out-expo.
    EaseType ease = EaseType::EaseOutExpo;
    LoopType loopType = LoopType::None;
    /// Runs for Loop and PingPong (a ping-pong leg counts as one run); 0 = forever.
    int loops = 0;
    /// Advance by real time, ignoring the time scale (so it also runs while paused).
    bool ignoreTimeScale = false;
    /// Moves and rotations work in the parent's space (local position / rotation).
    bool isLocal = false;
    /// Which axes a To/From vector drives.
    uint8_t axes = TweenAxes::All;
    /// Paths: turn the object to face along the path.
    bool orientToPath = false;
    /// Paths: start from where the object is when it is not on the first point.
    bool moveToPath = true;
    /// Fades: also fade every object below the target.
    bool includeChildren = false;
    /// Method sent as a message when the tween completes; empty for none.
    std::string onComplete;
    /// Receiver of `onComplete`; null = the tweened object. Held by reference: a receiver
    /// destroyed by then is skipped.
    GameObject* onCompleteTarget = nullptr;
    /// The argument of `onComplete`; an empty Value sends none.
    Value onCompleteParams;
    /// Value tweens: method sent every frame with the current value as its argument.
    std::string onUpdate;
    /// Receiver of `onUpdate`; null = the owner object.
    GameObject* onUpdateTarget = nullptr;
};

/// Identifies one tween; stays safe to use after the tween has ended (it then reads as ended).
struct TweenHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    /// False for the handle of a tween that could not start.
    explicit operator bool() const { return index != UINT32_MAX; }
};

/// Starts, stops and advances tweens (static interface over one pool).
class Tween {
  public:
    // ---- position ----
    static TweenHandle MoveTo(GameObject* go, const Vector3& position, float time,
                              const TweenOptions& opts = {});
    static TweenHandle MoveFrom(GameObject* go, const Vector3& position, float time,
                                const TweenOptions& opts = {});
    /// Ends at the start position + `offset` (in the parent's space with `isLocal`).
    static TweenHandle MoveBy(GameObject* go, const Vector3& offset, float time,
                              const TweenOptions& opts = {});
    /// Along the Catmull-Rom curve through `points` (world positions, or local with
    /// `isLocal`); the points are copied. Fewer than one point logs an error and starts nothing.
    static TweenHandle MoveAlongPath(GameObject* go, std::span<const Vector3> points, float time,
                                     const TweenOptions& opts = {});
    /// The same through the current world positions of `points` (null entries are skipped;
    /// with `isLocal` they are taken into the moving object's parent space).
    static TweenHandle MoveAlongPath(GameObject* go, std::span<Transform* const> points, float time,
                                     const TweenOptions& opts = {});

    // ---- scale (always the local scale) ----
    static TweenHandle ScaleTo(GameObject* go, const Vector3& scale, float time,
                               const TweenOptions& opts = {});
    static TweenHandle ScaleFrom(GameObject* go, const Vector3& scale, float time,
                                 const TweenOptions& opts = {});
    /// Ends at the start scale multiplied axis by axis by `factor`.
    static TweenHandle ScaleBy(GameObject* go, const Vector3& factor, float time,
                               const TweenOptions& opts = {});

    // ---- rotation (Euler angles in degrees; each axis turns the short way round) ----
    static TweenHandle RotateTo(GameObject* go, const Vector3& euler, float time,
                                const TweenOptions& opts = {});
    static TweenHandle RotateFrom(GameObject* go, const Vector3& euler, float time,
                                  const TweenOptions& opts = {});
    /// Turns by `degrees` about the object's own axes (36 on y = a tenth of a turn), the long
    /// way if asked: 720 turns twice.
    static TweenHandle RotateBy(GameObject* go, const Vector3& degrees, float time,
                                const TweenOptions& opts = {});

    // ---- punches (the object ends where it began) ----
    /// Position offset in world space (the parent's space with `isLocal`).
    static TweenHandle PunchPosition(GameObject* go, const Vector3& amount, float time,
                                     const TweenOptions& opts = {});
    /// Added to the local scale.
    static TweenHandle PunchScale(GameObject* go, const Vector3& amount, float time,
                                  const TweenOptions& opts = {});
    /// Euler degrees about the object's own axes.
    static TweenHandle PunchRotation(GameObject* go, const Vector3& degrees, float time,
                                     const TweenOptions& opts = {});

    // ---- colour ----
    /// The alpha of the object's colours to `alpha` (0 = clear, 1 = opaque).
    static TweenHandle FadeTo(GameObject* go, float alpha, float time,
                              const TweenOptions& opts = {});
    static TweenHandle FadeFrom(GameObject* go, float alpha, float time,
                                const TweenOptions& opts = {});
    /// The whole colour; `axes` picks r, g, b (alpha always follows).
    static TweenHandle ColorTo(GameObject* go, const Color& color, float time,
                               const TweenOptions& opts = {});

    // ---- plain values ----
    /// Calls `onValue` every frame the tween runs with the eased value between `from` and
    /// `to` (exactly `to` at the end). `owner` (may be null) ties the tween to an object: it
    /// waits while the owner is inactive, ends with it, receives `onUpdate`/`onComplete` and
    /// is stopped by Stop(owner). The callback is kept until the tween ends.
    static TweenHandle ValueTo(GameObject* owner, float from, float to, float time,
                               std::function<void(float)> onValue, const TweenOptions& opts = {});
    static TweenHandle ValueTo(GameObject* owner, const Vector3& from, const Vector3& to,
                               float time, std::function<void(const Vector3&)> onValue,
                               const TweenOptions& opts = {});
    static TweenHandle ValueTo(GameObject* owner, const Color& from, const Color& to, float time,
                               std::function<void(const Color&)> onValue,
                               const TweenOptions& opts = {});

    // ---- control ----
    /// Stops every tween on `go` (and below it with `includeChildren`) without completion
    /// calls; the object keeps the values it has reached.
    static void Stop(GameObject* go, bool includeChildren = false);
    static void Stop(TweenHandle h);
    static void StopAll();
    /// True while the tween waits for its delay or runs.
    static bool IsRunning(TweenHandle h);
    /// Tweens waiting or running, on `go` only when given.
    static int Count(const GameObject* go = nullptr);

    /// Advances every tween by `dt` scaled and `realDt` real seconds. The engine calls this
    /// once per frame after the late updates; tests and benchmarks may call it directly.
    static void Advance(float dt, float realDt);
};

} // namespace engine
