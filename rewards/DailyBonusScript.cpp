/*
 * Runs the daily bonus page around a decision made elsewhere. GiveDailyBonus copies the stored
 * values into a DailyBonusStore, lets DecideDailyBonus change that copy, writes back the keys it
 * set, and then shows either the menu or the bonus page. The coins are paid as the page opens; the
 * claim button only updates the check marks and, after a delay, closes the page and records the
 * claim. Awake must come first, because the check and the claim both use the date it takes.
 */
#include "rewards/DailyBonusScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/ProgressKeys.h"
#include "rewards/DailyBonusDecision.h"
#include "rewards/RewardKeys.h"

#include <algorithm>
#include <limits>

using namespace engine;
using K = ProgressKeys;

namespace {
int Get(std::string_view key) {
    return Prefs::GetInt(key);
}
void Set(std::string_view key, int value) {
    Prefs::SetInt(key, value);
}
void Show(const Ref<GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}
// A balance at the top of the 32-bit range stays there instead of wrapping negative.
void AddMoney(int coins) {
    // Only the upper limit needs a guard: the one caller passes coins above 0, so the sum cannot
    // fall below the 32-bit minimum.
    const int64_t sum = int64_t(Get(K::TotalMoney)) + coins;
    Set(K::TotalMoney, int(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max())));
}

// The stored keys of DailyBonusStore, by its Key order.
constexpr std::string_view kStoreKeys[DailyBonusStore::kKeys] = {
    K::MonthNumber,          K::TempForMonth,    K::ValueToAdd,
    K::Previousvalue,        K::TotalDays,       K::DifferentDate,
    K::CallTheDailyBonus,    K::CurrentDayCount, RewardKeys::LastBonusDay,
    RewardKeys::BonusPaidDay};

// Fills value and stored directly instead of calling Set, so written stays false and WriteStore
// later saves only what the decision changed. An absent key gives value 0 with stored false, which
// is how Has tells it from a stored 0.
DailyBonusStore ReadStore() {
    DailyBonusStore s;
    for (int k = 0; k < DailyBonusStore::kKeys; ++k) {
        s.value[k] = Get(kStoreKeys[k]);
        s.stored[k] = Prefs::HasKey(kStoreKeys[k]);
    }
    return s;
}

// Keys that were not set are skipped, so an absent key stays absent instead of becoming a stored
// 0.
void WriteStore(const DailyBonusStore& s) {
    for (int k = 0; k < DailyBonusStore::kKeys; ++k)
        if (s.written[k]) Set(kStoreKeys[k], s.value[k]);
}
} // namespace

int DailyBonusScript::CoinsForDay(int day) {
    return DailyBonusCoins(day);
}

// Uses the date held in currentdate, not the clock at the time of the call, so a claim made after
// midnight is recorded for the day of the check.
int64_t DailyBonusScript::Today() const {
    return Clock::DaysFromCivil(currentdate.year, currentdate.month, currentdate.day);
}

// The day is clamped before indexing, so day 9 gives the seventh card and day 0 the first. The
// result may be null when that card is not set.
RectTransform* DailyBonusScript::Card(int day) const {
    const Ref<RectTransform>* cards[] = {&Day1, &Day2, &Day3, &Day4, &Day5, &Day6, &Day7};
    return cards[std::clamp(day, 1, 7) - 1]->get();
}

GameObject* DailyBonusScript::CheckMark(int day) const {
    const Ref<GameObject>* marks[] = {&Right1, &Right2, &Right3, &Right4,
                                      &Right5, &Right6, &Right7};
    return marks[std::clamp(day, 1, 7) - 1]->get();
}

void DailyBonusScript::Awake() {
    currentdate = Clock::UtcDateTime();
}

void DailyBonusScript::Start() {
    GiveDailyBonus();
}

