#include "models/personal_corpus_repository.h"

namespace corvanta {

Json InMemoryPersonalCorpusRepository::serializeChapters(
    const std::vector<PersonalChapter>& chapters) {
    Json field = Json::array();
    for (const PersonalChapter& chapter : chapters) {
        field.push_back(chapter.toJson());
    }
    return field;
}

std::optional<std::vector<PersonalChapter>> InMemoryPersonalCorpusRepository::parseChapters(
    const Json& field) {
    if (!field.is_array()) {
        return std::nullopt;
    }
    std::vector<PersonalChapter> chapters;
    chapters.reserve(field.size());
    for (const Json& entry : field) {
        if (entry.is_object()) {
            chapters.push_back(PersonalChapter::fromJson(entry));
        }
    }
    return chapters;
}

QCoro::Task<std::optional<std::vector<PersonalChapter>>>
InMemoryPersonalCorpusRepository::readChaptersIfPresent() {
    co_return parseChapters(m_storedField);
}

QCoro::Task<void> InMemoryPersonalCorpusRepository::writeChapters(
    std::vector<PersonalChapter> chapters, bool /*notifyObservers*/) {
    m_storedField = serializeChapters(chapters);
    co_return;
}

}  // namespace corvanta
