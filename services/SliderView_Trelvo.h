#pragma once
// The cross-promotion slider: one page per promoted app that is not installed (its large
// image "/AD" + i + ".jpg"), paged by a horizontal drag or the arrows, wrapping at both ends,
// with a page dot per app of the list. The strip glides towards the shown page at the drag's
// speed. DOWNLOAD NOW on a page opens that app's store page.
#include "engine/core/Component.h"

#include <string>
#include <vector>

class SliderView_Trelvo : public engine::Behaviour {
  public:
    static inline engine::Ref<SliderView_Trelvo> Instance;
    /// The strip that moves (its pages are laid out one page width apart).
    engine::Ref<engine::GameObject> Content;
    /// The page copied for each app (hidden itself).
    engine::Ref<engine::GameObject> ItemTemplate;
    engine::Ref<engine::GameObject> ScrollView;
    /// Page width in canvas units (the canvas scaler's reference width).
    float referenceWidth = 800;
    std::vector<engine::Ref<engine::GameObject>> items;
    /// Package id of each page.
    std::vector<std::string> pagePackages;
    int ShowingItem = 0;
    int PreviousItem = -1;
    bool isDragging = false;
    engine::Vector2 delta{50, 0}, lastPos, firstPos;
    /// Page dots, by the app's index in the full list; the shown page's dot is checked.
    std::vector<engine::Ref<engine::GameObject>> Dots;
    /// Dot sprites; empty: the dots are tinted instead.
    std::string CheckedImage, UnCheckedImage;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Arrow(const std::string& direction);
    /// Opens the store page of the app on the shown page.
    void DownloadNow();
    void JumpTo(int page);

    /// The page step a release makes: -1 (previous), 0 or +1 (next), from the last frame's
    /// horizontal movement and the whole drag (screen pixels); `speed` becomes the glide speed
    /// (units per frame, 50 to 100).
    static int ReleaseStep(float lastDeltaX, float dragX, int screenWidth, float& speed);

  private:
    void Page(int step);
    void ShowDots();
    std::vector<int> pageIndex_; // index in the full list, per page
};

/// One page of the slider.
class SliderView_Item_trelvo : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> MainView;
    float distance = 0;
    void DownloadNow();
};
