#pragma once
// Internal to the level builder's .cpp files: small helpers that write scene JSON for objects
// placed along a route's line. Includes nlohmann/json, so only the builder's own files use it.
#include "levelrun/LevelBuilder.h"

#include <nlohmann/json.hpp>

#include <string>

namespace route {

using json = nlohmann::json;

// Levels hold thousands of these small values: they are made directly, without the
// initializer-list form, which builds a pair array for every key before it makes the object.

/// [x, y, z], each element keeping its own number type (0 stays an integer).
template <typename X, typename Y, typename Z> json Vec3(X x, Y y, Z z) {
    json a(json::value_t::array);
    auto& v = a.get_ref<json::array_t&>();
    v.reserve(3);
    v.emplace_back(x);
    v.emplace_back(y);
    v.emplace_back(z);
    return a;
}

inline json Vec(const engine::Vector3& v) {
    return Vec3(v.x, v.y, v.z);
}

/// A model is drawn only when the content has it; a missing one is left out.
bool ModelExists(const std::string& name);

/// An object at pose `p` facing along the line, moved by `offset` (x right, y up, z ahead).
json Placed(const std::string& name, const LevelBuilder::Pose& p, const engine::Vector3& offset,
            float turn = 0);

/// A ground tile (a 100 m square model) laid under the line over span `g`, 500 m wide, a little
/// below the rails and sloping with the track there; the caller adds its renderer.
json GroundTile(const std::string& name, const LevelBuilder::Line& line,
                const LevelBuilder::Line::GroundSpan& g);

/// A MeshRenderer of `model` (with `material` unless empty); null json when the model is
/// missing.
json Renderer(const std::string& model, const std::string& material = "");

/// Adds a MeshRenderer of `model` to `object`'s components when the model exists.
void AddRenderer(json& object, const std::string& model, const std::string& material = "");

/// A trigger box `width` x `height` x `length` standing on its object's origin.
json TriggerBox(float width, float height, float length);

/// A solid box collider.
json SolidBox(const engine::Vector3& size, const engine::Vector3& center = {});

/// The position of world point `w` in the frame of an object at `origin` turned `heading`
/// degrees about +Y.
engine::Vector3 Local(const engine::Vector3& w, const engine::Vector3& origin, float heading);

/// Rails drawn along a polyline given in an object's local space, as children of `piece`.
void RailModels(json& piece, const std::vector<engine::Vector3>& points);

} // namespace route
