/*
 * Finds interface texts by key or by source text, fills their placeholders and keeps the
 * catalogues behind them. loadLocale reads the packaged catalogues, merges them into the applied
 * ones that tr reads, raises the revision for bound views and starts a remote fetch, whose result
 * is merged in later. trSourceText finds the key of a literal text first by exact match, then by
 * pattern. Texts composed with arguments are remembered, so sourceOfShownText can make them again
 * in another language. A change to an applied catalogue must be followed by a raised revision,
 * because an index and the views depend on it.
 */
#include "uii18n.h"

#include "locale_controller.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "tessera_localization.h"
#include "uii18n_source_text.h"
#include "uii18n_state.h"

#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace corvanta {

namespace {

// Also the catalogue tr falls back to, which is why it is loaded and fetched beside the current
// one.
const QString kChinese = QStringLiteral("zh");

// A source text with placeholders, matched against literal texts.
struct SourceTextTranslation {
    QString key;
    QString source;
    QRegularExpression pattern;
    // The source's texts between its placeholders, in order: a text can only match when it
    // starts with the first, ends with the last and holds the others. Checked before the
    // expression, since most data texts on a page match no pattern at all.
    QStringList literals;
    // Sum of the literal sizes: the shortest text that can match, and the sort key that puts
    // specific patterns first.
    qsizetype literalLength = 0;

    // For "{0} of {1}" the literals are "", " of " and "", the literal length is 4 and the
    // pattern, escaping aside, is "\A(.*?) of (.*?)\z". There is always one literal more than
    // placeholders, so the list is never empty.
    static SourceTextTranslation build(const QString& key, const QString& source) {
        static const QRegularExpression placeholder(QStringLiteral("\\{\\d+\\}"));
        SourceTextTranslation entry{key, source, {}, {}, 0};
        QString body;
        qsizetype last = 0;
        auto it = placeholder.globalMatch(source);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            entry.literals.append(source.mid(last, match.capturedStart() - last));
            body += QRegularExpression::escape(entry.literals.last());
            body += QStringLiteral("(.*?)");
            last = match.capturedEnd();
        }
        entry.literals.append(source.mid(last));
        body += QRegularExpression::escape(entry.literals.last());
        for (const QString& literal : entry.literals) {
            entry.literalLength += literal.size();
        }
        // \A and \z: the whole text, with no allowance for a trailing line end.
        entry.pattern = QRegularExpression(QStringLiteral("\\A") + body + QStringLiteral("\\z"),
                                           QRegularExpression::DotMatchesEverythingOption);
        return entry;
    }

    // A cheap test that may say yes too often, since it ignores the order and overlap of the inner
    // literals; the pattern has the last word.
    bool mayMatch(const QString& text) const {
        if (text.size() < literalLength || !text.startsWith(literals.first()) ||
            !text.endsWith(literals.last())) {
            return false;
        }
        for (qsizetype i = 1; i + 1 < literals.size(); ++i) {
            if (!text.contains(literals.at(i))) {
                return false;
            }
        }
        return true;
    }

    // The k-th placeholder of the source fills {k-1} of the translation, whatever its digits.
    QString interpolate(const QString& text, const QString& translation) const {
        const QRegularExpressionMatch match = pattern.match(text);
        if (!match.hasMatch()) {
            return text;
        }
        QString result = translation;
        for (int i = 1; i <= pattern.captureCount(); ++i) {
            const QString value = match.capturedStart(i) < 0 ? QString() : match.captured(i);
            result.replace(QStringLiteral("{%1}").arg(i - 1), value);
        }
        return result;
    }
};

// One remote fetch of a name, shared by every synchronisation of that name in the run.
class RemoteCatalogLoad : public QObject {
    Q_OBJECT
public:
    // Kept beside the signal because a caller that comes after done was emitted would otherwise
    // wait for it forever.
    bool finished = false;
Q_SIGNALS:
    void done();
};

struct State {
    // The applied texts, packaged and remote merged by applyCatalog; lookups by key read these and
    // not the two maps below.
    QHash<QString, UiCatalog> catalogs;
    QHash<QString, UiCatalog> localCatalogs;
    QHash<QString, UiCatalog> remoteCatalogs;
    // Entries stay after a load has ended, failed or not, so a name is fetched once in a run.
    QHash<QString, QPointer<RemoteCatalogLoad>> catalogLoads;
    std::optional<UiCatalog> sourceCatalog;
    // Its presence marks the source catalogue as loaded, so it is set last.
    std::optional<QHash<QString, QString>> sourceTextIndex;
    std::vector<SourceTextTranslation> patterns;
    int revision = 0;
    QSet<QString> activeRemoteSyncs;
    UiI18n::RemoteCatalogLoader remoteLoader;
    UiI18n::AssetReader assetReader;
};

