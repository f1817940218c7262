/*
 * Declares the loader that turns stored and online word books into groups, catalogues and practice
 * selections, as coroutines on one QObject. A selection names a book, a chapter and a test;
 * hydration takes one and gives back a copy with its words filled in, refreshed and linked to
 * images. Each request to the server goes through a backend object that is registered while it
 * runs, so that disposal can reach it. Progress is told through a status text, or through a trace
 * when one load needs its own stages.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "models/dictation_catalog.h"
#include "models/dictation_selection.h"
#include "models/personal_corpus_repository.h"
#include "services/dictation/dictation_corpus_backend.h"
#include "services/utils/json.h"

namespace corvanta {

namespace corpus_loader {
// Declared ahead so that the loader can name it as a friend without its definition being included
// here.
class ActiveBackend;
}

using DictationCorpusGroups = std::shared_ptr<const QList<DictationCorpusGroup>>;
using OnlineBookIndexLoader = std::function<QCoro::Task<Json>(QString corpusName)>;

// A book's online index that differs from its stored structure; the rows it was computed from
// serve the rebuild, so confirming fetches nothing again.
struct DictationOnlineCorpusIndexUpdate {
    QString corpusName;
    Json rows = Json::array();
    int chapterCount = 0;

    static DictationOnlineCorpusIndexUpdate create(const QString& corpusName, Json rows);
};

// The stage texts of one initial-entry load; once closed, later stages of that load are dropped.
class DictationLoadTrace {
public:
    // An empty function is accepted: stage tests it before the call, so a trace without a listener
    // does nothing.
    explicit DictationLoadTrace(std::function<void(const QString&)> status)
        : m_status(std::move(status)) {}
    // Const because the load methods hold the trace through a pointer to const: they can report
    // stages but can't close the trace.
    void stage(const QString& text) const {
        if (!m_closed && m_status) {
            m_status(text);
        }
    }
    void close() { m_closed = true; }
    bool isClosed() const { return m_closed; }

private:
    std::function<void(const QString&)> m_status;
    bool m_closed = false;
};

// The personal vocabulary the loader reads; in memory until the vocabulary's store is wired.
std::shared_ptr<PersonalCorpusRepository> dictationPersonalCorpusRepository();
void setDictationPersonalCorpusRepository(std::shared_ptr<PersonalCorpusRepository> repository);

// Every word-book screen's way to the stored books: groups and catalogue, selections, section
// hydration and the online book index. One per owner; the group load is shared process-wide.
class DictationCorpusLoader : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)

public:
    explicit DictationCorpusLoader(OnlineBookIndexLoader onlineBookIndexLoader = {},
                                   QObject* parent = nullptr);
    ~DictationCorpusLoader() override;

    // Null until the first stage of a load.
    QString statusText() const { return m_statusText; }
    bool isDisposed() const { return m_disposed; }
    // After disposal hydration still completes, but without new backend calls: the selection comes
    // back with the words it already has and their image links. Disposal is not destruction, so
    // the coroutines test both conditions.
    void dispose();

    static void clearCache();
    // Tests and the benchmark replace the backend calls; null restores the real ones.
    static void setBackendFactory(DictationCorpusBackendFactory factory);

    QCoro::Task<DictationCorpusGroups> loadGroups(bool includeWords);
    QCoro::Task<QList<DictationCorpusCatalog>> loadCatalog(bool includeWords = false);
    QCoro::Task<std::optional<DictationCorpusGroup>> loadSingleBookGroup(QString corpusName,
                                                                         bool isArticle,
                                                                         QString label);
    QCoro::Task<bool> recoverMissingConfiguredCorpora();

    // The arguments are taken by value because a coroutine outlives the call expression: copies
    // live in its frame across each suspension, where a reference to a caller's temporary would
    // dangle. An empty index is not the same as index 0.
    QCoro::Task<std::optional<DictationSelection>> loadSelection(
        QString corpusName, std::optional<int> chapterIndex = std::nullopt,
        std::optional<int> testIndex = std::nullopt, bool checkOnlineSection = true);
    QCoro::Task<std::optional<DictationSelection>> loadSelectionForInitialEntry(
        QString corpusName, std::optional<int> chapterIndex, std::optional<int> testIndex);
    QCoro::Task<std::optional<DictationSelection>> loadNextSelection(QString corpusName,
                                                                     int chapterIndex,
                                                                     int testIndex);
    QCoro::Task<std::optional<DictationSelection>> loadFirstSelection(QString corpusName);

    // Gives back a selection even when nothing could be fetched; a failed word load returns it as
    // it was, so callers must allow for an empty word list.
    QCoro::Task<DictationSelection> hydrateSelection(DictationSelection selection);
    // Empty when the online section could not be fetched or had no words. The personal book is
    // answered without a request, with the languages changed and its words left alone.
    QCoro::Task<std::optional<DictationSelection>> refreshTranslationLanguage(
        DictationSelection selection, QStringList languages);

    QCoro::Task<std::optional<DictationOnlineCorpusIndexUpdate>> checkOnlineCorpusIndex(
        QString corpusName);
    // Throws when the read or the save fails.
    QCoro::Task<void> applyOnlineCorpusIndexUpdate(DictationOnlineCorpusIndexUpdate update);

    // Pure rules, public for their tests.
    static Json mergePracticeIntoRemoteWords(const Json& stored, const Json& remote);
    static Json buildOnlineChapters(const QString& corpusName, const Json& rows,
                                    const Json& storedChapters);
    static bool onlineIndexMatchesLocal(const Json& rows, const Json& chapters);
    static Json metadataChapterJson(const Json& row);
    static std::optional<bool> optionalDraftBool(const Json& value);
    static std::optional<qint64> optionalDraftInt(const Json& value);
    // Compares position by position and reports false for lists of different length, so it suits
    // two states of one list and not two unrelated lists.
    static bool wordSplitsChanged(const QList<WordData>& before, const QList<WordData>& after);

signals:
    void statusTextChanged();

private:
    // A default key has -1 for both revisions and no value for includeWords, which keeps "not set"
    // apart from false.
    struct GroupKey {
        int revision = -1;
        int replacementRevision = -1;
        std::optional<bool> includeWords;
        QString localeTag;
    };

    void setStatus(const QString& text);
    // The trace may be null, as it is when hydrateSelection starts the load.
    void setLoadStage(const DictationLoadTrace* trace, const QString& text);
    // The caller owns the result; the hydration methods hand it straight to an ActiveBackend that
    // lives as long as the requests made with it.
    std::unique_ptr<DictationCorpusBackend> newBackend() const;

    static QCoro::Task<DictationCorpusGroups> loadUncached(bool includeWords);
    static QCoro::Task<QList<DictationCorpusGroup>> loadCachedPracticeGroups(const Json& data,
                                                                            bool includeWords);
    static QCoro::Task<QList<DictationChapterEntry>> parseChapters(const QString& corpusName,
                                                                  const Json& rows,
                                                                  bool includeWords);
    static QCoro::Task<std::optional<DictationCorpusGroup>> loadLocalPersonalGroup(
        bool includeWords);

    QCoro::Task<std::optional<DictationSelection>> loadSelectionImpl(
        QString corpusName, std::optional<int> chapterIndex, bool checkOnlineSection,
        bool splitWords, std::optional<int> testIndex, const DictationLoadTrace* trace);
    QCoro::Task<std::optional<DictationSelection>> loadCachedSelection(
        QString corpusName, std::optional<int> chapterIndex, std::optional<int> testIndex,
        const DictationLoadTrace* trace);
    QCoro::Task<std::optional<DictationSelection>> loadOnlineSelectionWhenLocalMissing(
        QString corpusName, std::optional<int> chapterIndex, bool splitWords,
        std::optional<int> testIndex, const DictationLoadTrace* trace);
    QCoro::Task<Json> loadOnlineBookIndex(QString corpusName);

    // With checkOnlineSection false the server is still asked if the test has no words or some
    // word lacks dictionary data.
    QCoro::Task<DictationSelection> hydrate(DictationSelection selection, bool checkOnlineSection,
                                            bool splitWords, const DictationLoadTrace* trace);
    // An empty result covers both "nothing new" and "could not be checked", and callers then keep
    // what they have. With forceFull a fetched section is returned even if it equals the stored
    // one.
    QCoro::Task<std::optional<DictationSelection>> refreshOnlineSection(
        DictationSelection selection, bool forceFull);
    // Returns an empty object when there is nothing to apply. An exception from the second request
    // reaches the caller.
    QCoro::Task<Json> loadOnlineSection(QString id, QString storedCloudTime, bool forceFull,
                                        bool hasWords, Json languages);
    // An empty array means that no source had words; a failed request leads on to the next source.
    QCoro::Task<Json> loadWords(QString id, QString filePath, const DictationLoadTrace* trace,
                                QStringList languages);
    QCoro::Task<Json> loadWordsFromFilePath(QString path);
    // Keeps the number and order of the words, which wordSplitsChanged and the write-back by
    // position rely on.
    QCoro::Task<QList<WordData>> ensureWordSplits(QList<WordData> words);
    QCoro::Task<DictationSelection> attachWordImageLinks(DictationSelection selection,
                                                         bool splitWords,
                                                         const DictationLoadTrace* trace);
    QCoro::Task<void> cacheWordSplits(DictationSelection selection);
    QCoro::Task<void> cachePersonalWordSplits(DictationSelection selection);
    // Static, and given its own copy of the selection, so the write needs no live loader and can
    // finish after the loader is gone.
    static QCoro::Task<void> cacheHydratedTest(DictationSelection selection);

    OnlineBookIndexLoader m_onlineBookIndexLoader;
    QString m_statusText;
    // Read it only after a QPointer to the loader has been found non-null: once the loader is
    // destroyed, this member is gone too.
    bool m_disposed = false;
    // The backends of calls in flight, so that dispose can abort them.
    QSet<DictationCorpusBackend*> m_activeBackends;

    // Opens the private set above to the helper, which receives the loader and a new backend
    // wherever requests are made.
    friend class corpus_loader::ActiveBackend;
};

}  // namespace corvanta
