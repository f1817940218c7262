#include <gtest/gtest.h>

#include "models/json_value_utils.h"
#include "models/practice_record.h"
#include "records_test_support.h"

namespace corvanta {
namespace {

using test::parse;

TEST(PracticeRecordTest, WritesAllTenKeysInOrder) {
    // GIVEN a stored record with an integer rate and an unknown key
    const PracticeRecord record = PracticeRecord::fromJson(
        parse(R"({"id":"t1","corpus_name":"book","extra":1,"record_second":10,)"
              R"("name":null,"correct_rate":80,"review_days":{"20261201":{"n":1}}})"));
    // WHEN written THEN the ten keys follow in their order and the rate is a real
    EXPECT_EQ(jsonDump(record.toJson()),
              R"({"id":"t1","corpus_name":"book","corpus_label":"","record_time":"",)"
              R"("record_second":10,"name":"","chapter_name":"","words_number":0,)"
              R"("correct_rate":80.0,"review_days":{"20261201":{"n":1}}})");
    EXPECT_NO_THROW(PracticeRecord::fromJson(parse(R"({"review_days":[1]})")));
}

TEST(PracticeRecordTest, WrongTypesAreRejected) {
    // GIVEN values of the wrong type WHEN read strictly THEN each raises a type error
    for (const char* json :
         {R"({"record_second":"10"})", R"({"id":5})", R"({"correct_rate":"80"})",
          R"({"review_days":{"20261201":1}})", R"({"words_number":1.5})", R"([1])"}) {
        EXPECT_THROW(PracticeRecord::fromJson(parse(json)), JsonTypeError) << json;
    }
}

TEST(PracticeRecordListTest, OneBadEntryNeitherHidesNorLosesTheOthers) {
    // GIVEN a stored list with two good records, one of the wrong type and a non-object
    const std::string bad = R"({"id":"b","record_second":"x","unknown":[1]})";
    const std::string text = R"([{"id":"a","corpus_name":"keep"},)" + bad +
                             R"(,"junk",{"id":"c","corpus_name":"gone"}])";
    // WHEN it is read
    const auto list = PracticeRecordList::fromText(QString::fromStdString(text));
    // THEN the good records are there and the others are kept as they were
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->records().size(), 2);
    EXPECT_EQ(list->records().at(1).id, "c");
    ASSERT_EQ(list->unreadableEntries().size(), 2);

    // WHEN the records of one book are removed and the list is written back
    const Json rewritten = list->withoutCorpus("gone").toJson();
    // THEN the unreadable entries come back unchanged, in place
    ASSERT_EQ(rewritten.size(), 3u);
    EXPECT_EQ(rewritten[0]["id"], "a");
    EXPECT_EQ(jsonDump(rewritten[1]), bad);
    EXPECT_EQ(jsonDump(rewritten[2]), R"("junk")");
}

TEST(PracticeRecordListTest, UndecodableTextIsNoList) {
    // GIVEN stored texts WHEN read THEN only a blank text is an empty list; a text that is no
    // JSON list is reported, so the caller never rewrites it
    EXPECT_TRUE(PracticeRecordList::fromText("  ")->records().isEmpty());
    EXPECT_FALSE(PracticeRecordList::fromText("[broken").has_value());
    EXPECT_FALSE(PracticeRecordList::fromText(R"({"id":"a"})").has_value());
}

}  // namespace
}  // namespace corvanta
