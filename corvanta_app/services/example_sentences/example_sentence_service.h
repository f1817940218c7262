#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "models/word_data.h"
#include "services/utils/app_exception.h"
#include "services/utils/shared_task.h"

namespace corvanta {

// The corpus could not be loaded; the message is already localised.
class ExampleSentenceException : public AppException {
public:
    using AppException::AppException;
};

// The caller's cancellation test turned true while its search ran.
class ExampleSentenceLoadCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "example sentence load cancelled"; }
};

// A uniform draw from [0, bound); bound is at least 1.
using ExampleSentenceRandom = std::function<quint64(quint64 bound)>;

struct ExampleSentenceServiceOptions {
    // The asset's bytes by its path; throws when it cannot be read. Unset: the packaged asset.
    std::function<QCoro::Task<QByteArray>(QString assetPath)> assetLoader;
    // One generator per search, seeded afresh. Unset: QRandomGenerator seeded by the system.
    std::function<ExampleSentenceRandom()> randomSource;
};

// The example sentence corpus of one dictation page: loaded once, indexed by word on first need,
// and searched for whole words or phrases without regard to case. Everything runs on the UI
// thread; the long loops give way to other work every 256 records.
class ExampleSentenceService : public QObject {
    Q_OBJECT
public:
    static constexpr int kSampleLimit = 50;
    static constexpr int kYieldEvery = 256;
    static constexpr int kLoadAttempts = 2;
    static inline const QString kAssetPath = QStringLiteral("assets/words/sample_sentence.decoded.json");

    explicit ExampleSentenceService(ExampleSentenceServiceOptions options = {},
                                    QObject* parent = nullptr);
    ~ExampleSentenceService() override;

    // True while a corpus load is pending or finished.
    bool corpusLoadStarted() const;

    // At most 50 distinct sentences holding `word` as a whole word or phrase, in random order.
    // Calls with the same search key share one result; a successful one is kept.
    QCoro::Task<QList<ExampleSentence>> loadForWord(QString word,
                                                    std::function<bool()> isCancelled = {});

    // "<trimmed lower-cased word>::50".
    static QString searchKey(const QString& word);
    // The phrase, then (for two or more) its pieces of 3+ UTF-16 units, longest first, at most 5.
    static QStringList searchTerms(const QString& phrase);
    // The distinct runs of [A-Za-z0-9_] of the lower-cased text, in order of first appearance.
    static QStringList indexWords(const QString& text);
    // The term as a whole word or phrase, case-blind; the matched piece is group 2.
    static QRegularExpression wholePhrasePattern(const QString& term);

    struct Corpus;
    struct WordIndex;

private:
    QCoro::Task<std::shared_ptr<const Corpus>> loadCorpus();
    QCoro::Task<std::shared_ptr<const WordIndex>> ensureWordIndex(
        std::shared_ptr<const Corpus> corpus);
    QCoro::Task<QList<ExampleSentence>> search(QString phrase, QString key, quint64 entryId,
                                               std::function<bool()> isCancelled);
    QCoro::Task<std::shared_ptr<const Corpus>> corpus();

    ExampleSentenceServiceOptions m_options;
    SharedTask<std::shared_ptr<const Corpus>> m_corpus;
    SharedTask<std::shared_ptr<const WordIndex>> m_wordIndex;
    struct Entry {
        quint64 id = 0;
        SharedTask<QList<ExampleSentence>> result;
    };
    QHash<QString, Entry> m_results;
    quint64 m_nextEntryId = 0;
};

}  // namespace corvanta
