#include "engine/render/Renderer.h"

#include "engine/core/Asset.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTiming.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/CloudNoise.h"
#include "engine/render/DebugPanel.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Mipmaps.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"
#include "engine/render/meshes/ModelLibrary.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Shaders: the files of engine/render/shaders, embedded at build time. The dialect's #version
// line and default precision are prepended; world shaders also get common.glsl (lighting, fog).

namespace {

using namespace shaders;
const char* kLitVS = lit_vert;
const char* kLitFS = lit_frag;
const char* kSkyVS = sky_vert;
const char* kSkyFS = sky_frag;
const char* kSkyClearVS = skyclear_vert;
const char* kSkyClearFS = skyclear_frag;
const char* kWorldVS = world_vert;
const char* kWorldFS = world_frag;
const char* kUiVS = ui_vert;
const char* kUiFS = ui_frag;
const char* kBlobVS = blob_vert;
const char* kBlobFS = blob_frag;

/// Whether a shader body uses the shared lighting and fog code.
bool NeedsCommon(const char* body) {
    return body == kLitVS || body == kLitFS || body == kWorldVS || body == kWorldFS ||
           body == kBlobVS || body == kBlobFS;
}

std::string Versioned(const char* body, bool fragment, ShaderDialect d, const char* defines = "") {
    std::string s = d == ShaderDialect::ES30 ? "#version 300 es\n" : "#version 330 core\n";
    s += defines;
    s += fragment ? "precision highp float;\nprecision highp int;\n" : "precision highp float;\n";
    if (NeedsCommon(body)) s += common_glsl;
    s += body;
    return s;
}

// ---------------------------------------------------------------------------------------------
// GL objects

// GPU copies remember the context generation they were made in: after the renderer closes
// and opens again (a new context), older copies are stale names and are made again.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    bool plain = false; // every vertex's surface is Plain (glowing or not): no detail pattern
    int generation = 0;
    ~GpuMesh();
};
struct GpuTexture {
    GLuint id = 0;
    int generation = 0;
    ~GpuTexture();
};

struct Program {
    GLuint id = 0;
    std::map<std::string, GLint, std::less<>> locs;
    GLint Loc(std::string_view n) {
        auto it = locs.find(n);
        if (it != locs.end()) return it->second;
        GLint l = glGetUniformLocation(id, std::string(n).c_str());
        locs.emplace(std::string(n), l);
        return l;
    }
};

struct DrawItem {
    int queue; // 0 sky, 1 opaque, 2 transparent
    // Sort keys that keep state changes few; creation ids rather than addresses, so the order
    // (and so which of two coplanar faces wins) is the same on every run.
    uint64_t texture, material, mesh, renderer;
    const Material* mat;
    const Mesh* meshPtr;
    float dist;
    MeshRenderer* r;
    bool ground; // wide and flat: drawn after the other opaque meshes
};

/// Per-instance attributes: model matrix then normal matrix, column by column.
struct InstanceData {
    float model[16];
    float normal[9];
};
constexpr GLsizei kInstanceStride = sizeof(InstanceData);
constexpr int kSkyCols = 8, kSkyRows = 32;
/// Soft shadows are drawn for objects nearer than this (metres): further off they are a few
/// pixels, lost in the fog.
constexpr float kBlobDistance = 220.0f;
constexpr int kDetailLayers = 8;

struct Overlay {
    int id, order;
    std::function<void()> fn;
};

struct Run {
    size_t start, count;
    int queue;
    float nearest;
    bool ground;
};

struct WorldPass {
    int id;
    std::function<void(Camera&)> fn;
};

struct WorldBatch {
    const Texture* texture;
    int first, count;
    int textureHeight; // the texture's height when the batch was queued
};

struct State {
    bool open = false;
    int generation = 0;
    ShaderDialect dialect = ShaderDialect::GL33;
    Program lit, litPlain, litTex, sky, sunDisc, skyClear, ui, world, blob;
    GLuint blobVao = 0, blobVbo = 0;
    std::vector<InstanceData> blobs; // this camera's soft shadows
    GLuint detail = 0;               // the detail patterns, one layer per Surface
    GLuint clouds = 0;               // the sky's cloud picture (CloudNoise)
    GLuint worldVao = 0, worldVbo = 0;
    std::vector<WorldVertex> worldVerts;
    std::vector<WorldBatch> worldBatches;
    std::vector<WorldPass> worldPasses;
    GLuint fullscreenVao = 0, fullscreenVbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint instanceVbo = 0;
    std::vector<InstanceData> instances;
    GLuint white = 0;
    RenderStats stats;
    std::vector<Camera*> cameras;
    std::vector<DrawItem> items;
    std::vector<Run> runs;
    std::vector<Overlay> overlays;
    int nextOverlay = 1;
    int lastW = 0, lastH = 0;
    bool offscreenTarget = false;
    int surfaceW = 0, surfaceH = 0;
    bool usingFbo = false;
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    int fboW = 0, fboH = 0;
    bool overlaysShown = true;
    unsigned skipped = 0; // Renderer::Part bits left out (measuring only)
    // The previous frame's end: the next frame waits for it, so at most one frame is queued
    // behind the one being drawn (without a swap that throttles, a software rasteriser would
    // queue every frame and its buffers, and memory would grow by the frame).
    GLsync lastFrame = nullptr;
    // The 3D scene at a reduced resolution (render scale below 1), blitted up to the target.
    float viewScale = 1.0f;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    int passW = 0, passH = 0; // the size of the framebuffer the cameras draw into
    int shotW = 0, shotH = 0;
    // The shader warm-up (WarmUpSome): the next of its draws, kWarmUpDone when none is left.
    int warmNext = 0;
    bool warmMade = false;
    std::unique_ptr<Mesh> warmMesh; // one triangle, uploaded like every mesh (same layout)
    GLuint warmInstanceVbo = 0, warmVbos[3] = {}, warmBlobVao = 0, warmWorldVao = 0, warmUiVao = 0;
    std::vector<GLuint> warmTextures;
};
State& S() {
    // Never destroyed: GPU copies held by assets may be released during static destruction,
    // after this file's statics would otherwise be gone.
    static State* s = new State;
    return *s;
}

GpuMesh::~GpuMesh() {
    if (!S().open || generation != S().generation) return; // its context went with its objects
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
}
GpuTexture::~GpuTexture() {
    if (S().open && generation == S().generation) glDeleteTextures(1, &id);
}

bool Compile(Program& p, const char* vs, const char* fs, const char* name, std::string& error,
             const char* defines = "") {
    auto stage = [&](GLenum type, const char* body) -> GLuint {
        std::string src = Versioned(body, type == GL_FRAGMENT_SHADER, S().dialect, defines);
        GLuint sh = glCreateShader(type);
        const char* c = src.c_str();
        glShaderSource(sh, 1, &c, nullptr);
        glCompileShader(sh);
        GLint ok = 0;
        glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {0};
            glGetShaderInfoLog(sh, sizeof log, nullptr, log);
            error = std::string("shader '") + name + "' does not compile: " + log;
            glDeleteShader(sh);
            return 0;
        }
        return sh;
    };
    GLuint v = stage(GL_VERTEX_SHADER, vs);
    if (!v) return false;
    GLuint f = stage(GL_FRAGMENT_SHADER, fs);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("shader '") + name + "' does not link: " + log;
        return false;
    }
    return true;
}

