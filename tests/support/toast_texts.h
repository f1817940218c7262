#pragma once

// The application's toasts as tests read them.

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "p_toast_controller.h"
#include "p_toast_item.h"
#include "widgets/app_info_message.h"

namespace corvanta::testing {

// The details of every toast shown so far, joined by "|".
inline QString toastTexts() {
    QStringList texts;
    for (const QVariant& message : AppInfoMessage::controller()->property("messages").toList()) {
        texts << message.value<tessera::PToastItem>().detail().value_or(QString());
    }
    return texts.join(QStringLiteral("|"));
}

// Removes every toast shown so far: the messages are the process's, shared by all tests.
inline void clearToasts() {
    for (const QVariant& message : AppInfoMessage::controller()->property("messages").toList()) {
        AppInfoMessage::controller()->remove(message.value<tessera::PToastItem>().id());
    }
}

// Every toast shown while it lives, also those that have gone again: toasts leave after a few
// seconds, so a later look at the messages misses them.
class ToastLog {
public:
    ToastLog() {
        m_connection = QObject::connect(AppInfoMessage::controller(),
                                        &tessera::PToastController::changed, [this] { take(); });
        take();
    }
    ~ToastLog() { QObject::disconnect(m_connection); }
    ToastLog(const ToastLog&) = delete;
    ToastLog& operator=(const ToastLog&) = delete;

    // How many toasts showed this detail.
    int count(const QString& detail) const {
        int n = 0;
        for (const QString& shown : m_details) {
            n += shown == detail ? 1 : 0;
        }
        return n;
    }
    QString all() const {
        QStringList texts(m_details.begin(), m_details.end());
        return texts.join(QStringLiteral("|"));
    }

private:
    void take() {
        for (const QVariant& message :
             AppInfoMessage::controller()->property("messages").toList()) {
            const auto toast = message.value<tessera::PToastItem>();
            m_details.insert(toast.id(), toast.detail().value_or(QString()));
        }
    }

    QMap<QString, QString> m_details;
    QMetaObject::Connection m_connection;
};

}  // namespace corvanta::testing
