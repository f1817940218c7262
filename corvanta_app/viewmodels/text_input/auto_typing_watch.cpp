/*
 * Caches whether the recorder types into the field, rechecking when either is replaced or the
 * recorder reports a change.
 */
#include "auto_typing_watch.h"

#include "services/section_recorder/auto_typing_recorder_controller.h"

namespace corvanta {

AutoTypingWatch::AutoTypingWatch(QObject* parent) : QObject(parent) {
    setRecorder(AutoTypingRecorderController::instance());
}

void AutoTypingWatch::setRecorder(AutoTypingRecorderController* recorder) {
    // Drops the former recorder's connection, so its changes no longer trigger a refresh.
    disconnect(m_connection);
    m_recorder = recorder;
    if (recorder) {
        m_connection = connect(recorder, &AutoTypingRecorderController::changed, this,
                               &AutoTypingWatch::refresh);
    }
    refresh();
}

void AutoTypingWatch::setField(QObject* field) {
    if (m_field == field) {
        return;
    }
    m_field = field;
    refresh();
    // Emitted even if the flag is unchanged, because the field property shares this signal.
    emit activeChanged();
}

void AutoTypingWatch::refresh() {
    const bool active = m_recorder && m_recorder->typesInto(m_field);
    if (active != m_active) {
        m_active = active;
        emit activeChanged();
    }
}

}  // namespace corvanta
