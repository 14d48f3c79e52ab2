#include "services/StandInAdPanel.h"

#include "engine/core/Input.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/GUI.h"
#include "services/sdk/StandInAdNetwork.h"

#include <cmath>
#include <string>

using namespace engine;

void StandInAdPanel::OnGUI() {
    for (StandInAdNetwork* net : StandInAdNetwork::All()) {
        const std::string unit = net->showingUnit();
        if (unit.empty()) continue;
        const float w = static_cast<float>(Screen::width());
        const float h = static_cast<float>(Screen::height());
        GUIStyle centred;
        centred.alignment = TextAnchor::MiddleCenter;
        centred.wordWrap = true;
        centred.fontSize = static_cast<int>(h / 20);
        // The box comes first so that the text and the button are drawn over it.
        GUI::Box({0, 0, w, h});
        // Rounded up, so 0.3 seconds left still reads 1.
        const int left = static_cast<int>(std::ceil(net->showingSecondsLeft()));
        GUI::Label({0, h * 0.3f, w, h * 0.3f},
                   net->name() + " advert\n" + unit + "\n" + std::to_string(left) + " s", centred);
        if (GUI::Button({w * 0.88f, h * 0.04f, w * 0.08f, h * 0.08f}, "X")) net->CloseEarly();
        return; // one advert at a time
    }
}

// Unlike the drawing, this closes every network that is showing, not just the first.
void StandInAdPanel::CloseAdvert() {
    for (StandInAdNetwork* net : StandInAdNetwork::All())
        if (net->showing()) net->CloseEarly();
}

ENGINE_REGISTER_TYPE(StandInAdPanel, engine::Behaviour) {
    type.method("CloseAdvert", &StandInAdPanel::CloseAdvert);
}
