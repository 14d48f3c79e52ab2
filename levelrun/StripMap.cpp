/*
 * Builds a bar of markers once in Start, then moves the train marker and recolours the signal
 * markers in LateUpdate. Positions go through DriverCue::Along and are divided by the line's
 * length, so `length_` has to be known before the first Marker call. `signals_` and
 * `signalImages_` are filled in step, so one index pairs a signal with its image. Without a cue, a
 * parent or a positive length, Start builds nothing.
 */
#include "levelrun/StripMap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuild.h"
#include "levelrun/DriverCue.h"
#include "levelrun/TrainController.h"
#include "levelrun/stations/ParkingSpot.h"
#include "levelrun/switching/TurnManager.h"
#include "levelrun/trackrules/HornZone.h"
#include "levelrun/trackrules/Signal.h"

#include <typeinfo>
#include <vector>

using namespace engine;

namespace {
constexpr const char* kShownKey = "StripMap";
constexpr Color kBar{0.05f, 0.07f, 0.12f, 0.75f};
constexpr Color kStation{0.25f, 0.55f, 1, 1};
constexpr Color kCrossing{1, 0.85f, 0.2f, 1};
constexpr Color kJunction{0.95f, 0.95f, 0.95f, 1};
constexpr Color kRed{0.95f, 0.2f, 0.15f, 1};
constexpr Color kGreen{0.2f, 0.9f, 0.3f, 1};
constexpr Color kTrain{1, 0.5f, 0.1f, 1};
} // namespace

bool StripMap::ShownSetting() {
    return Prefs::GetInt(kShownKey, 1) != 0;
}

// The anchor carries the position, so a marker keeps its place in proportion to the strip's width.
// On a line of 10000 m, 2500 m gives x = 0.25; a point beyond either end is held at the edge.
RectTransform* StripMap::Marker(const char* name, float along, Vector2 size, Color color) {
    const float x = length_ > 0 ? std::clamp(along / length_, 0.0f, 1.0f) : 0.0f;
    GameObject* m = UiBuild::Element(Strip.get(), name, {x, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto* img = m->AddComponent<Image>();
    img->color = color;
    // The marker is for display only and must not catch pointer hits.
    img->raycastTarget = false;
    return m->GetComponent<RectTransform>();
}

void StripMap::Start() {
    if (!Cue) Cue = Ref<DriverCue>(GetComponent<DriverCue>());
    if (!Parent) {
        Transform* canvas = transform()->Find("Canvas");
        if (canvas) Parent = Ref<GameObject>(canvas->gameObject());
    }
    DriverCue* cue = Cue.live();
    if (!cue || !Parent) return; // a level without a line or a HUD has no map
    length_ = cue->LineLength();
    // Leaving here also leaves `train_` unset, so LateUpdate does not reach its division by
    // `length_`.
    if (length_ <= 0) return;
    // The strip hangs from the top centre of its parent, 8 canvas units down.
    GameObject* strip =
        UiBuild::Element(Parent.get(), "StripMap", {0.5f, 1}, {0.5f, 1}, {0, -8}, {Width, 14});
    auto* bar = strip->AddComponent<Image>();
    bar->color = kBar;
    bar->raycastTarget = false;
    Strip = Ref<GameObject>(strip);
    // One walk over the level's thousands of objects for the four kinds of marker, in the
    // order a search for each kind finds them. The kinds are final classes: comparing the exact
    // type finds the same components as a cast, at a fraction of its cost.
    std::vector<ParkingSpot*> spots;
    std::vector<HornZone*> horns;
    std::vector<TurnManager*> turns;
    std::vector<Signal*> signals;
    ForEachSceneObject(true, [&](GameObject* g) {
        for (const auto& c : g->components()) {
            const std::type_info& type = typeid(*c);
            if (type == typeid(ParkingSpot))
                spots.push_back(static_cast<ParkingSpot*>(c.get()));
            else if (type == typeid(HornZone))
                horns.push_back(static_cast<HornZone*>(c.get()));
            else if (type == typeid(TurnManager))
                turns.push_back(static_cast<TurnManager*>(c.get()));
            else if (type == typeid(Signal))
                signals.push_back(static_cast<Signal*>(c.get()));
        }
        return true;
    });
    for (ParkingSpot* p : spots) {
        Marker("Station", cue->Along(p->transform()->position()), {14, 22}, kStation);
        ++Stations;
    }
    for (HornZone* h : horns) {
        Marker("Crossing", cue->Along(h->transform()->position()), {8, 14}, kCrossing);
        ++Crossings;
    }
    for (TurnManager* t : turns) {
        Marker("Junction", cue->Along(t->transform()->position()), {6, 20}, kJunction);
        ++Junctions;
    }
    for (Signal* s : signals) {
        // Green is only the starting colour; the first LateUpdate with the map showing sets the
        // real one.
        RectTransform* m = Marker("Signal", cue->Along(s->transform()->position()), {8, 8}, kGreen);
        signals_.push_back(Ref<Signal>(s));
        signalImages_.push_back(Ref<Image>(m->gameObject()->GetComponent<Image>()));
        ++Signals;
    }
    train_ = Ref<RectTransform>(Marker("Train", 0, {12, 26}, kTrain));
    // The strip is built even when the stored choice hides it, so Toggle has only to switch it on.
    strip->SetActive(ShownSetting());
}

// Flips the stored choice rather than the object's state, so on a level without a map the key
// still decides what the next level shows.
void StripMap::Toggle() {
    const bool show = !ShownSetting();
    Prefs::SetInt(kShownKey, show ? 1 : 0);
    if (Strip) Strip->SetActive(show);
}

void StripMap::LateUpdate() {
    GameObject* strip = Strip.live();
    DriverCue* cue = Cue.live();
    // A hidden map is not updated; the first frame after it is shown brings the train and signals
    // up to date.
    if (!strip || !cue || !strip->activeSelf()) return;
    TrainController* tc = TrainController::instance.live();
    GameObject* train = tc ? tc->TrainOnTrack.live() : nullptr;
    Transform* nose = train ? train->transform()->Find("Engine/EngineCollider") : nullptr;
    if (RectTransform* m = train_.live(); m && nose) {
        // TrainAt keeps its last value while the map is hidden or no train is found.
        TrainAt = std::clamp(cue->Along(nose->position()) / length_, 0.0f, 1.0f);
        // Both anchors move together, so the marker shifts without being stretched.
        m->anchorMin = m->anchorMax = {TrainAt, 0.5f};
    }
    for (size_t i = 0; i < signals_.size(); ++i) {
        Signal* s = signals_[i].live();
        Image* img = signalImages_[i].live();
        // activeSelf reads the lamp's own switch and ignores its parents; a signal without a
        // RedLight shows green.
        if (s && img) img->color = s->RedLight && s->RedLight->activeSelf() ? kRed : kGreen;
    }
}

ENGINE_REGISTER_TYPE(StripMap, engine::Behaviour) {
    type.field("Cue", &StripMap::Cue)
        .field("Parent", &StripMap::Parent)
        .field("Width", &StripMap::Width)
        .field("Strip", &StripMap::Strip)
        .field("TrainAt", &StripMap::TrainAt)
        .field("Stations", &StripMap::Stations)
        .field("Crossings", &StripMap::Crossings)
        .field("Junctions", &StripMap::Junctions)
        .field("Signals", &StripMap::Signals)
        .method("Toggle", &StripMap::Toggle);
}
