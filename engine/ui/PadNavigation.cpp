/*
 * Lets a game pad drive the UI by keeping a focus on one Selectable. Each frame OnInput reads a
 * direction, Move picks the best control that way and SetFocus hangs a frame of four bars on it.
 * Button A becomes a simulated press and release on the focus, and B becomes an Escape key press.
 * The focus and the frame are held as Refs and checked with live() before use.
 */
#include "engine/ui/PadNavigation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UiBuild.h"

#include <cmath>
#include <limits>

namespace engine {

bool PadNavigation::suspended = false;

namespace {

constexpr int kPadPointer = 120; // the simulated finger of the pad's A
constexpr float kFlick = 0.5f;
constexpr float kFrame = 5; // the focus frame's bars, canvas units
constexpr Color kFrameColor{1, 0.82f, 0.2f, 1};

// Casts at the control's centre and climbs from whatever was hit, so a hit on a child such as a
// label counts. A control covered at its centre by something else, for example a dialog, is
// refused.
bool Reachable(Selectable* s) {
    if (!s || !s->IsInteractable()) return false;
    auto* rt = s->gameObject()->GetComponent<RectTransform>();
    if (!rt) return false;
    for (const GameObject* g = EventSystem::RaycastUI(rt->ScreenCenter()); g; g = g->parentObject())
        if (g == s->gameObject()) return true;
    return false;
}

class Navigator final : public System {
  public:
    Navigator() {
        order = 1; // after the UI event system has seen this frame's pointers
        Engine::AddSystem(this);
    }

    GameObject* Focus() const { return focus_.live() ? focus_->gameObject() : nullptr; }

    void OnInput() override {
        // Comes before the early return, so an Escape pressed last frame is released even if the
        // pad has since been unplugged or suspended.
        if (releaseEscape_) {
            Input::InjectKey(KeyCode::Escape, false);
            releaseEscape_ = false;
        }
        if (!Input::padConnected() || PadNavigation::suspended) {
            Drop();
            return;
        }
        if (focus_.live() && !focus_->isActiveAndEnabled()) Drop();
        const Vector2 dir = Direction();
        if (dir.x != 0 || dir.y != 0) Move(dir);
        if (Input::GetPadButtonDown(PadButton::A)) {
            // Checked again at the press, since something may have covered the control after it
            // got the focus.
            if (Selectable* s = focus_.live(); s && Reachable(s)) {
                EventSystem::SimulatePress(s->gameObject(), kPadPointer);
                EventSystem::SimulateRelease(kPadPointer);
            }
        }
        if (Input::GetPadButtonDown(PadButton::B)) {
            Input::InjectKey(KeyCode::Escape, true); // seen at the next frame's sampling
            releaseEscape_ = true;
        }
    }

    void OnShutdown() override {
        focus_ = nullptr;
        frame_ = nullptr;
        releaseEscape_ = false;
        stick_ = {};
    }

  private:
    Vector2 Direction() {
        Vector2 d;
        if (Input::GetPadButtonDown(PadButton::DPadUp)) d = {0, 1};
        if (Input::GetPadButtonDown(PadButton::DPadDown)) d = {0, -1};
        if (Input::GetPadButtonDown(PadButton::DPadLeft)) d = {-1, 0};
        if (Input::GetPadButtonDown(PadButton::DPadRight)) d = {1, 0};
        // A stick counts once each time it is pushed past half way.
        const Vector2 stick{Input::GetPadAxis(PadAxis::LeftX), Input::GetPadAxis(PadAxis::LeftY)};
        const bool pushed = std::fabs(stick.x) > kFlick || std::fabs(stick.y) > kFlick;
        const bool was = std::fabs(stick_.x) > kFlick || std::fabs(stick_.y) > kFlick;
        // The D-pad wins over the stick, and the stronger stick axis decides: (0.3, -0.8) gives
        // down. Holding it there gives nothing more until both axes have come back within the
        // threshold.
        if (pushed && !was && d.x == 0 && d.y == 0)
            d = std::fabs(stick.x) > std::fabs(stick.y) ? Vector2{stick.x > 0 ? 1.f : -1.f, 0}
                                                        : Vector2{0, stick.y > 0 ? 1.f : -1.f};
        stick_ = stick;
        return d;
    }

