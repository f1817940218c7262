#include "services/dictation/dictation_section_service.h"

#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/backend/backend_api.h"
#include "services/backend/imported_json_text.h"
#include "services/utils/text_semantics.h"

// Reading a section file apart from the dialogs and stores around it: the file is outside input,
// and this much builds on its own for the fuzz targets.

namespace corvanta {

DictationSectionDataException DictationSectionDataException::fromKey(const char* key) {
    return DictationSectionDataException(UiI18n::tr(QString::fromLatin1(key)));
}

DictationSectionDataService::DictationSectionDataService(PracticeDataStorage storage,
                                                         std::unique_ptr<BackendApi> api)
    : m_storage(storage), m_api(api ? std::move(api) : std::make_unique<BackendApi>()) {}

DictationSectionDataService::~DictationSectionDataService() = default;

QCoro::Task<TestData> DictationSectionDataService::decodeSectionFile(QByteArray bytes) {
    if (bytes.isEmpty() || bytes.size() > kMaxImportFileBytes) {
        throw DictationSectionDataException::fromKey("common.read.chosen.jsonFile");
    }
    const QString text = jsTrim(QString::fromUtf8(bytes));
    std::optional<Json> decoded =
        co_await decodeImportedJsonText(*m_api, text, kMaxImportFileBytes);
    if (!decoded) {
        throw DictationSectionDataException::fromKey("json.content.cannot.decryptedAnalyzed");
    }
    if (!decoded->is_object()) {
        throw DictationSectionDataException::fromKey("json.format.invalid");
    }
    // Counted before the words are read: the cap bounds the work as well as the data.
    const Json words = jsonList(jsonValueAt(*decoded, "words_data"));
    if (static_cast<qsizetype>(words.size()) > kMaxImportWords) {
        throw DictationSectionDataException::fromKey("json.format.invalid");
    }
    std::optional<TestData> read;
    try {
        read = TestData::fromJson(*decoded);
    } catch (const DictationSectionDataException&) {
        throw;
    } catch (const AppException&) {
        // A field of the wrong kind ("input_history is not a list") is a malformed section too.
        throw DictationSectionDataException::fromKey("json.format.invalid");
    }
    const TestData section = std::move(*read);
    if (section.wordsData.isEmpty()) {
        throw DictationSectionDataException::fromKey("common.imported.files.withoutWordsData");
    }
    co_return section;
}

}  // namespace corvanta
