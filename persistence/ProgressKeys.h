#pragma once
// The keys the game keeps in the stored settings, in one table: each key's type, what it reads
// as when absent, and whether some reader tests its presence (for those an absent key and a
// stored 0 differ). Components read and write their keys directly through engine::Prefs with
// the literal names below; this table is the reference list, and its readers apply the
// documented absent values.
//
// Integers are 32-bit signed; an absent integer reads as 0 except `login_page_authetication_type`
// (read with default 100). An absent string reads as empty. `StarsSaved` is an integer array
// (see PrefsArray).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// How a stored key's value is kept.
enum class StoredType : int { Int = 0, String = 1, IntArray = 2 };

/// One row of the key table.
struct StoredKey {
    std::string_view key;
    StoredType type;
    /// What an absent integer key reads as.
    int32_t absentInt;
    /// Some reader tests HasKey: absence means something of its own.
    bool presenceTested;
};

/// The stored-settings key table and reads that apply it (static; no state of its own).
class ProgressKeys {
  public:
    // Progress and economy.
    static constexpr std::string_view TotalMoney = "TotalMoney";
    static constexpr std::string_view LevelsUnlocked = "LevelsUnlocked";
    static constexpr std::string_view StarsSaved = "StarsSaved";
    static constexpr std::string_view SelTrain = "SelTrain";
    /// Prefix of the per-train ownership keys; see TrainStatus().
    static constexpr std::string_view TrainStatusPrefix = "TrainStatus";
    static constexpr std::string_view Rate = "Rate";
    static constexpr std::string_view CanMoveAiTrain = "CanMoveAiTrain";
    static constexpr std::string_view LevelFailCondition = "LevelFailCondition";
    // Rewards.
    static constexpr std::string_view CurrentDayCount = "CurrentDayCount";
    static constexpr std::string_view Previousvalue = "Previousvalue";
    static constexpr std::string_view DifferentDate = "DifferentDate";
    static constexpr std::string_view TotalDays = "TotalDays";
    static constexpr std::string_view CallTheDailyBonus = "CallTheDailyBonus";
    static constexpr std::string_view TempForMonth = "TempForMonth";
    static constexpr std::string_view MonthNumber = "MonthNumber";
    static constexpr std::string_view ValueToAdd = "ValueToAdd";
    static constexpr std::string_view PlayDate = "PlayDate";
    static constexpr std::string_view Dailyy7 = "Dailyy7";
    static constexpr std::string_view RewardClaimed = "RewardClaimed";
    static constexpr std::string_view totalcoins = "totalcoins";
    // Services and settings.
    static constexpr std::string_view LanguageIndex = "LanguageIndex";
    static constexpr std::string_view login_page_authetication_type =
        "login_page_authetication_type";
    static constexpr std::string_view player_name = "player_name";
    static constexpr std::string_view NotificationIds = "NotificationIds";
    static constexpr std::string_view previous_pkg = "previous_pkg";
    static constexpr std::string_view last_download_time = "last_download_time";
    static constexpr std::string_view CountIncreasedOnInstall = "CountIncreasedOnInstall";

    /// Trains are numbered 1 to 6.
    static constexpr int TrainCount = 6;
    /// Elements of the star table: one per level slot (levels 1 to 20 use the first 20).
    static constexpr int StarTableLength = 50;
    /// What `login_page_authetication_type` reads as when absent.
    static constexpr int32_t NotSignedIn = 100;

    /// Every fixed key, `TrainStatus1` to `TrainStatus6` included, in the documented order.
    static std::span<const StoredKey> Table();
    /// The row of `key`, or null for a key the game does not use.
    static const StoredKey* Find(std::string_view key);
    /// "TrainStatus" followed by `train` in decimal without leading zeros ("TrainStatus3").
    static std::string TrainStatus(int train);

    /// The integer under `key`, or the table's absent value for it (0 for unknown keys).
    static int ReadInt(std::string key);
    /// The string under `key`, or empty.
    static std::string ReadString(std::string key);
    /// Whether `key` holds a value of any type (a stored 0 counts as present).
    static bool IsPresent(std::string key);

    // Reads clamped to their meaning. The store can hold anything (an edited or damaged file,
    // an old version): values are clamped where they are read, never trusted to be in range.

    /// A star-table element as a star count 0 to 3 (7 reads as 3, -2 as 0).
    static int StarsOf(int stored);
    /// The star table (`StarsSaved`) with every element clamped by StarsOf; empty when absent
    /// or rejected (see PrefsArray::GetIntArray).
    static std::vector<int> ReadStarTable();
    /// `LevelsUnlocked` within 1 to 21 (21 once level 20 is completed): absent, 0 or negative
    /// read as 1, so level 1 is always open; anything above 21 reads as 21.
    static int ReadLevelsUnlocked();
    /// `SelTrain` when it names a train 1 to 6; otherwise (absent or damaged) train 1, the
    /// train the level controller then drives.
    static int ReadSelTrain();
    /// Adds `delta` (may be negative) to `TotalMoney`, saturating at the 32-bit range instead of
    /// overflowing, stores the result and returns it.
    static int32_t AddToBalance(int32_t delta);

  private:
    ProgressKeys() = delete;
};
