#pragma once
// The sign-in kinds the social layer knows.

/// The chosen sign-in (stored under "login_page_authetication_type").
enum class LoginType : int { GUEST = 0, FACEBOOK = 1, TWITTER = 2 };

/// Why a social sign-in was started.
enum class SignIn : int { NONE = 0, Authenticattion = 1, SHARE = 2, SHAREPOPUP = 3 };
