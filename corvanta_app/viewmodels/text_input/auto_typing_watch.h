#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "services/section_recorder/auto_typing_recorder_controller.h"

namespace corvanta {

// Whether the section recorder is typing into one answer field now: it records, it is typing a
// word, and the page it drives fills this field (or names none). Follows the recorder's changes.
class AutoTypingWatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The field's text controller (the session's answer field); null for fields it never fills.
    Q_PROPERTY(QObject* field READ field WRITE setField NOTIFY activeChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    explicit AutoTypingWatch(QObject* parent = nullptr);
    // Tests watch a recorder of their own.
    void setRecorder(AutoTypingRecorderController* recorder);

    QObject* field() const { return m_field; }
    void setField(QObject* field);
    bool active() const { return m_active; }

Q_SIGNALS:
    void activeChanged();

private:
    void refresh();

    QPointer<AutoTypingRecorderController> m_recorder;
    QPointer<QObject> m_field;
    QMetaObject::Connection m_connection;
    bool m_active = false;
};

}  // namespace corvanta
