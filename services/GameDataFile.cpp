/*
 * Turns the game-data document into its binary file form and back, and replaces a file on disk in
 * one step. Encode appends the records through Writer in a fixed order; Decode walks the same
 * order through Reader and stops at the first mismatch. Both use the same record codes and member
 * names, so a change of layout has to be made on both sides. No state is kept between calls:
 * WriteAtomic sees only bytes, and the caller joins it with Encode.
 */
#include "services/GameDataFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace GameDataFile {

namespace {

// Record types and enumerations of the format used here.
enum : uint8_t {
    // Each record starts with one of these bytes. Encode writes a null as neither member nor
    // entry; the three null codes matter only when reading.
    kHeader = 0x00,
    kClassWithMembersAndTypes = 0x05,
    kBinaryObjectString = 0x06,
    kMemberReference = 0x09,
    kObjectNull = 0x0A,
    kMessageEnd = 0x0B,
    kBinaryLibrary = 0x0C,
    kObjectNullMultiple256 = 0x0D,
    kObjectNullMultiple = 0x0E,
    kArraySingleString = 0x11,
};
// The class record lists one type tag per member, then extra information for the primitive ones
// only. The string array has none, so four tags are followed by three primitive codes.
enum : uint8_t { kTypePrimitive = 0, kTypeStringArray = 6 };
enum : uint8_t { kPrimBoolean = 1, kPrimInt32 = 8 };

// Decode reads past the library name without comparing it, so a file with another name here is
// still accepted.
constexpr const char* kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
                                 "PublicKeyToken=null";
// This is the order in the file. Decode compares name by name, so reordering or renaming an entry
// makes existing files unreadable.
constexpr const char* kMembers[4] = {"isPromoCodeApplied", "isRated", "miniMoregames",
                                     "miniMoregamesVersion"};
// Ids that Encode gives out; the list's strings continue from 4. Decode accepts other numbers as
// long as the references agree with each other.
constexpr int32_t kRootId = 1, kLibraryId = 2, kArrayId = 3;

class Writer {
  public:
    void U8(uint8_t v) { s_.push_back(static_cast<char>(v)); }
    void I32(int32_t v) {
        // Shifting an unsigned copy gives the low byte first for negative values too: 258 becomes
        // 02 01 00 00 and -1 becomes FF FF FF FF.
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            U8(static_cast<uint8_t>(u >> (8 * i)));
    }
    void Str(std::string_view s) { // length as 7-bit groups, then UTF-8 bytes
        uint32_t n = static_cast<uint32_t>(s.size());
        // The high bit says that another group follows. A length of 300 gives AC 02, and the do
        // loop makes an empty string still write its single 0 byte.
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            U8(n ? (b | 0x80) : b);
        } while (n);
        s_.append(s);
    }
    std::string take() { return std::move(s_); }

  private:
    std::string s_;
};