State& state() {
    static State s;
    return s;
}

std::optional<QByteArray> readAsset(const QString& path) {
    // A reader that is set replaces the Qt resources entirely; a file it does not find is not
    // looked for there.
    if (state().assetReader) {
        return state().assetReader(path);
    }
    QFile file(QStringLiteral(":/") + path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

// A value that is not a string is kept as its JSON text, so the number 5 reads "5".
QString valueText(const Json& value) {
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return QString::fromStdString(jsonDump(value));
}

// Throws for anything but a JSON object. loadLocalCatalog catches that, while loadSourceCatalog
// lets it reach its caller.
Json parseObject(const QByteArray& bytes, const QString& path) {
    Json parsed = jsonParse(std::string_view(bytes.constData(), bytes.size()));
    if (parsed.is_discarded() || !parsed.is_object()) {
        throw std::runtime_error("Malformed interface-text catalogue: " + path.toStdString());
    }
    return parsed;
}

void registerSourceText(QHash<QString, QString>& index, std::vector<SourceTextTranslation>& list,
                        const QString& key, const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    // The first key registered for a text keeps it. Source texts are registered before aliases, so
    // an alias cannot take over a source text.
    if (!index.contains(text)) {
        index.insert(text, key);
    }
    // Indexed trimmed as well, so a shown text without the outer spaces of its source is still
    // found.
    const QString trimmed = jsTrim(text);
    if (!index.contains(trimmed)) {
        index.insert(trimmed, key);
    }
    static const QRegularExpression placeholder(QStringLiteral("\\{\\d+\\}"));
    if (placeholder.match(text).hasMatch()) {
        list.push_back(SourceTextTranslation::build(key, text));
    }
}

void loadSourceCatalog() {
    State& s = state();
    if (s.sourceTextIndex) {
        return;
    }
    const QString sourcePath = QStringLiteral("lib/l10n/ui_source.json");
    const QString aliasPath = QStringLiteral("lib/l10n/ui_source_aliases.json");
    const std::optional<QByteArray> sourceBytes = readAsset(sourcePath);
    const std::optional<QByteArray> aliasBytes = readAsset(aliasPath);
    // A missing asset is not reported; the next load tries again.
    if (!sourceBytes || !aliasBytes) {
        return;
    }
    const Json source = parseObject(*sourceBytes, sourcePath);
    const Json aliases = parseObject(*aliasBytes, aliasPath);

    // Everything is built in locals and moved into the state at the end, so an exception halfway
    // leaves the state as not loaded instead of half filled.
    UiCatalog catalog;
    QHash<QString, QString> index;
    std::vector<SourceTextTranslation> list;
    for (const auto& [key, value] : source.items()) {
        const QString keyText = QString::fromStdString(key);
        const QString text = valueText(value);
        catalog.insert(keyText, text);
        registerSourceText(index, list, keyText, text);
    }
    for (const auto& [key, value] : aliases.items()) {
        if (!value.is_array()) {
            throw std::runtime_error("Interface-text alias is not a list of texts: " + key);
        }
        for (const Json& alias : value) {
            if (!alias.is_string()) {
                throw std::runtime_error("Interface-text alias is not a list of texts: " + key);
            }
            registerSourceText(index, list, QString::fromStdString(key), valueText(alias));
        }
    }
    // The most fixed text first: "{0} 秒后{1}" would take "58 秒后过期" with "过期" as a value.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a.literalLength != b.literalLength) {
            return a.literalLength > b.literalLength;
        }
        // Between equal amounts of fixed text the longer source goes first; full ties keep the
        // order of registration.
        return a.source.size() > b.source.size();
    });
    s.sourceCatalog = std::move(catalog);
    s.patterns = std::move(list);
    s.sourceTextIndex = std::move(index);
}

