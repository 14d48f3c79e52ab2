#include "engine/ui/UIDrawList.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Layer {
    Canvas* canvas;
    int order;
    int seq;
};

struct State {
    std::vector<UIDrawItem> items;
    std::vector<Layer> layers;
};

State& S() {
    static State s;
    return s;
}

bool StartsLayer(GameObject* g, Canvas*& c) {
    c = g->GetComponent<Canvas>();
    return c && c->enabled() && (c->overrideSorting || c->isRootCanvas());
}

// Finds nested override-sorting canvases below `g` (not below them) as layers of their own.
void FindLayers(GameObject* g, std::vector<Layer>& out) {
    for (Transform* ct : g->transform()->children()) {
        GameObject* c = ct->gameObject();
        if (!c->activeInHierarchy()) continue;
        Canvas* cv;
        if (StartsLayer(c, cv)) out.push_back({cv, cv->sortingOrder, static_cast<int>(out.size())});
        FindLayers(c, out);
    }
}

// Top-down: `parentRect` (the parent object's RectTransform, or null) is laid out already.
/// Clip state passed down a tree.
struct Clip {
    bool on = false;
    Rect r;
};

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::fmax(a.x, b.x), y0 = std::fmax(a.y, b.y);
    const float x1 = std::fmin(a.x + a.width, b.x + b.width);
    const float y1 = std::fmin(a.y + a.height, b.y + b.height);
    return {x0, y0, std::fmax(0.0f, x1 - x0), std::fmax(0.0f, y1 - y0)};
}

void Emit(GameObject* g, const Layer& layer, bool screenSpace, bool isLayerRoot,
          RectTransform* parentRect, float alpha, bool blocks, Clip clip) {
    if (!g->activeInHierarchy()) return;
    Canvas* cv;
    if (!isLayerRoot && StartsLayer(g, cv)) return; // drawn in its own layer
    if (CanvasGroup* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled()) {
        alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
        blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : blocks && cg->blocksRaycasts;
    }
    RectTransform* own = g->GetComponent<RectTransform>();
    if (own) {
        if (isLayerRoot)
            own->Sync();
        else
            own->SyncUnder(parentRect);
        // Children are placed (and a fitted group sized) before anything here is measured.
        if (LayoutGroup* lg = g->GetComponent<LayoutGroup>(); lg && lg->isActiveAndEnabled())
            lg->ArrangeIn(*own);
        if (RectMask2D* m = g->GetComponent<RectMask2D>(); m && m->enabled()) {
            Vector2 s[4];
            if (screenSpace) {
                Vector3 w[4];
                own->CachedWorldCorners(w);
                for (int i = 0; i < 4; ++i)
                    s[i] = {w[i].x, w[i].y};
            } else {
                own->GetScreenCorners(s);
            }
            float x0 = s[0].x, x1 = s[0].x, y0 = s[0].y, y1 = s[0].y;
            for (int i = 1; i < 4; ++i) {
                x0 = std::fmin(x0, s[i].x);
                x1 = std::fmax(x1, s[i].x);
                y0 = std::fmin(y0, s[i].y);
                y1 = std::fmax(y1, s[i].y);
            }
            const Rect mr{x0, y0, x1 - x0, y1 - y0};
            clip.r = clip.on ? Intersect(clip.r, mr) : mr;
            clip.on = true;
        }
    }
    auto& items = S().items;
    for (auto& comp : g->components()) {
        auto* gr = dynamic_cast<Graphic*>(comp.get());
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
        it.color.a *= alpha;
        it.blocksRaycasts = blocks;
        it.clipped = clip.on;
        it.clip = clip.r;
        items.push_back(it);
    }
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
    void OnShutdown() override {
        S().items.clear();
        S().layers.clear();
    }
};
UILayoutSystem gLayoutSystem;

} // namespace

const std::vector<UIDrawItem>& UIDrawList::Items() {
    return S().items;
}

void UIDrawList::Rebuild() {
    State& s = S();
    s.items.clear();
    s.layers.clear();
    for (Canvas* c : Canvas::All()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        s.layers.push_back({c, c->sortingOrder, static_cast<int>(s.layers.size())});
        FindLayers(c->gameObject(), s.layers);
    }
    // std::sort with a unique tie-break: stable order without a stable sort's buffer.
    std::sort(s.layers.begin(), s.layers.end(), [](const Layer& a, const Layer& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    for (const Layer& l : s.layers) {
        // Layers found below several roots twice are impossible: each object has one root.
        if (!l.canvas->GetComponent<RectTransform>()) {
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
        for (GameObject* a = l.canvas->gameObject()->parentObject(); a; a = a->parentObject())
            if (CanvasGroup* cg = a->GetComponent<CanvasGroup>(); cg && cg->isActiveAndEnabled()) {
                alpha *= cg->alpha;
                blocks = blocks && cg->blocksRaycasts;
                if (cg->ignoreParentGroups) break;
            }
        Emit(l.canvas->gameObject(), l, l.canvas->isScreenSpace(), true, nullptr, alpha, blocks,
             Clip{});
    }
}

} // namespace engine
