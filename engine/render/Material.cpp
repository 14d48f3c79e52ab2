/*
 * Stores a surface's named parameters and turns JSON files into materials. Floats and vectors sit
 * in small lists searched from the front, while "_Color" is routed to the color field, so both
 * ways of setting the colour agree. Asset loading goes through LoadMaterial, which answers the
 * built-in names itself and passes other files to Parse; Parse fills a fresh material through the
 * same setters scripts use and gives up at the first bad field.
 */
#include "engine/render/Material.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

namespace engine {

// Overwrites an existing entry before it appends, so a name occurs once in the list and the
// getter's first match is the only one.
void Material::SetFloat(const std::string& name, float v) {
    for (auto& [k, x] : floats_)
        if (k == name) {
            x = v;
            return;
        }
    floats_.emplace_back(name, v);
}

// An unset name reads as 0, the same as one set to 0; HasProperty tells the two apart.
float Material::GetFloat(const std::string& name) const {
    for (auto& [k, x] : floats_)
        if (k == name) return x;
    return 0.0f;
}

void Material::SetVector(const std::string& name, const Vector4& v) {
    // Returning here keeps "_Color" out of vectors_, so no second copy of the colour can go stale.
    if (name == "_Color") {
        color = {v.x, v.y, v.z, v.w};
        return;
    }
    for (auto& [k, x] : vectors_)
        if (k == name) {
            x = v;
            return;
        }
    vectors_.emplace_back(name, v);
}

Vector4 Material::GetVector(const std::string& name) const {
    if (name == "_Color") return {color.r, color.g, color.b, color.a};
    for (auto& [k, x] : vectors_)
        if (k == name) return x;
    return {};
}

void Material::SetColor(const std::string& name, const Color& c) {
    SetVector(name, {c.r, c.g, c.b, c.a});
}

Color Material::GetColor(const std::string& name) const {
    Vector4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}

bool Material::HasProperty(const std::string& name) const {
    // These two are backed by plain fields, so they exist on every material even when nothing was
    // set.
    if (name == "_Color" || name == "_MainTex") return true;
    for (auto& f : floats_)
        if (f.first == name) return true;
    for (auto& v : vectors_)
        if (v.first == name) return true;
    return false;
}

// An empty name means the main texture. Other textures get a vector with the scale in x, y and the
// offset in z, w: "_Detail" with offset (0.5, 0) and a main scale of (1, 1) stores "_Detail_ST" =
// (1, 1, 0.5, 0).
void Material::SetTextureOffset(const std::string& name, const Vector2& offset) {
    if (name.empty() || name == "_MainTex")
        mainTextureOffset = offset;
    else
        SetVector(name + "_ST", {mainTextureScale.x, mainTextureScale.y, offset.x, offset.y});
}

// Fields are copied one by one, so a field added to Material must be added here too or clones lose
// it.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>();
    m->name = name + " (Instance)";
    m->shader = shader;
    m->color = color;
    m->mainTexture = mainTexture;
    m->mainTextureOffset = mainTextureOffset;
    m->mainTextureScale = mainTextureScale;
    m->doubleSided = doubleSided;
    m->floats_ = floats_;
    m->vectors_ = vectors_;
    return m;
}

// One instance shared by all callers, created on the first call; changing it changes it for
// everyone, which is why LoadMaterial hands out a clone.
const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> d = [] {
        auto m = std::make_shared<Material>();
        m->name = "Default";
        return m;
    }();
    return d;
}