// Reads a packaged catalogue at most once per name.
void loadLocalCatalog(const QString& name) {
    State& s = state();
    if (s.localCatalogs.contains(name)) {
        return;
    }
    UiCatalog catalog;
    try {
        const QString path = QStringLiteral("lib/l10n/ui_%1.json").arg(name);
        if (const std::optional<QByteArray> bytes = readAsset(path)) {
            const Json object = parseObject(*bytes, path);
            for (const auto& [key, value] : object.items()) {
                catalog.insert(QString::fromStdString(key), valueText(value));
            }
        }
    } catch (...) {
        catalog.clear();
    }
    // Stored even when the file was missing or malformed: the name then has an empty catalogue,
    // its texts come from the fallbacks, and the file is not read again.
    s.localCatalogs.insert(name, catalog);
}

// Must run again after either half changes. A half that is absent counts as empty, so the name has
// an applied catalogue afterwards in any case.
void applyCatalog(const QString& name) {
    State& s = state();
    s.catalogs.insert(
        name, UiI18n::mergeCatalogs(s.localCatalogs.value(name), s.remoteCatalogs.value(name)));
}

void raiseRevision() {
    // Raised before the hook and the signal, so whoever reacts to them already reads the new
    // number.
    ++state().revision;
    // The kit's bindings follow its own revision, which rises when its resolver is set again.
    UiI18n::installKitTextHook();
    emit UiI18nState::instance()->catalogRevisionChanged();
}

void setActiveRemoteSyncs(QSet<QString> names) {
    // An unchanged set emits nothing, so listeners hear real changes only.
    if (state().activeRemoteSyncs == names) {
        return;
    }
    state().activeRemoteSyncs = std::move(names);
    emit UiI18nState::instance()->activeRemoteSyncsChanged();
}

// The arguments are taken by value because the coroutine goes on after its caller has returned,
// and the load by guarded pointer because its parent may delete it meanwhile.
QCoro::Task<> runRemoteLoad(QString name, QPointer<RemoteCatalogLoad> load) {
    try {
        // Works on a copy of the loader, so setting another one during the wait does not destroy
        // the function that is running.
        if (const UiI18n::RemoteCatalogLoader loader = state().remoteLoader) {
            const std::optional<UiCatalog> catalog = co_await loader(name);
            // An empty answer counts as none and leaves the remote texts as they were.
            if (catalog && !catalog->isEmpty()) {
                state().remoteCatalogs.insert(name, *catalog);
                applyCatalog(name);
            }
        }
    } catch (...) {
        // Remote failures are silent: the packaged texts stay in force.
    }
    // Reached on success, failure and without a loader alike, so nobody waiting is left hanging.
    // The flag goes up before the signal so that the two agree for the receivers.
    if (load) {
        load->finished = true;
        emit load->done();
    }
}

// Joins the fetch of this name if one was started before, and otherwise starts it.
QCoro::Task<> loadRemoteCatalog(QString name) {
    State& s = state();
    QPointer<RemoteCatalogLoad> load = s.catalogLoads.value(name);
    if (!s.catalogLoads.contains(name)) {
        load = new RemoteCatalogLoad;
        load->setParent(UiI18nState::instance());
        // Entered before the fetch starts, so a second call for the name finds this load and does
        // not fetch again.
        s.catalogLoads.insert(name, load);
        runRemoteLoad(name, load);
    }
    // The fetch may end before runRemoteLoad returns, for example when no loader is set; waiting
    // for done would then never end.
    if (load && !load->finished) {
        co_await qCoro(load.data(), &RemoteCatalogLoad::done);
    }
}

// Marks the name as syncing for the length of the fetch and raises the revision once, after both
// catalogues are in.
QCoro::Task<> syncRemoteCatalog(QString name) {
    QSet<QString> adding = state().activeRemoteSyncs;
    adding.insert(name);
    setActiveRemoteSyncs(adding);
    co_await loadRemoteCatalog(name);
    // Texts missing in the current catalogue come from the Chinese one, so that has to be fresh
    // too.
    if (name != kChinese) {
        co_await loadRemoteCatalog(kChinese);
    }
    raiseRevision();
    // Read again rather than reusing the earlier copy: other names may have been added or removed
    // during the waits.
    QSet<QString> removing = state().activeRemoteSyncs;
    removing.remove(name);
    setActiveRemoteSyncs(removing);
}