// A bounds-checked cursor over bytes it does not own, so the buffer must outlive it. Reads return
// false on failure, which lets Decode chain them with || and stop at the first bad one. The
// position never passes the end, so the size minus the position cannot wrap.
class Reader {
  public:
    explicit Reader(std::string_view b) : b_(b) {}
    bool U8(uint8_t& v) {
        if (at_ >= b_.size()) return Fail("the file ends early");
        v = static_cast<uint8_t>(b_[at_++]);
        return true;
    }
    bool I32(int32_t& v) {
        if (b_.size() - at_ < 4) return Fail("the file ends early");
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(static_cast<uint8_t>(b_[at_ + i])) << (8 * i);
        at_ += 4;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool Str(std::string& out) {
        uint32_t n = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b;
            // Shifts 0 to 28 allow five length bytes; a sixth is refused, which also ends the loop
            // on a run of continuation bytes.
            if (shift > 28) return Fail("a string length is malformed");
            if (!U8(b)) return false;
            n |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        // Checked against the bytes left before anything is copied, so a huge length in a damaged
        // file causes no large allocation.
        if (n > b_.size() - at_) return Fail("a string runs past the end of the file");
        out.assign(b_.substr(at_, n));
        at_ += n;
        return true;
    }
    bool Expect(uint8_t want, const char* what) {
        uint8_t v;
        if (!U8(v)) return false;
        if (v != want) return Fail(std::string("expected ") + what);
        return true;
    }
    bool ExpectI32(int32_t want, const char* what) {
        int32_t v;
        if (!I32(v)) return false;
        if (v != want) return Fail(std::string("unexpected ") + what);
        return true;
    }
    bool Fail(std::string why) {
        // Only the first message is kept. A later, more general Fail call cannot hide the real
        // cause, such as an early end of the file.
        if (error.empty()) error = why + " (at byte " + std::to_string(at_) + ")";
        return false;
    }
    bool atEnd() const { return at_ == b_.size(); }
    std::string error;

  private:
    std::string_view b_;
    size_t at_ = 0;
};

/// Well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF): the serializer
/// writes strings so, and the text form can only carry such strings.
bool Utf8(std::string_view s) {
    // The lead byte gives the number n of continuation bytes, and each of those adds six bits to
    // cp. For C3 A9, n is 1 and cp goes from 3 to E9 hex.
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xE  ? 2
                : (c >> 3) == 0x1E ? 3
                                   : -1;
        if (n < 0) return false;
        uint32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Rejects values that a shorter form could hold: C0 80 decodes to 0 with n = 1 and fails.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

} // namespace

// Writes header, library, class record, array record and end mark. An empty list is written as an
// array of length 0, not as null.
std::string Encode(const GameData& d) {
    Writer w;
    w.U8(kHeader);
    w.I32(kRootId);
    w.I32(-1);
    w.I32(1);
    w.I32(0);
    w.U8(kBinaryLibrary);
    w.I32(kLibraryId);
    w.Str(kLibrary);
    w.U8(kClassWithMembersAndTypes);
    w.I32(kRootId);
    w.Str("GameData");
    w.I32(4);
    for (const char* m : kMembers)
        w.Str(m);
    w.U8(kTypePrimitive);
    w.U8(kTypePrimitive);
    w.U8(kTypeStringArray);
    w.U8(kTypePrimitive);
    w.U8(kPrimBoolean);
    w.U8(kPrimBoolean);
    w.U8(kPrimInt32);
    w.I32(kLibraryId);
    w.U8(d.isPromoCodeApplied ? 1 : 0);
    w.U8(d.isRated ? 1 : 0);
    // The class record holds only a reference to the list; the array itself follows after the last
    // member, under the same id.
    w.U8(kMemberReference);
    w.I32(kArrayId);
    w.I32(d.miniMoregamesVersion);
    w.U8(kArraySingleString);
    w.I32(kArrayId);
    w.I32(static_cast<int32_t>(d.miniMoregames.size()));
    int32_t id = kArrayId + 1;
    for (const auto& s : d.miniMoregames) {
        w.U8(kBinaryObjectString);
        w.I32(id++);
        w.Str(s);
    }
    w.U8(kMessageEnd);
    return w.take();
}

// Fills a local document and copies it to `out` only after the end mark has been checked, so a
// failure at any step leaves `out` untouched.
bool Decode(std::string_view bytes, GameData& out, std::string& error) {
    if (bytes.size() > kMaxBytes) {
        error = "the file is larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    Reader r(bytes);
    GameData d;
    // Used as `return r.Fail(...), fail();`: the first call records the message with its byte
    // position, the second hands it to the caller and yields false.
    auto fail = [&] {
        error = r.error.empty() ? "malformed" : r.error;
        return false;
    };
    int32_t rootId, i32;
    std::string s;
    if (!r.Expect(kHeader, "the serialization header") || !r.I32(rootId) || !r.I32(i32) ||
        !r.ExpectI32(1, "major version") || !r.ExpectI32(0, "minor version"))
        return fail();
    int32_t libraryId;
    if (!r.Expect(kBinaryLibrary, "the library record") || !r.I32(libraryId) || !r.Str(s))
        return fail();
    int32_t objectId, count;
    if (!r.Expect(kClassWithMembersAndTypes, "the GameData class record") || !r.I32(objectId) ||
        !r.Str(s))
        return fail();
    if (s != "GameData") return r.Fail("the record is of class '" + s + "'"), fail();
    // The header names the id of the root object, and the class record must carry that same id.
    if (objectId != rootId) return r.Fail("the record is not the root object"), fail();
    if (!r.I32(count)) return fail();
    if (count != 4) return r.Fail("GameData has " + std::to_string(count) + " members"), fail();
    for (const char* m : kMembers) {
        if (!r.Str(s)) return fail();
        if (s != m) return r.Fail("unexpected member '" + s + "'"), fail();
    }
    if (!r.Expect(kTypePrimitive, "a primitive member") ||
        !r.Expect(kTypePrimitive, "a primitive member") ||
        !r.Expect(kTypeStringArray, "a string array member") ||
        !r.Expect(kTypePrimitive, "a primitive member") || !r.Expect(kPrimBoolean, "Boolean") ||
        !r.Expect(kPrimBoolean, "Boolean") || !r.Expect(kPrimInt32, "Int32") ||
        !r.ExpectI32(libraryId, "library id"))
        return fail();
    uint8_t b;
    // Only 0 and 1 pass. If the byte is missing, the earlier end-of-file message stays in place.
    if (!r.U8(b) || b > 1) return r.Fail("isPromoCodeApplied is not a Boolean"), fail();
    d.isPromoCodeApplied = b == 1;
    if (!r.U8(b) || b > 1) return r.Fail("isRated is not a Boolean"), fail();
    d.isRated = b == 1;
    uint8_t kind;
    int32_t arrayRef = 0;
    if (!r.U8(kind)) return fail();
    if (kind == kMemberReference) {
        if (!r.I32(arrayRef)) return fail();
    } else if (kind != kObjectNull) {
        return r.Fail("miniMoregames is neither a reference nor null"), fail();
    }
    // The version comes before the array's contents, because the list member was only a reference.
    // With a null member no array record is expected and the list stays empty.
    if (!r.I32(d.miniMoregamesVersion)) return fail();
    if (kind == kMemberReference) {
        int32_t arrayId, length;
        if (!r.Expect(kArraySingleString, "the string array record") || !r.I32(arrayId) ||
            !r.I32(length))
            return fail();
        if (arrayId != arrayRef) return r.Fail("the array is not the one referenced"), fail();
        // Checked before the loop, so the length read from the file cannot make the list grow past
        // kMaxStrings.
        if (length < 0 || length > kMaxStrings)
            return r.Fail("the list holds " + std::to_string(length) + " strings"), fail();
        // The index advances by the entries a record covers, not by records, since one null record
        // can stand for several.
        for (int32_t i = 0; i < length;) {
            if (!r.U8(kind)) return fail();
            if (kind == kBinaryObjectString) {
                if (!r.I32(i32) || !r.Str(s)) return fail();
                if (!Utf8(s)) return r.Fail("a string is not UTF-8"), fail();
                d.miniMoregames.push_back(s);
                ++i;
            } else if (kind == kObjectNull || kind == kObjectNullMultiple256 ||
                       kind == kObjectNullMultiple) {
                // Null entries read as empty strings.
                int32_t n = 1;
                if (kind == kObjectNullMultiple256) {
                    uint8_t c;
                    if (!r.U8(c)) return fail();
                    n = c;
                } else if (kind == kObjectNullMultiple && !r.I32(n)) {
                    return fail();
                }
                // With length 3 and one string read, i is 1 and a run of 2 nulls fits, while 3 is
                // refused. Refusing counts below 1 guarantees that the loop moves forward.
                if (n < 1 || n > length - i) return r.Fail("too many null entries"), fail();
                d.miniMoregames.insert(d.miniMoregames.end(), n, std::string());
                i += n;
            } else {
                return r.Fail("an array entry is not a string"), fail();
            }
        }
    }
    if (!r.Expect(kMessageEnd, "the message end") || !r.atEnd()) {
        if (r.error.empty()) r.Fail("bytes follow the message end");
        return fail();
    }
    out = d;
    return true;
}

// The temporary file sits beside the target because a rename replaces a file in one step only
// within one file system. Its name is fixed, so two writers must not save the same path at once.
bool WriteAtomic(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal can interrupt the write before any byte is taken; the same part is then
            // tried again.
            if (errno == EINTR) continue;
            error = "cannot write " + tmp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        // write may take fewer bytes than asked, so the loop goes on from the first unwritten one.
        done += static_cast<size_t>(n);
    }
    // The contents must reach the disk before the rename; otherwise a power cut could leave the
    // final name on an incomplete file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = "cannot finish " + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace GameDataFile
