#pragma once

#include "models/personal_corpus.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace corvanta {

// Reads and writes the practice-data field "personal_corpus". Failures are
// thrown as exceptions whose what() is the error's text.
class PersonalCorpusRepository {
public:
    virtual ~PersonalCorpusRepository() = default;

    // Nothing when the field is absent or not a list.
    virtual QCoro::Task<std::optional<std::vector<PersonalChapter>>> readChaptersIfPresent() = 0;

    // With `notifyObservers` false the shared personal-corpus revision stays, so
    // pages that listen to it do not reload after the writer's own save.
    virtual QCoro::Task<void> writeChapters(std::vector<PersonalChapter> chapters,
                                            bool notifyObservers) = 0;
};

// Keeps the field as JSON in memory, exactly as the store would hold it.
class InMemoryPersonalCorpusRepository : public PersonalCorpusRepository {
public:
    InMemoryPersonalCorpusRepository() = default;
    explicit InMemoryPersonalCorpusRepository(Json storedField)
        : m_storedField(std::move(storedField)) {}

    QCoro::Task<std::optional<std::vector<PersonalChapter>>> readChaptersIfPresent() override;
    QCoro::Task<void> writeChapters(std::vector<PersonalChapter> chapters,
                                    bool notifyObservers) override;

    // Null until the first write when nothing was given.
    const Json& storedField() const { return m_storedField; }

    static Json serializeChapters(const std::vector<PersonalChapter>& chapters);
    static std::optional<std::vector<PersonalChapter>> parseChapters(const Json& field);

private:
    Json m_storedField;
};

}  // namespace corvanta
