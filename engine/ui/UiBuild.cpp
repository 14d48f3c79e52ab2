/*
 * Builds UI objects from code in three steps that rest on each other. Element makes the child
 * object with its rectangle, Label puts a text on an existing object, and MakeButton combines them
 * into an image with a caption child.
 */
#include "engine/ui/UiBuild.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

GameObject* UiBuild::Element(GameObject* parent, const char* name, Vector2 anchor, Vector2 pivot,
                             Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent->scene());
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    // Both anchors fall on one point, so sizeDelta is the full size and does not stretch with the
    // parent.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->setAnchoredPosition(pos);
    rt->sizeDelta = size;
    return go;
}

Text* UiBuild::Label(GameObject* go, std::string text, int size, TextAnchor align, Color color) {
    auto* t = go->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->alignment = align;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

Button* UiBuild::MakeButton(GameObject* parent, const char* name, std::string caption, Vector2 pos,
                            Vector2 size, Color color, std::function<void()> onClick,
                            int fontSize) {
    GameObject* go = Element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    auto* img = go->AddComponent<Image>();
    img->color = color;
    auto* b = go->AddComponent<Button>();
    b->targetGraphic = Ref<Graphic>(img);
    // An empty function is not added, because calling it on a click would throw. The wrapper drops
    // the event value, which onClick takes no parameter for.
    if (onClick) b->onClick.AddListener([fn = std::move(onClick)](const Value&) { fn(); });
    // The caption is a child of the same size, so it is centred on the button and drawn over its
    // image.
    GameObject* label = Element(go, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    Label(label, std::move(caption), fontSize, TextAnchor::MiddleCenter);
    return b;
}

} // namespace engine
