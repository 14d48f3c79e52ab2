#pragma once
// Test fixture: an engine with the offscreen video backend, and golden-image comparison.
// Set TRAINSIM_UPDATE_GOLDEN=1 to rewrite the goldens after an intended change.
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace rendertest {

using namespace engine;

inline const std::string kGoldenDir =
    std::string(TRAINSIM_TEST_SOURCE_DIR) + "/engine/render/tests/golden";

class OffscreenRender : public enginetest::EngineFixture {
  protected:
    void SetUp() override {
        engine::EngineConfig cfg;
        cfg.contentDir = std::string(TRAINSIM_TEST_SOURCE_DIR) + "/content";
        cfg.screenWidth = width_;
        cfg.screenHeight = height_;
        cfg.headless = false;
        StartEngine(cfg);
        backend_ = Engine::CreateVideoBackend();
        ASSERT_TRUE(backend_) << "the render module installs a video backend factory";
        std::string error;
        if (!backend_->Open(width_, height_, true, error)) {
            backend_.reset();
            GTEST_SKIP() << "offscreen rendering is unavailable here: " << error;
        }
    }
    void TearDown() override {
        backend_.reset();
        EngineFixture::TearDown();
    }

    /// Renders, writes the PNG in the test's data folder and compares it with the golden (or
    /// writes it); a picture that differs is kept as /tmp/trainsim-render-NAME-PID.png.
    /// Pixels may differ by `tolerance` per channel (software rasterisers on other CPUs round a
    /// little differently); at most `maxBadFraction` of them may differ by more.
    void ExpectMatchesGolden(const std::string& name, int tolerance = 16,
                             double maxBadFraction = 0.005) {
        Engine::Frame(1.0 / 60.0);
        std::string out = dataFolder() / (name + ".png");
        std::string error;
        ASSERT_TRUE(backend_->Screenshot(out, error)) << error;
        std::string golden = kGoldenDir + "/" + name + ".png";
        const char* upd = std::getenv("TRAINSIM_UPDATE_GOLDEN");
        if ((upd && std::string(upd) == "1") || !std::filesystem::exists(golden)) {
            std::filesystem::create_directories(kGoldenDir);
            std::filesystem::copy_file(out, golden,
                                       std::filesystem::copy_options::overwrite_existing);
            if (!(upd && std::string(upd) == "1"))
                FAIL() << "no golden image yet; wrote " << golden;
            return;
        }
        int w1, h1, n1, w2, h2, n2;
        stbi_set_flip_vertically_on_load(0);
        std::unique_ptr<unsigned char, void (*)(void*)> a(stbi_load(out.c_str(), &w1, &h1, &n1, 4),
                                                          stbi_image_free);
        std::unique_ptr<unsigned char, void (*)(void*)> b(
            stbi_load(golden.c_str(), &w2, &h2, &n2, 4), stbi_image_free);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(w1, w2);
        ASSERT_EQ(h1, h2);
        size_t bad = 0, total = static_cast<size_t>(w1) * h1;
        for (size_t p = 0; p < total; ++p)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a.get()[p * 4 + c]) - int(b.get()[p * 4 + c])) > tolerance) {
                    ++bad;
                    break;
                }
        if (double(bad) / double(total) <= maxBadFraction) return;
        const std::string kept =
            (std::filesystem::temp_directory_path() /
             ("trainsim-render-" + name + "-" + std::to_string(::getpid()) + ".png"))
                .string();
        std::filesystem::copy_file(out, kept, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << name << ": " << bad << " pixels differ by more than " << tolerance
                      << " from " << golden << " (see " << kept << ")";
    }

    /// Renders a frame, writes it as NAME in the test's data folder and returns its RGBA
    /// pixels, top row first (empty when the picture could not be written or read).
    std::vector<unsigned char> FramePixels(const std::string& name) {
        Engine::Frame(1.0 / 60.0);
        std::string out = dataFolder() / name, error;
        EXPECT_TRUE(backend_->Screenshot(out, error)) << error;
        int w, h, n;
        std::unique_ptr<unsigned char, void (*)(void*)> px(stbi_load(out.c_str(), &w, &h, &n, 4),
                                                           stbi_image_free);
        return px ? std::vector<unsigned char>(px.get(), px.get() + size_t(w) * h * 4)
                  : std::vector<unsigned char>();
    }

    std::unique_ptr<VideoBackend> backend_;
    int width_ = 320, height_ = 200;
};

/// The generated art in one wide view.
class ModelGallery : public OffscreenRender {
  protected:
    ModelGallery() {
        width_ = 640;
        height_ = 360;
    }
};

inline GameObject* MakeCamera(const Vector3& pos, const Vector3& lookAt) {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->setPosition(pos);
    go->transform()->LookAt(lookAt);
    go->AddComponent<Camera>();
    return go;
}

inline GameObject* MakeMeshObject(const std::string& name, std::shared_ptr<Mesh> mesh,
                                  const Vector3& pos) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(pos);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = Ref<Mesh>(mesh);
    return go;
}

inline GameObject* Place(const std::string& model, const Vector3& pos, float yaw = 0) {
    GameObject* go = GameObject::Create(model);
    go->transform()->setPosition(pos);
    go->transform()->setEulerAngles({0, yaw, 0});
    go->AddComponent<MeshRenderer>()->mesh = Assets::Load<Mesh>(model);
    EXPECT_TRUE(go->GetComponent<MeshRenderer>()->mesh) << model;
    return go;
}

/// The scene of the "lit_boxes" golden, drawn by the desktop and the OpenGL ES tests alike: a
/// camera, a sun, a green ground, a red box and a yellow cylinder in linear fog, and a speed
/// label drawn as an overlay. Returns the overlay's id, for Renderer::RemoveOverlay.
inline int BuildLitBoxesScene() {
    MakeCamera({0, 3, -7}, {0, 0.5f, 0});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    MeshBuilder b;
    b.SetColor({0.3f, 0.6f, 0.25f}).Box({0, -0.05f, 0}, {20, 0.1f, 40});
    MakeMeshObject("Ground", b.Build(), {});
    b.SetColor({0.8f, 0.15f, 0.1f}).Box({0, 0.5f, 0}, {1, 1, 1});
    MakeMeshObject("Red", b.Build(), {-1.2f, 0, 0});
    b.SetColor({0.9f, 0.8f, 0.2f}).Cylinder({0, 0.75f, 0}, 0.5f, 1.5f, MeshBuilder::Axis::Y, 16);
    MakeMeshObject("Yellow", b.Build(), {1.2f, 0, 1});
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.7f, 0.75f, 0.8f, 1};
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 5;
    RenderSettings::fogEndDistance = 40;
    int id = Renderer::AddOverlay([] {
        Draw2D::Rect({10, 160, 120, 30}, {0, 0, 0, 0.5f});
        Draw2D::Text("Speed 42", {10, 160, 120, 30}, 20, Color::white(), TextAlign::MiddleCenter);
    });
    return id;
}

} // namespace rendertest
