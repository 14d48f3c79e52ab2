/*
 * Forwards crash calls by method name through SceneLinks, preferring the camera manager held by
 * the controller.
 */
#include "levelrun/crashes/CrashEffects.h"

#include "engine/core/Component.h"
#include "levelrun/SceneLinks.h"
#include "levelrun/TrainController.h"

void CrashEffects::PlayCrashSound() {
    SceneLinks::CallSingleton("BGSoundManager", "instance", "PlaySound", {2});
}

void CrashEffects::CallCamManager(TrainController& tc, std::string_view method,
                                  const engine::Value& arg) {
    if (engine::Component* cm = tc.CManager.live()) {
        SceneLinks::Call(cm, method, {arg});
        // Without this return the singleton would be called as well, repeating the camera action.
        return;
    }
    SceneLinks::CallSingleton("CamManager", "instance", method, {arg});
}