namespace {

bool ReadFloats(const nlohmann::json& j, float* out, size_t n) {
    // With n = 4 an array of three or four numbers passes; with n = 2 only exactly two. A missing
    // fourth value leaves what the caller put in out[3], so callers fill in their default first.
    if (!j.is_array() || j.size() < n - (n == 4 ? 1 : 0) || j.size() > n) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Matching is case-sensitive. The Lit returned for an unknown name is a filler; callers must look
// at `ok`.
ShaderKind ShaderFromName(const std::string& s, bool& ok) {
    ok = true;
    if (s == "Lit") return ShaderKind::Lit;
    if (s == "Unlit") return ShaderKind::Unlit;
    if (s == "Transparent") return ShaderKind::Transparent;
    if (s == "Sky") return ShaderKind::Sky;
    ok = false;
    return ShaderKind::Lit;
}

} // namespace

std::shared_ptr<Material> Material::Parse(const std::string& text, const std::string& file,
                                          std::string& error) {
    nlohmann::json j;
    std::string why;
    // Checked before parsing, so text nested too deeply is turned away before the parser walks it.
    if (!JsonReader::CheckDepth(text, JsonReader::kDepthLimit, why)) {
        error = file + ": " + why;
        return nullptr;
    }
    JsonReader::Parse(text, file, j, why);
    if (!j.is_object()) {
        error = file + ": not a JSON object; a material file looks like {\"shader\": \"Lit\", "
                       "\"color\": [1, 1, 1, 1]}";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    // Yields nullptr so that each check can report and leave Parse in one return statement.
    auto fail = [&](const std::string& field, const std::string& want) {
        error = file + ": field '" + field + "' must be " + want;
        return nullptr;
    };
    // nlohmann::json iterates keys alphabetically, not in file order: "colors" is read before
    // "vectors", so a name given in both ends with the value from "vectors".
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const nlohmann::json& v = it.value();
        if (k == "shader") {
            // A value that is not a string skips the lookup and ends in the same message as an
            // unknown shader name.
            bool ok = v.is_string();
            if (ok) m->shader = ShaderFromName(v.get<std::string>(), ok);
            if (!ok) return fail(k, "one of \"Lit\", \"Unlit\", \"Transparent\", \"Sky\"");
        } else if (k == "color") {
            // Alpha starts at 1, so [1, 0, 0] gives an opaque red.
            float c[4] = {1, 1, 1, 1};
            if (!ReadFloats(v, c, 4)) return fail(k, "[r, g, b] or [r, g, b, a] (0..1)");
            m->color = {c[0], c[1], c[2], c[3]};
        } else if (k == "mainTexture") {
            if (!v.is_string()) return fail(k, "a texture name such as \"textures/grass\"");
            m->mainTexture = Assets::Load<Texture>(v.get<std::string>());
        } else if (k == "mainTextureOffset" || k == "mainTextureScale") {
            float c[2] = {0, 0};
            if (!ReadFloats(v, c, 2)) return fail(k, "[u, v]");
            (k == "mainTextureOffset" ? m->mainTextureOffset : m->mainTextureScale) = {c[0], c[1]};
        } else if (k == "doubleSided") {
            if (!v.is_boolean()) return fail(k, "true or false");
            m->doubleSided = v.get<bool>();
        } else if (k == "floats") {
            if (!v.is_object()) return fail(k, "an object of name: number");
            for (auto f = v.begin(); f != v.end(); ++f) {
                // The joined name points at the entry itself, for example 'floats.gloss'.
                if (!f.value().is_number()) return fail(k + "." + f.key(), "a number");
                m->SetFloat(f.key(), f.value().get<float>());
            }
        } else if (k == "vectors" || k == "colors") {
            if (!v.is_object()) return fail(k, "an object of name: [x, y, z, w]");
            for (auto f = v.begin(); f != v.end(); ++f) {
                // Both groups end up in vectors_ and differ only in the default fourth value: [1,
                // 2, 3] becomes (1, 2, 3, 1) under "colors" and (1, 2, 3, 0) under "vectors".
                float c[4] = {0, 0, 0, k == "colors" ? 1.0f : 0.0f};
                if (!ReadFloats(f.value(), c, 4)) return fail(k + "." + f.key(), "[x, y, z, w]");
                m->SetVector(f.key(), {c[0], c[1], c[2], c[3]});
            }
        } else {
            // Unknown fields are errors, so a misspelt name is reported instead of being silently
            // ignored.
            return fail(k, "absent (unknown field; known: shader, color, mainTexture, "
                           "mainTextureOffset, mainTextureScale, doubleSided, floats, vectors)");
        }
    }
    return m;
}

namespace {
std::shared_ptr<Asset> LoadMaterial(const std::string& name) {
    // Built-in names are answered before any file is looked for, so a content file of the same
    // name is never read.
    if (name == "Default") return Material::Default()->Clone();
    if (name == "Unlit" || name == "Sky") {
        auto m = std::make_shared<Material>();
        m->shader = name == "Unlit" ? ShaderKind::Unlit : ShaderKind::Sky;
        return m;
    }
    std::string rel = name;
    // "materials/grass" becomes "materials/grass.json", and a name that already ends so is kept.
    // The length test comes first because size() - 5 would wrap round on a shorter name.
    if (rel.size() < 5 || rel.compare(rel.size() - 5, 5, ".json") != 0) rel += ".json";
    std::string text;
    // An unreadable file gives null without a log line here; only a file that was read but is
    // malformed is logged below.
    if (!Paths::ReadFile(Paths::ContentFile(rel), text)) return nullptr;
    std::string error;
    auto m = Material::Parse(text, "content/" + rel, error);
    if (!m) Log::Error("Material '" + name + "': " + error);
    return m;
}
// The comma expression registers the loader during static initialisation and gives the constant
// its value.
const bool kLoader = (Assets::RegisterLoader(typeid(Material), LoadMaterial), true);
} // namespace

ENGINE_REGISTER_TYPE(Material, Asset) {
    type.field("shader", &Material::shader)
        .field("color", &Material::color)
        .field("mainTexture", &Material::mainTexture)
        .field("mainTextureOffset", &Material::mainTextureOffset)
        .field("mainTextureScale", &Material::mainTextureScale)
        .field("doubleSided", &Material::doubleSided)
        .method("SetFloat", &Material::SetFloat)
        .method("SetColor", &Material::SetColor)
        .method("SetVector", &Material::SetVector)
        .method("SetTextureOffset", &Material::SetTextureOffset);
}

} // namespace engine
