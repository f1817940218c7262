#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <optional>

namespace corvanta {

// The failed-load state's report: each new error, once cleaned, is shown once as an error
// message after the current frame; the same error again, or one that cleans to nothing, is not.
class AppErrorEmptyStateReporter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString error READ error WRITE setError NOTIFY errorChanged)

public:
    explicit AppErrorEmptyStateReporter(QObject* parent = nullptr);

    QString error() const { return m_error; }
    void setError(const QString& error);

Q_SIGNALS:
    void errorChanged();

private:
    void report();

    QString m_error;
    std::optional<QString> m_lastReported;
};

}  // namespace corvanta
