/*
 * Answers word look-ups and sentence translations from a table held in memory, and finds a
 * sentence by the digest of its spoken form. registerDictionaryRoutes fills one DictionaryState
 * from the demo books and then the corpus; the route handlers and the returned function share it.
 * A request is counted, put to DevServiceCalls::admit, possibly failed on demand, and then
 * answered. The digests live apart, in a process-wide index behind a mutex and a corpus index
 * built on first use. A book that arrives later therefore has to go through both the returned
 * function and indexBookSentences.
 */
#include "dev_dictionary.h"

#include <QMutex>
#include <QMutexLocker>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QRegularExpression>
#include <QUrlQuery>

#include <map>
#include <memory>

#include "dev_service_calls.h"
#include "dev_util.h"

namespace corvanta::devserver {

namespace {

using Status = QHttpServerResponse::StatusCode;

// The headword keeps its original spelling for replies, since the table's key is lower-cased. A
// sentence is stored the same way, with its translation as the single item of the list.
struct Entry {
    QString headword;
    QStringList translations;
};

struct DictionaryState {
    // Lower-cased headword or sentence to its entry.
    QHash<QString, Entry> entries;
    // Both endpoints draw on this one number, so two failures asked for may hit one look-up and
    // one translation.
    int failNext = 0;
    // Keyed by the path without "/api". A path that was never called has no key and is missing
    // from the counters reply.
    std::map<QString, int> counters;
};

// A file that can't be opened gives a null value. collectWords and collectSentences both ignore
// null, so an unreadable book adds nothing and start-up goes on.
DevJson readJsonFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return DevJson();
    }
    const QByteArray bytes = file.readAll();
    return parseDevJson(bytes);
}

// "n. 苹果；苹果树" to its meanings, without the part of speech.
QStringList meaningsOf(const QString& transStr) {
    static const QRegularExpression partOfSpeech(QStringLiteral("^[a-z]+\\.\\s*"));
    QStringList meanings;
    for (QString piece : transStr.split(QRegularExpression(QStringLiteral("[；;]")))) {
        // The first trim has to come before the removal because the pattern is anchored at the
        // start of the piece. Each piece loses its own tag: "n. 苹果；苹果树" gives "苹果" and "苹果树", and
        // a piece that is just "n." ends up empty and is dropped.
        piece = piece.trimmed().remove(partOfSpeech).trimmed();
        if (!piece.isEmpty()) {
            meanings.append(piece);
        }
    }
    return meanings;
}

// Walks the whole book without relying on its layout: any object may hold a word, a sentence or
// both, at any level. Entries are keyed by trimmed, lower-cased text, so a later "Apple" replaces
// an earlier "apple".
void collectWords(const DevJson& node, DictionaryState& state) {
    if (node.is_array()) {
        for (const DevJson& child : node) {
            collectWords(child, state);
        }
        return;
    }
    if (!node.is_object()) {
        return;
    }
    // A word's own example sentence ({"sentence", "translation"}) translates as the corpus's do.
    const QString sentence = text(node, "sentence").trimmed();
    const QString translation = text(node, "translation").trimmed();
    if (!sentence.isEmpty() && !translation.isEmpty()) {
        state.entries.insert(sentence.toLower(), {sentence, {translation}});
    }
    const QString word = text(node, "word").trimmed();
    // A word whose trans_str yields no meanings isn't stored, so an entry from an earlier book
    // stays in place.
    if (!word.isEmpty() && node.contains("trans_str")) {
        const QStringList meanings = meaningsOf(text(node, "trans_str"));
        if (!meanings.isEmpty()) {
            state.entries.insert(word.toLower(), {word, meanings});
        }
    }
    // Descends even when this object was itself a word, because its example sentences may sit in
    // nested lists.
    for (const auto& [key, child] : node.items()) {
        if (child.is_array() || child.is_object()) {
            collectWords(child, state);
        }
    }
}

// Read once, on the first call, and kept for the life of the process. If the file doesn't hold an
// array, the result is an empty array, so callers can loop over it without a check.
const DevJson& sampleSentences() {
    static const DevJson corpus = [] {
        DevJson read = readJsonFile(QStringLiteral(CORVANTA_SAMPLE_SENTENCES_FILE));
        return read.is_array() ? read : DevJson::array();
    }();
    return corpus;
}

