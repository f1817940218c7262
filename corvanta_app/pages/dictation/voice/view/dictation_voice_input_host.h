#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace corvanta {

class DictationSessionController;

// What the page's hosts of the voice input read and call: whether voice input is on (the
// compact panel's openness follows it), the desktop popup's open and close reports, and the
// close for the keyboard that the desktop form asks for when it replaces a compact one.
class DictationVoiceInputHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* session READ session WRITE setSession NOTIFY changed)
    Q_PROPERTY(bool voiceInputOn READ voiceInputOn NOTIFY changed)
    Q_PROPERTY(bool popupOpen READ popupOpen NOTIFY changed)
    Q_PROPERTY(bool listMode READ listMode NOTIFY changed)

public:
    explicit DictationVoiceInputHost(QObject* parent = nullptr);

    QObject* session() const;
    void setSession(QObject* session);
    bool voiceInputOn() const;
    bool popupOpen() const;
    bool listMode() const;

    // The popup shows the panel, then tells the list controller, which schedules or resets
    // the popup's recording.
    Q_INVOKABLE void popupChanged(bool open);
    Q_INVOKABLE void closeForKeyboard();

Q_SIGNALS:
    void changed();

private:
    bool live() const;

    QPointer<DictationSessionController> m_session;
    QMetaObject::Connection m_revision;
};

}  // namespace corvanta
