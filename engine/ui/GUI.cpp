/*
 * Records a list of draw commands once per frame and runs the pointer controls while recording.
 * RunPass resets the shared PassState, turns screen textures and texts into commands, then lets
 * behaviours draw through Engine::RunOnGUI. The drawing calls all end in GUI::Add, which hands out
 * slots of a reused pool. GUILayout only computes rectangles from a stack of areas and passes them
 * to GUI. Control ids follow call order, so a press carries over to the next frame only if the
 * same controls are called in the same order.
 */
#include "engine/ui/GUI.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/ScreenTexture.h"

#include <algorithm>

namespace engine {

Color GUI::color = Color::white();
float GUILayout::lineHeight = 20.0f;

namespace {

// One screen element waiting to be sorted; exactly one of tex and txt is set. seq breaks ties in
// z, since std::sort does not keep the order of equal elements.
struct Legacy {
    float z;
    int seq;
    const ScreenTexture* tex;
    const ScreenText* txt;
};

struct Area {
    Rect r;
    float x, y; // cursor, GUI space
    bool horizontal;
    float rowStartX;
};

struct PassState {
    std::vector<GUIDrawCommand> pool; // slots keep their strings' capacity
    // Slots from this index on are leftovers of earlier passes and must not be read.
    size_t used = 0;
    std::vector<Legacy> legacy;
    // Incremented before use, so ids start at 1 and 0 stays free for "none" in hot.
    int nextId = 0;
    int hot = 0; // control pressed by the pointer, 0: none
    Area areas[8];
    int areaDepth = 0;
};

PassState& P() {
    static PassState p;
    return p;
}

Color Tint(Color c) {
    const Color& g = GUI::color;
    return {c.r * g.r, c.g * g.g, c.b * g.b, c.a * g.a};
}

/// GUI space (top-left origin) to screen pixels (bottom-left origin).
Rect ToScreen(const Rect& r) {
    // The result's y is the bottom edge: on a 600 px high screen, y 10 with height 20 becomes 600
    // - 10 - 20 = 570.
    return {r.x, static_cast<float>(Screen::height()) - r.y - r.height, r.width, r.height};
}

Vector2 PointerGUI() {
    Vector2 m = Input::mousePosition();
    return {m.x, static_cast<float>(Screen::height()) - m.y};
}

bool Inside(const Rect& r, Vector2 p) {
    return r.Contains(p);
}

void AddText(const Rect& guiRect, std::string_view text, const GUIStyle& st) {
    GUIDrawCommand& c = GUI::Add(GUIDrawCommand::Kind::Text, ToScreen(guiRect));
    c.text.assign(text);
    c.color = Tint(st.textColor);
    c.fontSize = st.fontSize;
    c.alignment = st.alignment;
    c.wordWrap = st.wordWrap;
}

void AddRect(const Rect& guiRect, Color col) {
    GUIDrawCommand& c = GUI::Add(GUIDrawCommand::Kind::Rect, ToScreen(guiRect));
    c.color = Tint(col);
}

/// Press-and-release logic shared by the controls; returns the control's id.
int Control(const Rect& r, bool& clicked) {
    PassState& p = P();
    const int id = ++p.nextId;
    clicked = false;
    const Vector2 m = PointerGUI();
    // The press is tested before the release, so both arriving in one frame still make a click.
    if (Input::GetMouseButtonDown(0) && Inside(r, m)) p.hot = id;
    // Letting go ends the press wherever the pointer is, but it is a click only inside the
    // rectangle.
    if (Input::GetMouseButtonUp(0) && p.hot == id) {
        p.hot = 0;
        clicked = Inside(r, m);
    }
    return id;
}

Rect NextLayoutRect(float width) {
    PassState& p = P();
    // The implicit area stays on the stack, so later calls in the pass continue its flow.
    if (p.areaDepth == 0) { // no area: the whole screen
        p.areas[0] = {
            {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
            0,
            0,
            false,
            0};
        p.areaDepth = 1;
    }
    Area& a = p.areas[p.areaDepth - 1];
    // Measured from the cursor, not the area's edge: an area at x 100, 200 wide, with the cursor
    // at 150 has 150 left.
    const float rest = a.r.x + a.r.width - a.x;
    const float w = width < 0 ? rest : width;
    Rect r{a.x, a.y, w, GUILayout::lineHeight};
    if (a.horizontal)
        a.x += w;
    else
        a.y += GUILayout::lineHeight;
    return r;
}

class GUIPassSystem : public System {
  public:
    GUIPassSystem() {
        order = 1100; // after the UI layout: immediate drawing goes on top
        Engine::AddSystem(this);
    }
    void OnLateFrame() override { GUI::RunPass(); }
    // Forgets the recorded commands and any press; the pool itself is kept for reuse.
    void OnShutdown() override {
        PassState& p = P();
        p.used = 0;
        p.hot = 0;
        p.areaDepth = 0;
    }
};
// Constructing this object registers the pass during static initialisation; no other code refers
// to it.
GUIPassSystem gGUIPass;

} // namespace

// Points straight into the pool, so take it after recording: an Add that grows the vector moves
// the commands.
std::span<const GUIDrawCommand> GUI::Commands() {
    return std::span<const GUIDrawCommand>(P().pool.data(), P().used);
}

// A reused slot still holds an earlier command, so every field is reset here; a field added to
// GUIDrawCommand needs its reset too. The returned reference lasts only until the next Add, which
// may reallocate the pool.
GUIDrawCommand& GUI::Add(GUIDrawCommand::Kind kind, const Rect& screenRect) {
    PassState& p = P();
    if (p.used == p.pool.size()) p.pool.emplace_back();
    GUIDrawCommand& c = p.pool[p.used++];
    c.kind = kind;
    c.rect = screenRect;
    c.color = Color::white();
    c.texture.clear();
    c.text.clear();
    c.font.clear();
    c.fontSize = 0;
    c.alignment = TextAnchor::UpperLeft;
    c.wordWrap = false;
    return c;
}

void GUI::Label(const Rect& r, std::string_view text) {
    Label(r, text, GUIStyle{});
}
void GUI::Label(const Rect& r, std::string_view text, const GUIStyle& style) {
    AddText(r, text, style);
}

void GUI::Box(const Rect& r, std::string_view text) {
    AddRect(r, {0, 0, 0, 0.5f});
    if (!text.empty()) {
        GUIStyle st;
        st.alignment = TextAnchor::UpperCenter;
        AddText(r, text, st);
    }
}

void GUI::DrawTexture(const Rect& r, std::string_view texture) {
    GUIDrawCommand& c = Add(GUIDrawCommand::Kind::Texture, ToScreen(r));
    c.texture.assign(texture);
    c.color = Tint(Color::white());
}

bool GUI::Button(const Rect& r, std::string_view text) {
    bool clicked;
    const int id = Control(r, clicked);
    // Read after Control, which clears hot on release, so the button is already drawn unpressed in
    // the frame that returns true.
    const bool pressed = P().hot == id;
    AddRect(r, pressed ? Color{0.55f, 0.55f, 0.55f, 0.9f} : Color{0.3f, 0.3f, 0.3f, 0.85f});
    GUIStyle st;
    st.alignment = TextAnchor::MiddleCenter;
    AddText(r, text, st);
    return clicked;
}

// Draws the value passed in and returns the flipped one on a click, so the caller has to store the
// result. The box is at most 16 px: in a 30 px high rectangle it sits 7 px down and the text
// starts 20 px in.
bool GUI::Toggle(const Rect& r, bool value, std::string_view text) {
    bool clicked;
    Control(r, clicked);
    const float s = r.height < 16 ? r.height : 16;
    AddRect({r.x, r.y + (r.height - s) * 0.5f, s, s},
            value ? Color{0.8f, 0.8f, 0.8f, 1} : Color{0.3f, 0.3f, 0.3f, 0.85f});
    GUIStyle st;
    st.alignment = TextAnchor::MiddleLeft;
    AddText({r.x + s + 4, r.y, r.width - s - 4, r.height}, text, st);
    return clicked ? !value : value;
}

// Maps the thumb's centre to the value. With width 110 the thumb travels 100 px, so a pointer 30
// px in gives t = (30 - 5) / 100 = 0.25, which is 5 on a range of 0 to 20. Without a drag the
// value comes back unchanged, even outside the range; only the thumb is clamped.
float GUI::HorizontalSlider(const Rect& r, float value, float leftValue, float rightValue) {
    PassState& p = P();
    bool clicked;
    const int id = Control(r, clicked);
    const float thumb = 10.0f;
    if (p.hot == id && Input::GetMouseButton(0) && r.width > thumb) {
        const float t = Mathf::Clamp01((PointerGUI().x - r.x - thumb * 0.5f) / (r.width - thumb));
        value = leftValue + (rightValue - leftValue) * t;
    }
    AddRect({r.x, r.y + r.height * 0.5f - 2, r.width, 4}, {0.25f, 0.25f, 0.25f, 0.85f});
    const float span = rightValue - leftValue;
    // A reversed range works as both differences turn negative; an empty one would divide by zero,
    // so its thumb rests at the left.
    const float t = span != 0 ? Mathf::Clamp01((value - leftValue) / span) : 0.0f;
    AddRect({r.x + t * (r.width - thumb), r.y, thumb, r.height}, {0.8f, 0.8f, 0.8f, 1});
    return value;
}

void GUI::RunPass() {
    PassState& p = P();
    p.used = 0;
    p.nextId = 0;
    p.areaDepth = 0;
    GUI::color = Color::white();
    // Clears a press whose control was not called in the release frame, or hot would stay set. The
    // release frame itself is spared because Control still needs hot to detect the click.
    if (!Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) p.hot = 0;

    // Legacy screen elements, back to front by their Transform z.
    p.legacy.clear();
    int seq = 0;
    for (const ScreenTexture* t : ScreenTexture::All())
        p.legacy.push_back({t->transform()->position().z, seq++, t, nullptr});
    for (const ScreenText* t : ScreenText::All())
        p.legacy.push_back({t->transform()->position().z, seq++, nullptr, t});
    std::sort(p.legacy.begin(), p.legacy.end(), [](const Legacy& a, const Legacy& b) {
        return a.z != b.z ? a.z < b.z : a.seq < b.seq;
    });
    for (const Legacy& l : p.legacy) {
        if (l.tex) {
            // These rectangles are already in screen pixels and skip ToScreen; their colours are
            // not multiplied by GUI::color.
            GUIDrawCommand& c = Add(l.tex->texture.empty() ? GUIDrawCommand::Kind::Rect
                                                           : GUIDrawCommand::Kind::Texture,
                                    l.tex->GetScreenRect());
            c.texture = l.tex->texture;
            c.color = l.tex->drawColor();
        } else {
            const Vector2 at = l.txt->ScreenPosition();
            GUIDrawCommand& c = Add(GUIDrawCommand::Kind::Text, {at.x, at.y, 0, 0});
            c.text = l.txt->text;
            c.font = l.txt->font;
            c.fontSize = l.txt->fontSize;
            c.alignment = l.txt->anchor;
            c.color = l.txt->color;
        }
    }

    Engine::RunOnGUI();
    // Discards areas left open by OnGUI code, including the implicit one.
    p.areaDepth = 0;
}

// ---- GUILayout ----

void GUILayout::BeginArea(const Rect& r) {
    PassState& p = P();
    if (p.areaDepth >= 8) return;
    // The rectangle is in whole-screen GUI coordinates, not relative to an enclosing area.
    p.areas[p.areaDepth++] = {r, r.x, r.y, false, r.x};
}

void GUILayout::EndArea() {
    PassState& p = P();
    if (p.areaDepth > 0) --p.areaDepth;
}

void GUILayout::BeginHorizontal() {
    PassState& p = P();
    NextLayoutRect(0); // makes sure an area exists; a zero-width step
    Area& a = p.areas[p.areaDepth - 1];
    if (!a.horizontal) a.y -= lineHeight; // undo the vertical step of the zero-width rect
    a.horizontal = true;
    a.rowStartX = a.x;
}

void GUILayout::EndHorizontal() {
    PassState& p = P();
    if (p.areaDepth == 0) return;
    Area& a = p.areas[p.areaDepth - 1];
    if (!a.horizontal) return;
    a.horizontal = false;
    a.x = a.rowStartX;
    a.y += lineHeight;
}

// In a vertical flow the zero-width step has already moved down one line, so that is taken back:
// with lineHeight 20, Space(8) moves +20 and then -12.
void GUILayout::Space(float pixels) {
    PassState& p = P();
    NextLayoutRect(0);
    Area& a = p.areas[p.areaDepth - 1];
    if (a.horizontal)
        a.x += pixels;
    else
        a.y += pixels - lineHeight;
}

void GUILayout::Label(std::string_view text, float width) {
    GUI::Label(NextLayoutRect(width), text);
}

bool GUILayout::Button(std::string_view text, float width) {
    return GUI::Button(NextLayoutRect(width), text);
}

float GUILayout::HorizontalSlider(float value, float leftValue, float rightValue, float width) {
    return GUI::HorizontalSlider(NextLayoutRect(width), value, leftValue, rightValue);
}

} // namespace engine