// The speech text the app names sentence audio by: question markers, quotes and doubled
// spaces removed, dashes read as commas.
QString speechText(QString sentence) {
    // The order of these steps is part of the result, because the digests are taken from the final
    // text. Removing the marker in "Yes (Q1) it" leaves two spaces, which the next step joins into
    // one. "a – b" becomes "a, b". Changing or reordering a step changes the digests of the
    // sentences it touches.
    sentence.remove(QRegularExpression(QStringLiteral("[（(]Q[\\s\\d&–-]+[）)]")));
    sentence.replace(QRegularExpression(QStringLiteral("\\s{2,}")), QStringLiteral(" "));
    sentence.replace(QStringLiteral("—"), QStringLiteral(", "));
    sentence.replace(QStringLiteral(" – "), QStringLiteral(", "));
    sentence.remove(QStringLiteral("“")).remove(QStringLiteral("”")).remove(QLatin1Char('"'));
    sentence.replace(QRegularExpression(QStringLiteral("\\s+,")), QStringLiteral(","));
    return sentence.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

// Reads a form body. Plus signs turn into spaces before percent-decoding, so an encoded "%2B"
// still arrives as a real plus. If a key occurs twice, the later value wins.
DevJson fieldsOf(const QHttpServerRequest& request) {
    DevJson fields = DevJson::object();
    const QUrlQuery query(QString::fromUtf8(request.body()).replace(QLatin1Char('+'), QLatin1Char(' ')));
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        fields[utf8(key)] = utf8(value);
    }
    return fields;
}

// Similar words are returned whether or not the word itself is found. A miss is still code 200,
// with "words" set to null, unlike the translation route, which answers 404.
DevJson lookUp(const DictionaryState& state, const QString& query) {
    const QString key = query.trimmed().toLower();
    DevJson similar = DevJson::array();
    // Collects up to five other headwords that share the first two letters, so "apple" may bring
    // "apply". Keys with a space are passed over, which keeps stored sentences out. QHash has no
    // fixed order, so which five come back can't be relied on.
    for (auto it = state.entries.constBegin(); it != state.entries.constEnd() && similar.size() < 5;
         ++it) {
        if (it.key() != key && key.size() >= 2 && !it.key().contains(QLatin1Char(' ')) &&
            it.key().startsWith(key.left(2))) {
            similar.push_back({{"w", utf8(it->headword)}, {"tr", utf8(it->translations.join(QStringLiteral("；")))}});
        }
    }
    const auto found = state.entries.constFind(key);
    if (found == state.entries.constEnd()) {
        return DevJson{{"code", 200}, {"msg", "ok"},
                       {"data", {{"words", nullptr}, {"similar_words", similar}}}};
    }
    DevJson translations = DevJson::array();
    for (const QString& meaning : found->translations) {
        translations.push_back({{"w", utf8(meaning)}});
    }
    return DevJson{{"code", 200},
                   {"msg", "ok"},
                   {"data",
                    {{"words", {{"or", utf8(found->headword)}, {"tl", translations}}},
                     {"similar_words", similar}}}};
}

}  // namespace