GLuint MakeTexture(int w, int h, const uint8_t* data, bool single, bool repeat, bool bilinear) {
    GLuint id;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (single) {
        // Coverage-only images (the font atlas) read as white with that coverage as alpha.
        GLint swz[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swz[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swz[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swz[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swz[3]);
    }
    // Every level uploaded from here (not glGenerateMipmap): see Mipmaps.h.
    const GLenum internal = single ? GL_R8 : GL_RGBA8, format = single ? GL_RED : GL_RGBA;
    const int channels = single ? 1 : 4;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, data);
    std::vector<uint8_t> level[2];
    const uint8_t* src = data;
    for (int l = 1; w > 1 || h > 1; ++l) {
        std::vector<uint8_t>& next = level[l & 1];
        HalveImage(src, w, h, channels, next);
        w = std::max(1, w / 2), h = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, l, internal, w, h, 0, format, GL_UNSIGNED_BYTE, next.data());
        src = next.data();
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    bilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

/// The detail patterns as one array texture, layer N from content "textures/detail_N" (made by
/// tools/artgen). A missing or odd-sized picture leaves its layer mid grey (no pattern), with one
/// warning naming the file.
GLuint MakeDetailArray() {
    constexpr int kSize = 128;
    std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4 * kDetailLayers, 128);
    for (int l = 1; l < kDetailLayers; ++l) {
        std::string name = "textures/detail_" + std::to_string(l);
        auto t = Assets::Load<Texture>(name);
        if (!t || t->width != kSize || t->height != kSize || t->singleChannel ||
            t->pixels.size() < static_cast<size_t>(kSize) * kSize * 4) {
            Log::Warning("detail pattern '" + name + "' is missing or not " +
                         std::to_string(kSize) + " x " + std::to_string(kSize) +
                         " RGBA; regenerate it with tools/artgen (ninja ui_art)");
            continue;
        }
        std::memcpy(&px[static_cast<size_t>(l) * kSize * kSize * 4], t->pixels.data(),
                    static_cast<size_t>(kSize) * kSize * 4);
    }
    GLuint id;
    glGenTextures(1, &id);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSize, kSize, kDetailLayers, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, px.data());
    // The levels made here, layer by layer (see Mipmaps.h).
    std::vector<uint8_t> next, layer;
    for (int l = 1, size = kSize; size > 1; ++l) {
        const size_t in = static_cast<size_t>(size) * size * 4;
        next.clear();
        for (int k = 0; k < kDetailLayers; ++k) {
            HalveImage(&px[k * in], size, size, 4, layer);
            next.insert(next.end(), layer.begin(), layer.end());
        }
        size /= 2;
        glTexImage3D(GL_TEXTURE_2D_ARRAY, l, GL_RGBA8, size, size, kDetailLayers, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, next.data());
        px.swap(next);
    }
    // Nearest texel of the nearest level: the patterns are fine noise, bricks and joints that
    // read the same unfiltered at about a texel per pixel, and a software rasteriser samples
    // them several times faster than bilinearly (the level still follows the distance).
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glActiveTexture(GL_TEXTURE0);
    return id;
}

GLuint TextureId(const Texture* t) {
    if (!t || t->width <= 0 || t->height <= 0) return S().white;
    if (t->gpu && t->gpuRevision == t->revision &&
        static_cast<GpuTexture*>(t->gpu.get())->generation == S().generation)
        return static_cast<GpuTexture*>(t->gpu.get())->id;
    // Textures are never const objects; the draw lists only reach them through const pointers.
    Texture& m = const_cast<Texture&>(*t);
    if (m.cpuCopyDropped && m.remakePixels) m.remakePixels(m);
    m.cpuCopyDropped = false;
    size_t need = static_cast<size_t>(t->width) * t->height * (t->singleChannel ? 1 : 4);
    if (t->pixels.size() < need) return S().white;
    auto g = std::make_shared<GpuTexture>();
    g->generation = S().generation;
    g->id =
        MakeTexture(t->width, t->height, t->pixels.data(), t->singleChannel,
                    t->wrapMode == TextureWrapMode::Repeat, t->filterMode == FilterMode::Bilinear);
    t->gpu = g;
    t->gpuRevision = t->revision;
    if (m.remakePixels) {
        // Only the GPU copy is kept (a font atlas: a megabyte each).
        std::vector<uint8_t>().swap(m.pixels);
        m.cpuCopyDropped = true;
    }
    return g->id;
}

/// Indices must stay inside the vertex list (a bad index would make the GPU read past the
/// buffer); a mesh that breaks this is not drawn, with one error per change.
bool Valid(const Mesh& m) {
    if (m.indices.size() % 3 != 0) return false;
    uint32_t n = static_cast<uint32_t>(m.vertices.size());
    for (uint32_t i : m.indices)
        if (i >= n) return false;
    return true;
}

GpuMesh* Upload(const Mesh& cm) {
    if (cm.gpu && cm.gpuRevision == cm.revision &&
        static_cast<GpuMesh*>(cm.gpu.get())->generation == S().generation)
        return static_cast<GpuMesh*>(cm.gpu.get());
    // Meshes are never const objects; the draw lists only reach them through const pointers.
    Mesh& m = const_cast<Mesh&>(cm);
    if (m.cpuCopyDropped && m.vertices.empty() && m.indices.empty()) {
        // Only the old context's copy existed: the library makes the model again.
        if (auto again = ModelLibrary::Build(m.name)) {
            m.vertices = std::move(again->vertices);
            m.indices = std::move(again->indices);
        }
    }
    m.cpuCopyDropped = false;
    auto g = std::make_shared<GpuMesh>();
    g->generation = S().generation;
    if (!Valid(m)) {
        Log::Error(
            "Mesh '" + m.name + "': an index points past its " + std::to_string(m.vertices.size()) +
            " vertices (or the index count is not a multiple of 3); it is not drawn until fixed");
        m.gpu = g; // count 0: draws nothing
        m.gpuRevision = m.revision;
        return g.get();
    }
    glGenVertexArrays(1, &g->vao);
    glGenBuffers(1, &g->vbo);
    glGenBuffers(1, &g->ibo);
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)),
                 m.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * 4),
                 m.indices.data(), GL_STATIC_DRAW);
    GLsizei st = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, st, (void*)offsetof(Vertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, (void*)offsetof(Vertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, st, (void*)offsetof(Vertex, uv));
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 1, GL_FLOAT, GL_FALSE, st, (void*)offsetof(Vertex, surface));
    // Instance attributes start out pointing at the instance buffer, so a plain draw (the sky)
    // never reads an attribute without a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, S().instanceVbo);
    for (GLuint a = 4; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
        glVertexAttribPointer(a, a < 8 ? 4 : 3, GL_FLOAT, GL_FALSE, kInstanceStride, nullptr);
    }
    glBindVertexArray(0);
    g->count = static_cast<GLsizei>(m.indices.size());
    g->plain = std::all_of(m.vertices.begin(), m.vertices.end(), [](const Vertex& v) {
        return v.surface == static_cast<float>(Surface::Plain) || v.surface == kSurfaceGlow;
    });
    m.gpu = g;
    m.gpuRevision = m.revision;
    if (m.dropCpuCopyAfterUpload) {
        // The GPU holds its own copy; a generated model is made again if ever needed.
        std::vector<Vertex>().swap(m.vertices);
        std::vector<uint32_t>().swap(m.indices);
        m.cpuCopyDropped = true;
    }
    return g.get();
}

/// Inverse transpose of the upper 3x3 (normals under non-uniform scale), column-major.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // Cofactor matrix / det is the inverse transpose.
    float cof[3][3] = {{A, B, C},
                       {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                       {b * f - c * e, -(a * f - c * d), a * e - b * d}};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            out[col * 3 + row] = cof[row][col] * inv;
}

void SetVec4(Program& p, const char* n, const Vector4& v) {
    glUniform4f(p.Loc(n), v.x, v.y, v.z, v.w);
}

// Opaque first (near runs first, so hidden pixels fail the depth test early), then the sky
// where nothing was drawn, then transparent surfaces far to near.
int QueueOf(const Material& m) {
    if (m.shader == ShaderKind::Sky) return 1;
    return m.transparent() ? 2 : 0;
}

struct SceneLighting;
void ApplyLighting(const SceneLighting& light, Program& p, const Vector3& eye);

void DrawWorldPasses(Camera& cam, const Matrix4x4& vp, const Vector3& eye,
                     const SceneLighting& light) {
    State& s = S();
    if (s.worldPasses.empty()) return;
    s.worldVerts.clear();
    s.worldBatches.clear();
    for (auto& p : s.worldPasses)
        p.fn(cam);
    if (s.worldVerts.empty()) return;
    // A font atlas grows (a first fallback character) while a pass lays out its texts: quads
    // queued before that hold texture rows of the shorter atlas.
    for (WorldBatch& b : s.worldBatches)
        FollowGrownAtlas(b.texture, b.textureHeight, s.worldVerts.data() + b.first, b.count);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.world.id);
    glUniformMatrix4fv(s.world.Loc("uViewProj"), 1, GL_FALSE, vp.m);
    ApplyLighting(light, s.world, eye);
    glUniform1i(s.world.Loc("uTex"), 0);
    glBindVertexArray(s.worldVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.worldVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(s.worldVerts.size() * sizeof(WorldVertex)),
                 s.worldVerts.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const WorldBatch& b : s.worldBatches) {
        glBindTexture(GL_TEXTURE_2D, TextureId(b.texture));
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++s.stats.drawCalls;
    }
}

