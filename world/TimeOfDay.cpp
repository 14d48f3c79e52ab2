/*
 * Keeps the scene's hour and weather and answers whether it is day. OnEnable publishes the
 * component as instance, and Update refreshes the hour from the sky or the own clock and wraps it.
 * IsDay compares that stored hour, so a new sky TIME counts only after the next Update.
 */
#include "world/TimeOfDay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "world/skydomeScript2.h"

#include <cmath>
#include <string>

engine::Ref<TimeOfDay> TimeOfDay::instance;

void TimeOfDay::OnEnable() {
    instance = engine::Ref<TimeOfDay>(this);
}

void TimeOfDay::OnDisable() {
    // Clears instance only if it still points here; a keeper enabled later has taken it over and
    // must stay published.
    if (instance.get() == this) instance = nullptr;
}

void TimeOfDay::Update() {
    if (sky) {
        hour = sky->TIME;
    } else if (dayLengthMinutes > 0) {
        hour += engine::Time::deltaTime() * 24.0f / (dayLengthMinutes * 60.0f);
    }
    hour = std::fmod(hour, 24.0f);
    // fmod keeps the sign of its input, so an hour of -1 stays -1 and becomes 23 here.
    if (hour < 0) hour += 24.0f;
}

bool TimeOfDay::IsDay() const {
    // A day that wraps past midnight (sunrise after sunset) is allowed too.
    if (sunrise <= sunset) return hour >= sunrise && hour < sunset;
    return hour >= sunrise || hour < sunset;
}

void TimeOfDay::SetWeather(int kind) {
    if (kind < 0 || kind > static_cast<int>(WeatherKind::Fog)) {
        engine::Log::Warning("TimeOfDay: unknown weather " + std::to_string(kind) +
                             "; use 0 Clear, 1 Cloudy, 2 Rain, 3 Storm, 4 Snow or 5 Fog");
        return;
    }
    weather = static_cast<WeatherKind>(kind);
}

ENGINE_REGISTER_TYPE(TimeOfDay, engine::Behaviour) {
    type.field("instance", &TimeOfDay::instance)
        .field("hour", &TimeOfDay::hour)
        .field("dayLengthMinutes", &TimeOfDay::dayLengthMinutes)
        .field("sunrise", &TimeOfDay::sunrise)
        .field("sunset", &TimeOfDay::sunset)
        .field("weather", &TimeOfDay::weather)
        .field("sky", &TimeOfDay::sky)
        .method("IsDay", &TimeOfDay::IsDay)
        .method("IsNight", &TimeOfDay::IsNight)
        .method("SetWeather", &TimeOfDay::SetWeather);
}
