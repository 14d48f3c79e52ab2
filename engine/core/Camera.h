#pragma once
// A camera component: projection settings and the conversions between screen, viewport and
// world points. Usable headless (ray casts, screen positions); the renderer draws every enabled
// camera of an active object in increasing `depth`, so the one drawing last owns the screen.
// Screen points are pixels with the origin at the bottom left; viewport points are 0..1.
#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"

#include <vector>

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction; // unit length
    Vector3 GetPoint(float d) const { return origin + direction * d; }
};

struct Rect {
    float x = 0, y = 0, width = 1, height = 1;
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
  public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units
    float depth = 0.0f;
    Rect rect; // normalised viewport rectangle
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    int cullingMask = -1;

    /// Viewport size in pixels for the current screen.
    Rect pixelRect() const;
    float aspect() const;
    Matrix4x4 projectionMatrix() const;
    /// World to camera space (camera looks down +Z).
    Matrix4x4 worldToCameraMatrix() const;

    Ray ScreenPointToRay(Vector2 screenPx) const;
    Ray ViewportPointToRay(Vector2 viewport) const;
    /// x, y in pixels; z = distance in front of the camera (negative when behind).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// `p.z` is the distance from the camera.
    Vector3 ScreenToWorldPoint(const Vector3& p) const;
    Vector3 ViewportToWorldPoint(const Vector3& p) const;

    /// The first enabled camera tagged "MainCamera" on an active object, else null.
    static Camera* main();
    /// Enabled cameras of active objects, in drawing order (increasing depth, then scene
    /// order). Fills `out` without allocating when it has capacity.
    static void AllEnabled(std::vector<Camera*>& out);
    /// The camera that draws last (owns the screen), or null.
    static Camera* screenCamera();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

} // namespace engine
