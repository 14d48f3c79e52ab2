#pragma once
// Scene loading by name or build index. A load requested during a frame happens at the end of
// that frame: the active scene is unloaded ("scene unloaded" listeners run), the new one is
// built from its content file, its objects wake, and "scene loaded" listeners run.
//
// The build list lives in content/scenes/build.json: {"scenes": [{"name": ..., "file": ...}]}.
// Files ending in ".scene.json" or ".prefab.json" are loaded directly; other extensions go
// through a registered source that turns the file into scene JSON text (the level builder
// registers one for route files).
#include "engine/core/JsonReader.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class GameObject;

struct SceneEntry {
    std::string name;
    std::string file; // relative to the content folder
};

/// Where the time of the last scene load went, in milliseconds of wall time on the main thread.
/// A load runs at the end of the frame that asked for it; the frame after it is the first that
/// updates and draws the new scene (starts, first draws), and is counted as part of getting the
/// scene on screen.
struct SceneLoadTiming {
    std::string scene;     ///< name of the scene loaded (empty before the first load)
    double build = 0;      ///< the scene file or generated document made into objects
    double unload = 0;     ///< the previous scene's objects destroyed
    double wake = 0;       ///< the new objects woken (awake, enable) and the loaded listeners
    double tidy = 0;       ///< unused models and pictures released, freed heap handed back
    double load = 0;       ///< the four above: the load itself
    double prepared = 0;   ///< the document made ahead (SceneManager::PrepareScene), not in `load`
    double firstFrame = 0; ///< the first frame after the load; 0 until it has run
};

class SceneManager {
  public:
    /// Requests a load; it happens at the end of the current frame (or of the next frame when
    /// called between frames).
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static bool loadPending();
    static Scene* GetActiveScene();
    /// The scene of objects that survive scene loads.
    static Scene* persistentScene();
    /// Active and persistent scenes, in that order (persistent last).
    static std::vector<Scene*> loadedScenes();
    static int sceneCountInBuildSettings();
    static const std::vector<SceneEntry>& buildList();
    static int BuildIndexOf(std::string_view name);
    /// Reads the build list from the content folder; false (with a log line) when malformed.
    static bool LoadBuildList();
    static void SetBuildList(std::vector<SceneEntry> list);

    using SceneListener = std::function<void(Scene*)>;
    static int AddSceneLoadedListener(SceneListener fn);
    static int AddSceneUnloadedListener(SceneListener fn);
    static void RemoveListener(int id);

    /// Turns a content file of another format into scene JSON text. Returns false with `error`
    /// set when the file is malformed.
    using SceneSource =
        std::function<bool(const std::string& path, std::string& jsonOut, std::string& error)>;
    static void RegisterSceneSource(std::string extension, SceneSource src);
    static const SceneSource* FindSceneSource(const std::string& path);
    /// The same, handing over the built document itself: no printing and parsing again of
    /// what the source has just built (a level is megabytes of JSON). The source bounds the
    /// nesting of what it builds. Found before a text source of the same extension.
    using SceneDocumentSource =
        std::function<bool(const std::string& path, nlohmann::json& docOut, std::string& error)>;
    static void RegisterSceneDocumentSource(std::string extension, SceneDocumentSource src);
    static const SceneDocumentSource* FindSceneDocumentSource(const std::string& path);

    /// Makes the document of a scene that a document source generates (a level) now, ahead of
    /// its load: while a loading screen shows; the assets its objects name are loaded and the
    /// prefab files it uses parsed with it.
    /// The next load of that scene takes it instead of
    /// making it again, so the load's `build` holds only the objects and `prepared` says how
    /// long the document took. One document is kept: preparing another scene, or loading any
    /// other scene, drops it. False (nothing kept) when the scene is not in the build list, is
    /// not generated, or its source fails; the load then makes it and reports the error itself.
    static bool PrepareScene(std::string_view name);
    /// For the scene loader: hands over the document prepared for `path` under the current
    /// content folder, with the milliseconds it took; false when there is none (any other
    /// prepared document is dropped).
    static bool TakePreparedDocument(const std::string& path, nlohmann::json& docOut,
                                     double& preparedMs);
    /// With the document: the prefab files it instantiates (nested ones too), read and parsed
    /// ahead, by content-relative path (files that did not read or parse are left out).
    static bool TakePreparedDocument(const std::string& path, nlohmann::json& docOut,
                                     double& preparedMs,
                                     std::map<std::string, nlohmann::json>& prefabsOut);

    /// The last load error (empty after a successful load).
    static const std::string& lastError();
    /// Timings of the last successful load (also written to the log as a debug line once its
    /// first frame has run).
    static const SceneLoadTiming& lastLoadTiming();
};

/// Loads scene and prefab files (JSON) into objects.
class SceneLoader {
  public:
    /// Builds the objects of a scene file into `scene` (not woken). On error returns false,
    /// leaves `scene` empty and sets `error` to one line naming the file, object and field.
    static bool LoadInto(Scene& scene, const std::string& contentRelPath, std::string& error);
    /// The same for text already read; `depthLimit` bounds how deeply its arrays and objects
    /// nest (see JsonReader).
    static bool LoadTextInto(Scene& scene, const std::string& text, const std::string& fileLabel,
                             std::string& error, int depthLimit = JsonReader::kDepthLimit);
    /// Instantiates a prefab file (content-relative path, e.g. "prefabs/Train.prefab.json") as a
    /// new root object of the active scene, awake if active. Null with a logged error on failure.
    static GameObject* InstantiatePrefab(const std::string& contentRelPath);
};

} // namespace engine
