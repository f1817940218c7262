#pragma once

#include "pages/dictation/focus/focus_view_state.h"
#include "pages/dictation/list/list_view_state.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace corvanta {

class DictationSessionController;
class DictationState;

// How the surfaces read the session they are given from QML: one place for the cast and for the
// display settings the page keeps.
DictationSessionController* dictationSessionOf(QObject* object);
// Points a surface's model at `object`'s session; false when it follows that session already.
bool adoptSurfaceSession(QObject* object, QPointer<DictationSessionController>& session);
// Drops what a surface's model had connected to its session.
void disconnectSurfaceSession(QList<QMetaObject::Connection>& connections);
// Re-wires a surface's model to its session: the old connections go and, with a session, the
// revisions every surface follows (the current word, the settings) call `refresh` on `model`.
// The session's state for the model's own connections; null without a session.
DictationState* rewireSurfaceSession(QObject* model, DictationSessionController* session,
                                     QList<QMetaObject::Connection>& connections,
                                     const std::function<void()>& refresh);
DictationPageDisplaySettings dictationDisplaySettingsOf(const DictationSessionController& session);
// "dictation_show_example_sentence"; on when the page keeps no settings controller.
bool showExampleSentenceOf(const DictationSessionController& session);
FocusViewSettings focusViewSettingsOf(const DictationPageDisplaySettings& display);
ListSurfaceSettings listSurfaceSettingsOf(const DictationPageDisplaySettings& display);

// The focus rules for one build of a surface.
FocusViewState focusViewStateOf(const DictationSessionController& session, double windowWidth,
                                std::optional<double> scopeWidth, bool inListSurface,
                                bool keyboardVisible);

}  // namespace corvanta
