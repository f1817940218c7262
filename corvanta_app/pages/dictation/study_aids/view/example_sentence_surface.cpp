/*
 * Joins the example sentence views to the session, the examples controller and the audio services.
 * The first functions find the controllers from whatever object a view holds. The next two form a
 * pair: one builds the action menu, the other runs the action whose name the view sends back. The
 * last two end the audio of a surface and create the player state for a sentence.
 */
#include "example_sentence_surface.h"

#include "example_sentence_audio_player_state.h"
#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "pages/dictation/study_aids/dictation_study_aids_factory.h"
#include "pages/dictation/study_aids/example_sentence_controller.h"
#include "services/audio/reliable_audio_service.h"
#include "services/utils/app_exception.h"
#include "services/utils/detached_task.h"

namespace corvanta {

// Accepts a session itself or an object with a session property, so views can pass on either.
// Null, or an object with neither, gives null.
DictationSessionController* exampleSessionOf(QObject* sessionOrController) {
    if (!sessionOrController) {
        return nullptr;
    }
    if (auto* session = qobject_cast<DictationSessionController*>(sessionOrController)) {
        return session;
    }
    return qobject_cast<DictationSessionController*>(
        sessionOrController->property("session").value<QObject*>());
}

ExampleSentenceController* exampleControllerOf(DictationSessionController* session) {
    return DictationStudyAidsFactory::examplesOf(session);
}

DictationPageSettingsController* examplePageSettingsOf(DictationSessionController* session) {
    // The cast works on the address, so settings of another type give null; a cast of the
    // reference would throw.
    return session ? dynamic_cast<DictationPageSettingsController*>(
                         &session->dependencies().settings())
                   : nullptr;
}

QVariantList exampleSentenceMenuItems(ExampleSentenceController& examples,
                                      const ExampleSentence& sentence, const QString& surfaceKey) {
    QVariantList items;
    const DictationTextActionMaterial material =
        examples.exampleSentenceActions(sentence, surfaceKey);
    for (const DictationTextActionMenuItem& item : material.menuItems()) {
        // The name is the identifier that runExampleSentenceAction() turns back into an action.
        // The label is translated now, so the list has to be rebuilt to follow a change of
        // language.
        items.append(QVariantMap{{QStringLiteral("name"), item.name},
                                 {QStringLiteral("label"), UiI18n::tr(item.labelKey)},
                                 {QStringLiteral("icon"), item.icon}});
    }
    return items;
}

void runExampleSentenceAction(ExampleSentenceController& examples, const ExampleSentence& sentence,
                              const QString& surfaceKey, const QString& action, const QString& text,
                              bool selection) {
    // A name that matches no action is ignored.
    const std::optional<DictationTextAction> which = dictationTextActionFromName(action);
    if (!which) {
        return;
    }
    // Captures nothing and takes its arguments by value. They are then kept in the coroutine
    // itself, so the detached task can go on after this function and its lambda are gone.
    auto run = [](DictationTextActionMaterial material, DictationTextAction chosen, QString chosenText,
                  bool isSelection) -> QCoro::Task<> {
        co_await material.handle(chosen, chosenText, isSelection);
    };
    // The passed text counts only for a selection; otherwise the action gets the full sentence.
    startDetached(run(examples.exampleSentenceActions(sentence, surfaceKey), *which,
                      selection ? text : sentence.sentence, selection));
}

void closeExampleSentenceAudio(ExampleSentenceController& examples,
                               DictationSessionController* session, const QString& surfaceKey) {
    QPointer<DictationSessionController> guard(session);
    examples.updateState([&] {
        if (guard) {
            guard->dependencies().playback().stopTransientAudio();
        }
    });
    // Clears the key and the text only if they still belong to this surface. If another surface
    // has taken over the audio, its entry stays.
    if (examples.exampleAudioSurfaceKey() == surfaceKey) {
        examples.setExampleAudioSurfaceKey();
        examples.setExampleAudioText();
    }
}

// The returned object belongs to the given parent and starts to load at once.
QObject* createExampleSentenceAudioPlayer(ExampleSentenceController& examples,
                                          const QString& audioText, std::function<void()> closed,
                                          QObject* parent) {
    QPointer<ExampleSentenceController> guard(&examples);
    auto loader = [guard](QString text) -> QCoro::Task<QString> {
        // The controller may be gone by the time the loader runs. Throwing makes it an ordinary
        // load failure, which the player state turns into its error text.
        if (!guard) {
            throw AppException(QStringLiteral("Failed to load audio"));
        }
        QCoro::Task<QString> load = guard->loadExampleAudioFallback(text, std::nullopt);
        QString source = co_await std::move(load);
        co_return source;
    };
    auto preload = [](QString source) -> QCoro::Task<QString> {
        QCoro::Task<std::optional<QString>> preload = ReliableAudioService::shared().preload(source);
        const std::optional<QString> file = co_await std::move(preload);
        // No cached file becomes an empty string, which the player state treats as a failed
        // attempt.
        co_return file.value_or(QString());
    };
    // The same loader fills both roles, so a failed first load is tried once more before an error
    // is shown.
    return new ExampleSentenceAudioPlayerState(audioText, loader, loader, preload,
                                               std::move(closed), parent);
}

}  // namespace corvanta
