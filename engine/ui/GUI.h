#pragma once
// The immediate-mode GUI pass: legacy screen-space texts and textures (ScreenText,
// ScreenTexture) and whatever behaviours draw from OnGUI, recorded once per frame as a list of
// draw commands for the renderer (drawn over the retained UI).
//
// Every frame, after the tweens and the UI layout, the pass clears the list, records the
// enabled screen textures and texts of active objects (lower Transform z first), then calls
// OnGUI on every active, enabled behaviour that has started. Controls read the primary
// pointer (Input) during the pass: GUI::Button returns true in the frame the pointer is
// released over the button it was pressed on; GUI::HorizontalSlider follows a pointer that was
// pressed on it.
//
// GUI rectangles are in pixels with the origin at the TOP left (x right, y down), the
// convention of immediate GUIs; recorded commands are converted to the engine's screen
// pixels with the origin at the bottom left. Command strings keep their capacity from frame to
// frame, so steady frames allocate only for texts longer than before.
#include "engine/core/Camera.h"
#include "engine/ui/TextAnchor.h"

#include <span>
#include <string>
#include <string_view>

namespace engine {

/// One thing to draw, bottom-left-origin screen pixels.
struct GUIDrawCommand {
    enum class Kind { Rect, Texture, Text };
    Kind kind = Kind::Rect;
    Rect rect;
    Color color = Color::white();
    /// Kind::Texture: file path under content/ (or absolute).
    std::string texture;
    /// Kind::Text: the text, laid out in `rect` by `alignment` (a zero-size rect places the
    /// text around that point by the same anchor).
    std::string text;
    std::string font; ///< empty: the default font
    int fontSize = 0; ///< 0: the default (16 px)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
};

/// Look of a text or control drawn by GUI / GUILayout.
struct GUIStyle {
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color textColor = Color::white();
    bool wordWrap = false;
};

/// Immediate-mode drawing and controls, called from OnGUI.
class GUI {
  public:
    /// Multiplies every colour drawn (reset to white each frame).
    static Color color;

    static void Label(const Rect& r, std::string_view text);
    static void Label(const Rect& r, std::string_view text, const GUIStyle& style);
    static void Box(const Rect& r, std::string_view text = {});
    static void DrawTexture(const Rect& r, std::string_view texture);
    /// True in the frame a click on the button completes.
    static bool Button(const Rect& r, std::string_view text);
    static float HorizontalSlider(const Rect& r, float value, float leftValue, float rightValue);
    static bool Toggle(const Rect& r, bool value, std::string_view text);

    /// This frame's commands, in drawing order (valid until the next pass).
    static std::span<const GUIDrawCommand> Commands();

    // ---- recording, for ScreenText / ScreenTexture and the pass itself ----
    /// Appends a command slot (screen pixels, bottom-left origin) and returns it for filling.
    static GUIDrawCommand& Add(GUIDrawCommand::Kind kind, const Rect& screenRect);
    /// Runs one pass (done by the engine every frame; tests may call it).
    static void RunPass();
};

/// Automatic layout for GUI passes: areas, vertical flow and horizontal rows. Each element
/// takes a row of `lineHeight` pixels; a width of -1 takes the rest of the row.
class GUILayout {
  public:
    static float lineHeight;
    static void BeginArea(const Rect& r);
    static void EndArea();
    static void BeginHorizontal();
    static void EndHorizontal();
    static void Space(float pixels);
    static void Label(std::string_view text, float width = -1);
    static bool Button(std::string_view text, float width = -1);
    static float HorizontalSlider(float value, float leftValue, float rightValue, float width = -1);
};

} // namespace engine
