#pragma once
// The time-of-day and weather keeper that ambience faders read: the hour (its own clock, or
// the analytic sky's `TIME` when `sky` is set), whether it is day or night, and which weather
// is active. One per scene; the last enabled one is `instance`. Nothing in the game logic
// reads it: scenes use it through `AmbienceFade` objects.
#include "engine/core/Component.h"

class skydomeScript2;

/// Weather kinds a scene can switch between (read and written as integer codes).
enum class WeatherKind { Clear = 0, Cloudy = 1, Rain = 2, Storm = 3, Snow = 4, Fog = 5 };

/// Hour, day/night and weather state of the scene (see file comment).
class TimeOfDay : public engine::Behaviour {
  public:
    /// The enabled keeper of the scene, or null. Not owned.
    static engine::Ref<TimeOfDay> instance;
    /// Local time in hours, 0..24 (wraps). Follows `sky`'s TIME when `sky` is set.
    float hour = 8;
    /// Real minutes for a whole day of the own clock; 0 stops the clock. Ignored with `sky`.
    float dayLengthMinutes = 0;
    /// Hours at which day begins and ends; night is the rest.
    float sunrise = 6, sunset = 20;
    /// The active weather.
    WeatherKind weather = WeatherKind::Clear;
    /// Optional analytic sky whose hour this keeper reports. Not owned.
    engine::Ref<skydomeScript2> sky;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// True from `sunrise` (inclusive) to `sunset` (exclusive).
    bool IsDay() const;
    /// True whenever it is not day.
    bool IsNight() const { return !IsDay(); }
    /// Switches the weather (integer code of WeatherKind; unknown codes are refused with a
    /// warning and the weather stays).
    void SetWeather(int kind);
};
