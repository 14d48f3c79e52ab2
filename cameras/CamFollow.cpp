/*
 * Runs a camera rig as a state machine on camview. Start looks up the scene objects and resets the
 * mode; each Update first handles a press on the camera button, then applies the current mode by
 * posing the rig and switching cameras and the cab overlay. Mode 0 also queues delayed calls that
 * fade the screen and move on to mode 1. Because camview, height and angle are static, a change
 * made through one rig reaches the others.
 */
#include "cameras/CamFollow.h"

#include "cameras/MouseorbitImproved.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScreenTexture.h"

#include <string>

using namespace engine;

float CamFollow::height = 6;
int CamFollow::camview = 0;
float CamFollow::angle = 0;

namespace {

// The scene's group of figures; it reacts to "StartMove" and "HideThem" only through content.
void SendToPickupChars(const char* message) {
    if (GameObject* chars = GameObject::Find("PickupChars")) chars->SendMessage(message);
}

// A missing post or target is a content mistake: say once which object the scene needs.
void WarnMissing(const char* what, const char* forWhat) {
    Log::Warning(std::string("CamFollow: no ") + what + "; add it to the scene for " + forWhat);
}

// Gives an empty reference after the warning when the object is missing; ApplyPost then leaves the
// rig where it is.
Ref<GameObject> FindPost(const char* name, const char* forWhat) {
    GameObject* g = GameObject::Find(name);
    if (!g) WarnMissing((std::string("object named \"") + name + "\"").c_str(), forWhat);
    return Ref<GameObject>(g);
}

} // namespace

void CamFollow::Start() {
    GameObject* camButton = GameObject::Find("cam");
    cam1 = Ref<ScreenTexture>(camButton ? camButton->GetComponent<ScreenTexture>() : nullptr);
    if (cam1) {
        GuiTextureSizer(cam1, 88, 88);
        const Vector3 p = cam1->transform()->position();
        cam1->transform()->setPosition({0.893f, 0.7025f, p.z});
        // Alpha 0 keeps the button unseen during the intro; MakeFirstCameraFalse raises it to 0.5.
        cam1->color = {0.5f, 0.5f, 0.5f, 0};
    } else {
        WarnMissing("screen texture on an object named \"cam\"", "the camera button");
    }

    // Statics outlive a single rig, so without this reset a scene loaded later would begin in the
    // mode and heading offset last used.
    angle = 0;
    camview = 0;

    GameObject* player = GameObject::FindWithTag("Playerbody");
    Player1 = Ref<Transform>(player ? player->transform() : nullptr);
    if (!player) WarnMissing("object tagged \"Playerbody\"", "the chase views");
    Driver = FindPost("Driverposition", "the driver view");
    Crashcamera = FindPost("CrashCamera", "the crash view");
    StartPos = FindPost("StartPos", "the intro view");
    bodyMain_ = Ref<GameObject>(GameObject::Find("Body_Main02"));

    // Arms the intro again, whatever value the field was given before.
    StartCamera = true;
    if (BlackImage) {
        // Passing a valid reference page as the size makes both ratios 1, so the overlay covers
        // the whole screen.
        GuiTextureSizer(BlackImage, buildTexPageWidth, buildTexPageHeight);
        BlackImage->setEnabled(false);
    }
    if (DriverView) {
        GuiTextureSizer(DriverView, buildTexPageWidth, buildTexPageHeight);
        DriverView->setEnabled(false);
    }
    if (Buttons) Buttons->SetActive(false);
}

void CamFollow::GuiTextureSizer(Ref<ScreenTexture> texture, float w, float h) {
    if (!texture) return;
    // A zero or negative reference page would size the textures to infinity; fall back to the
    // page the artwork is drawn for.
    if (!(buildTexPageWidth > 0) || !(buildTexPageHeight > 0)) {
        Log::Warning("CamFollow: buildTexPageWidth and buildTexPageHeight must be above 0; "
                     "sizing the screen textures for a 1280 x 800 page");
        // The fallback is stored in the fields, so later calls use it too and do not warn again.
        buildTexPageWidth = 1280;
        buildTexPageHeight = 800;
    }
    // Width and height scale separately: on a 1920 x 1200 screen with the 1280 x 800 page, 88 x 88
    // becomes 132 x 132, while another aspect ratio stretches the texture.
    texture->pixelInset = {0, 0, w / buildTexPageWidth * static_cast<float>(Screen::width()),
                           h / buildTexPageHeight * static_cast<float>(Screen::height())};
}