namespace {

// The served books' sentences: written at start-up, read on the server's threads.
QMutex g_bookSentencesLock;
// Maps the hex digest of a speech text to that text. Take g_bookSentencesLock for every access.
QHash<QString, QString> g_bookSentences;

QString speechDigest(const QString& speech) {
    return QString::fromLatin1(
        QCryptographicHash::hash(speech.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Gathers into a caller's table, so no lock is needed during the walk. The book itself is depth 0;
// nodes down to depth 32 are read and anything deeper is ignored, which bounds the recursion.
void collectSentences(const DevJson& node, QHash<QString, QString>& into, int depth) {
    constexpr int kMaxDepth = 32;
    if (depth > kMaxDepth) {
        return;
    }
    if (node.is_object()) {
        const auto sentence = node.find("sentence");
        if (sentence != node.end() && sentence->is_string()) {
            const QString speech = speechText(QString::fromStdString(sentence->get<std::string>()));
            if (!speech.isEmpty()) {
                into.insert(speechDigest(speech), speech);
            }
        }
    }
    if (node.is_object() || node.is_array()) {
        for (const DevJson& child : node) {
            collectSentences(child, into, depth + 1);
        }
    }
}

}  // namespace

// The book is walked and hashed before the lock is taken, so readers wait just for the merge.
// Indexing the same book twice is harmless, as equal digests replace each other.
void indexBookSentences(const DevJson& book) {
    QHash<QString, QString> found;
    collectSentences(book, found, 0);
    const QMutexLocker lock(&g_bookSentencesLock);
    g_bookSentences.insert(found);
}

// The corpus is tried first and needs no lock, since its index doesn't change once built. The
// books come second. The digest may be in either case, and an unknown one gives a null QString.
QString sampleSentenceForDigest(const QString& digest) {
    static const QHash<QString, QString> byDigest = [] {
        QHash<QString, QString> index;
        for (const DevJson& record : sampleSentences()) {
            if (!record.is_object()) {
                continue;
            }
            const QString speech = speechText(text(record, "sentence"));
            index.insert(QString::fromLatin1(
                             QCryptographicHash::hash(speech.toUtf8(), QCryptographicHash::Md5)
                                 .toHex()),
                         speech);
        }
        return index;
    }();
    const QString key = digest.toLower();
    if (const auto found = byDigest.constFind(key); found != byDigest.constEnd()) {
        return *found;
    }
    const QMutexLocker lock(&g_bookSentencesLock);
    return g_bookSentences.value(key);
}

// Books are read before the corpus, so where both hold the same sentence the corpus translation
// stays.
std::function<void(const DevJson& book)> registerDictionaryRoutes(
    QHttpServer& server, const QString& demoDir, bool testHooks,
    std::shared_ptr<DevServiceCalls> calls) {
    auto state = std::make_shared<DictionaryState>();
    const QDir books(demoDir + QStringLiteral("/books"));
    for (const QString& name : books.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const DevJson book = readJsonFile(books.filePath(name));
        collectWords(book, *state);
        indexBookSentences(book);
    }
    for (const DevJson& record : sampleSentences()) {
        const QString sentence = text(record, "sentence").trimmed();
        const QString translation = text(record, "translation").trimmed();
        if (!sentence.isEmpty() && !translation.isEmpty()) {
            state->entries.insert(sentence.toLower(), {sentence, {translation}});
        }
    }

    // The shared front half of both endpoints; `reply` runs once the request has passed the steps
    // before it. The copied shared pointers keep the table and the call checker alive as long as
    // the routes.
    const auto answer = [state, calls](const QString& path, const QHttpServerRequest& request,
                                       auto reply) {
        // Counted before the admission check, so refused and deliberately failed requests show up
        // in the counters too.
        ++state->counters[path];
        printLine(QStringLiteral("POST %1").arg(path));
        const DevJson fields = fieldsOf(request);
        // The translation service checks no account: its proof is the one-number form.
        const auto proof = path == QLatin1String("/translate") ? DevServiceCalls::Proof::plain
                                                               : DevServiceCalls::Proof::token;
        if (const auto refused = calls->admit(request, QStringLiteral("/api") + path, fields, proof)) {
            return jsonResponse(*refused);
        }
        // Comes after admission, so a refused request doesn't use up a planned failure.
        if (state->failNext > 0) {
            --state->failNext;
            return jsonResponse(DevJson{{"code", 500}, {"msg", "dictionary unavailable"}});
        }
        return jsonResponse(reply(fields));
    };
    server.route(QStringLiteral("/api/paper/search-dict-words"), QHttpServerRequest::Method::Post,
                 [state, answer](const QHttpServerRequest& request) {
                     return answer(QStringLiteral("/paper/search-dict-words"), request,
                                   [state](const DevJson& fields) {
                                       return lookUp(*state, text(fields, "search_words"));
                                   });
                 });
    server.route(QStringLiteral("/api/translate"), QHttpServerRequest::Method::Post,
                 [state, answer](const QHttpServerRequest& request) {
                     return answer(QStringLiteral("/translate"), request, [state](const DevJson& fields) {
                         const QString sentence = text(fields, "sents").trimmed();
                         // The table is the one the look-ups use, so a single headword can be
                         // translated too; its meanings are then joined by commas.
                         const auto found = state->entries.constFind(sentence.toLower());
                         if (found == state->entries.constEnd()) {
                             return DevJson{{"code", 404}, {"msg", "no translation"}};
                         }
                         return DevJson{{"code", 200},
                                        {"msg", "ok"},
                                        {"data", {{"translate_text", utf8(found->translations.join(QStringLiteral("，")))}}}};
                     });
                 });

    // Feeds the look-up table alone; the audio digests are filled by indexBookSentences.
    const auto addBook = [state](const DevJson& book) { collectWords(book, *state); };
    if (!testHooks) {
        return addBook;
    }
    routeTestHook(server, QStringLiteral("/__devserver/dictionary/hook"),
                 [state](const DevJson& input) {
                     // Sets the number rather than adding to it, so sending 0, or a body that
                     // isn't an object, cancels failures still pending.
                     state->failNext = input.is_object() ? input.value("fail", 0) : 0;
                     return jsonResponse(DevJson{{"code", 200}});
                 });
    server.route(QStringLiteral("/__devserver/dictionary/counters"),
                 QHttpServerRequest::Method::Post, [state](const QHttpServerRequest& request) {
                     if (!request.remoteAddress().isLoopback()) {
                         return QHttpServerResponse(Status::Forbidden);
                     }
                     DevJson counters = DevJson::object();
                     for (const auto& [path, count] : state->counters) {
                         counters[utf8(path)] = count;
                     }
                     return jsonResponse(counters);
                 });
    return addBook;
}

}  // namespace corvanta::devserver