void DailyBonusScript::GiveDailyBonus() {
    // Runs before the snapshot below, so the check sees any stored value it changes.
    RewardKeys::MigrateCalendarDay();
    DailyBonusStore store = ReadStore();
    const DailyBonusDecision decision =
        DecideDailyBonus(store, currentdate.year, currentdate.month, currentdate.day);
    // Saved before the coins are added. BonusPaidDay is then already in the store, so a second
    // check on the same day comes back as AlreadyGranted with 0 coins.
    WriteStore(store);
    for (const std::string& line : decision.log)
        Log::Info(line);

    if (!decision.showPage) {
        Log::Info("Dont Call The Bonus Page");
        Show(DailyBonusObj, false);
        Show(MenuObj, true);
        return;
    }

    // The page can also show when nothing new is due, because a bonus that was granted but not
    // claimed keeps CallTheDailyBonus set. The count is then the one stored earlier.
    const int d = store.Get(DailyBonusStore::CurrentDayCount);
    const int card = std::clamp(d, 1, 7);
    // The label changes only once the count passes seven: 3 gives "Day 7", 9 gives "Day 9".
    if (DayText) DayText->text = d <= 7 ? std::string("Day 7") : "Day " + std::to_string(d);
    Log::Info("Call The Bonus Page");
    Show(DailyBonusObj, true);
    Show(MenuObj, false);
    if (RectTransform* c = Card(card)) {
        Transform* t = c->transform();
        // Moves the day's card to the last place among its siblings; a card without a parent has
        // no order to change.
        if (t->parent()) t->SetSiblingIndex(t->parent()->childCount() - 1);
    }
    Log::Info(d <= 7 ? "Day" + std::to_string(d) : std::string("Day>7"));
    if (decision.coins > 0) AddMoney(decision.coins);
    // Unlike the cards, the labels are a list whose length can vary, so a short one is logged
    // instead of being indexed past its end.
    if (card - 1 < int(TodayText.size()))
        Show(TodayText[card - 1], true);
    else
        Log::Error("DailyBonusScript: TodayText needs 7 entries (one today label per day card)");
    if (d == 6 && TodayClaimBtn) TodayClaimBtn->transform()->setLocalPosition({349, -178, 0});
    Log::Info("Call The Bonus Page");
    Log::Info("PReviousValue" + std::to_string(Get(K::Previousvalue)));
    Log::Info("MonthNumberPlayerPrefs" + std::to_string(Get(K::MonthNumber)));
}

void DailyBonusScript::DailyFunction(std::string Button) {
    if (Button != "ClaimBtn") return;
    const int count = Get(K::CurrentDayCount);
    Log::Info(std::to_string(count));
    const int d = std::clamp(count, 1, 7);
    if (GameObject* mark = CheckMark(d)) mark->SetActive(true);
    // Only the marks before the current day are hidden. A count of 3 shows mark 3, hides 1 and 2,
    // and leaves 4 to 7 as they were.
    for (int i = 1; i < d; ++i)
        if (GameObject* mark = CheckMark(i)) mark->SetActive(false);
    // Called by name, so the text must match the method registered at the end of the file.
    Invoke("ClaimBtnAction", 1.8f);
}

void DailyBonusScript::ClaimBtnAction() {
    Show(DailyBonusObj, false);
    Show(MenuObj, true);
    DailyBonusStore store = ReadStore();
    // Sets Previousvalue to DifferentDate + 1, the difference expected tomorrow: after a claim at
    // 2 it is 3, and a check the next day in the same month finds 3 and continues the streak.
    // CallTheDailyBonus is cleared, so the page stays closed until another bonus is due.
    RecordDailyBonusClaim(store, Today());
    WriteStore(store);
}

ENGINE_REGISTER_TYPE(DailyBonusScript, engine::Behaviour) {
    type.field("DailyBonusObj", &DailyBonusScript::DailyBonusObj)
        .field("MenuObj", &DailyBonusScript::MenuObj)
        .property<std::string>(
            "currentdate",
            [](DailyBonusScript& s) {
                return Clock::FormatIso8601(Clock::FromDateTime(s.currentdate));
            },
            [](DailyBonusScript& s, const std::string& text) {
                // Text that does not parse leaves the date unchanged. Awake overwrites
                // currentdate, so a date set through this property counts only if it is set after
                // Awake and before the check.
                double t = 0;
                if (Clock::ParseIso8601(text, t))
                    s.currentdate = Clock::ToDateTime(t);
                else
                    Log::Error("DailyBonusScript: currentdate \"" + text +
                               "\" is not a date-time; write it as 2027-01-05T12:00:00Z");
            })
        .field("TodayClaimBtn", &DailyBonusScript::TodayClaimBtn)
        .field("Day1", &DailyBonusScript::Day1)
        .field("Day2", &DailyBonusScript::Day2)
        .field("Day3", &DailyBonusScript::Day3)
        .field("Day4", &DailyBonusScript::Day4)
        .field("Day5", &DailyBonusScript::Day5)
        .field("Day6", &DailyBonusScript::Day6)
        .field("Day7", &DailyBonusScript::Day7)
        .field("Right1", &DailyBonusScript::Right1)
        .field("Right2", &DailyBonusScript::Right2)
        .field("Right3", &DailyBonusScript::Right3)
        .field("Right4", &DailyBonusScript::Right4)
        .field("Right5", &DailyBonusScript::Right5)
        .field("Right6", &DailyBonusScript::Right6)
        .field("Right7", &DailyBonusScript::Right7)
        .field("TodayText", &DailyBonusScript::TodayText)
        .field("DayText", &DailyBonusScript::DayText)
        .method("GiveDailyBonus", &DailyBonusScript::GiveDailyBonus)
        .method("DailyFunction", &DailyBonusScript::DailyFunction)
        .method("ClaimBtnAction", &DailyBonusScript::ClaimBtnAction);
}