void CamFollow::Update() {
    // Handled before the switch, so a press shows its new mode in the same frame.
    if (Input::GetMouseButtonDown(0)) clickcontrol(Input::mousePosition());

    switch (camview) {
    case 0:
        ApplyPost(StartPos.live(), false);
        // Mode 0 runs on each frame until the timer ends it. Clearing the flag here keeps the two
        // delayed calls and the message from being issued again.
        if (StartCamera) {
            Invoke("MakeFirstCameraFalse", 4);
            Invoke("MakeBlackImageTrue", 2);
            StartCamera = false;
            SendToPickupChars("StartMove");
        }
        break;
    case 1:
        // The rig's own pose is left alone in this mode; Camera1 renders with its orbit component
        // running.
        SetCameras(true, true, false);
        SetCabOverlay(false);
        break;
    case 2:
    case 4: {
        const bool nearChase = camview == 2;
        const float t = 5 * Time::deltaTime();
        // Easing from the present values makes a change between near and far chase a glide, not a
        // cut. With a frame of 1/60 s, t is about 0.083, so a distance of 10 heading for 13 moves
        // to about 10.25.
        distance = Mathf::Lerp(distance, nearChase ? 13.0f : 40.0f, t);
        height = Mathf::Lerp(height, nearChase ? 4.0f : 5.0f, t);
        angle = Mathf::Lerp(angle, nearChase ? 0.0f : 2.0f, t);
        Cam();
        // The far chase also switches the orbit camera off, so it never draws over the chase
        // view when content jumps straight from the orbit to mode 4.
        SetCameras(false, false, true);
        SetCabOverlay(false);
        break;
    }
    case 3:
        ApplyPost(Driver.live(), true);
        break;
    case 5:
        ApplyPost(StartPos.live(), false);
        break;
    case 6:
        ApplyPost(Crashcamera.live(), false);
        break;
    default:
        break;
    }
}

// Clears the heading offset, so a chase entered from a post begins straight behind the target. A
// null post keeps the present pose, but the cameras and overlay are still switched.
void CamFollow::ApplyPost(GameObject* post, bool cabOverlay) {
    angle = 0;
    if (post) {
        transform()->setPosition(post->transform()->position());
        transform()->setRotation(post->transform()->rotation());
    }
    SetCameras(false, false, true);
    SetCabOverlay(cabOverlay);
}

// Works on components and leaves the objects active. Each reference and component is tested by
// itself, so a missing one does not stop the others from being switched.
void CamFollow::SetCameras(bool orbit, bool orbitCamera, bool chaseCamera) {
    if (Camera1) {
        if (auto* o = Camera1->GetComponent<MouseorbitImproved>()) o->setEnabled(orbit);
        if (auto* c = Camera1->GetComponent<Camera>()) c->setEnabled(orbitCamera);
    }
    if (Camera2) {
        if (auto* c = Camera2->GetComponent<Camera>()) c->setEnabled(chaseCamera);
    }
}

void CamFollow::SetCabOverlay(bool on) {
    if (DriverView) DriverView->setEnabled(on);
}

