/*
 * Turns a route's named sky and scenery into scene JSON objects placed along the line, and builds
 * cuttings and river bridges from their own feature entries. Emit reads the settings document,
 * looks each name up in its table, then appends sky objects and lamps, ground tiles and scattered
 * models in that order. Cutting and Bridge don't use the settings; they need only the feature and
 * the line. Bad input comes back as false with a message in the error string, while Emit leaves
 * out a model that ModelExists does not find.
 */
#include "levelrun/LevelSetting.h"

#include "engine/core/Paths.h"
#include "levelrun/RouteJson.h"

#include <cmath>

using engine::Vector3;
using route::json;

namespace LevelSetting {

namespace {

constexpr const char* kSettings = "levels/settings.json";

// On success both "scenery" and "skies" are present and are objects, which lets Emit index them
// without checking again.
bool ReadSettings(json& out, std::string& error) {
    std::string text;
    if (!engine::Paths::ReadFile(engine::Paths::ContentFile(kSettings), text)) {
        error = std::string("the scenery and sky file ") + kSettings + " is missing from content";
        return false;
    }
    // The last argument turns parse exceptions off, so malformed text gives a discarded value that
    // the next test catches.
    out = json::parse(text, nullptr, false);
    if (out.is_discarded() || !out.is_object() || !out.contains("scenery") ||
        !out["scenery"].is_object() || !out.contains("skies") || !out["skies"].is_object()) {
        error =
            std::string(kSettings) + " must be {\"scenery\": {NAME: SET}, \"skies\": {NAME: SKY}}";
        return false;
    }
    return true;
}

// A named entry of the settings, or an error listing the names there are.
const json* Named(const json& table, const json& name, const char* what, std::string& error) {
    if (!name.is_string()) {
        error = std::string("field '") + what + "': expected the name of an entry of " + kSettings;
        return nullptr;
    }
    auto it = table.find(name.get<std::string>());
    if (it == table.end() || !it->is_object()) {
        std::string known;
        for (auto k = table.begin(); k != table.end(); ++k)
            known += (known.empty() ? "" : ", ") + k.key();
        error = std::string("field '") + what + "': no " + what + " named '" +
                name.get<std::string>() + "' in " + kSettings + " (known: " + known + ")";
        return nullptr;
    }
    // The pointer leads into the table itself, so the settings document must outlive every use of
    // it.
    return &*it;
}

// True means the spot must stay empty. Each range is widened by the margin at both ends, bounds
// excluded: with a range of 100 to 200 and a margin of 10, 95 is blocked and 90 is free.
bool Clear(const ClearRanges& clear, float s, float margin) {
    for (const auto& [a, b] : clear)
        if (s > a - margin && s < b + margin) return true;
    return false;
}

// A glow drawn over a model after dark: unlit, switched on by the night.
json NightGlow(const std::string& model) {
    json r = route::Renderer(model, "materials/glow");
    // A null result tells callers there is no glow to attach; they test for it before adding a
    // child.
    if (r.is_null()) return json();
    return json{
        {"name", "NightGlow"},
        {"components",
         json::array({std::move(r), json{{"type", "AmbienceFade"},
                                         {"fields", {{"condition", 1}, {"fadeTime", 0}}}}})}};
}

// The objects find each other by name through "ref" entries, so renaming one means changing the
// references too. A key left out of the sky entry takes the default given here.
json SkyObjects(const json& sky) {
    const auto num = [&](const char* k, float d) { return sky.value(k, d); };
    json ambient = sky.value("ambient", json::array({0.36, 0.38, 0.42}));
    // A colour of three numbers gets a fourth of 1; one that already has four passes unchanged.
    if (ambient.is_array() && ambient.size() == 3) ambient.push_back(1);
    json manager = json{
        {"name", "SkyManager"},
        {"components",
         json::array(
             {json{{"type", "skydomeScript2"},
                   {"fields",
                    {{"sunLight", json{{"ref", "Sun"}}},
                     {"SkyDome", json{{"ref", "SkyDome"}}},
                     {"JULIANDATE", num("day", 150)},
                     {"LATITUDE", num("latitude", 40)},
                     {"TIME", num("time", 10)},
                     {"m_fTurbidity", num("turbidity", 2)},
                     {"cloudTint", num("clouds", 1)}}}},
              json{{"type", "TimeOfDay"},
                   {"fields",
                    {{"sky", json{{"ref", "SkyManager"}}},
                     {"sunrise", num("sunrise", 6)},
                     {"sunset", num("sunset", 20)},
                     {"weather", sky.value("weather", 0)}}}},
              json{{"type", "LevelAmbience"},
                   {"fields", {{"ambientLight", ambient}, {"fogDensity", num("fog", 0.002f)}}}}})}};
    json sun =
        json{{"name", "Sun"},
             {"components", json::array({json{{"type", "Light"}, {"fields", {{"intensity", 1.0}}}},
                                         json{{"type", "Sun"},
                                              {"fields",
                                               {{"mainManager", json{{"ref", "SkyManager"}}},
                                                {"domeRadius", 800}}}}})}};
    json dome =
        json{{"name", "SkyDome"},
             {"components",
              json::array(
                  {json{{"type", "MeshRenderer"},
                        {"fields",
                         {{"mesh", "models/skydome"}, {"material", "Sky"}, {"cullable", false}}}},
                   json{{"type", "SkyDomeFollow"}}})}};
    return json::array({std::move(manager), std::move(sun), std::move(dome)});
}

} // namespace

bool HasScenery(const json& r) {
    return r.contains("scenery") && r["scenery"].is_string();
}

bool Emit(const json& r, const LevelBuilder::Line& line, const ClearRanges& clear,
          std::string& error, json& objects) {
    // Presence alone counts here, unlike in HasScenery, so a "scenery" that is not a string
    // reaches Named and is reported instead of being ignored.
    const bool scenery = r.contains("scenery"), sky = r.contains("sky");
    if (!scenery && !sky) return true;
    // Owns the data that the sky and scenery pointers below refer to, so it has to live until the
    // end of the function.
    json settings;
    if (!ReadSettings(settings, error)) return false;

    if (sky) {
        const json* s = Named(settings["skies"], r["sky"], "sky", error);
        if (!s) return false;
        // These are appended before the scenery name is checked, so a false return can leave sky
        // objects in the list.
        for (json& o : SkyObjects(*s))
            objects.push_back(std::move(o));
        // Lamps along the line after dark, on the right (platforms stand on the left).
        const float every = s->value("lamps", 0.0f);
        // The default of 0 means no lamps. The lower limit of 20 also keeps the loop's step
        // positive, so it ends.
        if (every >= 20 && route::ModelExists("models/lamp_post")) {
            json lamps = json{{"name", "Lamps"}, {"children", json::array()}};
            // Made once and copied: a copy costs less than building the same value again.
            const json post = route::Renderer("models/lamp_post");
            const json glow = NightGlow("models/lamp_glow");
            int i = 0;
            // The counter advances for skipped places too, so a name follows its slot: with a
            // spacing of 40, a blocked place at 100 leaves out Lamp1 and the lamp at 140 is still
            // Lamp2.
            for (float d = 60; d < line.length() - 20; d += every, ++i) {
                if (Clear(clear, d, 10)) continue;
                json lamp =
                    route::Placed("Lamp" + std::to_string(i), line.At(d), {5.5f, 0, 0}, 180);
                lamp["components"].push_back(post);
                if (!glow.is_null()) lamp["children"].push_back(glow);
                lamps["children"].push_back(std::move(lamp));
            }
            objects.push_back(std::move(lamps));
        }
    }
    if (!scenery) return true;
    const json* set = Named(settings["scenery"], r["scenery"], "scenery", error);
    if (!set) return false;

    // Ground tiles 500 m across and up to 300 m along the line, a little below the rails and
    // sloping with it (a flat tile on a grade would cover the track's ballast and sleepers).
    const std::string ground = set->value("ground", std::string("models/terrain_tile"));
    json tiles = json{{"name", "Ground"}, {"children", json::array()}};
    if (route::ModelExists(ground)) {
        const json renderer = route::Renderer(ground);
        int i = 0;
        // Spans of at most 250 m with 50 m of overlap, carried on 150 m past both ends so the
        // ground does not stop where the line does.
        for (const LevelBuilder::Line::GroundSpan& g : line.GroundSpans(250, 50, 150)) {
            json tile = route::GroundTile("Tile" + std::to_string(i++), line, g);
            tile["components"].push_back(renderer);
            tiles["children"].push_back(std::move(tile));
        }
    }
    objects.push_back(std::move(tiles));

    json group = json{{"name", "Scenery"}, {"children", json::array()}};
    const json models = set->value("models", json::array());
    int n = 0;
    for (size_t m = 0; m < models.size(); ++m) {
        const json& e = models[m];
        if (!e.is_object() || !e.contains("model") || !e["model"].is_string()) {
            error = std::string(kSettings) + ": scenery '" + r["scenery"].get<std::string>() +
                    "' models[" + std::to_string(m) + "]: expected {\"model\": name, \"every\": m}";
            return false;
        }
        const std::string model = e["model"].get<std::string>();
        // The floor of 5 m keeps the placing loop moving forward even if the settings give zero or
        // a negative spacing.
        const float every = std::max(5.0f, e.value("every", 60.0f));
        const float side = e.value("side", 25.0f), spread = e.value("spread", 20.0f);
        const float lift = e.value("lift", 0.0f);
        // A negative side means left only: -25 gives a sign of -1 and a distance of 25. With
        // oneSide and a positive side, all stand on the right.
        const bool oneSide = e.value("oneSide", false) || side < 0;
        // Line-side pieces (poles, fences) stand evenly spaced and square to the line.
        const bool along = e.value("along", false);
        // Skipping a model does not shift the others, because their positions depend on their own
        // index m and not on how many were placed.
        if (!route::ModelExists(model)) continue;
        const json renderer = route::Renderer(model);
        const std::string night = e.value("night", std::string());
        const json glow = night.empty() ? json() : NightGlow(night);
        // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole name is
        // kept.
        const std::string stem = model.substr(model.find_last_of('/') + 1);
        int i = 0;
        // Start each model at its own offset so the sets do not line up.
        for (float s = every * (0.3f + 0.17f * static_cast<float>(m)); s <= line.length();
             s += every, ++i) {
            // Reach is the furthest a model can stand from the line. Sets reaching 80 m or more
            // ignore the clear ranges; the defaults reach 25 + 20 = 45 and respect them.
            const float reach = std::fabs(side) + spread;
            if (reach < 80 && Clear(clear, s, 15)) continue;
            const float sign = oneSide ? (side < 0 ? -1.0f : 1.0f) : (i % 2 == 0 ? 1.0f : -1.0f);
            // A fixed scatter (the same level looks the same every time).
            const float jitter = std::fmod(static_cast<float>(i * 37 + m * 11) * 0.618f, 1.0f);
            // For i = 1, m = 0, 37 * 0.618 = 22.866 leaves a jitter of 0.866. With the default
            // side and spread x is -(25 + 20 * 0.866) = -42.3, and at a spacing of 60 the model
            // moves 8.8 m further along. The sideways scatter applies to "along" pieces too, so a
            // straight row needs a spread of 0.
            const float x = sign * (std::fabs(side) + spread * jitter);
            json o = route::Placed(
                stem + std::to_string(n++), line.At(along ? s : s + (jitter - 0.5f) * every * 0.4f),
                {x, lift, 0}, along ? 0.0f : (sign > 0 ? 90.0f * jitter : -90.0f * jitter));
            if (e.contains("scale")) o["scale"] = e["scale"];
            o["components"].push_back(renderer);
            if (!glow.is_null()) o["children"].push_back(glow);
            group["children"].push_back(std::move(o));
        }
    }
    objects.push_back(std::move(group));
    return true;
}

bool Cutting(const json& f, const LevelBuilder::Line& line, std::string& error, json& out) {
    const float from = f.value("from", 0.0f), to = f.value("to", 0.0f);
    // Both fields default to 0, so leaving out 'to' fails here, while leaving out 'from' starts
    // the cutting at the beginning of the line.
    if (!(to > from) || from < 0 || to > line.length()) {
        error = "fields 'from' and 'to' must be distances on the line with 'to' beyond 'from'";
        return false;
    }
    const float gap = f.value("width", 7.0f);
    out = json{{"name", f.value("name", "Cutting" + std::to_string(static_cast<int>(from)))},
               {"children", json::array()}};
    int i = 0;
    // Bank pairs are centred 50 m in and then every 100 m: from 200 to 500 they stand at 250, 350
    // and 450. The extra metre absorbs rounding at the last one, and a stretch shorter than 99 m
    // gets none.
    for (float s = from + 50; s <= to - 50 + 1; s += 100, ++i)
        for (float sign : {1.0f, -1.0f}) {
            // Both sides use the same model, turned by 180 on the left so that the pair mirrors
            // across the track.
            json bank = route::Placed("Bank" + std::to_string(i) + (sign > 0 ? "R" : "L"),
                                      line.At(s), {sign * gap, -0.45f, 0}, sign > 0 ? 0 : 180);
            route::AddRenderer(bank, "models/cutting_bank");
            out["children"].push_back(std::move(bank));
        }
    return true;
}

bool Bridge(const json& f, const LevelBuilder::Line& line, std::string& error, json& out) {
    const float at = f.value("at", -1.0f);
    // A missing 'at' becomes -1 and is refused here; on a line shorter than 40 m no value passes.
    if (at < 20 || at > line.length() - 20) {
        error = "field 'at' must be at least 20 m from both ends of the line";
        return false;
    }
    // Width of the river along the line in metres. The water's scale divides it by 100, so 40
    // gives 0.4, just as the 6 across the line stands for 600 m.
    const float width = f.value("river", 40.0f);
    out = route::Placed(f.value("name", "Bridge" + std::to_string(static_cast<int>(at))),
                        line.At(at), {0, 0, 0});
    route::AddRenderer(out, "models/bridge");
    // The river runs across the line, 300 m each way, just above the ground tiles.
    json water = json{{"name", "River"},
                      {"position", json::array({0, -0.3f, 0})},
                      {"scale", json::array({6, 1, width / 100.0f})},
                      {"components", json::array()}};
    route::AddRenderer(water, "models/water_tile");
    // As a child of the bridge, the river takes its position and heading from the line at that
    // point.
    out["children"].push_back(std::move(water));
    return true;
}

} // namespace LevelSetting
