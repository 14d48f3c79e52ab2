#pragma once
// A drop-down list of text options. `value` is the chosen index; the caption text shows its
// option. A click opens the list: generated objects under the dropdown ("DropdownList" with
// one button "Item0", "Item1", ... per option, drawn above everything through an
// override-sorting canvas) and a screen-wide "DropdownBlocker" under the root canvas that
// closes the list when tapped outside it. Choosing an item sets `value` (running
// onValueChanged with the new index when it changes) and closes the list.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Text;

/// Drop-down list of text options (see the file comment).
class Dropdown : public Selectable {
  public:
    /// Option captions, in order.
    std::vector<std::string> options;
    /// Chosen index (read freely; write with SetValue). The registered field goes through
    /// SetValue.
    int value = 0;
    Ref<Text> captionText;
    UIEvent onValueChanged;
    /// Generated list look, in canvas units.
    float itemHeight = 30.0f;
    int itemFontSize = 0; ///< 0: the caption's size (14 without a caption)
    Color listColor = Color::white();
    Color itemTextColor{0.2f, 0.2f, 0.2f, 1};

    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    /// Caption of the chosen option (empty when there is none).
    std::string captionOfValue() const;
    /// Shows the chosen option in the caption text.
    void RefreshShownValue();
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    /// Opens or closes the list as a tap would.
    void Press() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(int pointerId) override;

  private:
    void Set(int v, bool notify);
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

} // namespace engine