    // With no usable focus, the control nearest the screen centre is chosen, whatever the
    // direction. If nothing qualifies, the focus stays as it was.
    void Move(Vector2 dir) {
        UIDrawList::Rebuild(); // this moment's UI
        Selectable* current = focus_.live();
        if (current && !Reachable(current)) current = nullptr;
        const Vector2 from =
            current ? current->gameObject()->GetComponent<RectTransform>()->ScreenCenter()
                    : Vector2{Screen::width() * 0.5f, Screen::height() * 0.5f};
        Selectable* best = nullptr;
        float bestScore = std::numeric_limits<float>::infinity();
        for (Selectable* s : FindObjectsOfType<Selectable>()) {
            if (s == current || !Reachable(s)) continue;
            const Vector2 d = s->gameObject()->GetComponent<RectTransform>()->ScreenCenter() - from;
            float score = d.magnitude();
            if (current) {
                const float ahead = d.x * dir.x + d.y * dir.y;
                // Skips controls behind the current one or level with it.
                if (ahead <= 1) continue;
                // Sideways distance costs double: going right, a control at (100, 0) scores 100
                // and beats one at (60, 30), which scores 60 + 2 * 30 = 120.
                score = ahead + 2 * std::fabs(d.x * dir.y - d.y * dir.x);
            }
            if (score < bestScore) {
                bestScore = score;
                best = s;
            }
        }
        if (best) SetFocus(best);
    }

    void SetFocus(Selectable* s) {
        focus_ = Ref<Selectable>(s);
        GameObject* frame = frame_.live();
        // Built on first use and again whenever the old frame is gone; otherwise the same frame
        // moves from control to control.
        if (!frame) {
            frame = GameObject::Create("PadFocus", s->gameObject()->scene());
            frame->AddComponent<RectTransform>();
            // Four bars around the control: its face stays readable.
            const Vector2 anchors[4][2] = {
                {{0, 1}, {1, 1}}, {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
            for (int i = 0; i < 4; ++i) {
                GameObject* bar =
                    UiBuild::Element(frame, "Bar", {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
                auto* rt = bar->GetComponent<RectTransform>();
                rt->anchorMin = anchors[i][0];
                rt->anchorMax = anchors[i][1];
                // The first two bars are the top and bottom, the others the sides. Each is centred
                // on the frame's edge and runs one bar width past both ends, which closes the
                // corners.
                rt->sizeDelta = i < 2 ? Vector2{2 * kFrame, kFrame} : Vector2{kFrame, 2 * kFrame};
                auto* img = bar->AddComponent<Image>();
                img->color = kFrameColor;
                // The bars reach beyond the control, so as ray targets they could catch casts
                // meant for its neighbours.
                img->raycastTarget = false;
            }
            frame_ = Ref<GameObject>(frame);
        }
        frame->transform()->SetParent(s->transform(), false);
        auto* rt = frame->GetComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 0.5f};
        rt->setAnchoredPosition({0, 0});
        rt->sizeDelta = {2 * kFrame, 2 * kFrame};
        frame->SetActive(true);
    }

    // Hides the frame instead of destroying it, so SetFocus can show it again.
    void Drop() {
        focus_ = nullptr;
        if (GameObject* f = frame_.live()) f->SetActive(false);
    }

    Ref<Selectable> focus_;
    Ref<GameObject> frame_;
    Vector2 stick_;
    bool releaseEscape_ = false;
};

Navigator& Nav() {
    static Navigator n;
    return n;
}
// Forces the Navigator to be built at start-up, which registers the system even if focus() is
// never called.
const bool gNavigatorAdded = (Nav(), true);

} // namespace

GameObject* PadNavigation::focus() {
    return Nav().Focus();
}

} // namespace engine
