/*
 * Checks how replies about practice data are read: which files a history offers, how one file
 * entry is parsed, what marker a downloaded map receives, which total a download reports and which
 * text an upload shows. Most tests pass literal JSON to static functions and share nothing. The
 * upload test differs, as it installs a static text resolver and has to remove it again.
 */
#include "services/backend/practice_data_reply.h"

#include "services/backend/backend_interface_text.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

// Keeps the order of the files, so comparing the names checks both which entries were chosen and
// their sequence.
std::vector<QString> names(const std::vector<PracticeDataFile>& files) {
    std::vector<QString> out;
    for (const auto& file : files) {
        out.push_back(file.name);
    }
    return out;
}

struct HistoryCase {
    const char* name;
    const char* data;
    std::vector<QString> expected;
};

class PracticeHistoryFilesTest : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(PracticeHistoryFilesTest, choosesEntries) {
    EXPECT_EQ(names(PracticeDataReply::historyFiles(Json::parse(GetParam().data))),
              GetParam().expected);
}

// A files_list that is a list decides the result even when empty, and latest_file is then not
// consulted. Entries keep the reply's order, b before a, and are not sorted. A missing name is
// treated like an empty one.
INSTANTIATE_TEST_SUITE_P(
    Replies, PracticeHistoryFilesTest,
    ::testing::Values(
        HistoryCase{"emptyListWinsOverLatest",
                    R"({"files_list": [], "latest_file": {"name": "l.json"}})",
                    {}},
        HistoryCase{"latestAlone", R"({"latest_file": {"name": "l.json"}})", {"l.json"}},
        HistoryCase{
            "nonMapsAndUnnamedDropped",
            R"({"files_list": [{"name": "b"}, 3, {"name": ""}, {"size": 1}, {"name": "a"}]})",
            {"b", "a"}},
        HistoryCase{
            "listNotAListAndLatestNotAMap", R"({"files_list": "x", "latest_file": ["y"]})", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PracticeDataFileTest, readsSizeTolerantly) {
    // The fraction is cut off and not rounded, so 12.9 gives 12.
    EXPECT_EQ(PracticeDataFile::fromJson(Json::parse(R"({"size": 12.9})")).size, 12);
    EXPECT_EQ(PracticeDataFile::fromJson(Json::parse(R"({"size": " 40 "})")).size, 40);
    // Text that is no number gives 0 and not an error, so 0 can also mean that the size is
    // unknown.
    EXPECT_EQ(PracticeDataFile::fromJson(Json::parse(R"({"size": "big"})")).size, 0);
    const auto file =
        PracticeDataFile::fromJson(Json::parse(R"({"name": "n", "source": "cos", "url": 5})"));
    EXPECT_EQ(file.source, QStringLiteral("cos"));
    EXPECT_EQ(file.url, QStringLiteral("5"));
}

TEST(PracticeDownloadTest, markerEntryTakesReplyValuesElseRequestedFile) {
    // GIVEN a requested file and a reply naming its file with only a source of its own
    PracticeDataFile requested{QStringLiteral("req.json"), QStringLiteral("local"),
                               QStringLiteral("https://f.test/req"), 1000};
    // Each field falls back on its own: the reply's cos replaces local, while url and size, which
    // the reply lacks, come from the requested file.
    const Json data = Json::parse(R"({"file_name": " got.json ", "source": "cos"})");

    // WHEN the decoded map is finished
    const Json map = PracticeDataReply::downloadedMap(Json::parse(R"({"k": 1})"), data, requested);

    // THEN the marker holds the trimmed name, the reply's source and the requested url and size
    EXPECT_EQ(map, Json::parse(R"({"k": 1, "__corvanta_downloaded_file":
        {"name": "got.json", "source": "cos", "url": "https://f.test/req", "size": 1000}})"));
}

// The marker depends on the reply's file_name, and without one the map comes back as it was. A
// decoded list gives an empty map even though a file name is present.
TEST(PracticeDownloadTest, noFileNameNoMarkerAndNonMapGivesEmpty) {
    const PracticeDataFile requested;
    EXPECT_EQ(
        PracticeDataReply::downloadedMap(Json::parse(R"({"k": 1})"), Json::object(), requested),
        Json::parse(R"({"k": 1})"));
    EXPECT_EQ(PracticeDataReply::downloadedMap(Json::parse("[1, 2]"),
                                               Json::parse(R"({"file_name": "f"})"), requested),
              Json::object());
}

TEST(PracticeDownloadTest, totalFallsBackToListedSize) {
    PracticeDataFile sized;
    sized.size = 1000;
    EXPECT_EQ(PracticeDataReply::downloadTotal(std::nullopt, sized), 1000);
    // A total of 0 is treated like a missing one, so the listed 1000 is used.
    EXPECT_EQ(PracticeDataReply::downloadTotal(0, sized), 1000);
    EXPECT_EQ(PracticeDataReply::downloadTotal(2048, sized), 2048);
    // With neither size known the result is nullopt, which a caller can tell apart from a total of
    // 0.
    EXPECT_EQ(PracticeDataReply::downloadTotal(std::nullopt, PracticeDataFile{}), std::nullopt);
}

TEST(PracticeUploadTest, onlyAbsentMessageGivesSuccessText) {
    // The prefix proves that the default text went through the resolver, as a bare key would not
    // show it.
    BackendInterfaceText::setResolver(
        [](const QString& key) -> QString { return QStringLiteral("T:") + key; });
    EXPECT_EQ(PracticeDataReply::uploadMessage(Json::parse(R"({"code": 200})")),
              QStringLiteral("T:common.upload.successful"));
    // A msg that is present but empty is kept, so the caller gets an empty string and no default
    // text.
    EXPECT_EQ(PracticeDataReply::uploadMessage(Json::parse(R"({"code": 200, "msg": ""})")),
              QString());
    EXPECT_EQ(PracticeDataReply::uploadMessage(Json::parse(R"({"msg": "done"})")),
              QStringLiteral("done"));
    // The resolver outlives the test object, so leaving it set would change texts in later tests
    // of the same process.
    BackendInterfaceText::setResolver({});
}

}  // namespace
}  // namespace corvanta
