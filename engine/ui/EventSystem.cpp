/*
 * Routes touches, the hovering mouse and simulated presses to UI behaviours through a fixed table
 * of pointer slots. OnInput rebuilds the draw list, runs each touch through ProcessTouch, cancels
 * slots whose finger vanished, then updates the mouse hover. Each slot remembers the hovered,
 * pressed and dragged objects between frames, and UpdateHover, Press, ProcessDrag and Release turn
 * changes in them into hook calls. Simulated pointers share those steps but skip the ray cast, and
 * stay down until SimulateRelease.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

float EventSystem::dragThreshold = 10.0f;

namespace {

struct Pointer {
    int id = 0;
    bool used = false;
    bool simulated = false; // driven by SimulatePress, not by a finger
    // Cleared for the touch slots and set again by a matching touch in each OnInput that does
    // work; a used slot left unset has lost its finger.
    bool seen = false;
    bool down = false;
    bool dragging = false;
    // Set by a press and cleared when a drag goes to a different object, so that scrolling from a
    // button does not click it.
    bool eligibleForClick = false;
    bool dragImmediate = false;
    // Refs, read through live(), because handlers may destroy these objects between or during
    // events.
    Ref<GameObject> hovered, press, drag;
    Vector2 pressPos, lastPos;
};

constexpr int kMouse = Input::kMaxTouches; // slot of the hovering mouse
Pointer gPointers[Input::kMaxTouches + 1];
Vector2 gLastMouse;
bool gMouseKnown = false; // hover starts with the first real mouse move, not at start-up

// Falls back to a registry lookup when the component carries no type info; a type unknown to both
// handles no pointer events.
uint32_t HooksOf(Component* c) {
    const TypeInfo* t = c->type();
    if (!t) t = TypeRegistry::TypeOf(c);
    return t ? t->pointerHooks : 0;
}

bool Handles(GameObject* g, uint32_t hook) {
    for (auto& c : g->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && (HooksOf(b) & hook) && b->isActiveAndEnabled()) return true;
    }
    return false;
}

template <class F> void Send(GameObject* g, uint32_t hook, F&& fn) {
    // Index loop: a handler may add components.
    for (size_t i = 0; i < g->components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(g->components()[i].get());
        if (b && (HooksOf(b) & hook) && b->isActiveAndEnabled()) fn(b);
    }
}

GameObject* FindHandler(GameObject* start, uint32_t hook) {
    for (GameObject* g = start; g; g = g->parentObject())
        if (Handles(g, hook)) return g;
    return nullptr;
}

bool IsAncestorOrSelf(const GameObject* a, const GameObject* of) {
    for (const GameObject* g = of; g; g = g->parentObject())
        if (g == a) return true;
    return false;
}

// Objects that contain both the old and the new target get no event. Moving from button A to
// button B in one panel exits A and enters B, while the panel hears nothing. The new target is
// stored before anything is sent, so a handler that asks for the hovered object gets the new one.
void UpdateHover(Pointer& p, GameObject* hit) {
    GameObject* old = p.hovered.live();
    if (old == hit) return;
    GameObject* common = nullptr;
    if (old && hit)
        for (GameObject* g = hit; g && !common; g = g->parentObject())
            if (IsAncestorOrSelf(g, old)) common = g;
    const int id = p.id;
    p.hovered = Ref<GameObject>(hit);
    for (GameObject* g = old; g && g != common; g = g->parentObject())
        Send(g, kHookPointerExit, [&](Behaviour* b) { b->OnPointerExit(id); });
    for (GameObject* g = hit; g && g != common; g = g->parentObject())
        Send(g, kHookPointerEnter, [&](Behaviour* b) { b->OnPointerEnter(id); });
}

bool DragsImmediately(GameObject* g) {
    for (auto& c : g->components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->startsDragImmediately())
            return true;
    return false;
}

void ProcessDrag(Pointer& p, Vector2 pos) {
    GameObject* d = p.drag.live();
    if (!d) return;
    const int id = p.id;
    if (!p.dragging) {
        // With the default of 10, a move of (6, 8) has length 10 and starts the drag, while one of
        // 9 pixels does not.
        if (!p.dragImmediate && (pos - p.pressPos).magnitude() < EventSystem::dragThreshold) return;
        p.dragging = true;
        // The pressed object gets its up before the first OnDrag. When it is also the drag object
        // it stays pressed and can still be clicked on release.
        if (GameObject* pr = p.press.live(); pr != d) {
            if (pr) Send(pr, kHookPointerUp, [&](Behaviour* b) { b->OnPointerUp(id, pos); });
            p.press.reset();
            p.eligibleForClick = false;
        }
    }
    // Measured from the last processed position, not from the press. A finger going 0, 6, 12 along
    // x passes the threshold at 12 and the first delta is 6.
    const Vector2 delta = pos - p.lastPos;
    if (delta.x != 0 || delta.y != 0)
        Send(d, kHookDrag, [&](Behaviour* b) { b->OnDrag(id, pos, delta); });
}

void Release(Pointer& p, GameObject* hit, Vector2 pos, bool click) {
    const int id = p.id;
    GameObject* pr = p.press.live();
    if (pr) Send(pr, kHookPointerUp, [&](Behaviour* b) { b->OnPointerUp(id, pos); });
    // Tested after the up was sent, since that handler may have deactivated the object. A null hit
    // finds no click handler, so callers that cancel pass null and false.
    if (pr && click && p.eligibleForClick && pr->activeInHierarchy() &&
        FindHandler(hit, kHookPointerClick) == pr)
        Send(pr, kHookPointerClick, [&](Behaviour* b) { b->OnPointerClick(id); });
    p.down = p.dragging = p.eligibleForClick = false;
    p.press.reset();
    p.drag.reset();
}

// Down goes to the nearest object that handles it and stops there. The click handler is a fallback
// for the pressed object, while the drag object is looked up separately and may be a parent, such
// as a scroll area around a button.
void Press(Pointer& p, GameObject* hit, Vector2 pos) {
    const int id = p.id;
    p.down = true;
    p.dragging = false;
    p.eligibleForClick = true;
    p.pressPos = pos;
    GameObject* pressed = nullptr;
    for (GameObject* g = hit; g && !pressed; g = g->parentObject())
        if (Handles(g, kHookPointerDown)) {
            pressed = g;
            Send(g, kHookPointerDown, [&](Behaviour* b) { b->OnPointerDown(id, pos); });
        }
    if (!pressed) pressed = FindHandler(hit, kHookPointerClick);
    p.press = Ref<GameObject>(pressed);
    GameObject* drag = FindHandler(hit, kHookDrag);
    p.drag = Ref<GameObject>(drag);
    p.dragImmediate = drag && DragsImmediately(drag);
}

// Looks for the finger in every touch slot before taking a free one, so that a finger cannot
// occupy two. The mouse slot is outside both loops. Returns null when the finger is unknown and
// create is false, or when all slots are taken.
Pointer* SlotFor(int fingerId, bool create) {
    for (int i = 0; i < kMouse; ++i)
        if (gPointers[i].used && gPointers[i].id == fingerId) return &gPointers[i];
    if (!create) return nullptr;
    for (int i = 0; i < kMouse; ++i)
        if (!gPointers[i].used) {
            gPointers[i] = Pointer{};
            gPointers[i].used = true;
            gPointers[i].id = fingerId;
            return &gPointers[i];
        }
    return nullptr;
}

void ProcessTouch(Pointer& p, const Touch& t) {
    const Vector2 pos = t.position;
    GameObject* hit = EventSystem::RaycastUI(pos);
    switch (t.phase) {
    case TouchPhase::Began:
        // The previous touch with this id had no end, so its press is closed without a click
        // before the new one starts.
        if (p.down) Release(p, nullptr, pos, false);
        UpdateHover(p, hit);
        Press(p, hit, pos);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        UpdateHover(p, hit);
        if (p.down) ProcessDrag(p, pos);
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (p.down) {
            // Delivers the last stretch of movement before the up, and may still start a drag that
            // rules out the click.
            ProcessDrag(p, pos);
            Release(p, hit, pos, t.phase == TouchPhase::Ended);
        }
        UpdateHover(p, nullptr);
        p.used = false;
        break;
    }
    p.lastPos = pos;
}

// Registers the system from a static constructor, before main runs. The engine is given the
// address of the member, so the instance has to stay alive as long as the engine uses it.
class EventSystemInstance {
  public:
    EventSystemInstance() {
        sys.order = 0;
        Engine::AddSystem(&sys);
    }
    EventSystem sys;
};
EventSystemInstance gEventSystem;

} // namespace

namespace {
/// Inside the convex quad of screen-space corners (either winding); false when degenerate.
bool InQuad(const Vector3 c[4], Vector2 p) {
    int pos = 0, neg = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = c[i];
        const Vector3& b = c[(i + 1) % 4];
        // The sign tells on which side of the edge the point lies. For corners (0,0), (0,10),
        // (10,10), (10,0) the point (5,5) gives -50 four times and is inside; (12,5) gives both
        // signs and is outside. A zero, on the edge's line, counts for neither side.
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0)
            ++pos;
        else if (cross < 0)
            ++neg;
    }
    // The second part is the cross product of the diagonals, twice the quad's signed area: 200 in
    // size for the 10 by 10 example. It rejects quads flattened to a line.
    return (pos == 0 || neg == 0) && pos + neg > 0 &&
           (c[2].x - c[0].x) * (c[1].y - c[3].y) - (c[2].y - c[0].y) * (c[1].x - c[3].x) != 0;
}
} // namespace

GameObject* EventSystem::RaycastUI(Vector2 screenPx) {
    if (!UIDrawList::current()) UIDrawList::Rebuild(); // asked between frames or before input
    const auto& items = UIDrawList::Items();
    // Goes from last drawn to first, so the topmost match wins. The decrement inside the test lets
    // the unsigned index stop at zero and copes with an empty list.
    for (size_t i = items.size(); i-- > 0;) {
        const UIDrawItem& it = items[i];
        Graphic* g = it.graphic;
        if (!g->raycastTarget || !it.blocksRaycasts || !g->isActiveAndEnabled()) continue;
        if (!it.canvas->raycasts || !it.canvas->rootCanvas()->raycasts) continue;
        if (it.clipped && !it.clip.Contains(screenPx)) continue; // masked away
        if (it.screenSpace) {
            const Rect& r = it.screenRect;
            if (screenPx.x < r.x || screenPx.x > r.x + r.width || screenPx.y < r.y ||
                screenPx.y > r.y + r.height)
                continue; // cheap reject before the exact test
            if (InQuad(it.corners, screenPx)) return g->gameObject();
        } else if (RectTransform* rt = g->GetComponent<RectTransform>();
                   rt && rt->ContainsScreenPoint(screenPx)) {
            return g->gameObject();
        }
    }
    return nullptr;
}

void EventSystem::OnInput() {
    const int n = Input::touchCount();
    const Vector2 mouse = Input::mousePosition();
    if (!gMouseKnown) {
        gLastMouse = mouse;
        gMouseKnown = true;
    }
    const bool mouseMoved = mouse.x != gLastMouse.x || mouse.y != gLastMouse.y;
    gLastMouse = mouse;
    bool anyUsed = false;
    for (int i = 0; i < kMouse; ++i)
        anyUsed = anyUsed || gPointers[i].used;
    Pointer& m = gPointers[kMouse];
    // A mouse that still hovers something keeps the frame active even without moving, so a touch
    // can clear that hover. Otherwise an idle frame returns before the rebuild.
    const bool hoverWork = m.hovered.get() || (n == 0 && mouseMoved);
    if (n == 0 && !anyUsed && !hoverWork) return;

    UIDrawList::Rebuild(); // what is on screen now: this frame's loads and changes included
    for (int i = 0; i < kMouse; ++i)
        gPointers[i].seen = false;
    for (int i = 0; i < n; ++i) {
        const Touch& t = Input::GetTouch(i);
        Pointer* p = SlotFor(t.fingerId, true);
        if (!p) continue; // more fingers than slots
        p->seen = true;
        ProcessTouch(*p, t);
    }
    for (int i = 0; i < kMouse; ++i) {
        Pointer& p = gPointers[i];
        // Simulated pointers have no touch behind them, so they must be exempt or they would be
        // released on the next frame.
        if (!p.used || p.seen || p.simulated) continue;
        // The finger vanished without an end (input reset): cancel it quietly.
        if (p.down) Release(p, nullptr, p.lastPos, false);
        UpdateHover(p, nullptr);
        p.used = false;
    }
    // Set on each pass because Reset returns the slot to id 0.
    m.id = -1;
    if (n > 0)
        UpdateHover(m, nullptr);
    else if (mouseMoved)
        UpdateHover(m, RaycastUI(mouse));
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    if (pointerId < 0) {
        // Finger 0 takes precedence over the mouse while it has a slot. HoveredObject differs: for
        // a negative id it looks at the mouse slot alone.
        if (Pointer* p = SlotFor(0, false)) return p->hovered.live() != nullptr;
        return gPointers[kMouse].hovered.live() != nullptr;
    }
    Pointer* p = SlotFor(pointerId, false);
    return p && p->hovered.live() != nullptr;
}

GameObject* EventSystem::HoveredObject(int pointerId) {
    if (pointerId < 0) return gPointers[kMouse].hovered.live();
    Pointer* p = SlotFor(pointerId, false);
    return p ? p->hovered.live() : nullptr;
}

GameObject* EventSystem::PressedObject(int pointerId) {
    Pointer* p = SlotFor(pointerId, false);
    return p ? p->press.live() : nullptr;
}

void EventSystem::SimulatePress(GameObject* target, int pointerId) {
    if (!target || !target->activeInHierarchy()) return;
    Pointer* p = SlotFor(pointerId, true);
    if (!p) return;
    p->simulated = true;
    if (p->down) Release(*p, nullptr, p->lastPos, false);
    // The target is given directly, so graphics covering it do not matter; the position serves
    // just as the event's coordinates, (0, 0) without a RectTransform.
    Vector2 at{0, 0};
    if (auto* rt = target->GetComponent<RectTransform>()) at = rt->ScreenCenter();
    UpdateHover(*p, target);
    Press(*p, target, at);
    p->lastPos = at;
}

void EventSystem::SimulateRelease(int pointerId) {
    Pointer* p = SlotFor(pointerId, false);
    if (!p || !p->simulated) return;
    // The hovered object stands in for the point of release, so the click follows if its nearest
    // click handler is still the pressed object.
    if (p->down) Release(*p, p->hovered.live(), p->lastPos, true);
    UpdateHover(*p, nullptr);
    p->used = false;
}

void EventSystem::Reset() {
    for (auto& p : gPointers)
        p = Pointer{};
    // The next OnInput records the mouse position afresh instead of treating the difference as a
    // move.
    gMouseKnown = false;
}

} // namespace engine
