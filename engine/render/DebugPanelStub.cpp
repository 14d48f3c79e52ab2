// Builds without Dear ImGui: the debug panel is absent and F3 does nothing.
#include "engine/render/DebugPanel.h"

namespace engine {

bool DebugPanel::Init(void*, void*, ShaderDialect) {
    return false;
}
void DebugPanel::Shutdown() {}
bool DebugPanel::initialized() {
    return false;
}
void DebugPanel::Toggle() {}
bool DebugPanel::visible() {
    return false;
}
bool DebugPanel::ProcessEvent(const void*) {
    return false;
}
void DebugPanel::Draw() {}

} // namespace engine
