#pragma once
// How a surface is drawn: a shader, a colour, a texture with offset and scale, and named
// shader parameters (floats and vectors/colours) that scripts set at run time.
//
// A Material is an asset. Files live under content/materials/ as JSON
// ({"shader": "Lit", "color": [r,g,b,a], "mainTexture": "textures/x", "mainTextureOffset": [u,v],
//  "mainTextureScale": [u,v], "floats": {"name": 1}, "vectors": {"name": [x,y,z,w]}}) and load
// by name ("materials/grass"). Built-in names: "Default" (lit, white, vertex colours),
// "Unlit", "Sky" (the sky dome shader). A renderer's `material` is its own copy, made on first
// access, so changing it does not touch other renderers.
#include "engine/core/Asset.h"
#include "engine/render/Texture.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Shaders the renderer knows. Lit: sun + ambient + fog; Unlit: colour x texture (+ fog);
/// Transparent: lit with alpha blending; Sky: the analytic sky dome (parameters by name).
enum class ShaderKind { Lit = 0, Unlit = 1, Transparent = 2, Sky = 3 };

/// Surface settings shared by every renderer that uses the same material.
class Material : public Asset {
  public:
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    Ref<Texture> mainTexture;
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    /// Draws both faces (thin foliage, signs).
    bool doubleSided = false;

    /// Named parameters. "_Color" and "_MainTex" alias the colour and the texture offset.
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetVector(const std::string& name, const Vector4& v);
    Vector4 GetVector(const std::string& name) const;
    void SetColor(const std::string& name, const Color& c);
    Color GetColor(const std::string& name) const;
    bool HasProperty(const std::string& name) const;
    void SetTextureOffset(const std::string& name, const Vector2& offset);

    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
    const std::vector<std::pair<std::string, Vector4>>& vectors() const { return vectors_; }

    /// A copy with its own parameters (shares the texture).
    std::shared_ptr<Material> Clone() const;
    bool transparent() const { return shader == ShaderKind::Transparent || color.a < 0.999f; }

    /// Parses a material file; null with `error` naming the file and the field when malformed.
    static std::shared_ptr<Material> Parse(const std::string& text, const std::string& file,
                                           std::string& error);
    /// The built-in white lit material drawing vertex colours.
    static const std::shared_ptr<Material>& Default();

  private:
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, Vector4>> vectors_;
};

} // namespace engine
