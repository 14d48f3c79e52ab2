#pragma once
/// What to do after a successful games-service sign-in.
enum class SignInType : int { LEADERBOARD = 0, ACHEIVMENTS = 1, CLOUD_DATA = 2, NONE = 3 };
