// Stored settings holding garbage: the input fills the game's keys with values of any type
// and content, then every reader that interprets them runs (the key table, the clamped
// progress reads, the balance, the star table, the reward calendar's day and start time).
#include "engine/core/testing/FuzzSupport.h"
#include "engine/prefs/Prefs.h"
#include "persistence/PrefsArray.h"
#include "persistence/ProgressKeys.h"
#include "rewards/DailyBonusScript.h"
#include "rewards/DailyRewardNew1.h"
#include "rewards/RewardKeys.h"

#include <cstdlib>
#include <cstring>

namespace {

// Hands out the input from front to back. Take is all or nothing: with fewer than k bytes left it
// copies nothing and does not advance, so the caller knows to stop.
struct Reader {
    const uint8_t* p;
    size_t n;
    bool Take(void* out, size_t k) {
        if (n < k) return false;
        std::memcpy(out, p, k);
        p += k;
        n -= k;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Start();
    engine::Prefs::DeleteAll();
    std::vector<std::string> keys;
    for (const StoredKey& k : ProgressKeys::Table())
        keys.emplace_back(k.key);
    // These two reward keys have no row in the table, so they are added by hand.
    keys.emplace_back(RewardKeys::CalendarDay);
    keys.emplace_back(RewardKeys::LastBonusDay);

    Reader in{data, size};
    uint8_t key = 0, type = 0;
    // Each record is a key byte, a type byte and a payload. The key byte wraps around the list of
    // 34 keys, so 1 and 35 both pick LevelsUnlocked; changing the table's order changes what a
    // saved input means.
    while (in.Take(&key, 1) && in.Take(&type, 1)) {
        const std::string& k = keys[key % keys.size()];
        if (type % 3 == 0) {
            int32_t v;
            if (!in.Take(&v, 4)) break;
            engine::Prefs::SetInt(k, v);
        } else if (type % 3 == 1) {
            // Any four bytes are accepted, so NaN and infinities reach the store too.
            float f;
            if (!in.Take(&f, 4)) break;
            engine::Prefs::SetFloat(k, f);
        } else {
            uint8_t len = 0;
            if (!in.Take(&len, 1)) break;
            // The length is cut to the bytes that remain, so the following Take cannot fail: a
            // length of 200 with 10 bytes left gives a 10-byte string.
            std::string s(std::min<size_t>(len, in.n), '\0');
            in.Take(s.data(), s.size());
            engine::Prefs::SetString(k, s);
        }
    }

    for (const std::string& k : keys) {
        ProgressKeys::ReadInt(k);
        ProgressKeys::ReadString(k);
    }
    const int unlocked = ProgressKeys::ReadLevelsUnlocked();
    const int train = ProgressKeys::ReadSelTrain();
    // These two ranges are the only results checked here; the other calls are run just to see that
    // they survive the stored values.
    if (unlocked < 1 || unlocked > 21 || train < 1 || train > ProgressKeys::TrainCount)
        std::abort();
    ProgressKeys::AddToBalance(7000);
    ProgressKeys::AddToBalance(-500);
    for (int v : PrefsArray::GetIntArray(std::string(ProgressKeys::StarsSaved)))
        ProgressKeys::StarsOf(v);
    RewardKeys::MigrateCalendarDay();
    DailyBonusScript::CoinsForDay(
        ProgressKeys::ReadInt(std::string(ProgressKeys::CurrentDayCount)));
    double t = 0;
    if (DailyRewardNew1::ParsePlayDate(
            ProgressKeys::ReadString(std::string(ProgressKeys::PlayDate)), t))
        DailyRewardNew1::FormatPlayDate(t);
    return 0;
}
