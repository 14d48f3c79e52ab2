// Scenario commands for pictures of the game world taken by build tools (the level pictures of
// the level map, the docs' screenshots):
//
//   picture.camera OBJ BACK SIDE UP AHEAD [FOV]   a camera that draws last, BACK metres behind
//       OBJ, SIDE to its right, UP above it, looking at the point AHEAD metres in front of it
//   picture.hud on|off                            draw the overlays (UI, HUD) or only the 3D
//   picture.size W H                              later `screenshot`s are box-filtered down to
//       W x H (a whole fraction of the screen size gives the cleanest result); 0 0 turns it off
//
// The camera is an ordinary scene object ("PictureCamera") in the active scene, so the next
// scene load removes it. It takes the culling mask of the camera that rendered the screen when
// it was made.
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScenarioExtensions.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

namespace {

bool Number(const ScenarioArgs& a, size_t i, float& out) {
    if (i >= a.values.size()) return false;
    double d = 0;
    if (!a.values[i].asNumber(d)) return false;
    out = static_cast<float>(d);
    return true;
}

ScenarioReply PictureCamera(const ScenarioArgs& a) {
    const char* usage = "usage: picture.camera OBJ BACK SIDE UP AHEAD [FOV]";
    if (a.words.size() < 5) return ScenarioReply::Error(usage);
    GameObject* target = GameObject::Find(a.words[0]);
    if (!target)
        return ScenarioReply::Error("picture.camera: no object '" + a.words[0] +
                                    "' in the loaded scenes; name one by its path");
    float back, side, up, ahead, fov = 50;
    if (!Number(a, 1, back) || !Number(a, 2, side) || !Number(a, 3, up) || !Number(a, 4, ahead) ||
        (a.words.size() > 5 && !Number(a, 5, fov)))
        return ScenarioReply::Error(usage);
    Transform* t = target->transform();
    Vector3 fwd = t->forward();
    fwd.y = 0;
    fwd = fwd.sqrMagnitude() > 1e-6f ? fwd.normalized() : Vector3::forward();
    Vector3 right = Vector3::Cross(Vector3::up(), fwd).normalized();
    Vector3 at = t->position() + fwd * ahead;
    // Scenery beside the line (a hill, a building) may stand where the camera would: try the
    // other side, then higher, until neither the eye nor the middle of the view is inside a
    // drawn object's box.
    auto blocked = [&](const Vector3& eye) {
        Vector3 mid = (eye + at) * 0.5f;
        for (MeshRenderer* r : MeshRenderer::all()) {
            if (!r->cullable || !r->gameObject()->activeInHierarchy()) continue;
            const Bounds& b = r->bounds();
            if (b.Contains(eye) || b.Contains(mid)) return true;
        }
        return false;
    };
    Vector3 eye = t->position() - fwd * back + right * side + Vector3::up() * up;
    bool found = false;
    for (float lift : {1.0f, 1.5f, 2.2f, 3.2f, 4.5f}) {
        for (float s : {side, -side}) {
            Vector3 e = t->position() - fwd * back + right * s + Vector3::up() * (up * lift);
            if (!blocked(e)) {
                eye = e;
                found = true;
                break;
            }
        }
        if (found) break;
    }
    GameObject* go = GameObject::Find("PictureCamera");
    if (!go) go = GameObject::Create("PictureCamera");
    Camera* cam = go->GetComponent<Camera>();
    if (!cam) {
        // It draws what the view it covers draws: the layers that view leaves out (a train's
        // cab interior, seen only from the driver's seat) stay out of the picture too.
        Camera* shown = Camera::screenCamera();
        cam = go->AddComponent<Camera>();
        if (shown && shown != cam) cam->cullingMask = shown->cullingMask;
    }
    cam->depth = 1000;
    cam->fieldOfView = std::clamp(fov, 10.0f, 120.0f);
    cam->farClipPlane = 2000;
    go->transform()->SetPositionAndRotation(eye, Quaternion::LookRotation(at - eye));
    return {};
}

ScenarioReply PictureHud(const ScenarioArgs& a) {
    if (a.words.size() != 1 || (a.words[0] != "on" && a.words[0] != "off"))
        return ScenarioReply::Error("usage: picture.hud on|off");
    Renderer::SetOverlaysShown(a.words[0] == "on");
    return {};
}

ScenarioReply PictureSize(const ScenarioArgs& a) {
    float fw, fh;
    if (a.words.size() != 2 || !Number(a, 0, fw) || !Number(a, 1, fh))
        return ScenarioReply::Error("usage: picture.size WIDTH HEIGHT (0 0: the screen's size)");
    int w = static_cast<int>(fw), h = static_cast<int>(fh);
    if (w < 0 || h < 0 || w > 4096 || h > 4096 || (w == 0) != (h == 0))
        return ScenarioReply::Error("picture.size: 1 to 4096 pixels a side, or 0 0");
    Renderer::SetScreenshotSize(w, h);
    return {};
}

const bool kRegistered = [] {
    ScenarioExtensions::RegisterCommand("picture.camera", PictureCamera,
                                        "picture.camera OBJ BACK SIDE UP AHEAD [FOV]");
    ScenarioExtensions::RegisterCommand("picture.hud", PictureHud, "picture.hud on|off");
    ScenarioExtensions::RegisterCommand("picture.size", PictureSize, "picture.size WIDTH HEIGHT");
    return true;
}();

} // namespace

} // namespace engine
