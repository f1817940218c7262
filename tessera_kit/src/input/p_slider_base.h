/*
 * Keeps a slider's settings as QML properties and derives from them the numbers a track works
 * with. An empty or filled stop list selects the mode: without stops the track runs from min to
 * max with no step, and with stops it runs over list indices from 0 to the last in steps of 1.
 * Positions are therefore in track units, which match the units of value only when there are no
 * stops. User movement enters through moveTo and tapStop and leaves through the changed signal,
 * while settings written from outside are announced by settingsChanged and its sibling signals.
 * The counter in revision lets QML bindings on the per-stop functions follow those settings.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QJSValue>
#include <QQuickItem>
#include <QStringList>
#include <QVariant>

namespace tessera {

// Root of PSlider.qml and PLabeledSlider.qml: the slider's settings and every value its track
// draws. `changed` is the caller's callback; without a handler the slider is read-only.
class PSliderBase : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY settingsChanged)
    Q_PROPERTY(double min READ min WRITE setMin NOTIFY settingsChanged)
    Q_PROPERTY(double max READ max WRITE setMax NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList stops READ stops WRITE setStops NOTIFY settingsChanged)
    Q_PROPERTY(QStringList stopLabels READ stopLabels WRITE setStopLabels NOTIFY settingsChanged)
    Q_PROPERTY(QString label MEMBER m_label NOTIFY labelChanged)
    Q_PROPERTY(QString sliderKey MEMBER m_sliderKey NOTIFY keysChanged)
    Q_PROPERTY(QJSValue stopLabelKey READ stopLabelKey WRITE setStopLabelKey NOTIFY keysChanged)
    Q_PROPERTY(
        QJSValue stopLabelStyle READ stopLabelStyle WRITE setStopLabelStyle NOTIFY keysChanged)
    Q_PROPERTY(QColor activeTrackColor MEMBER m_activeTrackColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor inactiveTrackColor MEMBER m_inactiveTrackColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor activeTickMarkColor MEMBER m_activeTickMarkColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor inactiveTickMarkColor MEMBER m_inactiveTickMarkColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor thumbColor MEMBER m_thumbColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor overlayColor MEMBER m_overlayColor NOTIFY colorsChanged)
    Q_PROPERTY(double trackHeight MEMBER m_trackHeight NOTIFY geometryChanged)
    Q_PROPERTY(double thumbRadius MEMBER m_thumbRadius NOTIFY geometryChanged)
    Q_PROPERTY(double thumbElevation MEMBER m_thumbElevation NOTIFY geometryChanged)
    Q_PROPERTY(double pressedElevation MEMBER m_pressedElevation NOTIFY geometryChanged)
    Q_PROPERTY(double overlayRadius MEMBER m_overlayRadius NOTIFY geometryChanged)
    // A number for every side or {left, top, right, bottom, horizontal, vertical}.
    Q_PROPERTY(QVariant padding READ padding WRITE setPadding NOTIFY geometryChanged)

    Q_PROPERTY(bool stopsMode READ stopsMode NOTIFY settingsChanged)
    Q_PROPERTY(double position READ position NOTIFY settingsChanged)
    Q_PROPERTY(double from READ from NOTIFY settingsChanged)
    Q_PROPERTY(double to READ to NOTIFY settingsChanged)
    Q_PROPERTY(double stepSize READ stepSize NOTIFY settingsChanged)
    Q_PROPERTY(int stopCount READ stopCount NOTIFY settingsChanged)
    Q_PROPERTY(bool showsStopLabels READ showsStopLabels NOTIFY settingsChanged)
    Q_PROPERTY(bool interactive READ interactive NOTIFY interactiveChanged)
    // Moves on every change the per-stop functions read; QML passes it to them so that their
    // bindings run again.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(double paddingLeft READ paddingLeft NOTIFY geometryChanged)
    Q_PROPERTY(double paddingTop READ paddingTop NOTIFY geometryChanged)
    Q_PROPERTY(double paddingRight READ paddingRight NOTIFY geometryChanged)
    Q_PROPERTY(double paddingBottom READ paddingBottom NOTIFY geometryChanged)
    Q_PROPERTY(QColor resolvedActiveTrackColor READ resolvedActiveTrackColor NOTIFY colorsChanged)
    Q_PROPERTY(
        QColor resolvedInactiveTrackColor READ resolvedInactiveTrackColor NOTIFY colorsChanged)
    Q_PROPERTY(
        QColor resolvedActiveTickMarkColor READ resolvedActiveTickMarkColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor resolvedInactiveTickMarkColor READ resolvedInactiveTickMarkColor NOTIFY
                   colorsChanged)
    Q_PROPERTY(QColor resolvedThumbColor READ resolvedThumbColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor resolvedOverlayColor READ resolvedOverlayColor NOTIFY colorsChanged)

public:
    // Starting values of the geometry members at the end of the class. They are public so that
    // other code can refer to the same numbers instead of repeating them.
    static constexpr double kStandardTrackHeight = 7;
    static constexpr double kStandardThumbRadius = 11;
    static constexpr double kStandardThumbElevation = 7;
    static constexpr double kStandardPressedElevation = 10;
    static constexpr double kStandardOverlayRadius = 16;
    static constexpr double kStandardVerticalPadding = 12;

    explicit PSliderBase(QQuickItem* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    double min() const { return m_min; }
    void setMin(double min);
    double max() const { return m_max; }
    void setMax(double max);
    // Builds a new list on each call, because the stops are stored as plain doubles in m_stops and
    // QML needs variants.
    QVariantList stops() const;
    void setStops(const QVariantList& stops);
    QStringList stopLabels() const { return m_stopLabels; }
    void setStopLabels(const QStringList& labels);
    // A QJSValue can hold a JavaScript function as well as a plain value, which is why the key and
    // the style of the stop labels are not typed more narrowly.
    QJSValue stopLabelKey() const { return m_stopLabelKey; }
    void setStopLabelKey(const QJSValue& key);
    QJSValue stopLabelStyle() const { return m_stopLabelStyle; }
    void setStopLabelStyle(const QJSValue& style);
    QVariant padding() const { return m_padding; }
    void setPadding(const QVariant& padding);

    // The one switch between the two modes. Clearing the stops brings min and max back into force,
    // since both stay stored while stops are in use.
    bool stopsMode() const { return !m_stops.isEmpty(); }
    // Expressed on the from..to scale, so with stops it is an index and not the value. With stops
    // 10, 20 and 50, a value of 18 sits at position 1, the index of 20.
    double position() const;
    double from() const { return stopsMode() ? 0 : m_min; }
    // With stops 10, 20 and 50 the track runs from 0 to 2. A single stop gives 0 to 0, a range of
    // no length. The mode test also keeps an empty list from yielding -1.
    double to() const { return stopsMode() ? m_stops.size() - 1 : m_max; }
    // Stops are one index apart whatever their values are, so 1 fits every list. 0 leaves the
    // continuous track without steps.
    double stepSize() const { return stopsMode() ? 1 : 0; }
    int stopCount() const { return int(m_stops.size()); }
    // Labels given without stops are kept but not shown, as they have no stop to stand at. Only
    // emptiness is tested here; the lengths of the two lists are not compared.
    bool showsStopLabels() const { return stopsMode() && !m_stopLabels.isEmpty(); }
    bool interactive() const { return m_interactive; }
    int revision() const { return m_revision; }
    // The box is ordered left, top, right, bottom; these four getters rely on that order.
    double paddingLeft() const { return m_paddingBox[0]; }
    double paddingTop() const { return m_paddingBox[1]; }
    double paddingRight() const { return m_paddingBox[2]; }
    double paddingBottom() const { return m_paddingBox[3]; }
    QColor resolvedActiveTrackColor() const;
    QColor resolvedInactiveTrackColor() const;
    QColor resolvedActiveTickMarkColor() const;
    QColor resolvedInactiveTickMarkColor() const;
    QColor resolvedThumbColor() const;
    QColor resolvedOverlayColor() const;

    // The track moved to p: reports the value there.
    Q_INVOKABLE void moveTo(double p);
    // A tap on stop label i: reports that stop exactly, even when the thumb is there already.
    Q_INVOKABLE void tapStop(int index);
    // The revision argument exists for QML: a binding reruns when a property it passes in changes,
    // but it cannot see which members a function reads. C++ callers can leave it at 0. The
    // per-stop functions below take it for the same reason.
    Q_INVOKABLE bool isStopSelected(int index, int revision = 0) const;
    Q_INVOKABLE QString stopLabelAt(int index, int revision = 0) const;
    // The label's width comes from the caller because a centred or right-pinned label can only be
    // placed once its drawn width is known.
    Q_INVOKABLE double stopLabelX(int index, double bandWidth, double labelWidth,
                                  int revision = 0) const;
    Q_INVOKABLE QString stopLabelKeyAt(int index, int revision = 0) const;
    // The caller's style for stop i merged over the default one (size, colour, weight).
    Q_INVOKABLE QVariantMap stopLabelStyleAt(int index, int revision = 0) const;

Q_SIGNALS:
    // This is not the NOTIFY signal of value, which is settingsChanged. Keeping them apart means a
    // handler of changed can write the new value back to the property without the property's own
    // notification passing for user input.
    void changed(double value);
    // Shared by the value, the range, the stops and everything derived from them. Position, for
    // example, depends on value, min, max and stops together, so one signal refreshes all bindings
    // that might be affected.
    void settingsChanged();
    void labelChanged();
    void keysChanged();
    // Also the NOTIFY signal of the resolved colours, so bindings on those rerun when a raw colour
    // is set.
    void colorsChanged();
    void geometryChanged();
    void interactiveChanged();
    void revisionChanged();

protected:
    // Qt calls this pair when something connects to or disconnects from a signal of this object,
    // which is how the presence of a handler for changed can be noticed.
    void connectNotify(const QMetaMethod& signal) override;
    // When all signals are disconnected in one call, Qt passes an invalid QMetaMethod here, so a
    // check for one particular signal does not cover that case.
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    void updateInteractive();
    QJSValue callStopFunction(const QJSValue& function, int index, bool withSelected) const;

    double m_value = 0;
    double m_min = 0;
    double m_max = 1;
    QList<double> m_stops;
    QStringList m_stopLabels;
    QString m_label;
    QString m_sliderKey;
    QJSValue m_stopLabelKey;
    QJSValue m_stopLabelStyle;
    // A default QColor is invalid, so a colour nobody has set can be told apart from black.
    QColor m_activeTrackColor, m_inactiveTrackColor, m_activeTickMarkColor, m_inactiveTickMarkColor,
        m_thumbColor, m_overlayColor;
    double m_trackHeight = kStandardTrackHeight;
    double m_thumbRadius = kStandardThumbRadius;
    double m_thumbElevation = kStandardThumbElevation;
    double m_pressedElevation = kStandardPressedElevation;
    double m_overlayRadius = kStandardOverlayRadius;
    // Keeps the padding as the caller wrote it, number or map, so that reading the property
    // returns the same form. The four sides are held separately in m_paddingBox.
    QVariant m_padding;
    // Left, top, right, bottom: 12 above and below, nothing at the sides, until a padding is set.
    double m_paddingBox[4] = {0, kStandardVerticalPadding, 0, kStandardVerticalPadding};
    // Starts false because a new object has no handler connected yet.
    bool m_interactive = false;
    // Only a change in this number carries meaning; its size does not.
    int m_revision = 0;
};

}  // namespace tessera
