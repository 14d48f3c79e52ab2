/*
 * Turns the game data's app list into slider pages once, in Start; afterwards the code moves
 * between them or opens a store page. Drags, Arrow and JumpTo change ShowingItem, Update slides
 * the strip until that page is in place, and ShowDots marks its dot. items, pagePackages and
 * pageIndex_ grow together, so one page number indexes all three, while Dots and the image files
 * go by position in the full list. Awake publishes Instance, through which a page item reaches the
 * slider.
 */
#include "services/SliderView_Trelvo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Paths.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/GameDataHandler.h"
#include "services/PluginManager.h"
#include "services/PromoImageFile.h"
#include "services/StoreLinks.h"
#include "services/TrelvoLibHandler_Trelvo.h"

#include <cmath>

using namespace engine;

void SliderView_Trelvo::Awake() {
    Instance = this;
}

// Without a bridge no app counts as installed, so every listed app gets a page. Example: four
// listed apps with number 1 installed give pages 0, 1 and 2 at x 0, 800 and 1600, showing AD0, AD2
// and AD3, with pageIndex_ {0, 2, 3}.
void SliderView_Trelvo::Start() {
    GameDataHandler* gd = GameDataHandler::Instance.live();
    TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live();
    GameObject* tmpl = ItemTemplate.live();
    GameObject* content = Content.live();
    if (tmpl) tmpl->SetActive(false);
    // Hidden before the early return, so a slider without data shows no dots; the loop below turns
    // on those of apps that get a page.
    for (auto& d : Dots)
        if (GameObject* g = d.live()) g->SetActive(false);
    if (!gd || !gd->GameData || !tmpl || !content) return;
    const auto& list = gd->GameData->miniMoregames;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (bridge && bridge->IsGameAlreadyInstalled(list[i])) continue;
        GameObject* page = Instantiate(tmpl);
        page->transform()->SetParent(content->transform(), false);
        page->transform()->setLocalScale({1, 1, 1});
        page->SetActive(true);
        // items does not hold this page yet, so its size is the new page's number and skipped apps
        // leave no gap in the strip.
        if (auto* rt = page->GetComponent<RectTransform>())
            rt->setAnchoredPosition({referenceWidth * static_cast<float>(items.size()), 0});
        if (auto* img = page->GetComponent<Image>())
            img->sprite = Paths::persistentData() + "/AD" + std::to_string(i) + ".jpg";
        if (auto* item = page->GetComponent<SliderView_Item_trelvo>()) item->MainView = ScrollView;
        items.push_back(Ref<GameObject>(page));
        pagePackages.push_back(list[i]);
        pageIndex_.push_back(i);
        if (i < static_cast<int>(Dots.size()))
            if (GameObject* g = Dots[i].live()) g->SetActive(true);
    }
    // JumpTo may have stored a page before any existed; one past the end becomes the first.
    // Resetting PreviousItem keeps ShowDots from returning early.
    if (ShowingItem >= static_cast<int>(items.size())) ShowingItem = 0;
    PreviousItem = -1;
    ShowDots();
}

// If the pointer moved in the last frame, that direction alone decides, however short the drag. If
// it rested, the drag must exceed a quarter of the screen: on 800 pixels that is 200, so dragX
// -250 gives +1 and 150 gives 0.
int SliderView_Trelvo::ReleaseStep(float lastDeltaX, float dragX, int screenWidth, float& speed) {
    int step = 0;
    if (lastDeltaX < 0)
        step = 1;
    else if (lastDeltaX > 0)
        step = -1;
    else {
        // No movement in the last frame: the whole drag decides (a left drag = next page).
        if (std::fabs(dragX) > static_cast<float>(screenWidth / 4)) step = dragX < 0 ? 1 : -1;
        lastDeltaX = 50;
    }
    speed = std::fabs(lastDeltaX);
    // Slow releases are raised to 50, not to 30: 12 gives 50, 40 stays 40 and 250 becomes 100.
    if (speed < 30)
        speed = 50;
    else if (speed > 100)
        speed = 100;
    return step;
}

void SliderView_Trelvo::Update() {
    const Vector2 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        firstPos = lastPos = pointer;
        isDragging = true;
    } else if (isDragging && Input::GetMouseButton(0)) {
        delta = {pointer.x - lastPos.x, pointer.y - lastPos.y};
        lastPos = pointer;
    } else if (isDragging && Input::GetMouseButtonUp(0)) {
        float speed = 50;
        const int step = ReleaseStep(delta.x, pointer.x - firstPos.x, Screen::width(), speed);
        if (step) Page(step);
        delta = {speed, 0};
        isDragging = false;
    }
    // The strip does not follow the pointer; it glides only while no drag is going on.
    if (isDragging) return;
    GameObject* content = Content.live();
    auto* rt = content ? content->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    Vector2 at = rt->anchoredPosition();
    const float target = -static_cast<float>(ShowingItem) * referenceWidth;
    const float step = std::fabs(delta.x);
    // Snapping once the rest is no longer than one step keeps the strip from swinging around its
    // target. From 0 to -800 at 50 takes 16 frames; the step is per frame, not scaled by time.
    if (std::fabs(target - at.x) <= step)
        at.x = target;
    else
        at.x += target > at.x ? step : -step;
    rt->setAnchoredPosition(at);
}