// ---- The camera pass: gather what the camera sees, sort it into runs, draw the runs. ----

/// The scene's lighting and fog for one camera, worked out once and set on every world program
/// through Apply (the only place these uniforms are written).
struct SceneLighting {
    Vector3 sunDir{0.3f, 0.8f, -0.5f}; // towards the sun
    Color sunColor{0.9f, 0.88f, 0.8f, 1};
    Color skyAmbient, groundAmbient;
    float night = 0;
    int fogMode = 0;
    Color fogColor;

    static SceneLighting Current() {
        SceneLighting l;
        Light* sun = Light::sun();
        if (sun && sun->enabled()) {
            l.sunDir = -sun->transform()->forward();
            l.sunColor = sun->color * sun->intensity;
        }
        l.sunDir = l.sunDir.normalized();
        // Daylight from the sun's strength: the Sun component dims and reddens the light as it
        // sets and turns it black below the horizon.
        float sunLum = 0.3f * l.sunColor.r + 0.5f * l.sunColor.g + 0.2f * l.sunColor.b;
        float day = std::clamp(sunLum * 2.2f, 0.0f, 1.0f);
        if (l.sunDir.y < 0) day *= std::clamp(1.0f + l.sunDir.y * 6.0f, 0.0f, 1.0f);
        l.night = 1.0f - day;
        // Once the sun is gone, a faint blue moonlight from high up keeps shapes readable (the
        // Sun component itself turns its light black below the horizon).
        if (day < 0.08f) {
            float moon = (0.08f - day) / 0.08f;
            l.sunDir = Vector3{-0.35f, 0.8f, 0.45f}.normalized();
            l.sunColor = Color{0.16f, 0.19f, 0.28f, 1} * moon + l.sunColor * (1.0f - moon);
        }
        // Ambient: the level's ambient light (levels set a darker, bluer one for dusk and night)
        // tinted towards the sky overhead, and a darker, warmer share bounced from the ground.
        Color amb = RenderSettings::ambientLight;
        Color sky = RenderSettings::skyColor;
        float skyMax = std::max({sky.r, sky.g, sky.b, 0.001f});
        Color skyTint{sky.r / skyMax, sky.g / skyMax, sky.b / skyMax, 1};
        l.skyAmbient = {amb.r * (0.9f + 0.5f * skyTint.r), amb.g * (0.9f + 0.5f * skyTint.g),
                        amb.b * (0.9f + 0.5f * skyTint.b), 1};
        l.groundAmbient = {amb.r * 0.8f, amb.g * 0.78f, amb.b * 0.7f, 1};
        l.fogMode = RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) : 0;
        l.fogColor = RenderSettings::fogColor;
        return l;
    }

    void Apply(Program& p, const Vector3& eye) const {
        glUniform3f(p.Loc("uEye"), eye.x, eye.y, eye.z);
        glUniform3f(p.Loc("uSunDir"), sunDir.x, sunDir.y, sunDir.z);
        glUniform3f(p.Loc("uSunColor"), sunColor.r, sunColor.g, sunColor.b);
        glUniform3f(p.Loc("uSkyAmbient"), skyAmbient.r, skyAmbient.g, skyAmbient.b);
        glUniform3f(p.Loc("uGroundAmbient"), groundAmbient.r, groundAmbient.g, groundAmbient.b);
        glUniform1f(p.Loc("uNight"), night);
        glUniform1i(p.Loc("uFogMode"), fogMode);
        glUniform3f(p.Loc("uFogColor"), fogColor.r, fogColor.g, fogColor.b);
        glUniform3f(p.Loc("uFogParams"), RenderSettings::fogDensity,
                    RenderSettings::fogStartDistance, RenderSettings::fogEndDistance);
    }
};

/// Whether an opaque object gets a soft shadow on the ground: lit, standing up (not flat ground,
/// roads or rails) and not larger than a building (not hills, platforms or ground tiles).
bool CastsBlob(const MeshRenderer& r, const Mesh& mesh, const Material& mat) {
    if (mat.shader != ShaderKind::Lit || !r.cullable) return false;
    const Vector3 e = mesh.bounds.extents;
    Vector3 sc = r.transform()->lossyScale();
    float ex = e.x * std::fabs(sc.x), ey = e.y * std::fabs(sc.y), ez = e.z * std::fabs(sc.z);
    if (ey < 0.4f || ex < 0.12f || ez < 0.12f) return false;
    return ex * ez < 170.0f && std::max(ex, ez) < 16.0f;
}

void ApplyLighting(const SceneLighting& light, Program& p, const Vector3& eye) {
    light.Apply(p, eye);
}

/// Ground tiles, fields, water, roads: wide and low. Everything standing on them hides part
/// of them, so they are drawn after the rest of the opaque meshes, where the depth test
/// rejects the hidden part before it is shaded (a software rasteriser pays for every pixel
/// it shades, and a near tile under the camera would otherwise go first).
bool IsGround(const MeshRenderer& r, const Mesh& mesh) {
    const Vector3 e = mesh.bounds.extents;
    Vector3 sc = r.transform()->lossyScale();
    float ex = e.x * std::fabs(sc.x), ey = e.y * std::fabs(sc.y), ez = e.z * std::fabs(sc.z);
    return ey < 0.5f && std::max(ex, ez) >= 20.0f;
}

void GatherItems(Camera& cam, const Matrix4x4& vp, const Vector3& eye) {
    State& s = S();
    Frustum fr = Frustum::FromMatrix(vp);
    s.items.clear();
    s.blobs.clear();
    for (MeshRenderer* r : MeshRenderer::all()) {
        const Mesh* mesh = r->mesh.live();
        if (!mesh || (mesh->indices.empty() && !mesh->cpuCopyDropped)) continue;
        GameObject* go = r->gameObject();
        if (!(cam.cullingMask & (1 << (go->layer & 31)))) continue;
        const Material& mat = r->drawMaterial();
        int queue = QueueOf(mat);
        const Bounds bounds = r->bounds();
        if (queue != 1 && r->cullable && !fr.Intersects(bounds)) {
            ++s.stats.culledRenderers;
            continue;
        }
        ++s.stats.visibleRenderers;
        const float centreDist = Vector3::Distance(bounds.center, eye);
        // Opaque meshes go near to far by their box's nearest point: a long train beside the
        // camera is the nearest thing on screen although its middle may be further away than
        // the building behind it, and drawn first it hides what is behind before that is shaded.
        // Transparent ones blend back to front by their middles.
        float dist = queue == 0 ? std::sqrt(bounds.SqrDistance(eye)) : centreDist;
        uint64_t tex = mat.mainTexture ? mat.mainTexture->instanceId() : 0;
        s.items.push_back({queue, tex, mat.instanceId(), mesh->instanceId(), r->instanceId(), &mat,
                           mesh, dist, r, queue == 0 && IsGround(*r, *mesh)});
        if (queue == 0 && centreDist < kBlobDistance && CastsBlob(*r, *mesh, mat) &&
            Upload(*mesh)->count > 0) { // no shadow under a mesh that is refused
            // The footprint of the mesh's own box, on the plane of its lowest point, slightly
            // larger than the object and lifted off the ground against depth fighting.
            const Matrix4x4& m = r->localToWorld();
            const Bounds& b = mesh->bounds;
            Vector3 c = m.MultiplyPoint3x4({b.center.x, b.center.y - b.extents.y, b.center.z});
            Vector3 ax = m.MultiplyVector({b.extents.x * 1.25f + 0.3f, 0, 0});
            Vector3 az = m.MultiplyVector({0, 0, b.extents.z * 1.12f + 0.3f});
            ax.y = az.y = 0;
            c.y += 0.04f;
            InstanceData d{};
            float cols[16] = {ax.x, ax.y, ax.z, 0, 0,   1,   0,   0,
                              az.x, az.y, az.z, 0, c.x, c.y, c.z, 1};
            std::memcpy(d.model, cols, sizeof cols);
            s.blobs.push_back(d);
        }
    }
}

