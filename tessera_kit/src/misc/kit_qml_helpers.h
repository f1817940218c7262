#pragma once

#include <QColor>
#include <QMetaMethod>
#include <QPointer>
#include <QQuickItem>

#include "tessera_theme_data.h"

namespace tessera {

QColor withAlpha(const QColor& color, double alpha);

// The palette of the current kit theme.
TesseraThemeData kitTheme();

// Whether `signal` of `object` has a receiver; items offer taps or closing only when one does.
bool signalHasHandler(const QObject* object, const QMetaMethod& signal);

template <typename Signal>
bool hasHandler(const QObject* object, Signal signal) {
    return signalHasHandler(object, QMetaMethod::fromSignal(signal));
}

// Refreshes `flag` from whether `signal` has a receiver, emitting `notify` only on a change.
template <typename Object, typename Signal, typename Notify>
void syncHandlerFlag(Object* object, Signal signal, bool& flag, Notify notify) {
    const bool has = hasHandler(object, signal);
    if (has == flag)
        return;
    flag = has;
    Q_EMIT(object->*notify)();
}

// Points `slot` at `item`, first dropping every connection from the old item to `owner`, so
// watchers follow only the current item. False when `item` was already set.
bool retargetItem(QPointer<QQuickItem>& slot, QQuickItem* item, QObject* owner);

}  // namespace tessera
