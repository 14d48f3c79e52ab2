#pragma once
// Enumerations of the server's base document. Codes are the wire values of the documents.

/// Advert sources, and the states of an advert slot (NONE, LOADING, NEWREQUEST).
enum class ADS : int {
    TRELVO = 0, // the game maker's own advert image
    ENGINEADS = 1,
    ADMOB = 2,
    VUNGLE = 3,
    IRONSOURCE = 4,
    FACEBOOK = 5,
    APPLOVIN = 6,
    NONE = 7,       // state: no advert ready
    LOADING = 8,    // state: a request is under way
    NEWREQUEST = 9, // state: the next request may start
};

/// How the networks of an advert list are chosen for a new request.
enum class ADSHOWINGTYPE : int {
    NORMAL = 0,            // always from the first entry
    ROTATIONAL = 1,        // each new request starts one entry further
    BACKUP_ROTATIONAL = 2, // rotation among the first N entries, the rest are backups
};

/// Declared with the records; nothing reads it.
enum class ADTYPE : int { BANNER = 0, INTERSTITIAL = 1 };

/// Member name of an advert source ("ADMOB"), or empty for a code outside the enumeration.
const char* AdsName(ADS a);
/// The source named `name` (a member name, exactly); false when there is none.
bool AdsFromName(const char* name, ADS& out);
/// Whether a document may carry this code in an advert list (sources 0 to 6; the states 7 to 9
/// never appear in documents).
inline bool IsAdSource(int code) {
    return code >= 0 && code <= 6;
}