QString interpolate(const QString& text, const QList<UiI18nArg>& args) {
    // Without arguments every placeholder stays as it is; the expression is not built for it
    // (the start path translates such texts before anything else needs a regular expression).
    if (args.isEmpty()) {
        return text;
    }
    static const QRegularExpression placeholder(QStringLiteral("\\{(\\d+)\\}"));
    QString result;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += text.mid(last, match.capturedStart() - last);
        bool ok = false;
        const qsizetype index = match.captured(1).toLongLong(&ok);
        // A placeholder without an argument stays as written: "{0} / {2}" with two arguments keeps
        // "{2}". Inserted values are not searched for placeholders, so data that contains "{1}" is
        // shown as it is.
        result += (ok && index < args.size()) ? args.at(index).text() : match.captured(0);
        last = match.capturedEnd();
    }
    result += text.mid(last);
    return result;
}

// What the texts composed lately from a key and arguments were made of, by the composed text:
// a message showing one is composed again after a change of language. Two generations of a
// bounded size, the older dropped whole when the newer fills; any thread may compose.
struct Composition {
    QString key;
    QStringList args;
    std::optional<qint64> count;
};

class CompositionRecord {
public:
    void remember(const QString& text, Composition composition) {
        const QMutexLocker lock(&m_mutex);
        if (m_newer.size() >= kGenerationSize) {
            // Called with the lock held. The full generation becomes the older one and the
            // previous older one goes, so at most 512 texts are held and the latest 256 insertions
            // survive.
            m_older = std::move(m_newer);
            m_newer.clear();
        }
        m_newer.insert(text, std::move(composition));
    }
    std::optional<Composition> find(const QString& text) const {
        const QMutexLocker lock(&m_mutex);
        // Newer first, because the same text may have been composed from another key since the
        // older entry was made.
        for (const QHash<QString, Composition>* generation : {&m_newer, &m_older}) {
            const auto found = generation->constFind(text);
            if (found != generation->cend()) {
                return *found;
            }
        }
        return std::nullopt;
    }

private:
    static constexpr qsizetype kGenerationSize = 256;
    mutable QMutex m_mutex;
    QHash<QString, Composition> m_newer;
    QHash<QString, Composition> m_older;
};

CompositionRecord& compositions() {
    static CompositionRecord record;
    return record;
}

// Arguments are kept as their shown texts, so an error or a number is not formatted a second time
// later.
QStringList argumentTexts(const QList<UiI18nArg>& args) {
    QStringList texts;
    texts.reserve(args.size());
    for (const UiI18nArg& arg : args) {
        texts.append(arg.text());
    }
    return texts;
}

QList<UiI18nArg> argumentsOf(const QStringList& texts) {
    return QList<UiI18nArg>(texts.cbegin(), texts.cend());
}

// Nothing means the catalogue or the key is absent; an entry that is an empty text counts as found
// and stops the fallbacks.
std::optional<QString> lookup(const QString& name, const QString& key) {
    const State& s = state();
    const auto catalog = s.catalogs.constFind(name);
    if (catalog == s.catalogs.cend()) {
        return std::nullopt;
    }
    const auto entry = catalog->constFind(key);
    if (entry == catalog->cend()) {
        return std::nullopt;
    }
    return *entry;
}

}  // namespace

UiI18nArg::UiI18nArg(const std::exception& error) : m_text(UserFacingErrorMessage::from(error)) {}

UiI18nArg::UiI18nArg(const std::exception_ptr& error) {
    // A null exception pointer is accepted and adds no text.
    if (error) {
        m_text = UserFacingErrorMessage::from(error);
    }
}

UiI18nArg::UiI18nArg(const QVariant& value) {
    if (value.isValid() && !value.isNull()) {
        m_text = value.toString();
    }
}

// Looks in the current catalogue, then the Chinese one, then the source texts, and at last gives
// the key itself back. UiDates::date recognises a missing pattern by that.
QString UiI18n::tr(const QString& key, const QList<UiI18nArg>& args) {
    const QString name = currentCatalogueName();
    std::optional<QString> text = lookup(name, key);
    if (!text) {
        text = lookup(kChinese, key);
    }
    if (!text && state().sourceCatalog) {
        const auto entry = state().sourceCatalog->constFind(key);
        if (entry != state().sourceCatalog->cend()) {
            text = *entry;
        }
    }
    QString composed = interpolate(text.value_or(key), args);
    // Texts without arguments need no record, since keyOfShownText can find their key in the
    // catalogue.
    if (!args.isEmpty()) {
        compositions().remember(composed, {key, argumentTexts(args), std::nullopt});
    }
    return composed;
}

