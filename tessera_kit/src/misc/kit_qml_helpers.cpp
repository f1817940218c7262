#include "kit_qml_helpers.h"

#include "tessera_theme_provider.h"

namespace tessera {

namespace {

// isSignalConnected is protected; a member pointer named through a derived class reaches it
// without giving every item its own copy of the check.
struct SignalProbe : QObject {
    using QObject::isSignalConnected;
};

}  // namespace

QColor withAlpha(const QColor& color, double alpha) {
    QColor result = color;
    result.setAlphaF(static_cast<float>(alpha));
    return result;
}

TesseraThemeData kitTheme() {
    return TesseraThemeProvider::instance()->data();
}

bool signalHasHandler(const QObject* object, const QMetaMethod& signal) {
    return (object->*&SignalProbe::isSignalConnected)(signal);
}

bool retargetItem(QPointer<QQuickItem>& slot, QQuickItem* item, QObject* owner) {
    if (slot == item)
        return false;
    if (slot)
        QObject::disconnect(slot, nullptr, owner, nullptr);
    slot = item;
    return true;
}

}  // namespace tessera
