#include "frontend/ExitPageOpener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;

void ExitPageOpener::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) OpenExit();
}

void ExitPageOpener::OpenExit() {
    if (!ExitPage) return;
    gameObject()->SendMessage("HideMenu");
    ExitPage->transform()->setLocalScale({1, 1, 1});
}

ENGINE_REGISTER_TYPE(ExitPageOpener, engine::Behaviour) {
    type.field("ExitPage", &ExitPageOpener::ExitPage).method("OpenExit", &ExitPageOpener::OpenExit);
}
