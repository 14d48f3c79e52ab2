/*
 * Builds the flat, bottom-to-top list of UI graphics in each late frame. Rebuild gathers the
 * active root canvases and the sorting canvases nested in them as layers, sorts the layers and
 * lets Emit walk each one depth first, laying out rectangles and appending an item per visible
 * graphic. Group alpha, ray cast blocking and the clip travel down that walk as arguments. The
 * results sit in one static State, whose items UILayoutSystem empties when the frame ends, a scene
 * unloads or the engine shuts down, because they hold raw pointers.
 */
#include "engine/ui/UIDrawList.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace engine {

namespace {

struct Layer {
    Canvas* canvas;
    int order;
    // Place in the order of discovery, unique within a rebuild; it breaks ties between equal
    // orders.
    int seq;
};

struct State {
    std::vector<UIDrawItem> items;
    std::vector<Layer> layers;
    bool current = false;
};

State& S() {
    static State s;
    return s;
}

/// Clip state passed down a tree.
struct Clip {
    bool on = false;
    Rect r;
};

// Disjoint rectangles give an empty result, not a negative size: {0, 0, 10, 10} and {20, 0, 5, 5}
// give x from 20 to 10, so the width is clamped to 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::fmax(a.x, b.x), y0 = std::fmax(a.y, b.y);
    const float x1 = std::fmin(a.x + a.width, b.x + b.width);
    const float y1 = std::fmin(a.y + a.height, b.y + b.height);
    return {x0, y0, std::fmax(0.0f, x1 - x0), std::fmax(0.0f, y1 - y0)};
}

/// The UI components of one object, found in one pass by exact type (cheaper than a
/// dynamic_cast per type; these classes have no subclasses).
struct UIParts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    LayoutGroup* layout = nullptr;
    RectMask2D* mask = nullptr;
};

UIParts PartsOf(const GameObject* g) {
    UIParts p;
    for (auto& comp : g->components()) {
        Component* c = comp.get();
        const std::type_info& t = typeid(*c);
        if (t == typeid(Transform)) continue;
        // typeid sees the exact class, so layout groups are matched by their concrete types; a
        // further layout class must be named here or Emit does not arrange its children.
        if (t == typeid(RectTransform))
            p.rect = static_cast<RectTransform*>(c);
        else if (t == typeid(Canvas))
            p.canvas = static_cast<Canvas*>(c);
        else if (t == typeid(CanvasGroup))
            p.group = static_cast<CanvasGroup*>(c);
        else if (t == typeid(VerticalLayoutGroup) || t == typeid(HorizontalLayoutGroup))
            p.layout = static_cast<LayoutGroup*>(c);
        else if (t == typeid(RectMask2D))
            p.mask = static_cast<RectMask2D*>(c);
    }
    return p;
}

bool StartsLayer(const UIParts& p) {
    // A nested canvas without overrideSorting is part of the layer around it, and Emit walks
    // straight through it.
    return p.canvas && p.canvas->enabled() &&
           (p.canvas->overrideSorting || p.canvas->isRootCanvas());
}

Graphic* AsGraphic(Component* c) {
    const std::type_info& t = typeid(*c);
    if (t == typeid(Image)) return static_cast<Image*>(c);
    if (t == typeid(Text)) return static_cast<Text*>(c);
    if (t == typeid(Transform) || t == typeid(RectTransform)) return nullptr;
    return dynamic_cast<Graphic*>(c); // other graphic types
}

// Finds nested override-sorting canvases below `g` (not below them) as layers of their own.
void FindLayers(GameObject* g, std::vector<Layer>& out) {
    for (Transform* ct : g->transform()->children()) {
        GameObject* c = ct->gameObject();
        if (!c->activeInHierarchy()) continue;
        if (const UIParts p = PartsOf(c); StartsLayer(p))
            out.push_back({p.canvas, p.canvas->sortingOrder, static_cast<int>(out.size())});
        // The search goes on below a canvas that has just become a layer, so a sorting canvas
        // nested inside it gets its own entry too.
        FindLayers(c, out);
    }
}

