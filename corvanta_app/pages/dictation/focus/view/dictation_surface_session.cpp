/*
 * Connects the dictation surfaces to a session that arrives as a plain QObject. A surface's model
 * adopts the session first, then rewires its signal connections, and for a build asks
 * focusViewStateOf() for the rules, which pulls the display settings through the conversions here.
 * The functions keep no state; the caller holds the session pointer and the connection list.
 */
#include "dictation_surface_session.h"

#include "pages/dictation/images/dictation_image_sources.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"

namespace corvanta {

DictationSessionController* dictationSessionOf(QObject* object) {
    return qobject_cast<DictationSessionController*>(object);
}

bool adoptSurfaceSession(QObject* object, QPointer<DictationSessionController>& session) {
    // An object of another type casts to null and so counts as having no session.
    DictationSessionController* typed = dictationSessionOf(object);
    if (typed == session) {
        return false;
    }
    session = typed;
    return true;
}

void disconnectSurfaceSession(QList<QMetaObject::Connection>& connections) {
    for (const QMetaObject::Connection& connection : connections) {
        QObject::disconnect(connection);
    }
    connections.clear();
}

DictationState* rewireSurfaceSession(QObject* model, DictationSessionController* session,
                                     QList<QMetaObject::Connection>& connections,
                                     const std::function<void()>& refresh) {
    // Runs before the null test, so a model whose session went away also loses its old
    // connections.
    disconnectSurfaceSession(connections);
    if (!session) {
        return nullptr;
    }
    DictationState& state = session->state();
    // With `model` as the context object, Qt drops these connections when the model is destroyed.
    // The caller may append its own to the same list, and the next rewiring removes them together.
    connections << QObject::connect(&state, &DictationState::currentWordRevisionChanged, model,
                                    refresh)
                << QObject::connect(&state, &DictationState::settingsRevisionChanged, model,
                                    refresh);
    return &state;
}

DictationPageDisplaySettings dictationDisplaySettingsOf(const DictationSessionController& session) {
    // The page's own controller holds the full display record. With another settings type only
    // three switches are copied, and the rest keep their defaults.
    if (const auto* settings = dynamic_cast<const DictationPageSettingsController*>(&session.settings())) {
        return settings->display;
    }
    DictationPageDisplaySettings display;
    display.showInputBox = session.settings().showInputBox();
    display.longSentenceEnabled = session.settings().longSentenceEnabled();
    display.showOriginalOnJump = session.settings().showOriginalOnJump();
    return display;
}

bool showExampleSentenceOf(const DictationSessionController& session) {
    const auto* settings = dynamic_cast<const DictationPageSettingsController*>(&session.settings());
    return !settings || settings->showExampleSentence();
}

FocusViewSettings focusViewSettingsOf(const DictationPageDisplaySettings& display) {
    FocusViewSettings settings;
    settings.showInputBox = display.showInputBox;
    settings.longSentenceEnabled = display.longSentenceEnabled;
    settings.showOriginal = display.showOriginal;
    settings.showOriginalOnJump = display.showOriginalOnJump;
    settings.showPhonetic = display.showPhonetic;
    settings.showSyllables = display.showSyllables;
    settings.showTranslation = display.showTranslation;
    return settings;
}

// Takes showErrorCompare along, but leaves out the input box and long-sentence switches, which the
// focus settings carry.
ListSurfaceSettings listSurfaceSettingsOf(const DictationPageDisplaySettings& display) {
    ListSurfaceSettings settings;
    settings.showOriginal = display.showOriginal;
    settings.showTranslation = display.showTranslation;
    settings.showErrorCompare = display.showErrorCompare;
    settings.showOriginalOnJump = display.showOriginalOnJump;
    settings.showPhonetic = display.showPhonetic;
    settings.showSyllables = display.showSyllables;
    return settings;
}

FocusViewState focusViewStateOf(const DictationSessionController& session, double windowWidth,
                                std::optional<double> scopeWidth, bool inListSurface,
                                bool keyboardVisible) {
    FocusViewState::Inputs in;
    // Borrowed, not owned: the session's state must outlive the returned view state.
    in.state = &session.state();
    in.settings = focusViewSettingsOf(dictationDisplaySettingsOf(session));
    in.windowWidth = windowWidth;
    in.scopeWidth = scopeWidth;
    in.inListSurface = inListSurface;
    in.keyboardVisible = keyboardVisible;
    in.resolveImageSource = &resolveDictationImageSourceText;
    in.parseImageSources = &parseDictationImageSourceText;
    return FocusViewState(std::move(in));
}

}  // namespace corvanta
