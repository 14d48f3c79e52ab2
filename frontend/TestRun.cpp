/*
 * Serves two scenes with one component. In the garage both references are empty, so Start and
 * Update do nothing and only Open is used; in the test run, Start places the back button and picks
 * the train's mesh, and Update turns a key or a click into Back.
 */
#include "frontend/TestRun.h"

#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/ScreenTexture.h"

#include <string>

using namespace engine;

void TestRun::Start() {
    if (BackButton) {
        // 88 x 88 reference pixels of a 1280 x 800 page, at the top left.
        const float w = 88.0f / 1280.0f * static_cast<float>(Screen::width());
        const float h = 88.0f / 800.0f * static_cast<float>(Screen::height());
        // On a 1280 x 800 screen this gives x 25.6 and y 776 - 88 = 688, measured from the bottom,
        // with a 3 % gap above.
        BackButton->pixelInset = {0.02f * static_cast<float>(Screen::width()),
                                  static_cast<float>(Screen::height()) * 0.97f - h, w, h};
    }
    GameObject* model = Model.live();
    if (!model) return;
    // The garage's train, 1 to 6 (absent or out of range: the first).
    int n = Prefs::GetInt("SelTrain");
    if (n < 1 || n > 6) n = 1;
    if (auto* r = model->GetComponent<MeshRenderer>())
        r->mesh = Assets::Load<Mesh>("models/train" + std::to_string(n) + "_engine");
}

void TestRun::Update() {
    // Without a back button the Escape key is ignored too, so the garage does not react to it.
    if (!BackButton) return;
    if (Input::GetKeyDown(KeyCode::Escape) ||
        (Input::GetMouseButtonDown(0) && BackButton->HitTest(Input::mousePosition())))
        Back();
}

void TestRun::Open() {
    SceneManager::LoadScene("TestRun");
}

void TestRun::Back() {
    SceneManager::LoadScene("TrainSelection");
}

ENGINE_REGISTER_TYPE(TestRun, engine::Behaviour) {
    type.field("Model", &TestRun::Model)
        .field("BackButton", &TestRun::BackButton)
        .method("Open", &TestRun::Open)
        .method("Back", &TestRun::Back);
}
