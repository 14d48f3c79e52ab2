/*
 * Polls the camera view of the TrainController on the same object once a frame and touches the
 * captions only when it differs from the view last handled. A change writes both texts and starts
 * a countdown in unscaled time; the same update then runs the countdown and hides the name when it
 * ends.
 */
#include "controls/ViewCaption.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/GameTexts.h"
#include "engine/ui/Text.h"
#include "levelrun/TrainController.h"

using namespace engine;

std::string ViewCaption::ViewName(CamView view) {
    switch (view) {
    case CamView::EndCam:
        return GameTexts::Get("VIEW_REAR", "Rear view");
    case CamView::cabinView:
        return GameTexts::Get("VIEW_CAB", "Cab view");
    case CamView::TrackView:
        return GameTexts::Get("VIEW_FRONT", "Front view");
    case CamView::DriveView:
        return GameTexts::Get("VIEW_DRIVER", "Driver's seat");
    case CamView::FreeOrbit:
        return GameTexts::Get("VIEW_ORBIT", "Orbit view");
    }
    // A value that matches no case gives an empty caption.
    return "";
}

void ViewCaption::Update() {
    TrainController* tc = GetComponent<TrainController>();
    if (!tc) return;
    const int view = static_cast<int>(tc->CurCamView);
    if (view != shown_) {
        const bool first = shown_ < 0; // the level's first view is not a switch
        shown_ = view;
        if (Text* t = NameText.live()) {
            t->text = ViewName(tc->CurCamView);
            t->gameObject()->SetActive(!first);
        }
        // Zero keeps the countdown below from running for the level's first view.
        left_ = first ? 0 : ShowSeconds;
        if (Text* n = NextText.live()) {
            // Stepping by one relies on CamView's values being consecutive with FreeOrbit last,
            // where the cycle wraps to EndCam.
            const CamView next = tc->CurCamView == CamView::FreeOrbit
                                     ? CamView::EndCam
                                     : static_cast<CamView>(view + 1);
            n->text = ViewName(next);
        }
    }
    if (left_ > 0) {
        left_ -= Time::unscaledDeltaTime();
        if (left_ <= 0)
            if (Text* t = NameText.live()) t->gameObject()->SetActive(false);
    }
}

ENGINE_REGISTER_TYPE(ViewCaption, engine::Behaviour) {
    type.field("NameText", &ViewCaption::NameText)
        .field("NextText", &ViewCaption::NextText)
        .field("ShowSeconds", &ViewCaption::ShowSeconds);
}
