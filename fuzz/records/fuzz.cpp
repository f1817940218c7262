// The stored records read from one JSON text: word, section, chapter and the practice-record
// list, each written back and read again. Wrongly typed fields are refused with JsonTypeError.

#include "fuzz_input.h"
#include "models/chapter_data.h"
#include "models/json_value_utils.h"
#include "models/practice_record.h"
#include "models/test_data.h"
#include "models/word_data.h"
#include "services/utils/json_parse.h"

using namespace corvanta;

namespace {

template <typename Record>
void readTwice(const Json& value) {
    try {
        const Record record = Record::fromJson(value);
        Record::fromJson(record.toJson());
    } catch (const AppException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::inputText(data, size);
    const Json value = jsonParse(std::string_view(reinterpret_cast<const char*>(data), size));

    if (const auto list = PracticeRecordList::fromText(text)) {
        const Json written = list->toJson();
        if (!PracticeRecordList::fromText(QString::fromStdString(jsonDump(written)))) {
            fuzz::fail("a written practice-record list does not read again");
        }
        list->withoutCorpus(QStringLiteral("book"));
    }
    if (value.is_discarded()) {
        return 0;
    }
    readTwice<WordData>(value);
    readTwice<TestData>(value);
    readTwice<ChapterData>(value);
    readTwice<PracticeRecord>(value);
    try {
        jsonWordsData(value);
    } catch (const AppException&) {
    }
    return 0;
}
