/*
 * Holds a slider's range, stops and styling, and turns moves and taps into changed signals.
 * Setters store and notify, while the position, the resolved colours and the stop labels are
 * computed on demand from the fields, PSliderLogic and the theme. Four of the change signals feed
 * one revision counter, which QML can use to refresh calls that take arguments. Moves and taps
 * need m_interactive, and neither stores the new value: the owner writes it back through setValue.
 */
#include "p_slider_base.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QQmlEngine>

#include "kit_qml_helpers.h"
#include "p_button_style.h"
#include "p_slider_logic.h"
#include "tessera_theme_provider.h"

namespace tessera {

PSliderBase::PSliderBase(QQuickItem* parent) : QQuickItem(parent) {
    connect(TesseraThemeProvider::instance(), &TesseraThemeProvider::changed, this,
            &PSliderBase::colorsChanged);
    // Methods such as stopLabelAt ignore their last int. Passing the revision there ties a QML
    // binding to it, so the call runs again when the counter grows; fields read inside the method
    // would not trigger that.
    const auto bump = [this] {
        ++m_revision;
        Q_EMIT revisionChanged();
    };
    // A new signal that affects a label, its style or its place has to be wired here too, or
    // bindings on those calls go stale. Theme changes arrive through colorsChanged.
    connect(this, &PSliderBase::settingsChanged, this, bump);
    connect(this, &PSliderBase::keysChanged, this, bump);
    connect(this, &PSliderBase::colorsChanged, this, bump);
    connect(this, &PSliderBase::geometryChanged, this, bump);
}

void PSliderBase::setValue(double value) {
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT settingsChanged();
}

void PSliderBase::setMin(double min) {
    if (min == m_min)
        return;
    m_min = min;
    Q_EMIT settingsChanged();
}

void PSliderBase::setMax(double max) {
    if (max == m_max)
        return;
    m_max = max;
    Q_EMIT settingsChanged();
}

QVariantList PSliderBase::stops() const {
    QVariantList list;
    for (double stop : m_stops)
        list.append(stop);
    return list;
}

void PSliderBase::setStops(const QVariantList& stops) {
    QList<double> values;
    for (const QVariant& stop : stops)
        values.append(stop.toDouble());
    // The comparison comes after conversion to numbers, so an array rebuilt with the same stops in
    // the same order emits nothing.
    if (values == m_stops)
        return;
    m_stops = values;
    Q_EMIT settingsChanged();
}

void PSliderBase::setStopLabels(const QStringList& labels) {
    if (labels == m_stopLabels)
        return;
    m_stopLabels = labels;
    Q_EMIT settingsChanged();
}

void PSliderBase::setStopLabelKey(const QJSValue& key) {
    // Functions are not compared, so each write raises keysChanged and with it the revision.
    m_stopLabelKey = key;
    Q_EMIT keysChanged();
}

void PSliderBase::setStopLabelStyle(const QJSValue& style) {
    m_stopLabelStyle = style;
    Q_EMIT keysChanged();
}

void PSliderBase::setPadding(const QVariant& padding) {
    m_padding = padding;
    // Without usable padding the sides get no inset and top and bottom get the standard one. The
    // box is stored in the order left, top, right, bottom.
    const QMarginsF box = PButtonStyle::marginsFrom(padding).value_or(
        QMarginsF(0, kStandardVerticalPadding, 0, kStandardVerticalPadding));
    m_paddingBox[0] = box.left();
    m_paddingBox[1] = box.top();
    m_paddingBox[2] = box.right();
    m_paddingBox[3] = box.bottom();
    Q_EMIT geometryChanged();
}

double PSliderBase::position() const {
    return PSliderLogic::position(m_stops, m_value, m_min, m_max);
}

QColor PSliderBase::resolvedActiveTrackColor() const {
    // An invalid colour means that none was chosen. The theme is asked on each call, so such a
    // colour follows a theme change while a chosen one stays.
    return m_activeTrackColor.isValid() ? m_activeTrackColor : kitTheme().primaryColor;
}

QColor PSliderBase::resolvedInactiveTrackColor() const {
    return m_inactiveTrackColor.isValid() ? m_inactiveTrackColor
                                          : withAlpha(kitTheme().primaryColor, 0.2);
}

QColor PSliderBase::resolvedActiveTickMarkColor() const {
    return m_activeTickMarkColor.isValid() ? m_activeTickMarkColor
                                           : withAlpha(QColor(Qt::white), 0.38);
}

QColor PSliderBase::resolvedInactiveTickMarkColor() const {
    return m_inactiveTickMarkColor.isValid() ? m_inactiveTickMarkColor : kitTheme().surfaceBorder;
}

QColor PSliderBase::resolvedThumbColor() const {
    return m_thumbColor.isValid() ? m_thumbColor : kitTheme().primaryColor;
}

QColor PSliderBase::resolvedOverlayColor() const {
    return m_overlayColor.isValid() ? m_overlayColor : withAlpha(kitTheme().primaryColor, 0.12);
}

void PSliderBase::moveTo(double p) {
    if (!m_interactive)
        return;
    Q_EMIT changed(PSliderLogic::valueAt(m_stops, p, m_min, m_max));
}

void PSliderBase::tapStop(int index) {
    // An index outside the list is ignored, because m_stops[index] below requires a valid one. The
    // tap reports the stop's own value with no conversion from a position.
    if (!m_interactive || index < 0 || index >= m_stops.size())
        return;
    Q_EMIT changed(m_stops[index]);
}

bool PSliderBase::isStopSelected(int index, int) const {
    return PSliderLogic::isStopSelected(position(), index);
}

QString PSliderBase::stopLabelAt(int index, int) const {
    // An index past the end yields an empty text, so there may be fewer labels than stops.
    return m_stopLabels.value(index);
}

double PSliderBase::stopLabelX(int index, double bandWidth, double labelWidth, int) const {
    // A band of 300 with 10 on each side leaves a track of 280. A band narrower than its paddings
    // gives 0 and not a negative width.
    const double trackWidth = std::max(0.0, bandWidth - paddingLeft() - paddingRight());
    return PSliderLogic::stopLabelX(index, stopCount(), paddingLeft(), trackWidth, labelWidth);
}

QJSValue PSliderBase::callStopFunction(const QJSValue& function, int index,
                                       bool withSelected) const {
    // Undefined stands for a missing function, a bad index and a failed call alike, so callers
    // need just one fallback. With stops 0, 25 and 50, index 1 calls the function with 25, plus
    // the selected flag when asked for.
    if (!function.isCallable() || index < 0 || index >= m_stops.size())
        return QJSValue(QJSValue::UndefinedValue);
    QJSValueList args{QJSValue(m_stops[index])};
    if (withSelected)
        args.append(QJSValue(isStopSelected(index)));
    QJSValue result = function.call(args);
    if (result.isError()) {
        // The error is raised in the engine as a JavaScript exception, and the caller still gets
        // undefined, so an error object is not taken for a key or a style.
        if (QJSEngine* engine = qjsEngine(this))
            engine->throwError(result);
        return QJSValue(QJSValue::UndefinedValue);
    }
    return result;
}

QString PSliderBase::stopLabelKeyAt(int index, int) const {
    const QJSValue key = callStopFunction(m_stopLabelKey, index, false);
    // Without this test an undefined result would become the text "undefined" and be used as a
    // key.
    return key.isUndefined() || key.isNull() ? QString() : key.toString();
}

QVariantMap PSliderBase::stopLabelStyleAt(int index, int) const {
    const bool selected = isStopSelected(index);
    const TesseraThemeData data = kitTheme();
    QVariantMap style{{"pixelSize", 14},
                      {"color", selected ? data.primaryColor : data.textSecondaryColor},
                      {"weight", selected ? 700 : 500}};
    // Custom entries are laid over the defaults key by key. For a selected stop, {pixelSize: 16}
    // changes the size and keeps the primary colour and weight 700. A result that is not an object
    // leaves the defaults as they are.
    const QJSValue custom = callStopFunction(m_stopLabelStyle, index, true);
    if (custom.isObject()) {
        const QVariantMap given = custom.toVariant().toMap();
        for (auto it = given.begin(); it != given.end(); ++it)
            style.insert(it.key(), it.value());
    }
    return style;
}

void PSliderBase::connectNotify(const QMetaMethod& signal) {
    QQuickItem::connectNotify(signal);
    if (signal == QMetaMethod::fromSignal(&PSliderBase::changed))
        updateInteractive();
}

void PSliderBase::disconnectNotify(const QMetaMethod& signal) {
    QQuickItem::disconnectNotify(signal);
    if (signal == QMetaMethod::fromSignal(&PSliderBase::changed))
        updateInteractive();
}

void PSliderBase::updateInteractive() {
    // Interactivity has its own signal, which does not raise the revision, since the stop labels
    // and their places do not depend on a handler.
    syncHandlerFlag(this, &PSliderBase::changed, m_interactive, &PSliderBase::interactiveChanged);
}

}  // namespace tessera
