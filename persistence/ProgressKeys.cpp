/*
 * Reads and changes stored progress through engine::Prefs, with a constant table saying which keys
 * exist and what an absent integer means. ReadInt takes its fallback from the row Find returns,
 * while the level, train and star reads skip the table and bring the stored value into range on
 * each call. Those reads write nothing back, so a damaged value stays in the store; AddToBalance
 * is the one function here that writes.
 */
#include "persistence/ProgressKeys.h"

#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "persistence/PrefsArray.h"

#include <algorithm>
#include <limits>

namespace {

using K = ProgressKeys;
// The train rows are spelled out, so they must stay in step with TrainStatusPrefix and TrainCount:
// a seventh train needs its own row here or Find returns null for it.
constexpr StoredKey kTable[] = {
    {K::TotalMoney, StoredType::Int, 0, false},
    {K::LevelsUnlocked, StoredType::Int, 0, true},
    {K::StarsSaved, StoredType::IntArray, 0, true},
    {K::SelTrain, StoredType::Int, 0, true},
    {"TrainStatus1", StoredType::Int, 0, false},
    {"TrainStatus2", StoredType::Int, 0, false},
    {"TrainStatus3", StoredType::Int, 0, false},
    {"TrainStatus4", StoredType::Int, 0, false},
    {"TrainStatus5", StoredType::Int, 0, false},
    {"TrainStatus6", StoredType::Int, 0, false},
    {K::Rate, StoredType::Int, 0, true},
    {K::CanMoveAiTrain, StoredType::Int, 0, false},
    {K::LevelFailCondition, StoredType::Int, 0, false},
    {K::CurrentDayCount, StoredType::Int, 0, false},
    {K::Previousvalue, StoredType::Int, 0, false},
    {K::DifferentDate, StoredType::Int, 0, false},
    {K::TotalDays, StoredType::Int, 0, false},
    {K::CallTheDailyBonus, StoredType::Int, 0, false},
    {K::TempForMonth, StoredType::Int, 0, false},
    {K::MonthNumber, StoredType::Int, 0, false},
    {K::ValueToAdd, StoredType::Int, 0, false},
    {K::PlayDate, StoredType::String, 0, false},
    {K::Dailyy7, StoredType::Int, 0, false},
    {K::RewardClaimed, StoredType::Int, 0, false},
    {K::totalcoins, StoredType::Int, 0, false},
    {K::LanguageIndex, StoredType::Int, 0, true},
    {K::login_page_authetication_type, StoredType::Int, K::NotSignedIn, true},
    {K::player_name, StoredType::String, 0, false},
    {K::NotificationIds, StoredType::String, 0, false},
    {K::previous_pkg, StoredType::String, 0, true},
    {K::last_download_time, StoredType::String, 0, true},
    {K::CountIncreasedOnInstall, StoredType::String, 0, true},
};

} // namespace

std::span<const StoredKey> ProgressKeys::Table() {
    return kTable;
}

const StoredKey* ProgressKeys::Find(std::string_view key) {
    // The match is exact and case-sensitive. The returned pointer refers to the static table, so
    // it stays valid for the whole run.
    for (const StoredKey& k : kTable)
        if (k.key == key) return &k;
    return nullptr;
}

std::string ProgressKeys::TrainStatus(int train) {
    return std::string(TrainStatusPrefix) + std::to_string(train);
}

int ProgressKeys::ReadInt(std::string key) {
    const StoredKey* k = Find(key);
    // A key without a row is still looked up in the store; only its fallback is 0.
    return engine::Prefs::GetInt(key, k ? k->absentInt : 0);
}

std::string ProgressKeys::ReadString(std::string key) {
    return engine::Prefs::GetString(key);
}

bool ProgressKeys::IsPresent(std::string key) {
    return engine::Prefs::HasKey(key);
}

int ProgressKeys::StarsOf(int stored) {
    return std::clamp(stored, 0, 3);
}

std::vector<int> ProgressKeys::ReadStarTable() {
    std::vector<int> stars = PrefsArray::GetIntArray(std::string(StarsSaved));
    // Clamps the local copy in place. The length is whatever was decoded, not StarTableLength, so
    // check the size before indexing.
    for (int& s : stars)
        s = StarsOf(s);
    return stars;
}

int ProgressKeys::ReadLevelsUnlocked() {
    return std::clamp(engine::Prefs::GetInt(LevelsUnlocked), 1, 21);
}

int ProgressKeys::ReadSelTrain() {
    const int t = engine::Prefs::GetInt(SelTrain);
    // An out-of-range train goes to 1, not to the nearest one: 7 reads as 1, not 6.
    return t >= 1 && t <= TrainCount ? t : 1;
}

int32_t ProgressKeys::AddToBalance(int32_t delta) {
    // Summed in 64 bits because the result may not fit in 32: 2147483000 + 7000 is 2147490000,
    // which is then cut to 2147483647.
    const int64_t sum = static_cast<int64_t>(engine::Prefs::GetInt(TotalMoney)) + delta;
    const auto balance = static_cast<int32_t>(std::clamp<int64_t>(
        sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    engine::Prefs::SetInt(TotalMoney, balance);
    return balance;
}

ENGINE_REGISTER_TYPE(ProgressKeys, void) {
    type.method("ReadInt", &ProgressKeys::ReadInt)
        .method("ReadString", &ProgressKeys::ReadString)
        .method("IsPresent", &ProgressKeys::IsPresent)
        .method("TrainStatus", &ProgressKeys::TrainStatus);
}
