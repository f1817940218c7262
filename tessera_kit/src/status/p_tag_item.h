/*
 * Declares the item behind the tag chip, whose properties hold style inputs as given and expose
 * the resolved results beside them. Inputs are kept as variants so that unset stays distinct from
 * a real value. The static functions hold the rules and take all they need as arguments; the
 * instance getters just feed them the stored fields. Style properties share one change signal,
 * while tappable has its own.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickItem>
#include <QString>
#include <QVariant>

namespace tessera {

// Fill and text colour of a tag.
struct PTagColors {
    // May be translucent: in dark mode the severity fallback has an alpha of 0.18.
    QColor fill;
    QColor content;
    bool operator==(const PTagColors&) const = default;
};

// The rules behind the PTag chip: its severity name, colours by brightness, corner radii and
// whether it reacts to taps (only when a tap handler is connected).
class PTagItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // A PSeverity value or a severity name such as "warn" or "ui.error".
    Q_PROPERTY(QVariant severity READ severity WRITE setSeverity NOTIFY styleChanged)
    Q_PROPERTY(
        QVariant backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY styleChanged)
    Q_PROPERTY(
        QVariant foregroundColor READ foregroundColor WRITE setForegroundColor NOTIFY styleChanged)
    Q_PROPERTY(QVariant borderColor READ borderColor WRITE setBorderColor NOTIFY styleChanged)
    // Uniform corner radius of the chip; undefined gives 4.
    Q_PROPERTY(QVariant borderRadius READ borderRadius WRITE setBorderRadius NOTIFY styleChanged)
    Q_PROPERTY(bool rounded READ rounded WRITE setRounded NOTIFY styleChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY styleChanged)
    Q_PROPERTY(QString severityName READ severityName NOTIFY styleChanged)
    Q_PROPERTY(QColor fillColor READ fillColor NOTIFY styleChanged)
    Q_PROPERTY(QColor contentColor READ contentColor NOTIFY styleChanged)
    Q_PROPERTY(bool hasBorder READ hasBorder NOTIFY styleChanged)
    Q_PROPERTY(QColor resolvedBorderColor READ resolvedBorderColor NOTIFY styleChanged)
    Q_PROPERTY(double chipRadius READ chipRadius NOTIFY styleChanged)
    Q_PROPERTY(double highlightRadius READ highlightRadius NOTIFY styleChanged)
    Q_PROPERTY(bool tappable READ tappable NOTIFY tappableChanged)

public:
    explicit PTagItem(QQuickItem* parent = nullptr);

    // Static and free of item state, so the rules can be used without creating an item. The
    // primary colours still depend on the current theme accent.
    static QString severityNameOf(const QVariant& severity);
    static PTagColors colorsFor(const QString& severityName, bool dark,
                                const QVariant& backgroundColor, const QVariant& foregroundColor);
    static double chipRadiusFor(const QVariant& borderRadius);
    static double highlightRadiusFor(const QVariant& borderRadius, bool rounded);
    // A colour given as a colour or a colour text; invalid when absent.
    static QColor optionalColor(const QVariant& value);

    QVariant severity() const { return m_severity; }
    void setSeverity(const QVariant& value);
    QVariant backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QVariant& value);
    QVariant foregroundColor() const { return m_foregroundColor; }
    void setForegroundColor(const QVariant& value);
    QVariant borderColor() const { return m_borderColor; }
    void setBorderColor(const QVariant& value);
    QVariant borderRadius() const { return m_borderRadius; }
    void setBorderRadius(const QVariant& value);
    bool rounded() const { return m_rounded; }
    void setRounded(bool rounded);
    bool dark() const { return m_dark; }
    void setDark(bool dark);

    QString severityName() const { return severityNameOf(m_severity); }
    QColor fillColor() const;
    QColor contentColor() const;
    // Follows from the colour alone: unset or unreadable colour text means no border, while any
    // valid colour counts as one, even a transparent one.
    bool hasBorder() const { return optionalColor(m_borderColor).isValid(); }
    QColor resolvedBorderColor() const { return optionalColor(m_borderColor); }
    double chipRadius() const { return chipRadiusFor(m_borderRadius); }
    // With no radius set this gives 6, or 999 when rounded, whereas chipRadius gives 4 and ignores
    // rounded.
    double highlightRadius() const { return highlightRadiusFor(m_borderRadius, m_rounded); }
    bool tappable() const { return m_tappable; }

Q_SIGNALS:
    // Connecting or disconnecting a handler here refreshes tappable through connectNotify and
    // disconnectNotify.
    void tap();
    // Shared by inputs and resolved values, since one input can affect several results; any
    // emission makes bindings read them all again.
    void styleChanged();
    void tappableChanged();

protected:
    void componentComplete() override;
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    // Setters of variant fields go through here, so setting an equal value of the same type emits
    // nothing.
    void setIfChanged(QVariant& field, const QVariant& value);
    void updateTappable();

    // Kept as given, an enum value or a text, and turned into a name on each read.
    QVariant m_severity = QStringLiteral("primary");
    QVariant m_backgroundColor;
    QVariant m_foregroundColor;
    QVariant m_borderColor;
    // A variant rather than a double, because unset must differ from an explicit 0.
    QVariant m_borderRadius;
    bool m_rounded = false;
    // Set from outside through the property; the colour getters do not ask the theme provider for
    // it.
    bool m_dark = false;
    bool m_tappable = false;
};

}  // namespace tessera
