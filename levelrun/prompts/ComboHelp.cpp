/*
 * Steps through a list of page objects while game time stands still. StartHelp opens the page at
 * CurHelp and sets the time scale to 0; ShowNext then swaps pages until the last one, where it
 * restores the scale. CurHelp is the state both share.
 */
#include "levelrun/prompts/ComboHelp.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "levelrun/TrainController.h"

using namespace engine;

namespace {
// An index outside the list or a page that no longer exists is skipped, so callers need no check
// of their own.
void Show(const std::vector<Ref<GameObject>>& pages, int i, bool on) {
    if (i < 0 || i >= static_cast<int>(pages.size())) return;
    if (GameObject* p = pages[static_cast<size_t>(i)].live()) p->SetActive(on);
}
} // namespace

void ComboHelp::StartHelp() {
    if (AllHelps.empty())
        Log::Warning(gameObject()->name +
                     ": ComboHelp.AllHelps is empty; list the prompt's pages in order");
    Show(AllHelps, CurHelp, true);
    if (TrainController* tc = TrainController::instance.live()) tc->HideOtherHelps();
    Time::setTimeScale(0);
}

void ComboHelp::ShowNext() {
    // With three pages last is 2, so two presses turn pages and the third closes; with no pages
    // last is -1 and the first press closes.
    const int last = static_cast<int>(AllHelps.size()) - 1;
    if (CurHelp < last) {
        Show(AllHelps, CurHelp, false);
        CurHelp += 1;
        Show(AllHelps, CurHelp, true);
    } else {
        Time::setTimeScale(1);
        gameObject()->SetActive(false);
    }
}

ENGINE_REGISTER_TYPE(ComboHelp, engine::Behaviour) {
    type.field("CurHelp", &ComboHelp::CurHelp)
        .field("AllHelps", &ComboHelp::AllHelps)
        .method("StartHelp", &ComboHelp::StartHelp)
        .method("ShowNext", &ComboHelp::ShowNext);
}
