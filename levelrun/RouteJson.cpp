/*
 * Makes the JSON building blocks of a route: placed objects, ground tiles, colliders, renderers
 * and rails. Angles are worked out in radians but written in degrees. Models that cannot be loaded
 * are left out by AddRenderer and RailModels, so an object can exist without its drawn part. Local
 * turns a world position into the frame of a feature, the reverse of the offset that Placed
 * applies.
 */
#include "levelrun/RouteJson.h"

#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"

#include <cmath>

namespace route {

namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;
}

bool ModelExists(const std::string& name) {
    // If no "Mesh" type is registered, every model counts as missing.
    const engine::TypeInfo* mesh = engine::TypeRegistry::Find("Mesh");
    return mesh && engine::Assets::Load(mesh->id, name) != nullptr;
}

json Placed(const std::string& name, const LevelBuilder::Pose& p, const engine::Vector3& offset,
            float turn) {
    // The x and z offsets follow the pose's right and forward directions, while y is always
    // straight up.
    const engine::Vector3 pos = p.position + p.right() * offset.x +
                                engine::Vector3(0, offset.y, 0) + p.forward() * offset.z;
    json o(json::value_t::object);
    auto& m = o.get_ref<json::object_t&>();
    m.emplace("name", name);
    m.emplace("position", Vec(pos));
    m.emplace("euler", Vec3(0, p.heading + turn, 0));
    m.emplace("components", json::array());
    m.emplace("children", json::array());
    return o;
}

json GroundTile(const std::string& name, const LevelBuilder::Line& line,
                const LevelBuilder::Line::GroundSpan& g) {
    LevelBuilder::Pose p = line.At(g.s);
    // The tile lies at `g.s` but takes its heading from `g.facing`, which may be another point on
    // the line.
    p.heading = line.At(g.facing).heading;
    json tile = Placed(name, p, {0, -0.45f, 0});
    // Nose up on a rising grade (a positive turn about x points +z down).
    tile["euler"][0] = -std::atan(g.grade) / kDeg;
    // The z scale is the length in hundreds of metres, so a 250 m span gets 2.5.
    tile["scale"] = json::array({5, 1, g.length / 100.0f});
    return tile;
}

json Renderer(const std::string& model, const std::string& material) {
    // Null means there is nothing to draw. Callers must test for it before adding the result to
    // "components", as AddRenderer does.
    if (!ModelExists(model)) return json();
    json fields(json::value_t::object);
    fields.get_ref<json::object_t&>().emplace("mesh", model);
    if (!material.empty()) fields.get_ref<json::object_t&>().emplace("material", material);
    json r(json::value_t::object);
    auto& m = r.get_ref<json::object_t&>();
    m.emplace("type", "MeshRenderer");
    m.emplace("fields", std::move(fields));
    return r;
}

void AddRenderer(json& object, const std::string& model, const std::string& material) {
    json r = Renderer(model, material);
    if (!r.is_null()) object["components"].push_back(std::move(r));
}

json TriggerBox(float width, float height, float length) {
    return json{{"type", "BoxCollider"},
                {"fields",
                 {{"isTrigger", true},
                  {"center", json::array({0, height * 0.5f, 0})},
                  {"size", json::array({width, height, length})}}}};
}

json SolidBox(const engine::Vector3& size, const engine::Vector3& center) {
    return json{{"type", "BoxCollider"},
                {"fields", {{"size", Vec(size)}, {"center", Vec(center)}}}};
}

engine::Vector3 Local(const engine::Vector3& w, const engine::Vector3& origin, float heading) {
    // With the origin heading 90°, a point 10 m further along +x comes out as z = 10, straight
    // ahead in the local frame.
    const float h = -heading * kDeg;
    const engine::Vector3 d = w - origin;
    // Inverse of a turn by `heading` about +Y (0 faces +Z, positive turns towards +X).
    return {d.x * std::cos(h) + d.z * std::sin(h), d.y, -d.x * std::sin(h) + d.z * std::cos(h)};
}

void RailModels(json& piece, const std::vector<engine::Vector3>& points) {
    // Checked once here, so Renderer below does not put a null into the components.
    if (!ModelExists("models/track_straight")) return;
    // The rail model runs 10 m along +Z from its origin.
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const engine::Vector3 d = points[k + 1] - points[k];
        // The pitch is taken from the rise over this horizontal length and negated, as in
        // GroundTile, so a climbing piece points its nose up. A 12.5 m segment gets a z scale of
        // 1.25.
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        piece["children"].push_back(json{
            {"name", "Rails"},
            {"position", Vec(points[k])},
            {"euler", json::array({-std::atan2(d.y, flat) / kDeg, std::atan2(d.x, d.z) / kDeg, 0})},
            {"scale", json::array({1, 1, d.magnitude() / 10.0f})},
            {"components", json::array({Renderer("models/track_straight")})}});
    }
}

} // namespace route
