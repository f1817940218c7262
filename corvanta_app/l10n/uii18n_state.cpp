/*
 * Gives QML one process-wide object through which bindings read the interface texts. Lookups are
 * forwarded to the static catalogue code, with QML's variant arguments converted first. A change
 * of language is passed on as a catalogue change, so bindings that depend on the revision run
 * again.
 */
#include "uii18n_state.h"

#include "locale_controller.h"
#include "special_corpus_localization.h"
#include "uii18n.h"

#include <QQmlEngine>

#include <algorithm>

namespace corvanta {

UiI18nState::UiI18nState(QObject* parent) : QObject(parent) {}

UiI18nState* UiI18nState::instance() {
    static UiI18nState* state = [] {
        // Never freed: items torn down with the application still read it.
        auto* created = new UiI18nState();
        // A QML engine owns the singleton its factory returns unless told otherwise, and would
        // delete this shared object along with itself.
        QQmlEngine::setObjectOwnership(created, QQmlEngine::CppOwnership);
        // tr() reads the current language, so texts bound to the revision must run again when
        // it changes, also when its catalogues were applied (and the revision raised) before.
        QObject::connect(LocaleController::instance(), &LocaleController::localeChanged, created,
                         [] { UiI18n::notifyLocaleChanged(); });
        return created;
    }();
    return state;
}

UiI18nState* UiI18nState::create(QQmlEngine*, QJSEngine*) {
    return instance();
}

int UiI18nState::catalogRevision() const {
    return UiI18n::catalogRevision();
}

QStringList UiI18nState::activeRemoteSyncs() const {
    QStringList names = UiI18n::activeRemoteSyncs().values();
    // A QSet has no defined order; sorting gives the same names in the same sequence on each read.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

QList<UiI18nArg> converted(const QVariantList& args) {
    QList<UiI18nArg> result;
    // Order is kept, so each argument stays at the position the QML caller gave it.
    for (const QVariant& arg : args) {
        result.append(UiI18nArg(arg));
    }
    return result;
}

}  // namespace

QString UiI18nState::tr(const QString& key, const QVariantList& args) const {
    return UiI18n::tr(key, converted(args));
}

QString UiI18nState::trPlural(const QString& key, qint64 count, const QVariantList& args) const {
    return UiI18n::trPlural(key, count, converted(args));
}

QString UiI18nState::joinWords(const QStringList& pieces) const {
    return UiI18n::joinWords(pieces);
}

QString UiI18nState::wordSeparator() const {
    return UiI18n::wordSeparator();
}

QString UiI18nState::trText(const QString& text) const {
    return UiI18n::trText(text);
}

QString UiI18nState::display(const QString& text, bool translate) const {
    return translate ? UiI18n::trText(text) : text;
}

bool UiI18nState::isRemoteSyncing(const QString& localeTag) const {
    const std::optional<AppLocale> locale = AppLocale::parse(localeTag);
    // A tag that doesn't parse counts as not syncing; the test also has to come before the
    // dereference.
    return locale && UiI18n::isRemoteSyncing(*locale);
}

QString UiI18nState::localizedSpecialCorpusLabel(const QString& corpusName,
                                                 const QString& fallback) const {
    // The namespace is needed: the member of the same name hides the free function, and an
    // unqualified call would recurse.
    return corvanta::localizedSpecialCorpusLabel(corpusName, fallback);
}

}  // namespace corvanta