void SliderView_Trelvo::Page(int step) {
    const int n = static_cast<int>(items.size());
    if (n == 0) return;
    // In C++ the remainder keeps the sign, so n is added before the second one: from page 0 of 3,
    // step -1 gives -1, then 2.
    ShowingItem = ((ShowingItem + step) % n + n) % n;
    ShowDots();
}

void SliderView_Trelvo::JumpTo(int page) {
    // The panel may just have been shown: its pages are made at Start, which clamps the page.
    isDragging = true;
    // A negative page keeps the current one.
    if (page >= 0) ShowingItem = page;
    // This also drops a drag in progress, so its release cannot turn away from the page asked for.
    isDragging = false;
    if (!items.empty()) {
        if (ShowingItem >= static_cast<int>(items.size())) ShowingItem = 0;
        ShowDots();
    }
}

void SliderView_Trelvo::ShowDots() {
    if (ShowingItem == PreviousItem) return;
    PreviousItem = ShowingItem;
    // A dot stands for a list position, so the page number is translated first: with pageIndex_
    // {0, 2, 3}, page 1 marks dot 2. With no pages, -1 matches no dot.
    const int shownList =
        ShowingItem < static_cast<int>(pageIndex_.size()) ? pageIndex_[ShowingItem] : -1;
    for (int j = 0; j < static_cast<int>(Dots.size()); ++j)
        if (GameObject* g = Dots[j].live())
            if (auto* img = g->GetComponent<Image>()) {
                const std::string& sprite = j == shownList ? CheckedImage : UnCheckedImage;
                // Without dot sprites the shown page's dot is the bright one.
                if (sprite.empty())
                    img->color = j == shownList ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0.35f};
                else
                    img->sprite = sprite;
            }
}

void SliderView_Trelvo::Arrow(const std::string& direction) {
    if (direction == "Left")
        Page(-1);
    else if (direction == "Right")
        Page(1);
}

void SliderView_Trelvo::DownloadNow() {
    if (ShowingItem < 0 || ShowingItem >= static_cast<int>(pagePackages.size())) return;
    const std::string& pkg = pagePackages[ShowingItem];
    // The id comes from the game data, so its form is checked before it becomes part of a link; a
    // malformed one opens nothing.
    if (!PromoImageFile::IsWellFormedPackageId(pkg)) return;
    if (PluginManager* pm = PluginManager::Instance.live()) pm->OpenURL(StoreLinks::AppPage(pkg));
}

// Opens the app of the page the slider is showing, whichever item was pressed.
void SliderView_Item_trelvo::DownloadNow() {
    if (SliderView_Trelvo* s = SliderView_Trelvo::Instance.live()) s->DownloadNow();
}

ENGINE_REGISTER_TYPE(SliderView_Trelvo, engine::Behaviour) {
    type.field("Instance", &SliderView_Trelvo::Instance)
        .field("Content", &SliderView_Trelvo::Content)
        .field("ItemTemplate", &SliderView_Trelvo::ItemTemplate)
        .field("ScrollView", &SliderView_Trelvo::ScrollView)
        .field("referenceWidth", &SliderView_Trelvo::referenceWidth)
        .field("items", &SliderView_Trelvo::items)
        .field("pagePackages", &SliderView_Trelvo::pagePackages)
        .field("ShowingItem", &SliderView_Trelvo::ShowingItem)
        .field("PreviousItem", &SliderView_Trelvo::PreviousItem)
        .field("isDragging", &SliderView_Trelvo::isDragging)
        .field("delta", &SliderView_Trelvo::delta)
        .field("Dots", &SliderView_Trelvo::Dots)
        .field("CheckedImage", &SliderView_Trelvo::CheckedImage)
        .field("UnCheckedImage", &SliderView_Trelvo::UnCheckedImage)
        .method("Arrow", &SliderView_Trelvo::Arrow)
        .method("DownloadNow", &SliderView_Trelvo::DownloadNow);
}

ENGINE_REGISTER_TYPE(SliderView_Item_trelvo, engine::Behaviour) {
    type.field("MainView", &SliderView_Item_trelvo::MainView)
        .field("distance", &SliderView_Item_trelvo::distance)
        .method("DownloadNow", &SliderView_Item_trelvo::DownloadNow);
}
