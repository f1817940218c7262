#pragma once

// The application's toasts as tests read them.

#include <QString>
#include <QStringList>
#include <QVariant>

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

}  // namespace corvanta::testing
