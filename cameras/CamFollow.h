#pragma once
// A self-contained chase-camera rig for scenes whose on-screen controls are screen textures.
//
// The rig moves its own object: it copies fixed camera posts (the intro post "StartPos", the
// driver post "Driverposition", the crash post "CrashCamera"), glides behind the target tagged
// "Playerbody" as a near or a far chase camera, or hands the view to a touch-orbit camera
// (`Camera1`, carrying `MouseorbitImproved`). Its own camera button (the screen texture of the
// object "cam") cycles the modes 1 → 2 → 3 → 4 → 1; the intro (mode 0) holds the start post for
// 4 s with a black fade from 2 s to 6 s. It reads neither the camera view of the camera manager
// nor the level controller.
//
// Modes of `camview` (shared by every rig):
//   0 intro post, 1 orbit, 2 near chase, 3 driver post with the cab overlay, 4 far chase,
//   5 intro post without the intro timers, 6 crash post.
// Other values leave the view as it is.
//
// Lengths are metres, angles degrees, screen positions pixels (origin bottom left). The rig
// holds references to scene objects only; it owns nothing.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
class ScreenTexture;
}

/// Chase camera with fixed posts, an orbit hand-over, a camera button and an intro fade.
class CamFollow : public engine::Behaviour {
  public:
    /// The chased target (the object tagged "Playerbody"), found at start.
    engine::Ref<engine::Transform> Player1;
    /// Chase distance behind the target.
    float distance = 10;
    /// Chase height above the target (shared by all rigs).
    static float height;
    /// Follow rates of the height and the heading, per second.
    float heightDamping = 2;
    float rotationDamping = 3;
    /// Current mode (table above), shared by all rigs; content may set 5 or 6.
    static int camview;
    /// The camera button: the screen texture of the object "cam", found at start.
    engine::Ref<engine::ScreenTexture> cam1;
    /// The orbit camera (carries `MouseorbitImproved` and a camera).
    engine::Ref<engine::GameObject> Camera1;
    /// The chase camera (this rig's camera).
    engine::Ref<engine::GameObject> Camera2;
    /// Intro camera post, the object "StartPos", found at start.
    engine::Ref<engine::GameObject> StartPos;
    /// The intro has not run yet; set at start.
    bool StartCamera = true;
    /// Full-screen black overlay for the intro fade.
    engine::Ref<engine::ScreenTexture> BlackImage;
    /// Full-screen cab overlay, shown in the driver mode.
    engine::Ref<engine::ScreenTexture> DriverView;
    /// The on-screen buttons, hidden until the intro ends.
    engine::Ref<engine::GameObject> Buttons;
    /// Driver camera post, the object "Driverposition", found at start.
    engine::Ref<engine::GameObject> Driver;
    /// Crash camera post, the object "CrashCamera", found at start.
    engine::Ref<engine::GameObject> Crashcamera;
    /// Heading offset of the chase camera (shared by all rigs).
    static float angle;
    /// Reference screen size, pixels, that screen textures are sized for.
    float buildTexPageWidth = 1280;
    float buildTexPageHeight = 800;

    void Start() override;
    void Update() override;

    /// Intro steps, started by delayed calls by name.
    void MakeFirstCameraFalse();
    void MakeBlackImageTrue();
    void MakeBlackImageFalse();
    /// The camera-button test for a press at `pointer` (pixels): inside the button it advances
    /// the mode (4 returns to 1) and resets `angle`.
    void clickcontrol(engine::Vector2 pointer);
    /// One step of the smooth chase behind `Player1`; nothing without a target.
    void Cam();
    /// Sizes `texture` to `w` × `h` reference pixels scaled to the current screen.
    void GuiTextureSizer(engine::Ref<engine::ScreenTexture> texture, float w, float h);

  private:
    /// Post modes: the view copies `post` (if set) and the chase camera renders.
    void ApplyPost(engine::GameObject* post, bool cabOverlay);
    /// Switches the orbit component and the camera of `Camera1`, the camera of `Camera2`.
    void SetCameras(bool orbit, bool orbitCamera, bool chaseCamera);
    void SetCabOverlay(bool on);

    // Found at start by name for the scene content; the rig itself does not use it.
    engine::Ref<engine::GameObject> bodyMain_;
};
