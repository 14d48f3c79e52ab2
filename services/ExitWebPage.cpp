/*
 * Decides what a press of the back key does, and shows or hides the web page through the live
 * TrelvoLibHandler_Trelvo. Update runs the checks in order: level first, then bridge, then
 * connection. ShowWebView and HideWebView record their last call in the static isWebViewShown,
 * which picks the direction of the next press.
 */
#include "services/ExitWebPage.h"

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "services/PluginManager.h"
#include "services/ScenePrompts.h"
#include "services/TrelvoLibHandler_Trelvo.h"

using namespace engine;

void ExitWebPage::Awake() {
    Instance = this;
}

void ExitWebPage::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // In a level the back key pauses the run (the level's own keys) rather than leaving.
    Scene* s = SceneManager::GetActiveScene();
    // A result above 0 marks a level scene; this test comes before the online check, so the quit
    // question is not asked there either.
    if (s && ScenePrompts::LevelOfScene(s->name.c_str()) > 0) return;
    TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live();
    if (!bridge) return;
    if (PluginManager::isInternetAvailable) {
        if (isWebViewShown)
            HideWebView();
        else
            ShowWebView();
    } else {
        bridge->ShowAlertDialog("Do you want to exit?", "Yes", "No", NativeDialogType::EXITPAGE);
    }
}

void ExitWebPage::ShowWebView() {
    Scene* s = SceneManager::GetActiveScene();
    if (s && (s->name == "BaseScene" || s->name == "SampleScene")) return;
    if (!PluginManager::isInternetAvailable) return;
    if (TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live()) {
        bridge->ShowWebView();
        // Set only after the bridge was called. If a check above returns early the flag keeps its
        // value, and the next press tries to show the page again.
        isWebViewShown = true;
    }
}

void ExitWebPage::HideWebView() {
    if (!PluginManager::isInternetAvailable) return;
    if (TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live()) {
        bridge->HideWebView();
        isWebViewShown = false;
    }
}

ENGINE_REGISTER_TYPE(ExitWebPage, engine::Behaviour) {
    type.field("Instance", &ExitWebPage::Instance)
        .field("isWebViewShown", &ExitWebPage::isWebViewShown)
        .method("ShowWebView", &ExitWebPage::ShowWebView)
        .method("HideWebView", &ExitWebPage::HideWebView);
}