// Fills the key's text with the arguments in one catalogue after another and compares exactly, so
// the arguments must have the form they had when the text was made, such as "03" and not "3".
bool isKeyTextInAnyLanguage(const QString& key, const QList<UiI18nArg>& args, const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    loadSourceCatalog();
    const State& s = state();
    const auto matches = [&](const UiCatalog& catalog) {
        const auto entry = catalog.constFind(key);
        return entry != catalog.cend() && interpolate(*entry, args) == text;
    };
    if (s.sourceCatalog && matches(*s.sourceCatalog)) {
        return true;
    }
    // The languages read this run first; the others are read only for a text none of them made.
    for (const UiCatalog& catalog : s.catalogs) {
        if (matches(catalog)) {
            return true;
        }
    }
    for (const AppLocale& locale : supportedAppLocales()) {
        const QString name = UiI18n::catalogueName(locale);
        loadLocalCatalog(name);
        // Both are asked because a remote text may replace the packaged wording in the applied
        // catalogue, while the given text may have been made from either.
        if (matches(s.localCatalogs.value(name)) || matches(s.catalogs.value(name))) {
            return true;
        }
    }
    return false;
}

// The part before the underscore is the language, so "zh_Hant" is treated as "zh". A negative
// count takes the form of its absolute value.
QString UiI18n::pluralCategory(const QString& catalogueName, qint64 count) {
    const QString language = catalogueName.section(QLatin1Char('_'), 0, 0);
    const qint64 n = count < 0 ? -count : count;
    if (language == QLatin1String("ru")) {
        // 1 and 21 give "one"; 11 and 111 do not.
        if (n % 10 == 1 && n % 100 != 11) {
            return QStringLiteral("one");
        }
        // 2 to 4 and 22 to 24 give "few", while 12 to 14, 5 and 20 fall through to "many".
        if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) {
            return QStringLiteral("few");
        }
        return QStringLiteral("many");
    }
    static const QSet<QString> withoutPlural = {QStringLiteral("zh"), QStringLiteral("ja"),
                                                QStringLiteral("ko"), QStringLiteral("vi")};
    if (withoutPlural.contains(language)) {
        return QStringLiteral("other");
    }
    // French counts 0 with 1; the other interface languages only 1.
    if (n == 1 || (n == 0 && language == QLatin1String("fr"))) {
        return QStringLiteral("one");
    }
    return QStringLiteral("other");
}

QString UiI18n::trPlural(const QString& key, qint64 count, const QList<UiI18nArg>& args) {
    // Without arguments the count itself fills {0}. A caller that passes its own must include the
    // count if the text shows it.
    const QList<UiI18nArg> effective = args.isEmpty() ? QList<UiI18nArg>{count} : args;
    const QString name = currentCatalogueName();
    const QString category = pluralCategory(name, count);
    if (category != QLatin1String("other")) {
        // Only the current catalogue: another language's form would be the wrong language.
        if (const std::optional<QString> form = lookup(name, key + QLatin1Char('.') + category)) {
            QString composed = interpolate(*form, effective);
            compositions().remember(composed, {key, argumentTexts(effective), count});
            return composed;
        }
    }
    QString composed = tr(key, effective);
    // tr has just recorded this text without a count. Recording it again replaces that entry, so
    // that after a change of language the plural form is chosen anew.
    compositions().remember(composed, {key, argumentTexts(effective), count});
    return composed;
}

QString UiI18n::countsLine(const QString& lead, const QList<std::pair<QString, qint64>>& counts) {
    QStringList pieces;
    if (!lead.isEmpty()) {
        pieces << lead;
    }
    for (const auto& [key, count] : counts) {
        // Each count picks its own plural form and fills {0} of its text.
        pieces << trPlural(key, count);
    }
    return pieces.join(QStringLiteral(" · "));
}

