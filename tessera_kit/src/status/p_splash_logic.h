#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class QQmlEngine;
class QJSEngine;

namespace tessera {

// Logo and subtitle text sizes of a splash for one window width.
struct SplashSizes {
    double logo = 0;
    double subtitle = 0;
    bool operator==(const SplashSizes&) const = default;
};

// The rules of both brand splashes: bar stretch curve, sizes by window width, status line.
class PSplashLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor blue READ blue CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    Q_PROPERTY(QString logoFamily READ logoFamily CONSTANT)
    Q_PROPERTY(double logoLetterSpacing MEMBER kLogoLetterSpacing CONSTANT)
    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(double productNameLetterSpacing MEMBER kProductNameLetterSpacing CONSTANT)
    Q_PROPERTY(double statusTextSize MEMBER kStatusTextSize CONSTANT)

public:
    using QObject::QObject;

    static QColor blue() { return QColor::fromRgba(0xFF0B7CF2); }
    static QColor green() { return QColor::fromRgba(0xFF10B981); }
    static QColor orange() { return QColor::fromRgba(0xFFFF8A00); }

    // The splashes' texts, bold but for the status line; makePSplashAnimatedFonts makes their
    // fonts ahead.
    static QString logoFamily() { return QStringLiteral("Inter"); }
    static constexpr double kLogoLetterSpacing = 1.2;
    static QString productName() { return QStringLiteral("曜衡集"); }
    static constexpr double kProductNameLetterSpacing = 4;
    static constexpr double kStatusTextSize = 14;

    static constexpr double kBaseWidth = 18;
    static constexpr double kMaxWidth = 36;
    static constexpr int kPeriodMs = 1500;
    static constexpr int kMessagePeriodMs = 2000;

    // The ease-in-out cubic Bezier (0.42, 0, 0.58, 1) at x; Qt's InOutCubic is another curve.
    static double easeInOut(double x);
    // 0 while resting, rising, 1 while held, falling again; t is one period's progress 0..1.
    Q_INVOKABLE static double stretchProgress(double t);
    Q_INVOKABLE static double segmentWidth(double t);

    static bool isDomainLogo(const QString& first, const QString& second);
    static SplashSizes animatedSizes(double windowWidth, const QString& first,
                                     const QString& second);
    static SplashSizes staticSizes(double windowWidth, const QString& first, const QString& second);
    Q_INVOKABLE static double animatedLogoSize(double windowWidth, const QString& first,
                                               const QString& second);
    Q_INVOKABLE static double animatedSubtitleSize(double windowWidth, const QString& first,
                                                   const QString& second);
    Q_INVOKABLE static double staticLogoSize(double windowWidth, const QString& first,
                                             const QString& second);
    Q_INVOKABLE static double staticSubtitleSize(double windowWidth, const QString& first,
                                                 const QString& second);

    // The trimmed entry at index, or empty when there is none or it is blank.
    static QString messageAt(const QStringList& messages, int index);
    // "<whole percent>%" when shown and present, else empty.
    static QString percentageText(const QVariant& progress, bool showProgress);
    static QString statusLine(const QStringList& messages, int index, const QVariant& progress,
                              bool showProgress);
    Q_INVOKABLE static QString staticMessage(const QVariant& messages);
    // The product name shows only when asked for and no message takes its place.
    Q_INVOKABLE static bool staticSubtitleVisible(bool showSubtitle, const QVariant& messages);

    static int nextMessageIndex(int index, int count);
    // The index kept when a new list arrives: inside the list, 0 for none.
    static int keptMessageIndex(int index, int count);

    // Scale that shrinks natural to fit available, never enlarging.
    Q_INVOKABLE static double fitScale(double available, double natural);

    // A QML list (array, list or undefined) as texts.
    static QStringList toMessages(const QVariant& value);
};

}  // namespace tessera
