#include "frontend/ExitPageOpener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "frontend/PluginHub.h"

using namespace engine;

void ExitPageOpener::Update() {
    // With the plug-in hub the back key belongs to its exit web page (or its exit dialog).
    if (!Input::GetKeyDown(KeyCode::Escape) || PluginHub::Exists()) return;
    // The back key answers the page it opened: a second press closes it again ("No").
    if (ExitPage && ExitPage->transform()->localScale().x > 0.5f)
        gameObject()->SendMessage("closeExit");
    else
        OpenExit();
}

void ExitPageOpener::OpenExit() {
    if (!ExitPage) return;
    gameObject()->SendMessage("HideMenu");
    ExitPage->transform()->setLocalScale({1, 1, 1});
}

ENGINE_REGISTER_TYPE(ExitPageOpener, engine::Behaviour) {
    type.field("ExitPage", &ExitPageOpener::ExitPage).method("OpenExit", &ExitPageOpener::OpenExit);
}
