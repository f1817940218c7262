#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

namespace corvanta {

// The dots after "recognition in progress": 3 at the start, then 0, 1, 2, 3, ... one step per
// 360 ms tick of the view's timer.
class DictationRecognitionProgressState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int dotCount READ dotCount NOTIFY textChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(int tickMs READ tickMs CONSTANT)

public:
    static constexpr int kTickMs = 360;

    using QObject::QObject;

    int dotCount() const { return m_dotCount; }
    int tickMs() const { return kTickMs; }
    // Looked up on every read, so a language change shows on the next tick.
    QString text() const;
    Q_INVOKABLE void tick();

Q_SIGNALS:
    void textChanged();

private:
    int m_dotCount = 3;
};

}  // namespace corvanta