void SortIntoRuns() {
    State& s = S();
    std::sort(s.items.begin(), s.items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue == 2 && a.dist != b.dist) return a.dist > b.dist; // transparent: back to front
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.dist != b.dist) return a.dist < b.dist;
        return a.renderer < b.renderer;
    });
    // Instance data for the whole camera, in drawing order; runs of the same mesh and material
    // draw in one instanced call. The shadows follow the items in the same buffer.
    s.instances.resize(s.items.size() + s.blobs.size());
    for (size_t i = 0; i < s.items.size(); ++i) {
        const Matrix4x4& m = s.items[i].r->localToWorld();
        std::memcpy(s.instances[i].model, m.m, sizeof m.m);
        NormalMatrix(m, s.instances[i].normal);
    }
    std::copy(s.blobs.begin(), s.blobs.end(),
              s.instances.begin() + static_cast<long>(s.items.size()));
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(s.instances.size() * sizeof(InstanceData)),
                 s.instances.data(), GL_STREAM_DRAW);
    // Runs: consecutive items of one mesh and material (sky items alone). Opaque runs go near
    // to far by their nearest item; the others keep their order.
    s.runs.clear();
    for (size_t i = 0; i < s.items.size();) {
        const DrawItem& it = s.items[i];
        size_t n = 1;
        if (it.queue != 1)
            while (i + n < s.items.size() && s.items[i + n].mat == it.mat &&
                   s.items[i + n].meshPtr == it.meshPtr && s.items[i + n].queue == it.queue)
                ++n;
        s.runs.push_back({i, n, it.queue, it.dist, it.ground});
        i += n;
    }
    std::sort(s.runs.begin(), s.runs.end(), [](const Run& a, const Run& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.ground != b.ground) return b.ground;
        if (a.queue == 0 && a.nearest != b.nearest) return a.nearest < b.nearest;
        return a.start < b.start;
    });
}

void PointInstances(size_t first) {
    const char* base = reinterpret_cast<const char*>(first * sizeof(InstanceData));
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              base + offsetof(InstanceData, model) + c * 16);
    for (int c = 0; c < 3; ++c)
        glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                              base + offsetof(InstanceData, normal) + c * 12);
}

