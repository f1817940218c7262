#include "sync_engine_fixture.h"

namespace corvanta::testing {
namespace {

// One row of the sync decision: the local data, the baseline's file, the cloud history
// (newest first) and what the sync must do.
struct DecisionCase {
    const char* name;
    const char* localData;
    const char* baselineName;                                  // "" for no baseline
    std::vector<std::pair<const char*, const char*>> history;  // (name, source)
    PracticeDataSyncStatus status;
    const char* calls;  // the calls after "history", joined by "|"
};

class SyncDecision : public SyncEngineTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(SyncDecision, takesTheFirstMatchingRow) {
    const DecisionCase& c = GetParam();
    // GIVEN the local data, a baseline and a cloud history whose files hold the same records
    if (*c.localData) {
        givenLocal(Json::parse(c.localData));
    }
    if (*c.baselineName) {
        givenBaseline(Json::parse(std::string(R"({"timestamp": "100", "cloud_file_name": ")") +
                                  c.baselineName +
                                  R"(", "review_data": {"apple": {"count": 1}}})"));
    }
    for (auto it = c.history.rbegin(); it != c.history.rend(); ++it) {
        cloud->givenFile(QString::fromLatin1(it->first),
                         Json::parse(R"({"corpus_data": {"timestamp": "1",
                                         "review_data": {"apple": {"count": 1}}}})"),
                         QString::fromLatin1(it->second));
    }

    // WHEN the sync runs
    const auto result = sync();

    // THEN it reports the row's status and made exactly the row's calls
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.value->status, c.status);
    QStringList after = cloud->calls;
    after.removeAll(QStringLiteral("history"));
    EXPECT_EQ(after.join(QLatin1Char('|')).toStdString(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SyncDecision,
    ::testing::Values(
        // Row 1: a fresh device takes the newest file of any source.
        DecisionCase{"freshDeviceTakesSisterProductFile",
                     "",
                     "",
                     {{"300.json", "BRIMWELL"}, {"200.json", "cloud"}},
                     PracticeDataSyncStatus::downloaded,
                     "download 300.json"},
        DecisionCase{"onlyEmptyValuesCountAsNoRecords",
                     R"({"timestamp": "500", "review_data": {"a": [], "b": 0, "c": false, "d": " "},
                         "book": {"timestamp": "9"}})",
                     "",
                     {{"200.json", "cloud"}},
                     PracticeDataSyncStatus::downloaded,
                     "download 200.json"},
        // Row 2: records whose known file is sister-product data upload whole.
        DecisionCase{
            "knownSisterProductFileUploadsWhole",
            R"({"timestamp": "100", "cloud_file_name": "90.json", "review_data": {"x": 1}})",
            "",
            {{"300.json", "cloud"}, {"90.json", "BRIMWELL"}},
            PracticeDataSyncStatus::uploaded,
            "whole 100"},
        // Row 3: a newer cloud file wins.
        DecisionCase{
            "newerCloudFileDownloads",
            R"({"timestamp": "100", "cloud_file_name": "100.json", "review_data": {"x": 1}})",
            "",
            {{"200.json", "cloud"}, {"100.json", "cloud"}},
            PracticeDataSyncStatus::downloaded,
            "download 200.json"},
        // Row 4: the same time under another name downloads; the same name is up to date.
        DecisionCase{
            "sameTimeOtherNameDownloads",
            R"({"timestamp": "200", "cloud_file_name": "old.json", "review_data": {"x": 1}})",
            "",
            {{"200.json", "cloud"}, {"old.json", "cloud"}},
            PracticeDataSyncStatus::downloaded,
            "download 200.json"},
        DecisionCase{
            "sameTimeSameNameIsUpToDate",
            R"({"timestamp": "200", "cloud_file_name": "200.json", "review_data": {"x": 1}})",
            "",
            {{"200.json", "cloud"}},
            PracticeDataSyncStatus::upToDate,
            ""},
        DecisionCase{"millisecondLocalStampComparesAsItsSecond",
                     R"({"timestamp": "1700000000999", "cloud_file_name": "1700000000.json",
                         "review_data": {"x": 1}})",
                     "",
                     {{"1700000000.json", "cloud"}},
                     PracticeDataSyncStatus::upToDate,
                     ""},
        DecisionCase{
            "tiedNumbersKeepTheFirstListed",
            R"({"timestamp": "200", "cloud_file_name": "200.json", "review_data": {"x": 1}})",
            "",
            {{"200.json", "cloud"}, {"200.json.bak", "cloud"}},
            PracticeDataSyncStatus::upToDate,
            ""},
        // Row 5: newer local data: by patch while the known file exists, else whole.
        DecisionCase{"newerLocalDataPatchesTheBaseline",
                     R"({"timestamp": "150", "review_data": {"apple": {"count": 2}}})",
                     "100.json",
                     {{"100.json", "cloud"}},
                     PracticeDataSyncStatus::uploaded,
                     "patch 100.json 150"},
        // (Records changed since the baseline would be merged with the cloud's other file.)
        DecisionCase{"newerLocalDataWithoutKnownFileUploadsWhole",
                     R"({"timestamp": "150", "review_data": {"apple": {"count": 1}}})",
                     "gone.json",
                     {{"100.json", "cloud"}},
                     PracticeDataSyncStatus::uploaded,
                     "whole 150"},
        DecisionCase{"unnumberedCloudFileNeverWins",
                     R"({"timestamp": "150", "review_data": {"apple": {"count": 2}}})",
                     "",
                     {{"latest.json", "cloud"}},
                     PracticeDataSyncStatus::uploaded,
                     "whole 150"},
        DecisionCase{"recordsWithoutHistoryUploadWhole",
                     R"({"timestamp": "150", "review_data": {"x": 1}})",
                     "",
                     {},
                     PracticeDataSyncStatus::uploaded,
                     "whole 150"},
        // Rows 6 and 7.
        DecisionCase{"unstampedRecordsWithoutHistoryHaveNoCloudData",
                     R"({"review_data": {"x": 1}})",
                     "",
                     {},
                     PracticeDataSyncStatus::noCloudData,
                     ""},
        DecisionCase{
            "nothingAnywhereHasNoCloudData", "", "", {}, PracticeDataSyncStatus::noCloudData, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvanta::testing
