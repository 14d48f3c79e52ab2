/*
 * Records requests to load a scene and keeps the tables a load draws on: the build list, the
 * listeners and the file sources. LoadScene only notes the wanted entry and builds no objects
 * itself. Names are looked up in the build list, so LoadBuildList or SetBuildList has to fill it
 * before a request can succeed. PrepareScene can generate a scene's document ahead of time into a
 * single static slot, which TakePreparedDocument empties whether or not it matches. Apart from
 * that slot, the state lives in World.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Asset.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/internal/World.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace engine {

// An unknown name is caught here rather than in the index overload, so that the message can name
// the scene instead of reporting index -1. A request already pending stays in place.
void SceneManager::LoadScene(std::string_view name) {
    auto& w = World::Get();
    int index = BuildIndexOf(name);
    if (index < 0) {
        w.lastLoadError = "LoadScene: scene '" + std::string(name) +
                          "' is not in the build list (content/scenes/build.json); add it there";
        Log::Error(w.lastLoadError);
        return;
    }
    LoadScene(index);
}

// Valid indices run from 0 to size - 1: with three scenes, 2 is accepted and 3 is refused. A
// refused call returns before touching the request fields, so an earlier valid request still
// stands.
void SceneManager::LoadScene(int buildIndex) {
    auto& w = World::Get();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(w.buildList.size())) {
        w.lastLoadError = "LoadScene: build index " + std::to_string(buildIndex) +
                          " is out of range (the build list has " +
                          std::to_string(w.buildList.size()) + " scenes)";
        Log::Error(w.lastLoadError);
        return;
    }
    // The last request of a frame wins, as a fader that loads over a pending load expects.
    w.loadRequested = true;
    w.requestedEntry = w.buildList[buildIndex];
    w.requestedIndex = buildIndex;
}

bool SceneManager::loadPending() {
    return World::Get().loadRequested;
}

Scene* SceneManager::GetActiveScene() {
    return World::Get().EnsureActiveScene();
}

// Built on the first call and reused after that. The scene has no place in the build list, hence
// buildIndex -1, the value BuildIndexOf gives for an unknown name.
Scene* SceneManager::persistentScene() {
    auto& w = World::Get();
    if (!w.persistent) {
        w.persistent = std::make_unique<Scene>();
        w.persistent->name = "DontDestroyOnLoad";
        w.persistent->buildIndex = -1;
        w.persistent->loaded_ = true;
    }
    return w.persistent.get();
}

// Unlike persistentScene, this creates nothing, so the result holds zero, one or two pointers.
// World keeps ownership of the scenes.
std::vector<Scene*> SceneManager::loadedScenes() {
    auto& w = World::Get();
    std::vector<Scene*> out;
    if (w.activeScene) out.push_back(w.activeScene.get());
    if (w.persistent) out.push_back(w.persistent.get());
    return out;
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(World::Get().buildList.size());
}

const std::vector<SceneEntry>& SceneManager::buildList() {
    return World::Get().buildList;
}

// Exact, case-sensitive search. If two entries share a name the first one wins, and the later one
// can be reached by index only.
int SceneManager::BuildIndexOf(std::string_view name) {
    const auto& list = World::Get().buildList;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

// All or nothing: the list is cleared at the start and again on a bad entry, so a false return
// leaves it empty, not partly filled or holding the previous entries. An empty "scenes" array is
// accepted and returns true.
bool SceneManager::LoadBuildList() {
    auto& w = World::Get();
    w.buildList.clear();
    const std::string path = Paths::ContentFile("scenes/build.json");
    std::string text;
    if (!Paths::ReadFile(path, text)) {
        Log::Warning("scenes/build.json: not found in " + Paths::content() +
                     "; no scenes can be loaded by name");
        return false;
    }
    nlohmann::json j;
    std::string why;
    if (!JsonReader::Parse(text, "scenes/build.json", j, why)) {
        Log::Error(why);
        return false;
    }
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        Log::Error("scenes/build.json: malformed; expected {\"scenes\": [{\"name\", \"file\"}]}");
        return false;
    }
    // Counts from 0 for the error message, so a bad second entry is reported as entry 1.
    int i = 0;
    for (const auto& e : j["scenes"]) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
            !e.contains("file") || !e["file"].is_string()) {
            Log::Error("scenes/build.json: entry " + std::to_string(i) +
                       " needs string fields \"name\" and \"file\"");
            w.buildList.clear();
            return false;
        }
        w.buildList.push_back({e["name"].get<std::string>(), e["file"].get<std::string>()});
        ++i;
    }
    return true;
}

void SceneManager::SetBuildList(std::vector<SceneEntry> list) {
    World::Get().buildList = std::move(list);
}

int SceneManager::AddSceneLoadedListener(SceneListener fn) {
    auto& w = World::Get();
    // Both kinds of listener draw ids from this one counter, so an id is in at most one of the two
    // maps and RemoveListener need not be told the kind.
    int id = w.nextListenerId++;
    w.loadedListeners[id] = std::move(fn);
    return id;
}

int SceneManager::AddSceneUnloadedListener(SceneListener fn) {
    auto& w = World::Get();
    int id = w.nextListenerId++;
    w.unloadedListeners[id] = std::move(fn);
    return id;
}

void SceneManager::RemoveListener(int id) {
    auto& w = World::Get();
    w.loadedListeners.erase(id);
    w.unloadedListeners.erase(id);
}

// Registering an extension again replaces its function in place. The position is kept, which
// matters because FindSceneSource takes the first match in registration order.
void SceneManager::RegisterSceneSource(std::string extension, SceneSource src) {
    auto& v = World::Get().sources;
    for (auto& [ext, fn] : v)
        if (ext == extension) {
            fn = std::move(src);
            return;
        }
    v.emplace_back(std::move(extension), std::move(src));
}

// Compares the end of the path, case-sensitively: for "levels/a.route" and ".route" the comparison
// starts at 14 - 6 = 8. The size test must come first, as the subtraction would wrap around for a
// path shorter than the extension. Of two overlapping extensions, such as ".json" and
// ".route.json", the one registered first wins. The pointer refers into the sources list, so do
// not hold it across a registration.
const SceneManager::SceneSource* SceneManager::FindSceneSource(const std::string& path) {
    for (auto& [ext, fn] : World::Get().sources)
        if (path.size() >= ext.size() &&
            path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
            return &fn;
    return nullptr;
}

// Kept in a list apart from the text sources, so one extension can have a source of each kind.
void SceneManager::RegisterSceneDocumentSource(std::string extension, SceneDocumentSource src) {
    auto& v = World::Get().documentSources;
    for (auto& [ext, fn] : v)
        if (ext == extension) {
            fn = std::move(src);
            return;
        }
    v.emplace_back(std::move(extension), std::move(src));
}

// Same suffix rule as FindSceneSource. Null is how PrepareScene learns that the scene's file is
// not generated.
const SceneManager::SceneDocumentSource*
SceneManager::FindSceneDocumentSource(const std::string& path) {
    for (auto& [ext, fn] : World::Get().documentSources)
        if (path.size() >= ext.size() &&
            path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
            return &fn;
    return nullptr;
}

namespace {
/// The document made by PrepareScene, waiting for its load.
struct PreparedDocument {
    // An empty `file` marks the slot as holding nothing. `content` is the content folder at the
    // time of preparing, since the same relative path under another folder may be a different
    // scene.
    std::string file, content;
    nlohmann::json doc;
    std::map<std::string, nlohmann::json> prefabs;
    double ms = 0;
};
// The one slot that PrepareScene fills and TakePreparedDocument drains. Nothing locks it, so both
// belong on the same thread.
PreparedDocument& Prepared() {
    static PreparedDocument p;
    return p;
}

/// Loads the assets the document's objects name (models, materials, pictures) into the asset
/// database, so building the objects finds them made: the fields of components and of prefab
/// overrides whose type is an asset and whose value is its name. Names that do not load are
/// left for the build, which reports them.
void LoadNamedAssets(const nlohmann::json& o) {
    if (!o.is_object()) return;
    auto load = [](const nlohmann::json& type, const nlohmann::json& field,
                   const nlohmann::json& value) {
        if (!type.is_string() || !field.is_string() || !value.is_string()) return;
        const TypeInfo* t = TypeRegistry::Find(type.get<std::string>());
        const FieldInfo* f = t ? t->FindField(field.get<std::string>()) : nullptr;
        // Unknown types and fields are passed over, and so are fields of other kinds: an ordinary
        // string value must not be taken for an asset name.
        if (!f || f->type.kind != ValueKind::Object) return;
        const std::string name = value.get<std::string>();
        if (std::string why; Paths::CheckRelative(name, why))
            Assets::Load(f->type.objectType, name);
    };
    if (auto c = o.find("components"); c != o.end() && c->is_array())
        for (const nlohmann::json& comp : *c)
            if (comp.is_object() && comp.contains("type") && comp.contains("fields") &&
                comp["fields"].is_object())
                for (auto& [field, value] : comp["fields"].items())
                    load(comp["type"], nlohmann::json(field), value);
    // Prefab overrides carry type, field and value side by side in each entry, whereas components
    // group their values under one type; both end in the same lambda.
    if (auto sets = o.find("set"); sets != o.end() && sets->is_array())
        for (const nlohmann::json& set : *sets)
            if (set.is_object() && set.contains("type") && set.contains("field") &&
                set.contains("value"))
                load(set["type"], set["field"], set["value"]);
    // Trying both keys on each node lets one recursion serve the document's top level and the
    // objects nested below it.
    for (const char* list : {"objects", "children"})
        if (auto c = o.find(list); c != o.end() && c->is_array())
            for (const nlohmann::json& child : *c)
                LoadNamedAssets(child);
}
} // namespace

/// Reads and parses the prefab files the objects instantiate, nested prefabs included, once
/// each. A file that does not read or parse is left for the build, which reports it.
void ParsePrefabs(const nlohmann::json& o, std::map<std::string, nlohmann::json>& prefabs) {
    if (!o.is_object()) return;
    if (auto p = o.find("prefab"); p != o.end() && p->is_string()) {
        const std::string path = p->get<std::string>();
        std::string text, why;
        // The map is checked first, so a prefab that has already parsed is not read again however
        // many objects use it. The path must pass the relative check before the disk is touched.
        if (!prefabs.count(path) && Paths::CheckRelative(path, why) &&
            Paths::ReadFile(Paths::ContentFile(path), text)) {
            nlohmann::json parsed;
            if (JsonReader::Parse(text, path, parsed, why)) {
                // Has to come before the move below, after which `parsed` no longer holds the
                // document.
                ParsePrefabs(parsed, prefabs);
                prefabs.emplace(path, std::move(parsed));
            }
        }
    }
    for (const char* list : {"objects", "children"})
        if (auto c = o.find(list); c != o.end() && c->is_array())
            for (const nlohmann::json& child : *c)
                ParsePrefabs(child, prefabs);
}

// The slot is emptied before anything can fail and `file` is filled in only after the source has
// succeeded, so every false return leaves a slot that TakePreparedDocument will not match.
bool SceneManager::PrepareScene(std::string_view name) {
    PreparedDocument& p = Prepared();
    p = PreparedDocument{};
    const int index = BuildIndexOf(name);
    if (index < 0) return false;
    const std::string file = World::Get().buildList[index].file;
    const SceneDocumentSource* src = FindSceneDocumentSource(file);
    if (!src) return false;
    // The clock spans the source, the asset loading and the prefab parsing, so all three count
    // towards the prepared time.
    const auto start = std::chrono::steady_clock::now();
    nlohmann::json doc;
    std::string error;
    if (!(*src)(file, doc, error)) return false;
    LoadNamedAssets(doc);
    ParsePrefabs(doc, p.prefabs);
    p.file = file;
    p.content = Paths::content();
    p.doc = std::move(doc);
    p.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return true;
}

// Hands a document over at most once, by moving it out. With "a.route" prepared, asking for
// "b.route" returns false and resets the slot, so asking for "a.route" afterwards fails too. On
// false the output arguments are left untouched.
bool SceneManager::TakePreparedDocument(const std::string& path, nlohmann::json& docOut,
                                        double& preparedMs,
                                        std::map<std::string, nlohmann::json>& prefabsOut) {
    PreparedDocument& p = Prepared();
    const bool match = !p.file.empty() && p.file == path && p.content == Paths::content();
    if (match) {
        docOut = std::move(p.doc);
        preparedMs = p.ms;
        prefabsOut = std::move(p.prefabs);
    }
    p = PreparedDocument{};
    return match;
}

// For callers with no use for the parsed prefabs. They still leave the slot and are destroyed
// here, so a second call cannot fetch them.
bool SceneManager::TakePreparedDocument(const std::string& path, nlohmann::json& docOut,
                                        double& preparedMs) {
    std::map<std::string, nlohmann::json> prefabs;
    return TakePreparedDocument(path, docOut, preparedMs, prefabs);
}

const std::string& SceneManager::lastError() {
    return World::Get().lastLoadError;
}

const SceneLoadTiming& SceneManager::lastLoadTiming() {
    return World::Get().loadTiming;
}

} // namespace engine
