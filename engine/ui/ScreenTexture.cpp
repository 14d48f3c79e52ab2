/*
 * Keeps a list of the enabled screen textures and computes the rectangle and colour each is drawn
 * with. The list follows enabling and disabling, while rectangle and colour are computed afresh
 * from the Transform and fields on each call, so nothing has to be invalidated.
 */
#include "engine/ui/ScreenTexture.h"

#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<ScreenTexture*>& Registry() {
    static std::vector<ScreenTexture*> all;
    return all;
}
float Clamp1(float v) {
    return v > 1 ? 1 : v;
}
} // namespace

const std::vector<ScreenTexture*>& ScreenTexture::All() {
    return Registry();
}
void ScreenTexture::OnEnable() {
    Registry().push_back(this);
}
// The list holds bare pointers, so a texture must leave it before it is destroyed.
void ScreenTexture::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Rect ScreenTexture::GetScreenRect() const {
    const Vector3 p = transform()->position();
    // On a screen 800 wide, a position x of 0.5 with an inset x of -64 and width 128 spans 336 to
    // 464.
    return {p.x * Screen::width() + pixelInset.x, p.y * Screen::height() + pixelInset.y,
            pixelInset.width, pixelInset.height};
}

Color ScreenTexture::drawColor() const {
    // A channel of 0.25 becomes 0.5, and 0.75 becomes 1.5, cut to 1.
    return {Clamp1(color.r * 2), Clamp1(color.g * 2), Clamp1(color.b * 2), Clamp1(color.a * 2)};
}

ENGINE_REGISTER_TYPE(ScreenTexture, Behaviour) {
    type.field("texture", &ScreenTexture::texture).field("color", &ScreenTexture::color);
    // The rectangle travels as a Vector4, with width in z and height in w.
    type.property<Vector4>(
        "pixelInset",
        [](ScreenTexture& t) {
            return Vector4{t.pixelInset.x, t.pixelInset.y, t.pixelInset.width, t.pixelInset.height};
        },
        [](ScreenTexture& t, const Vector4& v) {
            t.pixelInset = {v.x, v.y, v.z, v.w};
        });
    type.property<Vector4>("screenRect", [](ScreenTexture& t) {
        Rect r = t.GetScreenRect();
        return Vector4{r.x, r.y, r.width, r.height};
    });
}

} // namespace engine