/// Points attributes 0-2 of the bound vertex array at the position, texture coordinates and
/// colour of the WorldVertex (3D texts) or Vertex2D (overlays) records of the bound buffer.
void WorldVertexLayout() {
    GLsizei ws = sizeof(WorldVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ws, (void*)offsetof(WorldVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ws, (void*)offsetof(WorldVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, ws, (void*)offsetof(WorldVertex, color));
}

void Vertex2DLayout() {
    GLsizei us = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, (void*)offsetof(Vertex2D, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, (void*)offsetof(Vertex2D, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, us, (void*)offsetof(Vertex2D, color));
}

/// The soft shadows, after the opaque meshes: blended, depth-tested, not depth-written.
void DrawBlobs(const Matrix4x4& vp, const Vector3& eye, const SceneLighting& light) {
    State& s = S();
    if (s.blobs.empty() || (s.skipped & Renderer::kShadows)) return;
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glUseProgram(s.blob.id);
    glUniformMatrix4fv(s.blob.Loc("uViewProj"), 1, GL_FALSE, vp.m);
    light.Apply(s.blob, eye);
    // Weaker when the sun is low or gone: the shadow is then mostly ambient occlusion.
    glUniform1f(s.blob.Loc("uStrength"), 0.5f - 0.2f * light.night);
    glBindVertexArray(s.blobVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    PointInstances(s.items.size());
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(s.blobs.size()));
    ++s.stats.drawCalls;
    s.stats.triangles += 2 * static_cast<int>(s.blobs.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

/// The analytic sky: the dome, where the opaque meshes left the far depth, then the sun's disc
/// over it on a small square around the sun (see sky.vert), blended by the disc's soft edge.
/// Both programs get the sky material's parameters. Leaves blending off, depth writes off.
void DrawSkyDome(const Mesh& mesh, const Material& mat, const Matrix4x4& model, const Matrix4x4& vp,
                 const Vector3& eye) {
    State& s = S();
    GpuMesh* g = Upload(mesh);
    if (g->count == 0) return;
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, s.clouds);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g->vao);
    const Color& c = mat.color;
    for (Program* p : {&s.sky, &s.sunDisc}) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->Loc("uViewProj"), 1, GL_FALSE, vp.m);
        glUniformMatrix4fv(p->Loc("uModel"), 1, GL_FALSE, model.m);
        glUniform3f(p->Loc("uEye"), eye.x, eye.y, eye.z);
        glUniform1i(p->Loc("uClouds"), 2);
        glUniform1f(p->Loc("uCloudCells"), static_cast<float>(CloudNoise::kCells));
        glUniform4f(p->Loc("uColor"), c.r, c.g, c.b, c.a);
        glUniform1f(p->Loc("uTime"), Time::time());
        for (auto& [n, v] : mat.vectors()) {
            SetVec4(*p, n.c_str(), v);
            if (n == "LightDir") {
                Vector3 sun = Vector3{v.x, v.y + 1e-5f, v.z}.normalized();
                glUniform3f(p->Loc("uSunDir"), sun.x, sun.y, sun.z);
            }
        }
        for (auto& [n, v] : mat.floats())
            glUniform1f(p->Loc(n), v);
        if (p == &s.sky) {
            glDisable(GL_BLEND);
            glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
            s.stats.triangles += g->count / 3;
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            glDisable(GL_BLEND);
            s.stats.triangles += 2;
        }
        ++s.stats.drawCalls;
    }
}

void DrawCamera(Camera* cam) {
    State& s = S();
    Rect pr = cam->pixelRect();
    pr = {pr.x * s.viewScale, pr.y * s.viewScale, pr.width * s.viewScale, pr.height * s.viewScale};
    GLint vx = static_cast<GLint>(std::lround(pr.x)), vy = static_cast<GLint>(std::lround(pr.y));
    GLsizei vw = static_cast<GLsizei>(std::lround(pr.width));
    GLsizei vh = static_cast<GLsizei>(std::lround(pr.height));
    if (vw <= 0 || vh <= 0) return;
    ++s.stats.cameras;
    glViewport(vx, vy, vw, vh);
    // A camera over the whole target needs no scissor, and its clears stay whole-buffer clears
    // (a software rasteriser fills a scissored clear pixel by pixel, a whole one at once).
    if (vx <= 0 && vy <= 0 && vx + vw >= s.passW && vy + vh >= s.passH) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
    }
    glDepthMask(GL_TRUE);
    Matrix4x4 view = cam->worldToCameraMatrix();
    Matrix4x4 proj = cam->projectionMatrix();
    Matrix4x4 vp = proj * view;
    Vector3 eye = cam->transform()->position();
    const SceneLighting light = SceneLighting::Current();
    bool skyGradient = false;
    auto drawGradient = [&] {
        skyGradient = false;
        if (s.skipped & Renderer::kSky) return;
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(s.skyClear.id);
        Matrix4x4 inv = vp.inverse();
        glUniformMatrix4fv(s.skyClear.Loc("uInvViewProj"), 1, GL_FALSE, inv.m);
        glUniform3f(s.skyClear.Loc("uEye"), eye.x, eye.y, eye.z);
        glUniform1i(s.skyClear.Loc("uOrtho"), cam->orthographic ? 1 : 0);
        Color sky = RenderSettings::skyColor, hor = RenderSettings::horizonColor;
        if (RenderSettings::fog) hor = Color::Lerp(hor, RenderSettings::fogColor, 0.6f);
        glUniform3f(s.skyClear.Loc("uSky"), sky.r, sky.g, sky.b);
        glUniform3f(s.skyClear.Loc("uHorizon"), hor.r, hor.g, hor.b);
        Color gr = Color::Lerp(hor, {0.35f, 0.36f, 0.32f, 1}, 0.5f);
        glUniform3f(s.skyClear.Loc("uGround"), gr.r, gr.g, gr.b);
        glBindVertexArray(s.fullscreenVao);
        glDrawArrays(GL_TRIANGLES, 0, kSkyCols * kSkyRows * 6);
        ++s.stats.drawCalls;
    };
    switch (cam->clearFlags) {
    case CameraClearFlags::SolidColor: {
        Color c = cam->backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Skybox:
        glClear(GL_DEPTH_BUFFER_BIT);
        skyGradient = true; // drawn after the opaque meshes, where they left the far depth
        break;
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }

    GatherItems(*cam, vp, eye);
    SortIntoRuns();
    // A sky dome covers every direction: the gradient under it would only be painted over.
    if (skyGradient &&
        std::any_of(s.runs.begin(), s.runs.end(), [](const Run& r) { return r.queue == 1; }))
        skyGradient = false;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, s.detail);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    Program* current = nullptr;
    const Material* lastMat = nullptr;
    int lastCull = -1;
    bool blending = false;
    bool blobsDone = false;
    for (const Run& rn : s.runs) {
        if (!blobsDone && rn.queue >= 1) {
            DrawBlobs(vp, eye, light);
            blobsDone = true;
            current = nullptr;
            lastMat = nullptr;
            lastCull = -1;
        }
        if (skyGradient && rn.queue >= 1) {
            drawGradient();
            current = nullptr;
            lastMat = nullptr;
            lastCull = -1;
            blending = false;
        }
        size_t i = rn.start, run = rn.count;
        const DrawItem& it = s.items[i];
        const Material& mat = *it.mat;
        MeshRenderer* r = it.r;
        if (s.skipped & (rn.queue == 0   ? Renderer::kOpaque
                         : rn.queue == 1 ? Renderer::kSky
                                         : Renderer::kTransparent))
            continue;
        if (mat.shader == ShaderKind::Sky) {
            DrawSkyDome(*it.meshPtr, mat, r->localToWorld(), vp, eye);
            current = nullptr;
            lastMat = nullptr;
            lastCull = -1;
            blending = false;
            continue;
        }
        GpuMesh* g = Upload(*it.meshPtr);
        if (g->count == 0) continue;
        // Untextured meshes without a detail pattern (the trains, most small props) skip the
        // pattern's texture read: a software rasteriser spends about as long on one read as on
        // the rest of such a pixel.
        bool textured = mat.mainTexture && mat.mainTexture->width > 0;
        Program* p = textured ? &s.litTex : (g->plain ? &s.litPlain : &s.lit);
        if (p != current) {
            current = p;
            lastMat = nullptr;
            glUseProgram(p->id);
            glUniformMatrix4fv(p->Loc("uViewProj"), 1, GL_FALSE, vp.m);
            light.Apply(*p, eye);
            glUniform1i(p->Loc("uTex"), 0);
            glUniform1i(p->Loc("uDetail"), 1);
        }
        if (&mat != lastMat) {
            lastMat = &mat;
            const Color& c = mat.color;
            glDepthMask(GL_TRUE);
            glUniform4f(p->Loc("uColor"), c.r, c.g, c.b, c.a);
            glUniform1i(p->Loc("uLit"), mat.shader == ShaderKind::Unlit ? 0 : 1);
            glUniform1i(p->Loc("uTwoSided"), mat.doubleSided ? 1 : 0);
            Vector2 sc = mat.mainTextureScale, of = mat.mainTextureOffset;
            glUniform4f(p->Loc("uTexST"), sc.x, sc.y, of.x, of.y);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureId(mat.mainTexture.get()));
            bool wantBlend = QueueOf(mat) == 2;
            if (wantBlend != blending) {
                blending = wantBlend;
                if (blending) {
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                }
            } else if (blending) {
                glDepthMask(GL_FALSE);
            }
            int cull = mat.doubleSided ? 0 : 1;
            if (cull != lastCull) {
                lastCull = cull;
                if (cull)
                    glEnable(GL_CULL_FACE);
                else
                    glDisable(GL_CULL_FACE);
            }
        }
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        PointInstances(i);
        glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(run));
        ++s.stats.drawCalls;
        s.stats.triangles += g->count / 3 * static_cast<int>(run);
    }
    if (!blobsDone) DrawBlobs(vp, eye, light);
    if (skyGradient) drawGradient();
    if (!(s.skipped & Renderer::kWorldTexts)) DrawWorldPasses(*cam, vp, eye, light);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void Flush2D(int w, int h) {
    State& s = S();
    const auto& verts = Draw2D::vertices();
    if (verts.empty()) return;
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.ui.id);
    glUniform2f(s.ui.Loc("uScreen"), static_cast<float>(w), static_cast<float>(h));
    glUniform1i(s.ui.Loc("uTex"), 0);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex2D)),
                 verts.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const Draw2D::Batch& b : Draw2D::batches()) {
        if (b.clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(b.clipRect.x)),
                      static_cast<GLint>(std::floor(b.clipRect.y)),
                      static_cast<GLsizei>(std::ceil(std::max(b.clipRect.width, 0.0f))),
                      static_cast<GLsizei>(std::ceil(std::max(b.clipRect.height, 0.0f))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureId(b.texture));
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++s.stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace

// ---- Shader warm-up ----
// A software rasteriser builds the machine code of a shader the first time it is drawn with a
// new combination of program, blend, depth and cull state, bound texture kinds (format, power-of-
// two sides, filters, wrap) and vertex layout, inside that draw call, on the main thread: tens of
// milliseconds each when its on-disk cache is cold, a few when it is warm. A level would pay for
// every combination its passes meet and the front end never drew (the sky dome, the HUD's
// pictures) in its first frame. The warm-up draws each combination the camera passes and the
// overlays make with the game's content once, into the framebuffer the cameras draw into, over the
// front end's frames; the level's first frame then finds them built. Each draw is a triangle in
// the bottom-left pixel where the depth was cleared to the nearest value first: depth-tested
// draws fail the test there, and the overlays' (not depth-tested) draw with zero alpha, so no
// pixel changes. Keep the table in step with the state the passes set.
namespace {

constexpr int kWarmUpDone = 1 << 20;

/// What a warm-up draw stands for.
enum class WarmPass {
    Lit,         // an opaque one-sided lit mesh, instanced
    LitPlain,    // the same without a detail pattern
    Sky,         // the sky dome (not instanced, clouds on unit 2)
    SunDisc,     // the sun's disc over it: blended, no vertex buffer read
    Blob,        // the soft shadows: blended, polygon offset, instanced quads
    World,       // 3D texts: blended, depth-tested, not depth-written
    Overlay,     // the 2D overlays: blended, no depth test
    OverlayClip, // the same inside a clipping rectangle (scrolled lists, masks)
};

/// The kinds of texture the passes bind, as a texture of that kind made for the warm-up.
enum class WarmTexture { None, White, Coverage, Rgba, RgbaWideOdd, RgbaOdd };

struct WarmDraw {
    WarmPass pass;
    WarmTexture texture;
};

// The combinations the game's levels and screens use, cheapest-to-miss first. Coverage is a font
// atlas (one channel read as white with that alpha, clamped); Rgba pictures (repeating) have
// power-of-two sides, RgbaWideOdd only a power-of-two height (HUD icons), RgbaOdd neither (map
// and menu pictures).
constexpr WarmDraw kWarmDraws[] = {
    {WarmPass::Sky, WarmTexture::None},         {WarmPass::Overlay, WarmTexture::RgbaWideOdd},
    {WarmPass::Lit, WarmTexture::None},         {WarmPass::Blob, WarmTexture::None},
    {WarmPass::LitPlain, WarmTexture::None},    {WarmPass::SunDisc, WarmTexture::None},
    {WarmPass::World, WarmTexture::Coverage},   {WarmPass::Overlay, WarmTexture::White},
    {WarmPass::Overlay, WarmTexture::Coverage}, {WarmPass::OverlayClip, WarmTexture::Coverage},
    {WarmPass::Overlay, WarmTexture::Rgba},     {WarmPass::Overlay, WarmTexture::RgbaOdd},
};
constexpr int kWarmDrawCount = static_cast<int>(sizeof kWarmDraws / sizeof kWarmDraws[0]);
/// Milliseconds of warm-up per frame: past it the rest waits for the next frame.
constexpr double kWarmUpBudgetMs = 4.0;

void MakeWarmUpResources(State& s) {
    s.warmMade = true;
    // The triangle covers the bottom-left pixel of a 1 x 1 viewport, clockwise (front facing);
    // six vertices, as the sun's disc draws six without indices.
    s.warmMesh = std::make_unique<Mesh>();
    s.warmMesh->name = "warm-up triangle";
    s.warmMesh->vertices.resize(6);
    const Vector3 corners[3] = {{-1, -1, 0.5f}, {-1, 3, 0.5f}, {3, -1, 0.5f}};
    for (int i = 0; i < 6; ++i)
        s.warmMesh->vertices[i].position = corners[i % 3];
    s.warmMesh->indices = {0, 1, 2};
    GpuMesh* g = Upload(*s.warmMesh);
    // Its own instance buffer: identity model and normal matrices.
    InstanceData one{};
    for (int i = 0; i < 4; ++i)
        one.model[i * 5] = 1;
    for (int i = 0; i < 3; ++i)
        one.normal[i * 4] = 1;
    glGenBuffers(1, &s.warmInstanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.warmInstanceVbo);
    // Two of them, and six corners for the shadow quad, as the level draws it: drawn with one
    // instance of three corners, the driver built the shadows' shader again for the level.
    InstanceData two[2] = {one, one};
    glBufferData(GL_ARRAY_BUFFER, sizeof two, two, GL_STATIC_DRAW);
    glBindVertexArray(g->vao);
    PointInstances(0);
    // The blob quad, 3D-text and overlay layouts as Open makes them, each over three corners of
    // its own (zero alpha in the vertex colours: blended draws would leave the pixel as it was).
    glGenBuffers(3, s.warmVbos);
    const float blob[12] = {-1, -1, -1, 3, 3, -1, -1, -1, -1, 3, 3, -1};
    glGenVertexArrays(1, &s.warmBlobVao);
    glBindVertexArray(s.warmBlobVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.warmVbos[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof blob, blob, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, s.warmInstanceVbo);
    for (GLuint a = 4; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>((a - 4) * 16)));
    }
    WorldVertex world[3];
    Vertex2D flat[3];
    for (int i = 0; i < 3; ++i) {
        world[i] = {corners[i], {0, 0}, {0, 0, 0, 0}};
        flat[i] = {{corners[i].x + 1, corners[i].y + 1}, {0, 0}, {0, 0, 0, 0}};
    }
    glGenVertexArrays(1, &s.warmWorldVao);
    glBindVertexArray(s.warmWorldVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.warmVbos[1]);
    glBufferData(GL_ARRAY_BUFFER, sizeof world, world, GL_STATIC_DRAW);
    WorldVertexLayout();
    glGenVertexArrays(1, &s.warmUiVao);
    glBindVertexArray(s.warmUiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.warmVbos[2]);
    glBufferData(GL_ARRAY_BUFFER, sizeof flat, flat, GL_STATIC_DRAW);
    Vertex2DLayout();
    glBindVertexArray(0);
    // One small texture per kind, made the way TextureId makes pictures (every level uploaded).
    const uint8_t px[4 * 6 * 6] = {};
    s.warmTextures = {
        s.white,
        MakeTexture(4, 4, px, true, false, true), // Coverage
        MakeTexture(4, 4, px, false, true, true), // Rgba
        MakeTexture(6, 4, px, false, true, true), // RgbaWideOdd
        MakeTexture(6, 6, px, false, true, true), // RgbaOdd
    };
}

void ReleaseWarmUpResources(State& s) {
    if (!s.warmMade) return;
    s.warmMesh.reset();
    glDeleteBuffers(1, &s.warmInstanceVbo);
    glDeleteBuffers(3, s.warmVbos);
    glDeleteVertexArrays(1, &s.warmBlobVao);
    glDeleteVertexArrays(1, &s.warmWorldVao);
    glDeleteVertexArrays(1, &s.warmUiVao);
    for (size_t i = 1; i < s.warmTextures.size(); ++i) // [0] is the renderer's white
        glDeleteTextures(1, &s.warmTextures[i]);
    s.warmTextures.clear();
    s.warmInstanceVbo = s.warmBlobVao = s.warmWorldVao = s.warmUiVao = 0;
    s.warmVbos[0] = s.warmVbos[1] = s.warmVbos[2] = 0;
    s.warmMade = false;
}

void WarmDrawOne(State& s, const WarmDraw& d) {
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glActiveTexture(GL_TEXTURE0);
    if (d.texture != WarmTexture::None)
        glBindTexture(GL_TEXTURE_2D, s.warmTextures[static_cast<size_t>(d.texture) - 1]);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    const GpuMesh* mesh = static_cast<const GpuMesh*>(s.warmMesh->gpu.get());
    switch (d.pass) {
    case WarmPass::Lit:
    case WarmPass::LitPlain: {
        Program& p = d.pass == WarmPass::Lit ? s.lit : s.litPlain;
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(p.id);
        glUniformMatrix4fv(p.Loc("uViewProj"), 1, GL_FALSE, kIdentity);
        glUniform1i(p.Loc("uTex"), 0);
        glUniform1i(p.Loc("uDetail"), 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D_ARRAY, s.detail);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(mesh->vao);
        glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
        break;
    }
    case WarmPass::Sky:
    case WarmPass::SunDisc: {
        // The disc's square lies around the sun's direction, off this pixel's view: nothing is
        // drawn, but the draw builds the variant.
        Program& p = d.pass == WarmPass::Sky ? s.sky : s.sunDisc;
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        if (d.pass == WarmPass::Sky) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        glUseProgram(p.id);
        glUniformMatrix4fv(p.Loc("uViewProj"), 1, GL_FALSE, kIdentity);
        glUniformMatrix4fv(p.Loc("uModel"), 1, GL_FALSE, kIdentity);
        glUniform3f(p.Loc("uEye"), 0, 0, 0);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, s.clouds);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(p.Loc("uClouds"), 2);
        glBindVertexArray(mesh->vao);
        if (d.pass == WarmPass::Sky)
            glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
        else
            glDrawArrays(GL_TRIANGLES, 0, 6); // six corners, as the sky pass draws the disc
        glDisable(GL_BLEND);
        break;
    }
    case WarmPass::Blob: {
        // (x, 0, z) of the quad onto the pixel, in front of the cleared depth's far side.
        static const float kFlat[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 1};
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -2.0f);
        glUseProgram(s.blob.id);
        glUniformMatrix4fv(s.blob.Loc("uViewProj"), 1, GL_FALSE, kFlat);
        glBindVertexArray(s.warmBlobVao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, 2);
        glDisable(GL_POLYGON_OFFSET_FILL);
        break;
    }
    case WarmPass::World:
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(s.world.id);
        glUniformMatrix4fv(s.world.Loc("uViewProj"), 1, GL_FALSE, kIdentity);
        glUniform1i(s.world.Loc("uTex"), 0);
        glBindVertexArray(s.warmWorldVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        break;
    case WarmPass::Overlay:
    case WarmPass::OverlayClip:
        // Zero alpha from the zeroed vertex colours: blending leaves the pixel as it was.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (d.pass == WarmPass::OverlayClip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
        }
        glUseProgram(s.ui.id);
        glUniform2f(s.ui.Loc("uScreen"), 1, 1);
        glUniform1i(s.ui.Loc("uTex"), 0);
        glBindVertexArray(s.warmUiVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        break;
    }
}