namespace {

// Korean is not among them: its words are separated by spaces.
bool joinsWithoutSpaces(const QString& catalogueName) {
    const QString language = catalogueName.section(QLatin1Char('_'), 0, 0);
    return language == QLatin1String("zh") || language == QLatin1String("ja");
}

// The current catalogue's separator, else the language's usual one: the fallback to Chinese
// that other texts take would run English words together.
QString separator(const QString& key, const QString& spaced, const QString& unspaced) {
    const QString name = UiI18n::currentCatalogueName();
    if (const std::optional<QString> text = lookup(name, key)) {
        return *text;
    }
    return joinsWithoutSpaces(name) ? unspaced : spaced;
}

// Empty pieces are dropped before joining, so "a", "" and "b" give "a, b" without a doubled
// separator.
QString joinNonEmpty(const QStringList& pieces, const QString& separator) {
    QStringList kept;
    for (const QString& piece : pieces) {
        if (!piece.isEmpty()) {
            kept.append(piece);
        }
    }
    return kept.join(separator);
}

}  // namespace

QString UiI18n::wordSeparator() {
    return separator(QStringLiteral("common.separator.words"), QStringLiteral(" "), QString());
}

QString UiI18n::listSeparator() {
    return separator(QStringLiteral("common.separator.list"), QStringLiteral(", "),
                     QStringLiteral("、"));
}

QString UiI18n::joinWords(const QStringList& pieces) {
    return joinNonEmpty(pieces, wordSeparator());
}

QString UiI18n::joinList(const QStringList& items) {
    return joinNonEmpty(items, listSeparator());
}

// The entry for texts that may be either kind. An unknown key comes back from tr as the key, an
// unknown literal text from trSourceText unchanged.
QString UiI18n::trText(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    if (isSemanticKey(text)) {
        return tr(text);
    }
    return trSourceText(text);
}

// Searches the current applied catalogue only, so a text that came from a fallback is not found.
std::optional<QString> keyOfShownText(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // One index per catalogue and revision, made on the first question.
    static QString indexedName;
    static int indexedRevision = -1;
    static QHash<QString, QString> keyByText;
    const State& s = state();
    const QString name = UiI18n::currentCatalogueName();
    // The revision stands for the catalogue's content here: texts applied without raising it would
    // not reach this index.
    if (name != indexedName || s.revision != indexedRevision) {
        keyByText.clear();
        const auto catalog = s.catalogs.constFind(name);
        if (catalog != s.catalogs.cend()) {
            for (auto entry = catalog->cbegin(); entry != catalog->cend(); ++entry) {
                // Where several keys share a text, one of them is kept.
                keyByText.insert(entry.value(), entry.key());
            }
        }
        indexedName = name;
        indexedRevision = s.revision;
    }
    const auto found = keyByText.constFind(text);
    if (found == keyByText.cend()) {
        return std::nullopt;
    }
    return *found;
}

// Returns a function that makes the text again in whatever language is current when it is called,
// or an empty function for an unknown text, which callers must test for. The record is asked
// first, since a composed text does not stand in the catalogue in its filled form.
std::function<QString()> sourceOfShownText(const QString& text) {
    if (const std::optional<Composition> composition = compositions().find(text)) {
        // The arguments are taken as they were shown: data, never looked up.
        return [c = *composition] {
            return c.count ? UiI18n::trPlural(c.key, *c.count, argumentsOf(c.args))
                           : UiI18n::tr(c.key, argumentsOf(c.args));
        };
    }
    if (const std::optional<QString> key = keyOfShownText(text)) {
        return [key = *key] { return UiI18n::tr(key); };
    }
    return {};
}

// Gives the text back unchanged whenever no translation is found, including before the source
// index or the current catalogue is loaded. Keys are left alone too; trText handles those.
QString trSourceText(const QString& text) {
    if (text.isEmpty() || UiI18n::isSemanticKey(text)) {
        return text;
    }
    const State& s = state();
    const auto catalog = s.catalogs.constFind(UiI18n::currentCatalogueName());
    if (catalog == s.catalogs.cend() || !s.sourceTextIndex) {
        return text;
    }
    auto key = s.sourceTextIndex->constFind(text);
    if (key == s.sourceTextIndex->cend()) {
        key = s.sourceTextIndex->constFind(jsTrim(text));
    }
    if (key != s.sourceTextIndex->cend()) {
        // A known source text without a translation is shown as it is; the patterns are not tried
        // for it.
        return catalog->value(*key, text);
    }
    // The list is sorted by fixed text, so the first hit is the most specific. A pattern the
    // current catalogue does not translate is passed over and a later one may still match.
    for (const SourceTextTranslation& entry : s.patterns) {
        if (!entry.mayMatch(text)) {
            continue;
        }
        const auto translation = catalog->constFind(entry.key);
        if (translation != catalog->cend() && entry.pattern.match(text).hasMatch()) {
            return entry.interpolate(text, *translation);
        }
    }
    return text;
}

