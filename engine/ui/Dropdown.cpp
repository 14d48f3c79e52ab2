/*
 * Keeps a chosen index in step with a caption and builds the list of choices from ordinary UI
 * objects each time it opens. SetValue calls, the registered property and the list's items all go
 * through Set, which clamps the index, updates the caption and may notify. Show creates a
 * screen-wide blocker and a list with one button per option, and Hide destroys both. The list_ ref
 * doubles as the open state, so Show returns early while it is set, and disabling the dropdown
 * closes the list.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventTraits.h"

namespace engine {

namespace {
RectTransform* MakeRect(GameObject* go, Transform* parent, Vector2 aMin, Vector2 aMax,
                        Vector2 pivot, Vector2 size, Vector2 pos) {
    go->transform()->SetParent(parent, false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->setAnchoredPosition(pos);
    return rt;
}

void OverrideSorting(GameObject* go, int order) {
    auto* c = go->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = order;
}
} // namespace

std::string Dropdown::captionOfValue() const {
    return value >= 0 && value < static_cast<int>(options.size()) ? options[value] : std::string();
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.get()) t->text = captionOfValue();
}

void Dropdown::SetValue(int v) {
    Set(v, true);
}
void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

// Clamps to the options present now: with three options 7 becomes 2 and -1 becomes 0. With no
// options a non-negative index is kept as given, so it can be set before the options are filled
// in.
void Dropdown::Set(int v, bool notify) {
    const int n = static_cast<int>(options.size());
    if (n > 0)
        v = v < 0 ? 0 : (v >= n ? n - 1 : v);
    else if (v < 0)
        v = 0;
    // An unchanged index still refreshes the caption, since the options may have been edited, but
    // does not notify.
    if (v == value) {
        RefreshShownValue();
        return;
    }
    value = v;
    RefreshShownValue();
    // Until awoken_ is set, the value and caption change without running listeners.
    if (notify && awoken_) onValueChanged.Invoke(this, value);
}

void Dropdown::Press() {
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnPointerClick(int) {
    Press();
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable()) return;
    RectTransform* own = GetComponent<RectTransform>();
    Canvas* c = own ? own->canvas() : nullptr;
    if (!c) {
        Log::Error("dropdown '" + gameObject()->path() +
                   "' is not inside a canvas with a RectTransform: its list cannot open");
        return;
    }
    Canvas* root = c->rootCanvas();
    Scene* scene = gameObject()->scene();
    // The listeners below hold this Ref rather than a raw pointer and test it, because they belong
    // to other objects and may run after the dropdown is gone.
    Ref<Dropdown> self(this);

    GameObject* blocker = GameObject::Create("DropdownBlocker", scene);
    MakeRect(blocker, root->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // One below the list's order, so taps on the list reach its items and taps elsewhere land on
    // the blocker.
    OverrideSorting(blocker, 29999);
    blocker->AddComponent<Image>()->color = Color::clear();
    auto* close = blocker->AddComponent<Button>();
    close->transition = SelectableTransition::None;
    close->onClick.AddListener([self](const Value&) {
        if (self) self->Hide();
    });
    blocker_ = Ref<GameObject>(blocker);

    const int n = static_cast<int>(options.size());
    GameObject* list = GameObject::Create("DropdownList", scene);
    // Anchored along the dropdown's bottom edge with the pivot at the list's top, so it hangs
    // below at the same width. Four options at 30 units make it 120 high.
    MakeRect(list, transform(), {0, 0}, {1, 0}, {0.5f, 1}, {0, itemHeight * n}, {0, 0});
    OverrideSorting(list, 30000);
    list->AddComponent<Image>()->color = listColor;
    list_ = Ref<GameObject>(list);

    const Text* caption = captionText.get();
    const int fontSize = itemFontSize > 0 ? itemFontSize : (caption ? caption->fontSize : 14);
    for (int i = 0; i < n; ++i) {
        GameObject* item = GameObject::Create("Item" + std::to_string(i), scene);
        MakeRect(item, list->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, itemHeight},
                 {0, -itemHeight * i});
        auto* bg = item->AddComponent<Image>();
        bg->color = i == value ? Color{0.85f, 0.85f, 0.85f, 1} : listColor;
        auto* b = item->AddComponent<Button>();
        // Hide comes first, so onValueChanged listeners already see the list as closed and may
        // open it again.
        b->onClick.AddListener([self, i](const Value&) {
            if (!self) return;
            self->Hide();
            self->SetValue(i);
        });
        GameObject* label = GameObject::Create("Label", scene);
        // Stretched over the item but 20 units narrower, which leaves 10 on each side.
        MakeRect(label, item->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, 0}, {0, 0});
        auto* t = label->AddComponent<Text>();
        t->text = options[i];
        t->color = itemTextColor;
        t->fontSize = fontSize;
        t->alignment = TextAnchor::MiddleLeft;
        t->raycastTarget = false;
    }
}

void Dropdown::Hide() {
    if (GameObject* l = list_.live()) Destroy(l);
    if (GameObject* b = blocker_.live()) Destroy(b);
    list_.reset();
    blocker_.reset();
}

ENGINE_REGISTER_TYPE(Dropdown, Selectable) {
    type.field("options", &Dropdown::options)
        .field("captionText", &Dropdown::captionText)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .field("itemHeight", &Dropdown::itemHeight)
        .field("itemFontSize", &Dropdown::itemFontSize)
        .field("listColor", &Dropdown::listColor)
        .field("itemTextColor", &Dropdown::itemTextColor);
    type.property<int>(
        "value", [](Dropdown& d) { return d.value; },
        [](Dropdown& d, const int& v) { d.SetValue(v); });
    type.property<bool>("expanded", [](Dropdown& d) { return d.IsExpanded(); });
    type.method("Show", &Dropdown::Show)
        .method("Hide", &Dropdown::Hide)
        .method("Press", &Dropdown::Press)
        .method("RefreshShownValue", &Dropdown::RefreshShownValue);
}

} // namespace engine