// Top-down: `parentRect` (the parent object's RectTransform, or null) is laid out already.
void Emit(GameObject* g, const Layer& layer, bool screenSpace, bool isLayerRoot,
          RectTransform* parentRect, float alpha, bool blocks, Clip clip) {
    if (!g->activeInHierarchy()) return;
    const UIParts parts = PartsOf(g);
    if (!isLayerRoot && StartsLayer(parts)) return; // drawn in its own layer
    if (CanvasGroup* cg = parts.group; cg && cg->enabled()) {
        // Alphas multiply on the way down: 0.5 above and 0.8 here give 0.4, or 0.8 when this group
        // ignores its parents. Blocking once turned off stays off below until such a group sets it
        // anew.
        alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
        blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : blocks && cg->blocksRaycasts;
    }
    RectTransform* own = parts.rect;
    if (own) {
        if (isLayerRoot)
            own->Sync();
        else
            own->SyncUnder(parentRect);
        // Children are placed (and a fitted group sized) before anything here is measured.
        if (LayoutGroup* lg = parts.layout; lg && lg->isActiveAndEnabled()) lg->ArrangeIn(*own);
        if (RectMask2D* m = parts.mask; m && m->enabled()) {
            Vector2 s[4];
            if (screenSpace) {
                Vector3 w[4];
                own->CachedWorldCorners(w);
                for (int i = 0; i < 4; ++i)
                    s[i] = {w[i].x, w[i].y};
            } else {
                own->GetScreenCorners(s);
            }
            // The clip is an upright box in screen pixels, so a rotated mask clips to the bounds
            // of its corners.
            float x0 = s[0].x, x1 = s[0].x, y0 = s[0].y, y1 = s[0].y;
            for (int i = 1; i < 4; ++i) {
                x0 = std::fmin(x0, s[i].x);
                x1 = std::fmax(x1, s[i].x);
                y0 = std::fmin(y0, s[i].y);
                y1 = std::fmax(y1, s[i].y);
            }
            const Rect mr{x0, y0, x1 - x0, y1 - y0};
            // Nested masks only narrow the clip: {0, 0, 200, 200} with a mask of {100, 50, 200,
            // 100} leaves {100, 50, 100, 100}. It is set before the graphics are collected, so it
            // also applies to this object's own.
            clip.r = clip.on ? Intersect(clip.r, mr) : mr;
            clip.on = true;
        }
    }
    auto& items = S().items;
    for (auto& comp : g->components()) {
        Graphic* gr = AsGraphic(comp.get());
        if (!gr || !gr->isActiveAndEnabled()) continue;
        RectTransform* rt = own ? own : gr->rectTransform(); // logs a missing one once
        if (!rt) continue;
        UIDrawItem it;
        it.graphic = gr;
        it.canvas = layer.canvas;
        it.sortingOrder = layer.order;
        it.screenSpace = screenSpace;
        rt->CachedWorldCorners(it.corners);
        if (screenSpace) {
            float x0 = it.corners[0].x, x1 = x0, y0 = it.corners[0].y, y1 = y0;
            for (int i = 1; i < 4; ++i) {
                x0 = std::fmin(x0, it.corners[i].x);
                x1 = std::fmax(x1, it.corners[i].x);
                y0 = std::fmin(y0, it.corners[i].y);
                y1 = std::fmax(y1, it.corners[i].y);
            }
            it.screenRect = {x0, y0, x1 - x0, y1 - y0};
        } else {
            Vector2 s[4];
            rt->GetScreenCorners(s); // through the canvas camera
            it.screenRect = {s[0].x, s[0].y, s[2].x - s[0].x, s[2].y - s[0].y};
        }
        it.color = gr->drawColor();
        // An item faded to alpha 0 still enters the list.
        it.color.a *= alpha;
        it.blocksRaycasts = blocks;
        it.clipped = clip.on;
        it.clip = clip.r;
        items.push_back(it);
    }
    // Children come after their parent's graphics and so draw over them. The alpha, blocking and
    // clip are passed by value, so changes made in one subtree do not reach its siblings.
    for (Transform* ct : g->transform()->children())
        Emit(ct->gameObject(), layer, screenSpace, false, own, alpha, blocks, clip);
}

class UILayoutSystem : public System {
  public:
    UILayoutSystem() {
        order = 1000; // after the tweens: draw what they moved this frame
        Engine::AddSystem(this);
    }
    void OnLateFrame() override { UIDrawList::Rebuild(); }
    // The frame's destroys have run: the items' raw pointers may dangle from here on.
    void OnEndFrame() override {
        // Clearing keeps the vector's capacity for the next frame. The layers can stay, as Rebuild
        // clears them before use.
        S().items.clear();
        S().current = false;
    }
    void OnSceneUnloading(Scene*) override { OnEndFrame(); }
    void OnShutdown() override {
        S().items.clear();
        S().layers.clear();
        S().current = false;
    }
};
UILayoutSystem gLayoutSystem;

} // namespace

const std::vector<UIDrawItem>& UIDrawList::Items() {
    return S().items;
}
bool UIDrawList::current() {
    return S().current;
}

void UIDrawList::Rebuild() {
    State& s = S();
    s.items.clear();
    s.layers.clear();
    s.current = true;
    for (Canvas* c : Canvas::All()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        s.layers.push_back({c, c->sortingOrder, static_cast<int>(s.layers.size())});
        FindLayers(c->gameObject(), s.layers);
    }
    // std::sort with a unique tie-break: stable order without a stable sort's buffer.
    std::sort(s.layers.begin(), s.layers.end(), [](const Layer& a, const Layer& b) {
        // Orders 0, 5, 0 sort as first, third, second. A nested canvas is found after its root, so
        // with an equal order it draws on top.
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    for (const Layer& l : s.layers) {
        // Layers found below several roots twice are impossible: each object has one root.
        if (!l.canvas->GetComponent<RectTransform>()) {
            // One report for the whole run, as this line would otherwise log again on every
            // rebuild.
            static bool reported = false;
            if (!reported) {
                reported = true;
                Log::Error("canvas '" + l.canvas->gameObject()->path() +
                           "' has no RectTransform: add one; its elements are not drawn");
            }
            continue;
        }
        // A layer inherits the groups above its canvas.
        float alpha = 1.0f;
        bool blocks = true;
        // This walk goes upwards, yet gives what Emit computes downwards: with an outer alpha of
        // 0.5 and an inner group of 0.8 that ignores its parents, it takes 0.8 and stops before
        // the 0.5.
        for (GameObject* a = l.canvas->gameObject()->parentObject(); a; a = a->parentObject())
            if (CanvasGroup* cg = a->GetComponent<CanvasGroup>(); cg && cg->isActiveAndEnabled()) {
                alpha *= cg->alpha;
                blocks = blocks && cg->blocksRaycasts;
                if (cg->ignoreParentGroups) break;
            }
        // Each layer starts unclipped, so masks above a nested sorting canvas do not reach into
        // it.
        Emit(l.canvas->gameObject(), l, l.canvas->isScreenSpace(), true, nullptr, alpha, blocks,
             Clip{});
    }
}

} // namespace engine
