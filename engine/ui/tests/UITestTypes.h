#pragma once
// Fixtures shared by the UI tests: an engine reset, a canvas, UI elements and a probe
// behaviour that journals pointer events and bound calls.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace uitest {

/// Journals "<object>.<event>" for pointer hooks and bound calls.
class Probe : public engine::Behaviour {
  public:
    static std::vector<std::string> journal;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    void OnPointerDown(int, engine::Vector2) override { Note("Down"); }
    void OnPointerUp(int, engine::Vector2) override { Note("Up"); }
    void OnPointerEnter(int) override { Note("Enter"); }
    void OnPointerExit(int) override { Note("Exit"); }
    void OnPointerClick(int) override { Note("Click"); }
    void Hit() { Note("Hit"); }
    void TakeInt(int v) {
        intValue = v;
        Note("TakeInt");
    }
    void TakeFloat(float v) {
        floatValue = v;
        Note("TakeFloat");
    }
    void TakeString(std::string v) {
        stringValue = v;
        Note("TakeString");
    }
    void Note(const char* what) { journal.push_back(gameObject()->name + "." + what); }
};

/// A behaviour with no pointer hooks (like a localisation observer on a label).
class Passive : public engine::Behaviour {
  public:
    void Ping() { Probe::journal.push_back(gameObject()->name + ".Ping"); }
};

void ResetEngine(int width = 1280, int height = 800);
/// A root screen-space canvas with a RectTransform.
engine::GameObject* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0);
/// A child element with a RectTransform (anchors, size, position) and an Image.
engine::GameObject* MakeElement(engine::GameObject* parent, const char* name,
                                engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                engine::Vector2 size, engine::Vector2 pos = {0, 0},
                                bool withImage = true);
void Frame(int n = 1);
/// Finger 0 down and up at a pixel position, with frames between.
void Tap(engine::Vector2 px);

} // namespace uitest
