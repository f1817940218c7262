#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

namespace tessera {

// The QR scan panel's rules: the countdown text and when it shows, and when a tap refreshes.
class PQrPanelRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kRefreshGlyph = 0xF492;

    using QObject::QObject;

    // The seconds unchanged (no clamping), followed by " 秒后过期".
    Q_INVOKABLE static QString countdownText(int seconds);
    Q_INVOKABLE static bool countdownVisible(bool showCountdown, bool expired);
    Q_INVOKABLE static bool tapEnabled(bool loading, bool refreshable);
    Q_INVOKABLE static int refreshGlyph() { return kRefreshGlyph; }
};

}  // namespace tessera
