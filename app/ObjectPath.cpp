/*
 * Turns path text into a list of names and walks it through the live scene tree, and builds such
 * text from an object. Resolve runs Parse and then Find, which gathers the objects matching the
 * first name and lets Descend follow the rest, backing out of dead ends. Of goes the other way and
 * numbers namesakes in the order Find counts roots and children. Nothing is cached, so each lookup
 * sees the scenes as they are at that moment.
 */
#include "app/ObjectPath.h"

#include "app/ScriptLexer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <charconv>

namespace trainsim {

using engine::GameObject;

// Each round of the loop reads one name, an optional #N and the slash before the next name. On
// failure `out` may already hold the segments read so far.
bool ObjectPath::Parse(std::string_view text, ObjectPath& out, std::string& error) {
    out = ObjectPath{};
    std::string_view s = text;
    // The double slash has to be tested first, since the single-slash case would match it too.
    if (s.substr(0, 2) == "//") {
        out.anyDepth = true;
        s.remove_prefix(2);
    } else if (!s.empty() && s[0] == '/') {
        s.remove_prefix(1);
    }
    size_t i = 0;
    while (true) {
        Segment seg;
        // Only a quoted name can contain '/' or '#', because the plain scan below stops at either.
        if (i < s.size() && s[i] == '"') {
            size_t end;
            if (!ScriptLexer::ReadString(s, i, seg.name, end, error)) return false;
            i = end;
        } else {
            size_t end = i;
            while (end < s.size() && s[end] != '/' && s[end] != '#')
                ++end;
            seg.name = std::string(s.substr(i, end - i));
            i = end;
        }
        if (i < s.size() && s[i] == '#') {
            size_t end = i + 1;
            while (end < s.size() && s[end] != '/')
                ++end;
            std::string_view num = s.substr(i + 1, end - i - 1);
            auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), seg.index);
            // The number must use up all the text to the next slash, so "#2x", a bare "#" and an
            // overflowing number are refused along with "#0".
            if (ec != std::errc() || p != num.data() + num.size() || seg.index < 1) {
                error = "'" + std::string(text) + "': after '#' comes the occurrence, 1 or more";
                return false;
            }
            i = end;
        }
        // Also catches empty text and a trailing slash: "Root/" starts a second round with nothing
        // left to read.
        if (seg.name.empty()) {
            error = "'" + std::string(text) + "' is not an object path (Root/Child or //Name)";
            return false;
        }
        out.segments.push_back(std::move(seg));
        if (i >= s.size()) break;
        if (s[i] != '/') {
            error = "'" + std::string(text) + "': unexpected text after a quoted name";
            return false;
        }
        ++i;
    }
    return true;
}

namespace {

/// Follows `segs[k..]` below `go`, trying every same-named child in order unless an occurrence
/// is given.
GameObject* Descend(GameObject* go, const std::vector<ObjectPath::Segment>& segs, size_t k) {
    if (k == segs.size()) return go;
    const auto& seg = segs[k];
    int seen = 0;
    for (engine::Transform* c : go->transform()->children()) {
        GameObject* child = c->gameObject();
        if (child->name != seg.name) continue;
        ++seen;
        // Index 1, written or default, pins nothing and lets later namesakes be tried. With B#2/C
        // the first B is skipped, the second is searched for C, and a miss there ends the search.
        if (seg.index > 1 && seen != seg.index) continue;
        if (GameObject* found = Descend(child, segs, k + 1)) return found;
        if (seg.index > 1) return nullptr;
    }
    return nullptr;
}

template <class F> void ForEachRoot(F&& fn) {
    for (engine::Scene* s : engine::SceneManager::loadedScenes())
        if (s)
            for (GameObject* r : s->GetRootGameObjects())
                if (r->alive()) fn(r);
}

} // namespace

GameObject* ObjectPath::Find() const {
    if (segments.empty()) return nullptr;
    const Segment& first = segments[0];
    std::vector<GameObject*> candidates;
    if (anyDepth) {
        std::vector<GameObject*> inactive;
        ForEachRoot([&](GameObject* r) {
            r->VisitSubtree(true, [&](GameObject* g) {
                if (g->name == first.name)
                    (g->activeInHierarchy() ? candidates : inactive).push_back(g);
                return true;
            });
        });
        // Inactive matches go behind the active ones, and #N counts in that joined order: with one
        // inactive and two active Lamps, //Lamp#3 is the inactive one.
        candidates.insert(candidates.end(), inactive.begin(), inactive.end());
    } else {
        ForEachRoot([&](GameObject* r) {
            if (r->name == first.name) candidates.push_back(r);
        });
    }
    if (first.index > 1) {
        if (static_cast<int>(candidates.size()) < first.index) return nullptr;
        return Descend(candidates[first.index - 1], segments, 1);
    }
    // A candidate without the remaining path is passed over, so Root/Child is found under the
    // second Root if the first has no such child.
    for (GameObject* c : candidates)
        if (GameObject* found = Descend(c, segments, 1)) return found;
    return nullptr;
}

GameObject* ObjectPath::Resolve(std::string_view text, std::string& error) {
    ObjectPath p;
    if (!Parse(text, p, error)) return nullptr;
    GameObject* go = p.Find();
    if (!go) error = "no object '" + std::string(text) + "' in the loaded scenes";
    return go;
}

std::string ObjectPath::Of(const GameObject* go) {
    if (!go) return {};
    std::vector<const GameObject*> chain;
    for (const GameObject* g = go; g; g = g->parentObject())
        chain.push_back(g);
    std::reverse(chain.begin(), chain.end());
    std::string out;
    for (size_t k = 0; k < chain.size(); ++k) {
        const GameObject* g = chain[k];
        int occurrence = 0, total = 0;
        auto count = [&](GameObject* sibling) {
            if (sibling->name != g->name) return;
            ++total;
            // The count up to and including the object itself is its occurrence: among the
            // children Lamp, Door, Lamp the last one becomes Lamp#2.
            if (sibling == g) occurrence = total;
        };
        // A root has no parent to list its siblings, so it is counted among the roots of all
        // loaded scenes.
        if (k == 0)
            ForEachRoot(count);
        else
            for (engine::Transform* c : chain[k - 1]->transform()->children())
                count(c->gameObject());
        if (k) out += '/';
        out += g->name;
        if (occurrence > 1) out += "#" + std::to_string(occurrence);
    }
    return out;
}

} // namespace trainsim
