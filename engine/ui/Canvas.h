#pragma once
// A canvas: the root of a retained UI tree. Everything below it with a RectTransform is laid
// out in its rectangle and drawn by the renderer in canvas order (UIDrawList).
//
// A root canvas (no Canvas above it) in a screen-space mode covers the screen: it drives its
// own Transform (centre of the screen, scale = scale factor) and RectTransform (screen size in
// canvas units), so the world positions of its elements are screen pixels. With
// ScaleWithScreenSize the scale factor follows the screen against `referenceResolution`,
// matching the width (matchWidthOrHeight 0), the height (1) or a blend in log space, so a
// layout designed for the reference resolution fills any screen. ScreenSpaceCamera is laid out
// and drawn like the overlay. A WorldSpace canvas keeps its Transform and RectTransform as
// authored and is seen through `worldCamera` (or the screen camera).
//
// Draw and ray-cast order: root canvases by sortingOrder (then scene order); a nested canvas
// with overrideSorting starts its own layer with its own sortingOrder; inside a layer, the
// hierarchy order (later is on top).
#include "engine/core/Camera.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {

class RectTransform;

/// How a canvas is seen: over the screen, or in the world through a camera.
enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
/// How a screen-space canvas maps its units to screen pixels.
enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

/// Root (or sorting layer) of a retained UI tree (see the file comment).
class Canvas : public Behaviour {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    /// A nested canvas with this set sorts by its own sortingOrder.
    bool overrideSorting = false;
    /// Camera for WorldSpace canvases (null: the camera that renders the screen).
    Ref<Camera> worldCamera;
    /// Pointer ray casts reach this canvas's elements (false: they pass through it).
    bool raycasts = true;

    CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    /// ConstantPixelSize: screen pixels per canvas unit.
    float scaleFactor = 1.0f;
    /// ScaleWithScreenSize: the screen size the layout was designed for, in pixels.
    Vector2 referenceResolution{800, 600};
    /// ScaleWithScreenSize: 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.0f;

    /// Screen pixels per canvas unit for the current screen (1 for WorldSpace canvases).
    float EffectiveScale() const;
    /// No enabled Canvas above this one.
    bool isRootCanvas() const;
    /// The root canvas of this canvas's tree (itself when root).
    Canvas* rootCanvas();
    /// Screen-space drawing (the root's render mode is not WorldSpace).
    bool isScreenSpace();
    /// The camera through which a WorldSpace canvas is seen (may be null).
    Camera* eventCamera();

    /// Enabled canvases on active objects, in the order they were enabled.
    static const std::vector<Canvas*>& All();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RectTransform;
    /// Root screen-space canvases: size and place the RectTransform and Transform.
    void DriveRoot(RectTransform& rt);
};

} // namespace engine