/// Runs the next warm-up draws, up to the frame's budget, after the cameras and before the
/// overlays. Not in the first frame after a scene load: that frame is the one being shortened.
void WarmUpSome(State& s) {
    if (s.warmNext >= kWarmDrawCount) return;
    const SceneLoadTiming& t = SceneManager::lastLoadTiming();
    if (!t.scene.empty() && t.firstFrame == 0) return;
    const double start = FrameTiming::NowMs();
    if (!s.warmMade) MakeWarmUpResources(s);
    // The bottom-left pixel's depth at the nearest value: the depth-tested draws fail there.
    glViewport(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glDepthMask(GL_TRUE);
    glClearDepthf(0.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepthf(1.0f);
    while (s.warmNext < kWarmDrawCount && FrameTiming::NowMs() - start < kWarmUpBudgetMs)
        WarmDrawOne(s, kWarmDraws[s.warmNext++]);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glViewport(0, 0, s.passW, s.passH);
    if (s.warmNext >= kWarmDrawCount) {
        s.warmNext = kWarmUpDone;
        ReleaseWarmUpResources(s); // what was built stays with the programs
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

namespace {
void ReleaseSceneTarget(State& s) {
    if (s.sceneFbo) glDeleteFramebuffers(1, &s.sceneFbo);
    if (s.sceneColor) glDeleteRenderbuffers(1, &s.sceneColor);
    if (s.sceneDepth) glDeleteRenderbuffers(1, &s.sceneDepth);
    s.sceneFbo = s.sceneColor = s.sceneDepth = 0;
    s.sceneW = s.sceneH = 0;
}

/// The reduced-resolution framebuffer for the 3D scene; 0 when it cannot be made.
GLuint SceneTarget(State& s, int w, int h) {
    if (s.sceneFbo && s.sceneW == w && s.sceneH == h) return s.sceneFbo;
    ReleaseSceneTarget(s);
    glGenFramebuffers(1, &s.sceneFbo);
    glGenRenderbuffers(1, &s.sceneColor);
    glGenRenderbuffers(1, &s.sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, s.sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, s.sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("the reduced-resolution scene framebuffer of " + std::to_string(w) + " x " +
                   std::to_string(h) + " is not usable; drawing at full resolution");
        ReleaseSceneTarget(s);
        return 0;
    }
    s.sceneW = w;
    s.sceneH = h;
    return s.sceneFbo;
}

void ReleaseTarget(State& s) {
    if (s.fbo) glDeleteFramebuffers(1, &s.fbo);
    if (s.colorRb) glDeleteRenderbuffers(1, &s.colorRb);
    if (s.depthRb) glDeleteRenderbuffers(1, &s.depthRb);
    s.fbo = s.colorRb = s.depthRb = 0;
    s.fboW = s.fboH = 0;
}

/// The framebuffer to draw into: the surface's (0), or the offscreen one at the screen size.
GLuint Target(State& s, int w, int h) {
    // The surface itself is faster to draw into (software rasterisers), so it is used
    // whenever it has the screen's size.
    s.usingFbo = false;
    if (!s.offscreenTarget || (w == s.surfaceW && h == s.surfaceH)) return 0;
    s.usingFbo = true;
    if (s.fbo && s.fboW == w && s.fboH == h) return s.fbo;
    ReleaseTarget(s);
    glGenFramebuffers(1, &s.fbo);
    glGenRenderbuffers(1, &s.colorRb);
    glGenRenderbuffers(1, &s.depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, s.colorRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, s.depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("offscreen framebuffer of " + std::to_string(w) + " x " + std::to_string(h) +
                   " is not usable; drawing to the surface instead");
        ReleaseTarget(s);
        s.usingFbo = false;
        return 0;
    }
    s.fboW = w;
    s.fboH = h;
    return s.fbo;
}
} // namespace

void Renderer::SetOffscreenTarget(bool offscreen, int surfaceWidth, int surfaceHeight) {
    S().offscreenTarget = offscreen;
    S().surfaceW = surfaceWidth;
    S().surfaceH = surfaceHeight;
}

std::string Renderer::ShaderSource(const std::string& name, bool fragment, ShaderDialect d) {
    const char* body = nullptr;
    if (name == "lit")
        body = fragment ? kLitFS : kLitVS;
    else if (name == "sky")
        body = fragment ? kSkyFS : kSkyVS;
    else if (name == "skyclear")
        body = fragment ? kSkyClearFS : kSkyClearVS;
    else if (name == "ui")
        body = fragment ? kUiFS : kUiVS;
    else if (name == "world")
        body = fragment ? kWorldFS : kWorldVS;
    else if (name == "blob")
        body = fragment ? kBlobFS : kBlobVS;
    return body ? Versioned(body, fragment, d) : std::string();
}

bool Renderer::Open(ShaderDialect dialect, std::string& error) {
    State& s = S();
    if (s.open) return true;
    s.dialect = dialect;
    ++s.generation;
    if (!Compile(s.lit, kLitVS, kLitFS, "lit", error) ||
        !Compile(s.litTex, kLitVS, kLitFS, "lit textured", error, "#define TEXTURED\n") ||
        !Compile(s.litPlain, kLitVS, kLitFS, "lit plain", error, "#define PLAIN\n") ||
        !Compile(s.sky, kSkyVS, kSkyFS, "sky", error) ||
        !Compile(s.sunDisc, kSkyVS, kSkyFS, "sun disc", error, "#define SUN_DISC\n") ||
        !Compile(s.skyClear, kSkyClearVS, kSkyClearFS, "skyclear", error) ||
        !Compile(s.ui, kUiVS, kUiFS, "ui", error) ||
        !Compile(s.world, kWorldVS, kWorldFS, "world", error) ||
        !Compile(s.blob, kBlobVS, kBlobFS, "blob", error))
        return false;
    // Every program is made: the driver may let go of the compiler's own state (Mesa keeps the
    // built-in function library of the shading language, megabytes, until told so).
    glReleaseShaderCompiler();
    {
        // The shadow quad, -1..1, with the per-instance matrix from the instance buffer.
        const float quad[12] = {-1, -1, -1, 1, 1, 1, -1, -1, 1, 1, 1, -1};
        glGenVertexArrays(1, &s.blobVao);
        glGenBuffers(1, &s.blobVbo);
        glBindVertexArray(s.blobVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.blobVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
        if (!s.instanceVbo) glGenBuffers(1, &s.instanceVbo);
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        for (GLuint a = 4; a <= 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
            glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, kInstanceStride, nullptr);
        }
        glBindVertexArray(0);
    }
    s.detail = MakeDetailArray();
    {
        // Soft, unfiltered by mipmaps: the clouds fade out before the picture gets minified.
        constexpr int kCloudSize = 256;
        // Stored as four equal channels, not one: llvmpipe filters four 8-bit channels on its
        // fastest path, and the sky reads this picture twice at every sky pixel (a single
        // channel measured a few percent of the whole frame slower).
        std::vector<uint8_t> noise = CloudNoise::Make(kCloudSize), px(noise.size() * 4);
        for (size_t i = 0; i < noise.size(); ++i)
            std::fill_n(px.begin() + static_cast<long>(i * 4), 4, noise[i]);
        glGenTextures(1, &s.clouds);
        glBindTexture(GL_TEXTURE_2D, s.clouds);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kCloudSize, kCloudSize, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, px.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glGenVertexArrays(1, &s.worldVao);
    glGenBuffers(1, &s.worldVbo);
    glBindVertexArray(s.worldVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.worldVbo);
    WorldVertexLayout();
    glBindVertexArray(0);
    // The sky grid: kSkyCols x kSkyRows quads over the whole viewport, as triangles.
    std::vector<float> grid;
    for (int r = 0; r < kSkyRows; ++r)
        for (int c = 0; c < kSkyCols; ++c) {
            float x0 = -1 + 2.0f * c / kSkyCols, x1 = -1 + 2.0f * (c + 1) / kSkyCols;
            float y0 = -1 + 2.0f * r / kSkyRows, y1 = -1 + 2.0f * (r + 1) / kSkyRows;
            grid.insert(grid.end(), {x0, y0, x0, y1, x1, y1, x0, y0, x1, y1, x1, y0});
        }
    glGenVertexArrays(1, &s.fullscreenVao);
    glGenBuffers(1, &s.fullscreenVbo);
    glBindVertexArray(s.fullscreenVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.fullscreenVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    if (!s.instanceVbo) glGenBuffers(1, &s.instanceVbo);
    glGenVertexArrays(1, &s.uiVao);
    glGenBuffers(1, &s.uiVbo);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    Vertex2DLayout();
    glBindVertexArray(0);
    uint8_t white[4] = {255, 255, 255, 255};
    s.white = MakeTexture(1, 1, white, false, true, false);
    s.warmNext = 0; // a new context builds its shaders anew
    s.open = true;
    return true;
}

void Renderer::Close() {
    State& s = S();
    if (!s.open) return;
    if (s.lastFrame) glDeleteSync(s.lastFrame);
    s.lastFrame = nullptr;
    ReleaseWarmUpResources(s);
    ReleaseTarget(s);
    ReleaseSceneTarget(s);
    s.offscreenTarget = false;
    glDeleteVertexArrays(1, &s.worldVao);
    glDeleteBuffers(1, &s.worldVbo);
    glDeleteVertexArrays(1, &s.blobVao);
    glDeleteBuffers(1, &s.blobVbo);
    glDeleteTextures(1, &s.detail);
    glDeleteTextures(1, &s.clouds);
    s.blobVao = s.blobVbo = s.detail = s.clouds = 0;
    for (Program* p :
         {&s.lit, &s.litTex, &s.sky, &s.sunDisc, &s.skyClear, &s.ui, &s.world, &s.blob}) {
        glDeleteProgram(p->id);
        *p = Program{};
    }
    glDeleteVertexArrays(1, &s.fullscreenVao);
    glDeleteBuffers(1, &s.fullscreenVbo);
    glDeleteVertexArrays(1, &s.uiVao);
    glDeleteBuffers(1, &s.uiVbo);
    glDeleteBuffers(1, &s.instanceVbo);
    s.instanceVbo = 0;
    glDeleteTextures(1, &s.white);
    s.open = false; // GPU copies still held by assets are dropped without GL calls
}

bool Renderer::isOpen() {
    return S().open;
}
ShaderDialect Renderer::dialect() {
    return S().dialect;
}
const RenderStats& Renderer::stats() {
    return S().stats;
}

void Renderer::RenderFrame() {
    State& s = S();
    if (!s.open) return;
    s.stats = {};
    int w = Screen::width(), h = Screen::height();
    if (w <= 0 || h <= 0) return;
    s.lastW = w;
    s.lastH = h;
    const double drawStartMs = FrameTiming::NowMs();
    {
        const FramePhases& last = FrameTiming::last();
        RenderScale::Step(last.update + last.physics + last.submit + last.raster, last.total);
    }
    GLuint target = Target(s, w, h);
    // The 3D scene at the render scale: into a smaller framebuffer, then stretched over the
    // target; the overlays (UI, HUD) always draw at full size.
    float scale = RenderScale::current();
    int sw = std::max(1, static_cast<int>(std::lround(w * scale)));
    int sh = std::max(1, static_cast<int>(std::lround(h * scale)));
    const bool reduced = sw < w || sh < h;
    // Back at full size the smaller framebuffer goes: its colour and depth are megabytes that a
    // level would otherwise carry for the rest of the run.
    if (!reduced && s.sceneFbo) ReleaseSceneTarget(s);
    GLuint scene = reduced ? SceneTarget(s, sw, sh) : 0;
    s.viewScale = scene ? static_cast<float>(sw) / static_cast<float>(w) : 1.0f;
    glBindFramebuffer(GL_FRAMEBUFFER, scene ? scene : target);
    s.passW = scene ? sw : w;
    s.passH = scene ? sh : h;
    glViewport(0, 0, s.passW, s.passH);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Camera::AllEnabled(s.cameras);
    for (Camera* c : s.cameras)
        DrawCamera(c);
    WarmUpSome(s);
    if (scene) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        s.viewScale = 1.0f;
    }
    if (s.overlaysShown && !(s.skipped & kOverlays)) {
        Draw2D::Clear();
        for (auto& o : s.overlays)
            o.fn();
        Flush2D(w, h);
        Draw2D::Clear();
        DebugPanel::Draw();
    }
    const double submitEndMs = FrameTiming::NowMs();
    FrameTiming::Add(FrameTiming::Submit, submitEndMs - drawStartMs);
    if (!s.offscreenTarget || RenderScale::autoActive()) {
        // A window's buffer swap waits for the rasteriser anyway: waiting here puts that time
        // under `raster`, where the automatic render scale reads it, and leaves the present
        // with only the copy to the window.
        glFinish();
        FrameTiming::Add(FrameTiming::Raster, FrameTiming::NowMs() - submitEndMs);
    } else {
        // Offscreen nothing waits for the picture, so one frame stays in flight: the
        // rasteriser threads draw this frame while the main thread updates and submits the
        // next one. Waiting for the frame before (after this one is queued) keeps it at one: a
        // software rasteriser otherwise queues frame after frame, each holding its own copy of
        // the draw data.
        GLsync previous = s.lastFrame;
        s.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (previous) {
            glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, 2000000000ull);
            glDeleteSync(previous);
        } else {
            glFlush();
        }
        FrameTiming::Add(FrameTiming::Raster, FrameTiming::NowMs() - submitEndMs);
    }
}

void Renderer::WarmUp() {
    if (S().warmNext >= kWarmDrawCount) S().warmNext = 0;
}

bool Renderer::warmingUp() {
    return S().open && S().warmNext < kWarmDrawCount;
}

void Renderer::Finish() {
    if (S().open) glFinish();
}

void Renderer::SetSkippedParts(unsigned parts) {
    S().skipped = parts;
}

void Renderer::SetOverlaysShown(bool shown) {
    S().overlaysShown = shown;
}

void Renderer::SetScreenshotSize(int w, int h) {
    S().shotW = std::max(w, 0);
    S().shotH = std::max(h, 0);
}

void Renderer::screenshotSize(int& w, int& h) {
    w = S().shotW;
    h = S().shotH;
}

void Renderer::BoxDownscale(const std::vector<uint8_t>& src, int sw, int sh,
                            std::vector<uint8_t>& dst, int dw, int dh) {
    dst.assign(static_cast<size_t>(std::max(dw, 0)) * std::max(dh, 0) * 4, 0);
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || src.size() < static_cast<size_t>(sw) * sh * 4)
        return;
    for (int y = 0; y < dh; ++y) {
        int y0 = y * sh / dh, y1 = std::max((y + 1) * sh / dh, y0 + 1);
        for (int x = 0; x < dw; ++x) {
            int x0 = x * sw / dw, x1 = std::max((x + 1) * sw / dw, x0 + 1);
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += src[(static_cast<size_t>(yy) * sw + xx) * 4 + c];
            uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                dst[(static_cast<size_t>(y) * dw + x) * 4 + c] =
                    static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
}

namespace {
bool gRefreshing = false;
}

void Renderer::RenderFrameRefreshed() {
    gRefreshing = true;
    RenderFrame();
    gRefreshing = false;
}

bool Renderer::refreshing() {
    return gRefreshing;
}

int Renderer::AddOverlay(std::function<void()> fn, int order) {
    State& s = S();
    int id = s.nextOverlay++;
    s.overlays.push_back({id, order, std::move(fn)});
    std::stable_sort(s.overlays.begin(), s.overlays.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void Renderer::RemoveOverlay(int id) {
    auto& o = S().overlays;
    o.erase(std::remove_if(o.begin(), o.end(), [&](const Overlay& x) { return x.id == id; }),
            o.end());
}

int Renderer::AddWorldPass(std::function<void(Camera&)> fn) {
    State& s = S();
    int id = s.nextOverlay++;
    s.worldPasses.push_back({id, std::move(fn)});
    return id;
}

void Renderer::RemoveWorldPass(int id) {
    auto& w = S().worldPasses;
    w.erase(std::remove_if(w.begin(), w.end(), [&](const WorldPass& x) { return x.id == id; }),
            w.end());
}

void Renderer::WorldQuad(const WorldVertex (&c)[4], const Texture* tex) {
    State& s = S();
    const int height = tex ? tex->height : 0;
    if (s.worldBatches.empty() || s.worldBatches.back().texture != tex ||
        s.worldBatches.back().textureHeight != height)
        s.worldBatches.push_back({tex, static_cast<int>(s.worldVerts.size()), 0, height});
    for (int i : {0, 1, 2, 0, 2, 3})
        s.worldVerts.push_back(c[i]);
    s.worldBatches.back().count += 6;
}

std::span<const WorldVertex> Renderer::worldVertices() {
    return S().worldVerts;
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    State& s = S();
    if (!s.open) return false;
    w = s.lastW;
    h = s.lastH;
    if (w <= 0 || h <= 0) return false;
    std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.usingFbo ? s.fbo : 0);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(h - 1 - y) * row],
                    row);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

bool Renderer::WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h,
                        std::string& error) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) {
        error = "no image to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        error = "cannot write '" + path + "'; check that its folder exists and is writable";
        return false;
    }
    return true;
}

// The engine's render hook: draws once a backend has opened the renderer.
namespace {
class RenderHook : public System {
  public:
    RenderHook() { order = 100; }
    void OnRender() override { Renderer::RenderFrame(); }
    void OnShutdown() override {
        RenderSettings::Reset();
        RenderScale::Reset();
    }
};
const bool kHook = [] {
    static RenderHook hook;
    Engine::AddSystem(&hook);
    return true;
}();
} // namespace

} // namespace engine
