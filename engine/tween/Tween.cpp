/*
 * Animates objects and plain values over time from a pool of reusable tween slots. The public
 * calls fill a slot through NewTween and return a handle; Begin then reads the start values and
 * ends rival tweens, either at once or when the delay is over. Once per late frame TweenSystem
 * calls Advance, which has Step turn elapsed time into an eased share and Apply write it to the
 * target. Ended tweens are only marked dead, and Advance returns their slots to the free list at
 * the end of its pass. That order matters because messages and callbacks sent from within a pass
 * may start or stop tweens.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/tween/IFadeable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace engine {

namespace {

enum class Kind : uint8_t {
    Move,
    MovePath,
    Scale,
    Rotate,   // Euler angles, world or local
    RotateBy, // about the object's own axes
    PunchPosition,
    PunchScale,
    PunchRotation,
    Fade,
    Colour,
    ValueFloat,
    ValueVector,
    ValueColour,
};

// Tweens of one channel on one object conflict: the newest to begin wins.
int Channel(Kind k) {
    // Punches have channels of their own, so a punch does not end a move, scale or rotation that
    // is running on the same object. Moves and paths share a channel, as do fades and colour
    // changes.
    switch (k) {
    case Kind::Move:
    case Kind::MovePath:
        return 1;
    case Kind::Scale:
        return 2;
    case Kind::Rotate:
    case Kind::RotateBy:
        return 3;
    case Kind::PunchPosition:
        return 4;
    case Kind::PunchScale:
        return 5;
    case Kind::PunchRotation:
        return 6;
    case Kind::Fade:
    case Kind::Colour:
        return 7;
    default:
        return 0; // value tweens
    }
}

// A slot goes from Free to Waiting (delay, or not begun yet), Running and Dead, then back to Free.
// A Waiting tween may also go straight to Dead. Dead slots stay in the active list until Advance
// compacts it.
enum class Phase : uint8_t { Free, Waiting, Running, Dead };

// Each fade drives a handful of colours; more than this on one object are left alone.
constexpr int kMaxFadeTargets = 8;
constexpr int kPathSamplesPerSegment = 16;

// One colour to drive: through `fadeable` when the component implements it, otherwise through the
// registered `field`. `comp` keeps the memory behind the raw `fadeable` pointer alive, so it must
// be held as long as that pointer is used.
struct FadeTarget {
    Ref<Component> comp;
    IFadeable* fadeable = nullptr;
    const FieldInfo* field = nullptr;
    Color start;
};

// All the data of one tween, whatever its kind. Slots are reused, so a new field must be reset in
// NewTween, cleared in Kill or set by whoever starts or begins the tween; otherwise it carries
// over from the slot's last tween.
struct TweenState {
    uint32_t generation = 0;
    Phase phase = Phase::Free;
    Kind kind = Kind::Move;
    bool hasTarget = false;
    bool reverse = false; // on a ping-pong leg back
    Ref<GameObject> target;
    Ref<GameObject> completeTarget;
    Ref<GameObject> updateTarget;
    TweenOptions opts;
    float time = 0.0f;
    float delayLeft = 0.0f;
    float elapsed = 0.0f;
    // Counts single runs, so a ping-pong there and back counts as two.
    int runsDone = 0;

    // Start and end of the animated value (vectors, Euler angles, colours as x y z w).
    Vector4 from, to;
    bool fromGiven = false; // a "from" tween: `from` was set at creation
    bool relative = false;  // a "by" tween: `to` is an amount applied at the start
    Vector3 given;          // the value passed in for "to" tweens, applied at the start
    Quaternion startRot;

    std::vector<Vector3> points;
    std::vector<float> arc; // cumulative length at each sample of the path
    float pathLength = 0.0f;

    std::array<FadeTarget, kMaxFadeTargets> fades;
    int fadeCount = 0;

    std::function<void(float)> onFloat;
    std::function<void(const Vector3&)> onVector;
    std::function<void(const Color&)> onColour;
};

struct Pool {
    // Held by pointer so that a TweenState stays where it is when the vector grows: Step keeps a
    // reference to one while its callbacks may start new tweens.
    std::vector<std::unique_ptr<TweenState>> slots;
    std::vector<uint32_t> free;
    std::vector<uint32_t> active; // in start order
    // True during Advance. Tweens created meanwhile do not begin at once, and a nested Advance
    // returns immediately.
    bool advancing = false;
};

Pool& P() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static Pool p;
    return p;
}

Vector4 V4(const Vector3& v) {
    return {v.x, v.y, v.z, 0.0f};
}
Vector3 V3(const Vector4& v) {
    return {v.x, v.y, v.z};
}
Vector4 V4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Color C(const Vector4& v) {
    return {v.x, v.y, v.z, v.w};
}

// `t` is not clamped, so curves that overshoot carry the value past `b`.
Vector4 LerpV(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
}

// The given vector on the masked axes, `base` on the others.
Vector3 Masked(const Vector3& base, const Vector3& given, uint8_t axes) {
    // Start {1, 2, 3} and given {9, 9, 9} with only Y in the mask make {1, 9, 3}.
    return {axes & TweenAxes::X ? given.x : base.x, axes & TweenAxes::Y ? given.y : base.y,
            axes & TweenAxes::Z ? given.z : base.z};
}

// A decaying oscillation: 0 at both ends, peaking near 1 early on.
float Shake(float t) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    constexpr float kCycles = 3.0f;
    const float envelope = (1.0f - t) * (1.0f - t);
    // Three full swings. The first peak is near t = 1/12, where the envelope is about 0.84;
    // dividing by 0.85 brings it to about 0.99, so the amount given to a punch is roughly its
    // largest offset.
    return std::sin(t * kCycles * 2.0f * Mathf::PI) * envelope / 0.85f;
}

// ---- paths --------------------------------------------------------------------------------

Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                   float t) {
    // Goes from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the tangents.
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// Point at parameter `u` (0..segments) of the curve through s.points.
Vector3 CurvePoint(const TweenState& s, float u) {
    const auto& p = s.points;
    const int n = static_cast<int>(p.size());
    if (n == 1) return p[0];
    const int segments = n - 1;
    // At u = segments the index stays on the last segment and t becomes 1, which gives the last
    // point instead of reading past the end.
    int i = std::clamp(static_cast<int>(u), 0, segments - 1);
    const float t = u - static_cast<float>(i);
    // The ends are extended straight so the curve starts and ends at the first and last points.
    const Vector3 a = i > 0 ? p[i - 1] : p[0] * 2.0f - p[1];
    const Vector3 d = i + 2 < n ? p[i + 2] : p[n - 1] * 2.0f - p[n - 2];
    return CatmullRom(a, p[i], p[i + 1], d, t);
}

void BuildArcTable(TweenState& s) {
    const int segments = static_cast<int>(s.points.size()) - 1;
    s.arc.clear();
    s.pathLength = 0.0f;
    if (segments < 1) return;
    const int samples = segments * kPathSamplesPerSegment;
    s.arc.reserve(samples + 1);
    s.arc.push_back(0.0f);
    Vector3 prev = s.points[0];
    for (int k = 1; k <= samples; ++k) {
        const Vector3 q =
            CurvePoint(s, static_cast<float>(k) / static_cast<float>(kPathSamplesPerSegment));
        s.pathLength += Vector3::Distance(prev, q);
        s.arc.push_back(s.pathLength);
        prev = q;
    }
}

// Point at share `f` (0..1) of the path's length.
Vector3 PathAt(const TweenState& s, float f) {
    // One point, or points that all coincide, have no length to divide; the object then stays at
    // the first point.
    if (s.points.size() < 2 || s.pathLength <= 0.0f)
        return s.points.empty() ? Vector3{} : s.points[0];
    // Eased shares outside 0..1 hold at the ends of the path; there is no curve beyond them.
    f = Mathf::Clamp01(f);
    const float want = f * s.pathLength;
    // Finds the first sample at or beyond the wanted length and interpolates back to a parameter,
    // so speed follows length and not the spacing of the points. With arc[4] = 2.0, arc[5] = 2.5
    // and 2.25 wanted, the weight is 0.5 and u is 4.5 / 16 = 0.28125.
    const auto it = std::lower_bound(s.arc.begin(), s.arc.end(), want);
    size_t k = static_cast<size_t>(it - s.arc.begin());
    if (k == 0) return s.points.front();
    if (k >= s.arc.size()) return s.points.back();
    const float a = s.arc[k - 1], b = s.arc[k];
    const float w = b > a ? (want - a) / (b - a) : 0.0f;
    const float u = (static_cast<float>(k - 1) + w) / static_cast<float>(kPathSamplesPerSegment);
    return CurvePoint(s, u);
}

// ---- applying values ----------------------------------------------------------------------

Vector3 GetPos(const TweenState& s) {
    // This and the accessors below use the target without a check; Step and CheckTarget have to
    // establish first that it is alive.
    Transform* t = s.target.get()->transform();
    return s.opts.isLocal ? t->localPosition() : t->position();
}
void SetPos(const TweenState& s, const Vector3& p) {
    Transform* t = s.target.get()->transform();
    if (s.opts.isLocal)
        t->setLocalPosition(p);
    else
        t->setPosition(p);
}
Vector3 GetEuler(const TweenState& s) {
    Transform* t = s.target.get()->transform();
    return s.opts.isLocal ? t->localEulerAngles() : t->eulerAngles();
}
void SetRot(const TweenState& s, const Quaternion& q) {
    Transform* t = s.target.get()->transform();
    if (s.opts.isLocal)
        t->setLocalRotation(q);
    else
        t->setRotation(q);
}
Quaternion GetRot(const TweenState& s) {
    Transform* t = s.target.get()->transform();
    return s.opts.isLocal ? t->localRotation() : t->rotation();
}

Color ReadColour(const FadeTarget& f) {
    if (f.fadeable) return f.fadeable->GetFadeColor();
    Value v = f.field->get(f.comp.get());
    if (auto* c = std::get_if<Color>(&v.v)) return *c;
    // Used when the field's value does not hold a Color.
    return Color::white();
}

void WriteColour(const FadeTarget& f, const Color& c) {
    // A component may be destroyed during the fade while its object lives on; it is then passed
    // over and the other colours continue.
    if (!f.comp) return;
    if (f.fadeable)
        f.fadeable->SetFadeColor(c);
    else
        f.field->set(f.comp.get(), Value(c));
}

void CollectFadeTargets(TweenState& s, GameObject* go) {
    for (const auto& comp : go->components()) {
        // `fades` has a fixed size, so the cap must be tested before each component is added.
        if (s.fadeCount >= kMaxFadeTargets) return;
        FadeTarget f;
        f.fadeable = dynamic_cast<IFadeable*>(comp.get());
        if (!f.fadeable) {
            const TypeInfo* type = comp->type() ? comp->type() : TypeRegistry::TypeOf(comp.get());
            const FieldInfo* field = type ? type->FindField("color") : nullptr;
            // A field that is merely named "color" is not enough: it has to belong to the instance
            // and hold a Color.
            if (!field || field->isStatic || field->type.kind != ValueKind::Color) continue;
            f.field = field;
        }
        f.comp = Ref<Component>(comp);
        s.fades[s.fadeCount++] = std::move(f);
    }
}

// Sets the value at eased share `e` of the way from start to end.
void Apply(TweenState& s, float e, float progress) {
    // `e` is eased and may leave 0..1, while `progress` is the plain share of the run. Punches use
    // only `progress`, so neither the ease nor a ping-pong leg back changes their shape.
    switch (s.kind) {
    case Kind::Move:
        SetPos(s, V3(LerpV(s.from, s.to, e)));
        break;
    case Kind::Scale:
        s.target.get()->transform()->setLocalScale(V3(LerpV(s.from, s.to, e)));
        break;
    case Kind::Rotate:
        SetRot(s, Quaternion::Euler(V3(LerpV(s.from, s.to, e))));
        break;
    case Kind::RotateBy:
        // Scales the angles and not the finished rotation, so amounts beyond a full turn really
        // spin: 720 degrees at e = 0.5 is one whole turn. Multiplying on the right turns about the
        // object's own axes.
        SetRot(s, s.startRot * Quaternion::Euler(V3(s.to) * e));
        break;
    case Kind::MovePath: {
        const Vector3 p = PathAt(s, e);
        SetPos(s, p);
        if (s.opts.orientToPath && s.points.size() >= 2) {
            // The tangent, by a short central difference (one-sided at the ends).
            constexpr float h = 0.002f;
            // At e = 1 this compares the points at 0.998 and 1. Clamping keeps the two shares
            // apart even when the ease overshoots.
            const float lo = std::max(0.0f, std::min(e, 1.0f) - h);
            const float hi = std::min(1.0f, std::max(e, 0.0f) + h);
            Vector3 dir = PathAt(s, hi) - PathAt(s, lo);
            // On the way back the object travels against the direction of the path and has to face
            // where it is going.
            if (s.reverse) dir = -dir;
            // Without a usable direction, as on a path of no length, the previous rotation stays.
            if (dir.sqrMagnitude() > 1e-10f) SetRot(s, Quaternion::LookRotation(dir));
        }
        break;
    }
    case Kind::PunchPosition:
        SetPos(s, V3(s.from) + V3(s.to) * Shake(progress));
        break;
    case Kind::PunchScale:
        s.target.get()->transform()->setLocalScale(V3(s.from) + V3(s.to) * Shake(progress));
        break;
    case Kind::PunchRotation:
        SetRot(s, s.startRot * Quaternion::Euler(V3(s.to) * Shake(progress)));
        break;
    case Kind::Fade:
        for (int i = 0; i < s.fadeCount; ++i) {
            Color c = s.fades[i].start;
            // `start` is the colour the component had before the tween touched it. A "from" tween
            // runs from the given alpha to that one, the other form the opposite way.
            const float a0 = s.fromGiven ? s.from.w : c.a;
            const float a1 = s.fromGiven ? c.a : s.to.w;
            c.a = a0 + (a1 - a0) * e;
            WriteColour(s.fades[i], c);
        }
        break;
    case Kind::Colour:
        for (int i = 0; i < s.fadeCount; ++i) {
            const Color a = s.fades[i].start;
            const uint8_t m = s.opts.axes;
            // The axis mask picks channels here: X is red, Y green and Z blue. Alpha is not
            // masked.
            const Vector4 goal{m & TweenAxes::X ? s.to.x : a.r, m & TweenAxes::Y ? s.to.y : a.g,
                               m & TweenAxes::Z ? s.to.z : a.b, s.to.w};
            WriteColour(s.fades[i], C(LerpV(V4(a), goal, e)));
        }
        break;
    // The function and the named message may both be set; the function is called first. The value
    // kinds below do the same.
    case Kind::ValueFloat: {
        const float v = s.from.x + (s.to.x - s.from.x) * e;
        if (s.onFloat) s.onFloat(v);
        if (!s.opts.onUpdate.empty())
            if (GameObject* r = s.updateTarget.live()) r->SendMessage(s.opts.onUpdate, Value(v));
        break;
    }
    case Kind::ValueVector: {
        const Vector3 v = V3(LerpV(s.from, s.to, e));
        if (s.onVector) s.onVector(v);
        if (!s.opts.onUpdate.empty())
            if (GameObject* r = s.updateTarget.live()) r->SendMessage(s.opts.onUpdate, Value(v));
        break;
    }
    case Kind::ValueColour: {
        const Color v = C(LerpV(s.from, s.to, e));
        if (s.onColour) s.onColour(v);
        if (!s.opts.onUpdate.empty())
            if (GameObject* r = s.updateTarget.live()) r->SendMessage(s.opts.onUpdate, Value(v));
        break;
    }
    }
}

// Ends a tween without any message. The slot stays in the active list, so this can be called while
// that list is being walked. `opts` is left alone because Complete still reads it afterwards.
void Kill(TweenState& s) {
    s.phase = Phase::Dead;
    // Drop what the tween holds at once: references keep destroyed objects' memory alive.
    s.target.reset();
    s.completeTarget.reset();
    s.updateTarget.reset();
    for (int i = 0; i < s.fadeCount; ++i)
        s.fades[i].comp.reset();
    s.fadeCount = 0;
    s.onFloat = nullptr;
    s.onVector = nullptr;
    s.onColour = nullptr;
}

// Turns a waiting tween into a running one and fixes its start and end. Start values are read here
// and not at creation, so a delayed tween sets off from wherever the object is by then. Needs a
// live target unless it is a value tween. It can end in Dead, so the caller must check the phase.
void Begin(TweenState& self) {
    Pool& pool = P();
    const int channel = Channel(self.kind);
    if (channel != 0 && self.hasTarget) {
        GameObject* go = self.target.get();
        for (uint32_t idx : pool.active) {
            TweenState& o = *pool.slots[idx];
            // Waiting tweens are spared: several can be queued on one object with different
            // delays, and each takes over when its turn comes.
            if (&o == &self || o.phase != Phase::Running || !o.hasTarget) continue;
            if (o.target.get() == go && Channel(o.kind) == channel) Kill(o);
        }
    }
    self.phase = Phase::Running;
    self.elapsed = 0.0f;
    TweenState& s = self;
    switch (s.kind) {
    case Kind::Move:
        if (!s.fromGiven) {
            const Vector3 start = GetPos(s);
            s.from = V4(start);
            // A "by" amount is added on all three axes; the mask applies only to "to" tweens.
            s.to = V4(s.relative ? start + s.given : Masked(start, s.given, s.opts.axes));
        }
        break;
    case Kind::Scale:
        if (!s.fromGiven) {
            const Vector3 start = s.target.get()->transform()->localScale();
            s.from = V4(start);
            // "By" multiplies for scales: {2, 2, 2} by {2, 1, 1} heads for {4, 2, 2}.
            s.to = V4(s.relative ? Vector3::Scale(start, s.given)
                                 : Masked(start, s.given, s.opts.axes));
        }
        break;
    case Kind::Rotate:
        if (!s.fromGiven) {
            const Vector3 start = GetEuler(s);
            const Vector3 goal = Masked(start, s.given, s.opts.axes);
            s.from = V4(start);
            // The end is written as start plus the shortest turn, so it may lie outside 0..360:
            // from 350 to 10 degrees becomes 350 to 370, a turn of 20 instead of 340 backwards.
            s.to = V4(Vector3{start.x + Mathf::DeltaAngle(start.x, goal.x),
                              start.y + Mathf::DeltaAngle(start.y, goal.y),
                              start.z + Mathf::DeltaAngle(start.z, goal.z)});
        }
        break;
    case Kind::RotateBy:
    case Kind::PunchRotation:
        s.startRot = GetRot(s);
        s.to = V4(s.given);
        break;
    case Kind::PunchPosition:
        s.from = V4(GetPos(s));
        s.to = V4(s.given);
        break;
    case Kind::PunchScale:
        s.from = V4(s.target.get()->transform()->localScale());
        s.to = V4(s.given);
        break;
    case Kind::MovePath: {
        if (s.opts.moveToPath) {
            const Vector3 here = GetPos(s);
            // An object already at the first point adds none, which avoids a first segment of
            // almost no length. Begin runs once per tween, so loops do not add the point again.
            if (Vector3::Distance(here, s.points.front()) > 1e-3f)
                s.points.insert(s.points.begin(), here);
        }
        BuildArcTable(s);
        break;
    }
    case Kind::Fade:
    case Kind::Colour: {
        if (s.fadeCount == 0) { // a FadeFrom collected them at creation
            GameObject* go = s.target.get();
            if (s.opts.includeChildren)
                go->VisitSubtree(true, [&](GameObject* g) {
                    CollectFadeTargets(s, g);
                    // Returning false once the array is full tells the visit that more objects are
                    // of no use.
                    return s.fadeCount < kMaxFadeTargets;
                });
            else
                CollectFadeTargets(s, go);
            for (int i = 0; i < s.fadeCount; ++i)
                s.fades[i].start = ReadColour(s.fades[i]);
        }
        if (s.fadeCount == 0) {
            Log::Warning("Tween: \"" + s.target.get()->name +
                         "\" has no colour to fade; give it a component with a \"color\" field.");
            Kill(s);
        }
        break;
    }
    default:
        break;
    }
}

// A run is over; returns true when the whole tween is.
bool FinishRun(TweenState& s) {
    ++s.runsDone;
    // `loops` is ignored without a loop type, and with one, zero or less means endless. A
    // ping-pong with loops = 2 goes there and back once.
    const int runs = s.opts.loopType == LoopType::None ? 1 : s.opts.loops;
    if (runs > 0 && s.runsDone >= runs) return true;
    if (s.opts.loopType == LoopType::PingPong) s.reverse = !s.reverse;
    return false;
}

void Complete(TweenState& s) {
    // The receiver is copied first because Kill drops both references. Killing before sending
    // means the tween no longer counts as running when the message arrives, so the receiver can
    // start the next one.
    const Ref<GameObject> receiver = s.completeTarget.get() ? s.completeTarget : s.target;
    Kill(s);
    // The slot is only reused after this pass, so its options stay intact through the call.
    if (!s.opts.onComplete.empty() && receiver)
        receiver.get()->SendMessage(s.opts.onComplete, s.opts.onCompleteParams);
}

// Advances one tween by `dt`; ends it when done.
void Step(TweenState& s, float dt) {
    if (s.hasTarget) {
        if (!s.target) { // destroyed: end without a word
            Kill(s);
            return;
        }
        // An inactive object pauses its tweens, the delay included; they continue when it is
        // active again.
        if (!s.target.get()->activeInHierarchy()) return;
    }
    if (s.phase == Phase::Waiting) {
        s.delayLeft -= dt;
        if (s.delayLeft > 0.0f) return;
        // The part of the frame left after the delay counts towards the run: with 0.010 s to wait
        // and a frame of 0.016 s, the run starts 0.006 s in.
        dt = -s.delayLeft;
        Begin(s);
        // Begin may have found nothing to animate and ended the tween.
        if (s.phase != Phase::Running) return;
    }
    s.elapsed += dt;
    // A zero-length run ends on the frame it begins; a frame longer than a run finishes it and
    // carries the rest into the next run (within reason: a very short loop drops the excess).
    for (int guard = 0; s.phase == Phase::Running; ++guard) {
        // Reached only after 64 runs in one frame. Taking the remainder leaves less than one run,
        // so the loop ends on the next partial step. The time cannot be zero here, because that
        // case returns below.
        if (guard == 64) s.elapsed = std::fmod(s.elapsed, s.time);
        if (s.time <= 0.0f || s.elapsed >= s.time) {
            // Writes the exact end value, so no rounding from the last partial frame remains. A
            // leg back ends at share 0.
            Apply(s, s.reverse ? 0.0f : 1.0f, 1.0f);
            // With a run of 0.5 s and 1.2 s elapsed, two runs finish and 0.2 s is left, which is
            // applied as t = 0.4 of the third.
            s.elapsed = s.time > 0.0f ? s.elapsed - s.time : 0.0f;
            if (FinishRun(s)) {
                Complete(s);
                return;
            }
            if (s.time <= 0.0f) return; // a looping zero-length tween runs once per frame
            continue;
        }
        const float t = s.elapsed / s.time;
        // The leg back evaluates the ease at 1 - t, so it retraces the same curve in reverse.
        const float e = Easing::Evaluate(s.opts.ease, s.reverse ? 1.0f - t : t);
        Apply(s, e, t);
        return;
    }
}

TweenState* NewTween(Kind kind, GameObject* go, float time, const TweenOptions& opts,
                     TweenHandle& handle) {
    Pool& pool = P();
    uint32_t idx;
    if (!pool.free.empty()) {
        idx = pool.free.back();
        pool.free.pop_back();
    } else {
        idx = static_cast<uint32_t>(pool.slots.size());
        pool.slots.push_back(std::make_unique<TweenState>());
    }
    TweenState& s = *pool.slots[idx];
    // Makes handles to the slot's previous tween stale. The first use of a slot gets generation 1.
    ++s.generation;
    s.phase = Phase::Waiting;
    s.kind = kind;
    s.hasTarget = go != nullptr;
    s.reverse = false;
    s.target = Ref<GameObject>(go);
    s.opts = opts; // reuses the slot's string capacity
    s.completeTarget = Ref<GameObject>(opts.onCompleteTarget);
    // Updates go to the tween's own object by default. The completion target is left empty
    // instead, and Complete falls back to the object.
    s.updateTarget = Ref<GameObject>(opts.onUpdateTarget ? opts.onUpdateTarget : go);
    s.time = std::max(time, 0.0f);
    s.delayLeft = std::max(opts.delay, 0.0f);
    s.elapsed = 0.0f;
    s.runsDone = 0;
    s.fromGiven = false;
    s.relative = false;
    s.fadeCount = 0;
    s.points.clear();
    pool.active.push_back(idx);
    handle = {idx, s.generation};
    return &s;
}

bool CheckTarget(GameObject* go, const char* what) {
    if (go && go->alive()) return true;
    Log::Warning(std::string("Tween: ") + what +
                 " was given no object (or a destroyed one); nothing to animate.");
    return false;
}

// Common start of the move, scale, rotate and punch calls. `v` is a goal, a start value or an
// amount, depending on `from` and `relative`. For a missing or destroyed object it logs a warning
// naming `what` and returns the handle as default constructed, without taking a slot.
TweenHandle Start(Kind kind, GameObject* go, const Vector3& v, float time, const TweenOptions& opts,
                  bool from, bool relative, const char* what) {
    TweenHandle h;
    if (!CheckTarget(go, what)) return h;
    TweenState* s = NewTween(kind, go, time, opts, h);
    s->given = v;
    s->relative = relative;
    if (from) {
        // A "from" tween shows its start value at once and heads for where the object is now.
        s->fromGiven = true;
        Transform* t = go->transform();
        switch (kind) {
        case Kind::Move: {
            const Vector3 now = GetPos(*s);
            const Vector3 start = Masked(now, v, opts.axes);
            s->from = V4(start);
            s->to = V4(now);
            // Written immediately, so the object already stands at its start value while a delay
            // runs. Axes outside the mask keep their present value.
            SetPos(*s, start);
            break;
        }
        case Kind::Scale: {
            const Vector3 now = t->localScale();
            const Vector3 start = Masked(now, v, opts.axes);
            s->from = V4(start);
            s->to = V4(now);
            t->setLocalScale(start);
            break;
        }
        case Kind::Rotate: {
            const Vector3 now = GetEuler(*s);
            const Vector3 start = Masked(now, v, opts.axes);
            s->from = V4(start);
            s->to = V4(Vector3{start.x + Mathf::DeltaAngle(start.x, now.x),
                               start.y + Mathf::DeltaAngle(start.y, now.y),
                               start.z + Mathf::DeltaAngle(start.z, now.z)});
            SetRot(*s, Quaternion::Euler(start));
            break;
        }
        default:
            break;
        }
    }
    // During a pass this is left to Advance, which begins such tweens once the existing ones have
    // been stepped.
    if (s->delayLeft <= 0.0f && !P().advancing) Begin(*s); // read the start value now
    return h;
}

class TweenSystem final : public System {
  public:
    // Passes both clocks, and each tween uses the one its ignoreTimeScale option asks for.
    void OnLateFrame() override { Tween::Advance(Time::deltaTime(), Time::unscaledDeltaTime()); }
    // The pool is static and would otherwise hold its object references and callbacks beyond the
    // engine's shutdown.
    void OnShutdown() override { Tween::StopAll(); }
};

TweenSystem gTweenSystem;
// The comma expression registers the system while static objects are initialised; the variable
// exists only to make that happen.
const bool gTweenSystemAdded = (Engine::AddSystem(&gTweenSystem), true);

// Null for a handle whose tween has ended, even if the slot already serves another: the index may
// match, but the generation does not.
TweenState* Lookup(TweenHandle h) {
    Pool& pool = P();
    if (h.index >= pool.slots.size()) return nullptr;
    TweenState& s = *pool.slots[h.index];
    if (s.generation != h.generation) return nullptr;
    if (s.phase != Phase::Waiting && s.phase != Phase::Running) return nullptr;
    return &s;
}

} // namespace

TweenHandle Tween::MoveTo(GameObject* go, const Vector3& p, float time, const TweenOptions& o) {
    return Start(Kind::Move, go, p, time, o, false, false, "MoveTo");
}
TweenHandle Tween::MoveFrom(GameObject* go, const Vector3& p, float time, const TweenOptions& o) {
    return Start(Kind::Move, go, p, time, o, true, false, "MoveFrom");
}
TweenHandle Tween::MoveBy(GameObject* go, const Vector3& d, float time, const TweenOptions& o) {
    return Start(Kind::Move, go, d, time, o, false, true, "MoveBy");
}
TweenHandle Tween::ScaleTo(GameObject* go, const Vector3& v, float time, const TweenOptions& o) {
    return Start(Kind::Scale, go, v, time, o, false, false, "ScaleTo");
}
TweenHandle Tween::ScaleFrom(GameObject* go, const Vector3& v, float time, const TweenOptions& o) {
    return Start(Kind::Scale, go, v, time, o, true, false, "ScaleFrom");
}
TweenHandle Tween::ScaleBy(GameObject* go, const Vector3& v, float time, const TweenOptions& o) {
    return Start(Kind::Scale, go, v, time, o, false, true, "ScaleBy");
}
TweenHandle Tween::RotateTo(GameObject* go, const Vector3& e, float time, const TweenOptions& o) {
    return Start(Kind::Rotate, go, e, time, o, false, false, "RotateTo");
}
TweenHandle Tween::RotateFrom(GameObject* go, const Vector3& e, float time, const TweenOptions& o) {
    return Start(Kind::Rotate, go, e, time, o, true, false, "RotateFrom");
}
TweenHandle Tween::RotateBy(GameObject* go, const Vector3& d, float time, const TweenOptions& o) {
    return Start(Kind::RotateBy, go, d, time, o, false, true, "RotateBy");
}
TweenHandle Tween::PunchPosition(GameObject* go, const Vector3& a, float time,
                                 const TweenOptions& o) {
    return Start(Kind::PunchPosition, go, a, time, o, false, false, "PunchPosition");
}
TweenHandle Tween::PunchScale(GameObject* go, const Vector3& a, float time, const TweenOptions& o) {
    return Start(Kind::PunchScale, go, a, time, o, false, false, "PunchScale");
}
TweenHandle Tween::PunchRotation(GameObject* go, const Vector3& a, float time,
                                 const TweenOptions& o) {
    return Start(Kind::PunchRotation, go, a, time, o, false, false, "PunchRotation");
}

// Copies the points, so the caller's array need not outlive the call.
TweenHandle Tween::MoveAlongPath(GameObject* go, std::span<const Vector3> points, float time,
                                 const TweenOptions& o) {
    TweenHandle h;
    if (!CheckTarget(go, "MoveAlongPath")) return h;
    if (points.empty()) {
        Log::Error("Tween: MoveAlongPath on \"" + go->name +
                   "\" was given no points; give the path at least one.");
        return h;
    }
    TweenState* s = NewTween(Kind::MovePath, go, time, o, h);
    s->points.assign(points.begin(), points.end());
    if (s->delayLeft <= 0.0f && !P().advancing) Begin(*s);
    return h;
}

// Reads each position once, at the call; moving the points later does not change the path. Null
// entries are skipped.
TweenHandle Tween::MoveAlongPath(GameObject* go, std::span<Transform* const> points, float time,
                                 const TweenOptions& o) {
    TweenHandle h;
    if (!CheckTarget(go, "MoveAlongPath")) return h;
    size_t n = 0;
    for (Transform* t : points)
        n += t != nullptr;
    // Counted before NewTween, so a path without usable points takes no slot.
    if (n == 0) {
        Log::Error("Tween: MoveAlongPath on \"" + go->name +
                   "\" was given no points; give the path at least one.");
        return h;
    }
    TweenState* s = NewTween(Kind::MovePath, go, time, o, h);
    // With isLocal the path is in the moving object's parent space, whatever the points' parents.
    const Transform* parent = go->transform()->parent();
    for (Transform* t : points) {
        if (!t) continue;
        const Vector3 p = t->position();
        s->points.push_back(o.isLocal && parent ? parent->InverseTransformPoint(p) : p);
    }
    if (s->delayLeft <= 0.0f && !P().advancing) Begin(*s);
    return h;
}

static TweenHandle StartColour(Kind kind, GameObject* go, const Color& c, float time,
                               const TweenOptions& o, bool from, const char* what) {
    TweenHandle h;
    if (!CheckTarget(go, what)) return h;
    TweenState* s = NewTween(kind, go, time, o, h);
    s->to = V4(c);
    if (from) {
        // Collect now so the colours can show the start alpha during the delay.
        s->fromGiven = true;
        if (o.includeChildren)
            go->VisitSubtree(true, [&](GameObject* g) {
                CollectFadeTargets(*s, g);
                return s->fadeCount < kMaxFadeTargets;
            });
        else
            CollectFadeTargets(*s, go);
        // Keeps the real colour as the goal and shows the given alpha at once: FadeFrom 0 on a
        // colour with alpha 0.8 shows 0 now and later runs from 0 to 0.8.
        for (int i = 0; i < s->fadeCount; ++i) {
            s->fades[i].start = ReadColour(s->fades[i]);
            Color shown = s->fades[i].start;
            shown.a = c.a;
            WriteColour(s->fades[i], shown);
        }
        s->from.w = c.a;
    }
    if (s->delayLeft <= 0.0f && !P().advancing) Begin(*s);
    return h;
}

TweenHandle Tween::FadeTo(GameObject* go, float alpha, float time, const TweenOptions& o) {
    // Fades read only the alpha of this colour.
    return StartColour(Kind::Fade, go, Color{1, 1, 1, alpha}, time, o, false, "FadeTo");
}
TweenHandle Tween::FadeFrom(GameObject* go, float alpha, float time, const TweenOptions& o) {
    return StartColour(Kind::Fade, go, Color{1, 1, 1, alpha}, time, o, true, "FadeFrom");
}
TweenHandle Tween::ColorTo(GameObject* go, const Color& c, float time, const TweenOptions& o) {
    return StartColour(Kind::Colour, go, c, time, o, false, "ColorTo");
}

// The owner may be null, and the tween then runs until it finishes or is stopped. With an owner it
// pauses while that object is inactive and ends when it is destroyed. It does not begin here, so
// `onValue` is first called from Advance and not from within this call.
TweenHandle Tween::ValueTo(GameObject* owner, float from, float to, float time,
                           std::function<void(float)> onValue, const TweenOptions& o) {
    TweenHandle h;
    TweenState* s = NewTween(Kind::ValueFloat, owner, time, o, h);
    s->from = {from, 0, 0, 0};
    s->to = {to, 0, 0, 0};
    s->onFloat = std::move(onValue);
    return h;
}

TweenHandle Tween::ValueTo(GameObject* owner, const Vector3& from, const Vector3& to, float time,
                           std::function<void(const Vector3&)> onValue, const TweenOptions& o) {
    TweenHandle h;
    TweenState* s = NewTween(Kind::ValueVector, owner, time, o, h);
    s->from = V4(from);
    s->to = V4(to);
    s->onVector = std::move(onValue);
    return h;
}

TweenHandle Tween::ValueTo(GameObject* owner, const Color& from, const Color& to, float time,
                           std::function<void(const Color&)> onValue, const TweenOptions& o) {
    TweenHandle h;
    TweenState* s = NewTween(Kind::ValueColour, owner, time, o, h);
    s->from = V4(from);
    s->to = V4(to);
    s->onColour = std::move(onValue);
    return h;
}

void Tween::Stop(GameObject* go, bool includeChildren) {
    if (!go) return;
    Pool& pool = P();
    for (uint32_t idx : pool.active) {
        TweenState& s = *pool.slots[idx];
        if ((s.phase != Phase::Waiting && s.phase != Phase::Running) || !s.hasTarget) continue;
        GameObject* t = s.target.get();
        bool hit = t == go;
        // Climbs from the tween's object towards the root, so each tween costs one walk up its
        // parents instead of a search through the subtree of `go`.
        if (!hit && includeChildren)
            for (Transform* p = t->transform(); p && !hit; p = p->parent())
                hit = p->gameObject() == go;
        if (hit) Kill(s);
    }
}

void Tween::Stop(TweenHandle h) {
    if (TweenState* s = Lookup(h)) Kill(*s);
}

void Tween::StopAll() {
    Pool& pool = P();
    for (uint32_t idx : pool.active)
        Kill(*pool.slots[idx]);
    // During a pass the slots are released at its end anyway.
    if (!pool.advancing) Advance(0.0f, 0.0f); // release the slots now
}

bool Tween::IsRunning(TweenHandle h) {
    // Also true while the tween is still waiting out its delay.
    return Lookup(h) != nullptr;
}

int Tween::Count(const GameObject* go) {
    int n = 0;
    for (uint32_t idx : P().active) {
        const TweenState& s = *P().slots[idx];
        if (s.phase != Phase::Waiting && s.phase != Phase::Running) continue;
        // A null `go` counts all live tweens, including value tweens without an owner.
        if (!go || (s.hasTarget && s.target.get() == go)) ++n;
    }
    return n;
}

void Tween::Advance(float dt, float realDt) {
    Pool& pool = P();
    if (pool.advancing) return;
    pool.advancing = true;
    // Tweens started by completion calls join the list behind the ones that existed at the
    // start of this pass and first advance next frame.
    const size_t count = pool.active.size();
    // Goes by index because callbacks may append to the list and move its storage. Tweens ended
    // earlier in the same pass are Dead by now and skipped.
    for (size_t i = 0; i < count; ++i) {
        TweenState& s = *pool.slots[pool.active[i]];
        if (s.phase == Phase::Waiting || s.phase == Phase::Running)
            Step(s, s.opts.ignoreTimeScale ? realDt : dt);
    }
    // Tweens started during the pass that had no delay begin now, reading their start values.
    for (size_t i = count; i < pool.active.size(); ++i) {
        TweenState& s = *pool.slots[pool.active[i]];
        // A value tween without an owner is left waiting; it has no start value to read, and Step
        // begins it in the next pass.
        if (s.phase == Phase::Waiting && s.delayLeft <= 0.0f && s.hasTarget && s.target) Begin(s);
    }
    // Compacts the list in place and keeps its order, which decides whose value stands when two
    // tweens write the same property. Only here do slots become free, so no index is reused while
    // a pass may still refer to it.
    size_t keep = 0;
    for (size_t i = 0; i < pool.active.size(); ++i) {
        const uint32_t idx = pool.active[i];
        TweenState& s = *pool.slots[idx];
        if (s.phase == Phase::Dead) {
            s.phase = Phase::Free;
            pool.free.push_back(idx);
        } else {
            pool.active[keep++] = idx;
        }
    }
    pool.active.resize(keep);
    pool.advancing = false;
}

} // namespace engine