void CamFollow::Cam() {
    if (!Player1) return;
    // LerpAngle takes the short way round: from 350 to 10 degrees it passes through 0 instead of
    // turning back by 340.
    const float wantedRotationAngle = Player1->eulerAngles().y - angle;
    const float wantedHeight = Player1->position().y + height;
    const float dt = Time::deltaTime();
    const float currentRotationAngle =
        Mathf::LerpAngle(transform()->eulerAngles().y, wantedRotationAngle, rotationDamping * dt);
    const float currentHeight =
        Mathf::Lerp(transform()->position().y, wantedHeight, heightDamping * dt);
    // Steps back from the target along the eased heading. At yaw 0 and distance 13, the camera
    // goes 13 m towards -z from the target.
    Vector3 pos = Player1->position() -
                  Quaternion::Euler(0, currentRotationAngle, 0) * Vector3::forward() * distance;
    // Height has its own damping, so it replaces the value from the step back. LookAt must follow
    // setPosition, since the aim depends on the new place; the yaw it leaves is where the next
    // frame's easing starts.
    pos.y = currentHeight;
    transform()->setPosition(pos);
    transform()->LookAt(Player1->position());
}

void CamFollow::clickcontrol(Vector2 pointer) {
    if (!cam1 || !cam1->HitTest(pointer)) return;
    Log::Info(" The Camera Button");
    // Modes 4, 5 and 6 all lead to 1, so a press also leaves the posts that content has set.
    camview = camview < 4 ? camview + 1 : 1;
    angle = 0;
}

// Called 2 s into the intro, it darkens to 0.7 over 2 s. The delayed call starts the clearing at 4
// s, the moment MakeFirstCameraFalse changes the view, so the cut falls in the darkest part.
void CamFollow::MakeBlackImageTrue() {
    if (BlackImage) {
        BlackImage->setEnabled(true);
        Tween::FadeTo(BlackImage->gameObject(), 0.7f, 2, {.ease = EaseType::EaseInQuart});
    }
    Invoke("MakeBlackImageFalse", 2);
}

// Fades to alpha 0 only; the image component stays enabled afterwards.
void CamFollow::MakeBlackImageFalse() {
    if (BlackImage) Tween::FadeTo(BlackImage->gameObject(), 0, 2, {.ease = EaseType::EaseOutQuart});
}

// Ends the intro by setting mode 1 outright, even if the mode was changed while the timer ran.
void CamFollow::MakeFirstCameraFalse() {
    camview = 1;
    if (Buttons) Buttons->SetActive(true);
    if (cam1) cam1->color = {0.5f, 0.5f, 0.5f, 0.5f};
    SendToPickupChars("HideThem");
}

// Update and MakeBlackImageTrue pass intro method names to Invoke as strings, so renaming one of
// those methods means changing the string there and here.
ENGINE_REGISTER_TYPE(CamFollow, Behaviour) {
    type.field("Player1", &CamFollow::Player1)
        .field("distance", &CamFollow::distance)
        .field("height", &CamFollow::height)
        .field("heightDamping", &CamFollow::heightDamping)
        .field("rotationDamping", &CamFollow::rotationDamping)
        .field("camview", &CamFollow::camview)
        .field("cam1", &CamFollow::cam1)
        .field("Camera1", &CamFollow::Camera1)
        .field("Camera2", &CamFollow::Camera2)
        .field("StartPos", &CamFollow::StartPos)
        .field("StartCamera", &CamFollow::StartCamera)
        .field("BlackImage", &CamFollow::BlackImage)
        .field("DriverView", &CamFollow::DriverView)
        .field("Buttons", &CamFollow::Buttons)
        .field("Driver", &CamFollow::Driver)
        .field("Crashcamera", &CamFollow::Crashcamera)
        .field("angle", &CamFollow::angle)
        .field("buildTexPageWidth", &CamFollow::buildTexPageWidth)
        .field("buildTexPageHeight", &CamFollow::buildTexPageHeight)
        .method("MakeFirstCameraFalse", &CamFollow::MakeFirstCameraFalse)
        .method("MakeBlackImageTrue", &CamFollow::MakeBlackImageTrue)
        .method("MakeBlackImageFalse", &CamFollow::MakeBlackImageFalse)
        .method("clickcontrol", &CamFollow::clickcontrol)
        .method("Cam", &CamFollow::Cam)
        .method("GuiTextureSizer", &CamFollow::GuiTextureSizer);
}
