#pragma once
// Pictures of the social graph's users (the player's and the friends'): the graph path of a
// user's picture, the address rules for the download and the download itself.
//
// A user id never chooses a path or a link part as it stands: it is percent-encoded into one
// path part of the graph path. The picture's address comes from the graph's answer
// ("data"."url") and is used only when it is https (plain http only to the loopback host, the
// development server); the download is capped at kMaxBytes and must be a PNG or JPEG of at
// most kMaxSide pixels a side that decodes.
#include "engine/core/Component.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ProfilePicture {

constexpr size_t kMaxBytes = 1u << 20;
constexpr int kMaxSide = 1024;

/// "/" + the encoded id + "/picture?g&width=128&height=128&redirect=false" ("me" for the player).
std::string GraphPath(std::string_view userId);

/// https://..., or http:// to 127.0.0.1, localhost or [::1].
bool AddressAllowed(const std::string& url);

/// Asks the graph for the picture answer at `graphPath`, downloads the address it names and
/// calls `done(&bytes)` on the main thread with bytes that passed the checks. A graph error, a
/// malformed answer, a refused address, a failed or oversized download or bytes that are not
/// an image are logged (with `who`) and end the step with `done(nullptr)`. The download runs
/// as a routine of `owner`; nothing is called once `owner` is destroyed. Main thread.
void Load(engine::Behaviour& owner, const std::string& graphPath, const std::string& who,
          std::function<void(const std::string* bytes)> done);

/// A file name for picture bytes made from their content alone (16 hex digits + ".img"), so a
/// server text never names the file and a changed picture never reuses a shown one's name.
std::string ContentFileName(std::string_view bytes);

} // namespace ProfilePicture