// Loads the chosen locale, or English while none is chosen, which agrees with
// currentCatalogueName.
QCoro::Task<> UiI18n::initialize() {
    installKitTextHook();
    const std::optional<AppLocale> current = LocaleController::instance()->locale();
    const AppLocale locale = current.value_or(AppLocale{QStringLiteral("en"), {}, {}});
    co_await loadLocale(locale);
}

// Completes once the packaged texts are applied. The order matters: read, apply, raise the
// revision, then fetch. A malformed source catalogue ends it with an exception before anything is
// applied.
QCoro::Task<> UiI18n::loadLocale(AppLocale locale) {
    installKitTextHook();
    loadSourceCatalog();
    const QString name = catalogueName(locale);
    loadLocalCatalog(name);
    if (name != kChinese) {
        loadLocalCatalog(kChinese);
    }
    applyCatalog(name);
    if (name != kChinese) {
        applyCatalog(kChinese);
    }
    // Views bound to the revision pick the applied texts up now, not only after the fetch.
    raiseRevision();
    // Not awaited, so the caller does not depend on the network; the sync raises the revision
    // itself when it ends.
    syncRemoteCatalog(name);
    co_return;
}

int UiI18n::catalogRevision() {
    return state().revision;
}

// Loads nothing: it makes the views read again, from the catalogue that the controller's locale
// now names.
void UiI18n::notifyLocaleChanged() {
    raiseRevision();
}

QSet<QString> UiI18n::activeRemoteSyncs() {
    return state().activeRemoteSyncs;
}

bool UiI18n::isRemoteSyncing(const AppLocale& locale) {
    // Compared by catalogue, so "nb" and "nn" both report the sync of "no".
    return state().activeRemoteSyncs.contains(catalogueName(locale));
}

// The overlay wins for keys in both; keys found only in the base stay, so a partial remote
// catalogue does not remove packaged texts.
UiCatalog UiI18n::mergeCatalogs(const UiCatalog& base, const UiCatalog& overlay) {
    UiCatalog merged = base;
    for (auto it = overlay.cbegin(); it != overlay.cend(); ++it) {
        merged.insert(it.key(), it.value());
    }
    return merged;
}

// The name is also part of the asset path, as in "lib/l10n/ui_zh_Hant.json". Only the script
// separates the two Chinese catalogues, and the country plays no part.
QString UiI18n::catalogueName(const AppLocale& locale) {
    const QString language = canonicalLanguageCode(locale.languageCode);
    if (language == kChinese) {
        return locale.scriptCode.compare(QLatin1String("Hant"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("zh_Hant")
                   : kChinese;
    }
    return language;
}

QString UiI18n::currentCatalogueName() {
    const std::optional<AppLocale> locale = LocaleController::instance()->locale();
    return locale ? catalogueName(*locale) : QStringLiteral("en");
}

bool UiI18n::isSemanticKey(const QString& text) {
    // Data texts are looked up by the hundred: most fail on their first letter or lack a dot.
    if (text.isEmpty() || text.front() < u'a' || text.front() > u'z' ||
        !text.contains(QLatin1Char('.'))) {
        return false;
    }
    // "common.date.format" and "list.2" are keys, "Hello.world" and "e.g. this" are not. The
    // closing \z refuses a trailing line end, which $ would let through.
    static const QRegularExpression semanticKey(
        QStringLiteral("^[a-z][A-Za-z0-9]*(?:\\.(?:[a-z][A-Za-z0-9]*|\\d+))+\\z"));
    return semanticKey.match(text).hasMatch();
}

void UiI18n::installKitTextHook() {
    tessera::TesseraLocalization::setTextResolver(
        [](const QString& text) -> std::optional<QString> { return UiI18n::trText(text); });
}

// Has to be set before a name's first sync: that load is remembered for the run even if there was
// no loader for it.
void UiI18n::setRemoteCatalogLoader(RemoteCatalogLoader loader) {
    state().remoteLoader = std::move(loader);
}

// Catalogues already read are kept, so the reader affects later reads only. An empty reader brings
// the Qt resources back.
void UiI18n::setAssetReader(AssetReader reader) {
    state().assetReader = std::move(reader);
}

}  // namespace corvanta

#include "uii18n.moc"
