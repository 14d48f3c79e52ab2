/*
 * Feeds JSON texts to the base and common data parsers and checks what comes back: the record, the
 * error text, the warnings and the JSON printed from the record again. A text that is not one
 * whole JSON object fails with an error, while a bad value inside a good object is dropped with a
 * warning and parsing goes on. Sample records and the two packed content files serve as good
 * input, and small handwritten texts cover the edges.
 */
#include "services/ServerDocuments.h"

#include "engine/core/Paths.h"

#include <gtest/gtest.h>

namespace {

using namespace ServerDocuments;

// Fields picked by hand prove that the parser fills the record. Comparing the two printed texts
// then covers the other printed fields without naming them.
TEST(Documents, SampleDocumentsRoundTripThroughTheirText) {
    std::string error;
    auto base = ParseBaseData(ToJson(*SampleBaseData()), error);
    ASSERT_TRUE(base) << error;
    EXPECT_EQ(base->MenuAds, (std::vector<ADS>{ADS::ADMOB, ADS::TRELVO}));
    EXPECT_EQ(base->InterstitialAds, (std::vector<ADS>{ADS::VUNGLE, ADS::ENGINEADS, ADS::ADMOB}));
    EXPECT_EQ(base->Promo->PromoCode, "KOVIR507");
    EXPECT_EQ(base->RatePopUp->levelNumbers, (std::vector<int>{3, 7, 10}));
    EXPECT_FLOAT_EQ(base->AdsDelay->AdToAdDelay, 30);
    EXPECT_EQ(ToJson(*base), ToJson(*SampleBaseData()));
    auto common = ParseCommonData(ToJson(*SampleCommonData()), error);
    ASSERT_TRUE(common) << error;
    EXPECT_EQ(ToJson(*common), ToJson(*SampleCommonData()));
}

// An empty warning list is required as well as a successful parse, because a misspelt enumeration
// value in a packed file would be dropped and still leave a record.
TEST(Documents, ThePackedCopiesParseWithoutAWarning) {
    for (const char* name : {"CommonData", "BaseData"}) {
        std::string text, error;
        std::vector<std::string> warnings;
        ASSERT_TRUE(engine::Paths::ReadFile(
            std::string(TRAINSIM_CONTENT_DIR) + "/services/" + name + ".txt", text))
            << name;
        // Both results are reduced to bool so that the conditional has one type for the two
        // parsers.
        const bool ok = std::string(name) == "BaseData"
                            ? static_cast<bool>(ParseBaseData(text, error, &warnings))
                            : static_cast<bool>(ParseCommonData(text, error, &warnings));
        EXPECT_TRUE(ok) << name << ": " << error;
        // The message is built only when the expectation fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(warnings.empty()) << name << ": " << warnings.front();
    }
}

TEST(Documents, AbsentKeysAreZeroAndNestedRecordsAndListsAreNeverNull) {
    std::string error;
    auto base = ParseBaseData("{\"unknown\": [1, {\"x\": 2}], \"isalterAds\": true}", error);
    ASSERT_TRUE(base) << error;
    EXPECT_TRUE(base->isalterAds);
    EXPECT_TRUE(base->MenuAds.empty());
    // An assertion rather than an expectation: the lines below dereference these records, so the
    // test has to stop here if one is null.
    ASSERT_TRUE(base->AdsDelay && base->Promo && base->version && base->Share);
    EXPECT_EQ(base->AdsDelay->AdToAdDelay, 0);
    EXPECT_EQ(base->version->armv7, "");
    auto common = ParseCommonData("{\"MenuAd\": null}", error);
    ASSERT_TRUE(common) << error;
    ASSERT_TRUE(common->MenuAd && common->MenuAd->TrelvoAd && common->MiniMoreGames);
}

// A list loses only its bad elements, while a bad single value leaves its field at the default.
// For example [7, 8, 9, -1, 10, 2] keeps just 2, read as ADMOB, and gives five warnings, one for
// each dropped number. A whole number written as 2.0 is accepted, 2.5 is not.
TEST(Documents, ValuesOfTheWrongKindOrOutsideTheEnumerationAreDropped) {
    struct Case {
        const char* json;
        std::vector<ADS> menuAds;
        ADSHOWINGTYPE showing;
        size_t warnings;
    } cases[] = {
        {"{\"MenuAds\": [4]}", {ADS::IRONSOURCE}, ADSHOWINGTYPE::NORMAL, 0},
        {"{\"MenuAds\": [\"IRONSOURCE\", 4]}", {ADS::IRONSOURCE}, ADSHOWINGTYPE::NORMAL, 1},
        {"{\"MenuAds\": [7, 8, 9, -1, 10, 2]}", {ADS::ADMOB}, ADSHOWINGTYPE::NORMAL, 5},
        {"{\"MenuAds\": [2.0, 2.5, 1e30]}", {ADS::ADMOB}, ADSHOWINGTYPE::NORMAL, 2},
        {"{\"MenuAds\": 2}", {}, ADSHOWINGTYPE::NORMAL, 1},
        {"{\"InterstitialAdsShowingType\": 1}", {}, ADSHOWINGTYPE::ROTATIONAL, 0},
        {"{\"InterstitialAdsShowingType\": 3}", {}, ADSHOWINGTYPE::NORMAL, 1},
        {"{\"InterstitialAdsShowingType\": \"1\"}", {}, ADSHOWINGTYPE::NORMAL, 1},
        {"{\"AdsDelay\": [30]}", {}, ADSHOWINGTYPE::NORMAL, 1},
        // Beyond a float's range (found by fuzzing: it read as infinity, printed as null).
        {"{\"AdsDelay\": {\"LevelFailedDelay\": 1.7e76}}", {}, ADSHOWINGTYPE::NORMAL, 1},
    };
    for (const auto& c : cases) {
        std::string error;
        std::vector<std::string> warnings;
        auto base = ParseBaseData(c.json, error, &warnings);
        ASSERT_TRUE(base) << c.json << ": " << error;
        EXPECT_EQ(base->MenuAds, c.menuAds) << c.json;
        EXPECT_EQ(base->InterstitialAdsShowingType, c.showing) << c.json;
        EXPECT_EQ(warnings.size(), c.warnings) << c.json;
        // What parses prints and parses back to the same document.
        const std::string text = ServerDocuments::ToJson(*base);
        auto again = ParseBaseData(text, error);
        ASSERT_TRUE(again) << text;
        EXPECT_EQ(ServerDocuments::ToJson(*again), text) << c.json;
    }
}

// The run of x is already kMaxTextBytes long, so the key, quotes and braces around it push the
// text past that size.
TEST(Documents, TextsThatAreNotOneJsonObjectDoNotParse) {
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    const std::string huge = "{\"MoreGames\": \"" + std::string(kMaxTextBytes, 'x') + "\"}";
    for (const std::string& text :
         {std::string(""), std::string("{\"MenuAds\": [2, 0"), std::string("[2, 0]"),
          std::string("\"BaseData\""), std::string("<html>500</html>"),
          std::string("{\"a\":1} trailing"), deep, huge}) {
        std::string error;
        // Only the first 40 characters go into a failure message, since some of these texts are
        // very long.
        EXPECT_FALSE(ParseBaseData(text, error)) << text.substr(0, 40);
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(ParseCommonData(text, error)) << text.substr(0, 40);
    }
}

} // namespace
