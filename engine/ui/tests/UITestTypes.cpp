/*
 * Builds the scene pieces that UI tests share and drives them with injected input. A test calls
 * ResetEngine first, makes a canvas, hangs elements under it and then advances time through Frame
 * or Tap. Probe and Passive write to one static journal, so events of different objects stand in
 * the order they happened. The registrations at the end expose their methods by name.
 */
#include "UITestTypes.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace uitest {

std::vector<std::string> Probe::journal;

void ResetEngine(int width, int height) {
    engine::EngineConfig cfg;
    cfg.contentDir = std::string(TRAINSIM_TEST_SOURCE_DIR) + "/content";
    // Static, so the folder is made on the first reset and reused by later ones in the same
    // process.
    static const enginetest::TempFolder data("ui-tests");
    cfg.dataDir = data.str();
    cfg.screenWidth = width;
    cfg.screenHeight = height;
    engine::Engine::Init(cfg);
    engine::EventSystem::Reset();
    // The journal is static and outlives the objects, so entries from an earlier test would
    // otherwise remain.
    Probe::journal.clear();
}

engine::GameObject* MakeCanvas(const char* name, int sortingOrder) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return go;
}

engine::GameObject* MakeElement(engine::GameObject* parent, const char* name,
                                engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                engine::Vector2 size, engine::Vector2 pos, bool withImage) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = size;
    rt->setAnchoredPosition(pos);
    if (withImage) go->AddComponent<engine::Image>();
    return go;
}

void Frame(int n) {
    for (int i = 0; i < n; ++i)
        engine::Engine::Frame(1.0 / 60);
}

// Press and release get a frame each, so they are not both pending in the same one; the journal
// can be checked on return.
void Tap(engine::Vector2 px) {
    engine::Input::InjectTouchDown(0, px);
    Frame();
    engine::Input::InjectTouchUp(0);
    Frame();
}

} // namespace uitest

ENGINE_REGISTER_TYPE_NAMED(UITestProbe, uitest::Probe, engine::Behaviour) {
    type.method("Hit", &uitest::Probe::Hit)
        .method("TakeInt", &uitest::Probe::TakeInt)
        .method("TakeFloat", &uitest::Probe::TakeFloat)
        .method("TakeString", &uitest::Probe::TakeString);
}
ENGINE_REGISTER_TYPE_NAMED(UITestPassive, uitest::Passive, engine::Behaviour) {
    type.method("Ping", &uitest::Passive::Ping);
}
