/*
 * Hands the layers below the callbacks through which they get interface texts and the display
 * locale. The callbacks ask UiI18n or the locale controller when they are called and store
 * nothing, so their answers follow a change of language. Messages already composed cannot do that,
 * so a listener on the text state translates them again.
 */
#include "shell_text_hooks.h"

#include <QCoreApplication>
#include <QThread>

#include "locale_controller.h"
#include "models/corpus_localized_metadata.h"
#include "models/dictation_catalog.h"
#include "models/vocabulary_language.h"
#include "services/backend/backend_interface_text.h"
#include "special_corpus_localization.h"
#include "uii18n.h"
#include "uii18n_source_text.h"
#include "uii18n_state.h"
#include "widgets/app_info_message_texts.h"

namespace corvanta {

void installShellTextHooks() {
    UiI18n::installKitTextHook();
    BackendInterfaceText::setResolver([](const QString& key) { return UiI18n::tr(key); });
    setSpecialCorpusLabelResolver([](const QString& corpusName, const QString& fallback) {
        return localizedSpecialCorpusLabel(corpusName, fallback);
    });
    setReviewCorpusNameResolver([](const QString& dayKey, const QString& storedName) {
        // The catalogues are the interface thread's; a record read on a worker keeps its name.
        if (!QCoreApplication::instance() ||
            QThread::currentThread() != QCoreApplication::instance()->thread()) {
            return storedName;
        }
        // An empty day key stands for the chapter, whose name is made without date arguments.
        return dayKey.isEmpty() ? localizedReviewChapterName(storedName)
                                : localizedReviewDayName(dayKey, storedName);
    });
    // The records expect the locale's tag ("zh-Hans", "en"), English while none is chosen.
    setRecordLocaleProvider([] {
        const std::optional<AppLocale> locale = LocaleController::instance()->locale();
        return locale ? locale->toLanguageTag() : QStringLiteral("en");
    });
    setVocabularyLabelResolver([](const QString& key) { return UiI18n::tr(key); });
    // The first resolver expects a key; the second takes a key or a source text.
    setAppOverlayTextResolvers([](const QString& key) { return UiI18n::tr(key); },
                               [](const QString& text) { return UiI18n::trText(text); });
    setAppOverlaySourceResolver([](const QString& text) { return sourceOfShownText(text); });
    UiI18nState::onTextsChanged(UiI18nState::instance(), [] { retranslateAppInfoMessages(); });
}

}  // namespace corvanta
