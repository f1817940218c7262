/*
 * Checks how the metadata record of a cached image is read from JSON and written back. A table of
 * cases starts from one complete map, applies a single change function and expects either a record
 * or an exact error text. The table also pins the order of the checks, since some cases break
 * several rules at once. A separate test covers the written key order and the round trip.
 */
#include "services/network/network_errors.h"
#include "services/secure_image/secure_image_disk_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace corvanta {
namespace {

// Blanks around the id and the mime type must be trimmed, while those around the nonce must
// survive. The size is left out on purpose: a map without it is still complete.
Json completeMap() {
    return Json{{"imageId", " img-7 "},
                {"version", 3},
                {"mime", "\u3000image/webp "},
                {"nonce", " bm9uY2U= "},
                {"aad", "aad"},
                {"imageKeyVersion", 2},
                {"contentKeyNonce", "ck-nonce"},
                {"contentKeyAad", "delivery-content-key:img-7:v3"},
                {"wrappedContentKey", "d3JhcHBlZA=="}};
}

struct FromJsonCase {
    const char* label;
    // Edits a fresh copy of the complete map, so cases cannot affect each other.
    std::function<void(Json&)> change;
    // Empty when the record is accepted.
    std::string error;
    // 0 means that no size was given. It cannot be mistaken for a size that was read, because an
    // explicit 0 is rejected.
    qint64 ciphertextSize = 0;
};

// Lets GoogleTest print the label in place of the raw bytes of the struct. It is found through the
// namespace of FromJsonCase and so has to stay beside it.
void PrintTo(const FromJsonCase& c, std::ostream* os) {
    *os << c.label;
}

class CachedImageMetadataFromJsonTest : public ::testing::TestWithParam<FromJsonCase> {};

TEST_P(CachedImageMetadataFromJsonTest, validatesAsDescribed) {
    // GIVEN a complete metadata map with one change applied
    Json map = completeMap();
    GetParam().change(map);
    // WHEN it is read
    // THEN it fails with the named format error, or gives the record with the size read
    if (GetParam().error.empty()) {
        const CachedImageMetadata record = CachedImageMetadata::fromJson(map);
        EXPECT_EQ(record.ciphertextSize, GetParam().ciphertextSize);
        EXPECT_EQ(record.imageId, QStringLiteral("img-7"));
        EXPECT_EQ(record.mime, QStringLiteral("image/webp"));
        EXPECT_EQ(record.nonce, QStringLiteral(" bm9uY2U= ")) << "base64 fields stay untrimmed";
        EXPECT_EQ(record.version, 3);
    } else {
        try {
            CachedImageMetadata::fromJson(map);
            // Reached only when no exception was thrown. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const FormatException& error) {
            EXPECT_EQ(std::string(error.what()), GetParam().error);
        }
    }
}

// Compared in full with the thrown message, so a change of wording there has to be made here too.
const std::string kIncomplete = "secure image metadata is incomplete";
const std::string kBadSize = "secure image ciphertext size is invalid";
const std::string kBadVersion = "secure image metadata version is invalid";

// Numbers may arrive as text, even with a leading blank: " 2048" is read as 2048. A null size
// counts as absent, but a null key field makes the record incomplete. A missing imageKeyVersion is
// reported as a bad version, not as an incomplete record.
INSTANTIATE_TEST_SUITE_P(
    SecureImageCache, CachedImageMetadataFromJsonTest,
    ::testing::Values(
        FromJsonCase{"complete", [](Json&) {}, ""},
        FromJsonCase{"sizeAsNumber", [](Json& m) { m["ciphertextSize"] = 4096; }, "", 4096},
        FromJsonCase{"sizeAsText", [](Json& m) { m["ciphertextSize"] = " 2048"; }, "", 2048},
        FromJsonCase{"sizeNull", [](Json& m) { m["ciphertextSize"] = nullptr; }, ""},
        FromJsonCase{"versionAsText", [](Json& m) { m["version"] = "3"; }, ""},
        FromJsonCase{"sizeZero", [](Json& m) { m["ciphertextSize"] = 0; }, kBadSize},
        FromJsonCase{"sizeNegative", [](Json& m) { m["ciphertextSize"] = -1; }, kBadSize},
        FromJsonCase{"sizeNotNumeric", [](Json& m) { m["ciphertextSize"] = "big"; }, kBadSize},
        FromJsonCase{"idBlank", [](Json& m) { m["imageId"] = " \uFEFF"; }, kIncomplete},
        FromJsonCase{"mimeMissing", [](Json& m) { m.erase("mime"); }, kIncomplete},
        FromJsonCase{"aadEmpty", [](Json& m) { m["aad"] = ""; }, kIncomplete},
        FromJsonCase{"wrappedKeyNull", [](Json& m) { m["wrappedContentKey"] = nullptr; },
                     kIncomplete},
        // Completeness is checked before the size and the versions.
        FromJsonCase{"incompleteWins",
                     [](Json& m) {
                         // Breaks three rules at once; the missing field must be the one reported.
                         m.erase("contentKeyAad");
                         m["version"] = 0;
                         m["ciphertextSize"] = 0;
                     },
                     kIncomplete},
        FromJsonCase{"sizeBeforeVersion",
                     [](Json& m) {
                         // Both values are invalid, and the size error must win although the
                         // version was changed first.
                         m["version"] = 0;
                         m["ciphertextSize"] = 0;
                     },
                     kBadSize},
        FromJsonCase{"versionZero", [](Json& m) { m["version"] = 0; }, kBadVersion},
        FromJsonCase{"versionNotNumeric", [](Json& m) { m["version"] = "v3"; }, kBadVersion},
        FromJsonCase{"keyVersionMissing", [](Json& m) { m.erase("imageKeyVersion"); },
                     kBadVersion}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CachedImageMetadataJsonTest, writesKeysInOrderAndSizeOnlyWhenGiven) {
    // GIVEN a record read from a complete map
    CachedImageMetadata record = CachedImageMetadata::fromJson(completeMap());

    // WHEN it is written without a size, and again with one
    const Json withoutSize = record.toJson();
    // Until now the size was 0, which toJson leaves out instead of writing a 0 that fromJson would
    // refuse.
    record.ciphertextSize = 77;
    const Json withSize = record.toJson();

    // THEN the keys come in the fixed order, numbers stay numbers, and the size is last
    EXPECT_EQ(jsonDump(withoutSize),
              R"({"imageId":"img-7","version":3,"mime":"image/webp","nonce":" bm9uY2U= ",)"
              R"("aad":"aad","imageKeyVersion":2,"contentKeyNonce":"ck-nonce",)"
              R"("contentKeyAad":"delivery-content-key:img-7:v3",)"
              R"("wrappedContentKey":"d3JhcHBlZA=="})");
    EXPECT_EQ(withSize.back(), Json(77));
    // The last key is checked by name as well, because the value 77 alone would not show which
    // field it belongs to.
    EXPECT_EQ(std::prev(withSize.end()).key(), "ciphertextSize");
    // AND both read back to the record they came from
    EXPECT_EQ(CachedImageMetadata::fromJson(withoutSize).ciphertextSize, 0);
    // Compares the whole record, including the size of 77 set above.
    EXPECT_EQ(CachedImageMetadata::fromJson(withSize), record);
}

}  // namespace
}  // namespace corvanta
