// Scenario commands for a gamepad, injected as the window's controller events are:
//   pad connect | pad disconnect        the pad is plugged in or pulled out
//   pad down BUTTON | pad up BUTTON     A, B, X, Y, Back, Guide, Start, LeftStick, RightStick,
//                                       LeftShoulder, RightShoulder, DPadUp/Down/Left/Right
//   pad axis AXIS VALUE                 LeftX, LeftY, RightX, RightY (-1..1, y up),
//                                       LeftTrigger, RightTrigger (0..1)
// and the accessors `pad.connected` and `pad.focus` (the path of the control the menu focus
// frame is on, or null).
#include "app/ObjectPath.h"
#include "engine/core/Input.h"
#include "engine/core/ScenarioExtensions.h"
#include "engine/ui/PadNavigation.h"

#include <cmath>

namespace {

using engine::Input;
using engine::ScenarioArgs;
using engine::ScenarioReply;

const bool registered = [] {
    engine::ScenarioExtensions::RegisterCommand(
        "pad",
        [](const ScenarioArgs& a) {
            const auto& w = a.words;
            const std::string verb = w.empty() ? "" : w[0];
            if (w.size() == 1 && (verb == "connect" || verb == "disconnect")) {
                Input::InjectPadConnected(verb == "connect");
                return ScenarioReply{};
            }
            if (!Input::padConnected() && !w.empty())
                return ScenarioReply::Error(
                    "pad: no gamepad is connected; write `pad connect` first");
            if (w.size() == 2 && (verb == "down" || verb == "up")) {
                bool ok = false;
                const engine::PadButton b = Input::PadButtonFromName(w[1], ok);
                if (!ok) return ScenarioReply::Error("pad: unknown button '" + w[1] + "'");
                Input::InjectPadButton(b, verb == "down");
                return ScenarioReply{};
            }
            if (w.size() == 3 && verb == "axis") {
                bool ok = false;
                const engine::PadAxis axis = Input::PadAxisFromName(w[1], ok);
                double v = 0;
                if (!ok) return ScenarioReply::Error("pad: unknown axis '" + w[1] + "'");
                if (!a.values[2].asNumber(v) || !std::isfinite(v) || std::fabs(v) > 1)
                    return ScenarioReply::Error("pad: an axis value is a number from -1 to 1");
                Input::InjectPadAxis(axis, static_cast<float>(v));
                return ScenarioReply{};
            }
            return ScenarioReply::Error("pad: write `pad connect`, `pad disconnect`, `pad down "
                                        "BUTTON`, `pad up BUTTON` or `pad axis AXIS VALUE`");
        },
        "pad connect | pad disconnect | pad down BUTTON | pad up BUTTON | pad axis AXIS VALUE");
    engine::ScenarioExtensions::RegisterAccessor("pad.connected",
                                                 [](const ScenarioArgs&, engine::Value& out) {
                                                     out = engine::Value(Input::padConnected());
                                                     return ScenarioReply{};
                                                 });
    engine::ScenarioExtensions::RegisterAccessor(
        "pad.focus", [](const ScenarioArgs&, engine::Value& out) {
            engine::GameObject* f = engine::PadNavigation::focus();
            out = f ? engine::Value(trainsim::ObjectPath::Of(f)) : engine::Value();
            return ScenarioReply{};
        });
    return true;
}();

} // namespace
