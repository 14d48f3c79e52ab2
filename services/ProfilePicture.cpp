/*
 * Turns a user id into picture bytes in two network steps. Load asks the social graph for an
 * answer, moves from the SDK's thread to the main thread, and takes the picture's address out of
 * the answer and checks it. It then starts Download as a coroutine of the owner, which waits for
 * the request, tests the bytes and hands them to the callback. Both steps look at the owner again
 * after their wait: a destroyed owner ends the work silently, while a failed check logs a line and
 * calls back with null.
 */
#include "services/ProfilePicture.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/UrlEncode.h"
#include "engine/render/Texture.h"
#include "services/MainThread.h"
#include "services/PromoImageFile.h"
#include "services/SocialGraphAnswers.h"
#include "services/WebRequest.h"
#include "services/sdk/SocialGraph.h"

#include <cstdint>
#include <cstdio>
#include <memory>

using namespace engine;

namespace ProfilePicture {
namespace {

using Done = std::function<void(const std::string*)>;

// The parameters are taken by value because the coroutine outlives the call that started it. Its
// shared pointer keeps the request, and so the bytes, alive across the wait.
Routine Download(Ref<Behaviour> owner, std::shared_ptr<WebRequest> request, std::string who,
                 Done done) {
    WebRequest* w = request.get(); // a plain pointer: the wait must not own the request
    co_await WaitUntil([w] { return w->isDone(); });
    // The owner can be destroyed while the request is pending, so this comes before the first use
    // of the callback.
    if (!owner.live()) co_return;
    if (request->isError()) {
        Log::Info(who + " picture not loaded: " + request->error());
        done(nullptr);
        co_return;
    }
    const std::string& bytes = request->text();
    int width = 0, height = 0;
    if (!PromoImageFile::ImageSize(bytes, width, height)) {
        Log::Info(who + " picture not loaded: the answer is not a PNG or JPEG image");
        done(nullptr);
        co_return;
    }
    // The declared size is tested before the decode, so a small file that declares a huge picture
    // is turned away before memory is spent on its pixels. 1024x1024 passes, 1025x10 does not.
    if (width > kMaxSide || height > kMaxSide) {
        Log::Info(who + " picture not loaded: " + std::to_string(width) + "x" +
                  std::to_string(height) + " is larger than " + std::to_string(kMaxSide) +
                  " pixels a side");
        done(nullptr);
        co_return;
    }
    // The texture only proves that the bytes decode and is then dropped; the callback receives the
    // original encoded bytes.
    Texture probe;
    if (!probe.LoadImage(bytes)) {
        Log::Info(who + " picture not loaded: the image does not decode");
        done(nullptr);
        co_return;
    }
    // The pointer refers to the request's own text, so a callback that wants to keep the picture
    // must copy it.
    done(&bytes);
}

} // namespace

std::string GraphPath(std::string_view userId) {
    return "/" + UrlEncode(userId) + "/picture?g&width=128&height=128&redirect=false";
}

bool AddressAllowed(const std::string& url) {
    // A user name in the address ("http://127.0.0.1:80@host/") would name another host.
    const size_t start = url.find("://");
    if (start == std::string::npos) return false;
    // The host part ends at the first slash, question mark or hash, so an @ later in the path or
    // query does not cause a refusal.
    const size_t end = url.find_first_of("/?#", start + 3);
    if (url.substr(start + 3, end == std::string::npos ? std::string::npos : end - start - 3)
            .find('@') != std::string::npos)
        return false;
    // The scheme with its slashes is 8 characters long, so a bare scheme with no host is refused.
    if (url.rfind("https://", 0) == 0) return url.size() > 8;
    // Each prefix ends in a colon or slash after the host; without that, a longer host name that
    // merely begins with "localhost" would match too.
    for (const char* loop : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:",
                             "http://localhost/", "http://[::1]:", "http://[::1]/"})
        if (url.rfind(loop, 0) == 0) return true;
    return false;
}

void Load(Behaviour& owner, const std::string& graphPath, const std::string& who,
          std::function<void(const std::string* bytes)> done) {
    // The callbacks below run after this call has returned, so they hold a Ref that can be tested
    // instead of the plain reference.
    Ref<Behaviour> self(&owner);
    sdk::SocialGraph::Request(
        graphPath, "GET", [self, who, done = std::move(done)](bool ok, std::string answer) {
            // The SDK's thread: the rest runs on the main thread.
            MainThread::Call([self, who, done, ok, answer = std::move(answer)] {
                Behaviour* b = self.live();
                if (!b) return;
                std::string url, error;
                if (!ok) {
                    Log::Info(who + " picture: graph error: " + answer.substr(0, 200));
                    done(nullptr);
                    return;
                }
                if (!SocialGraphAnswers::ParsePictureUrl(answer, url, error)) {
                    Log::Warning(who + " picture answer refused: " + error);
                    done(nullptr);
                    return;
                }
                // An answer can parse well and still name no picture, which is logged as
                // information and not as a refused answer.
                if (url.empty()) {
                    Log::Info(who + " picture: the answer names no picture");
                    done(nullptr);
                    return;
                }
                if (!AddressAllowed(url)) {
                    Log::Warning(who +
                                 " picture address refused (https only): " + url.substr(0, 200));
                    done(nullptr);
                    return;
                }
                b->StartCoroutine(
                    Download(self, WebRequest::Get(url, 10.0f, kMaxBytes), who, done));
            });
        });
}

std::string ContentFileName(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (unsigned char c : bytes) {
        // The byte is mixed in before the multiplication, and it is read as unsigned so that
        // values from 0x80 up do not sign-extend. Changing either would give the same picture a
        // different name.
        h ^= c;
        h *= 1099511628211ull;
    }
    // 16 digits, 4 characters of suffix and the terminator need 21 bytes.
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.img", static_cast<unsigned long long>(h));
    return name;
}

} // namespace ProfilePicture
