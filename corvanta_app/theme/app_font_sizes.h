#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// The scaled font-size tokens. Pages read a token, never a raw size. The scale is the stored
// dictation font scale, separate from the interface text scale of ThemeController.
// In QML a token sN is the rendered size: round(N x scale) as the token rule says, then through
// the kit's text scaler (x the interface text scale, rounded the same way, halves away from
// zero). Use it for a Text's own font; a kit component's size parameter takes a base size.
class AppFontSizes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double scale READ currentScale NOTIFY scaleChanged)
    Q_PROPERTY(int s3 READ token3 NOTIFY sizesChanged)
    Q_PROPERTY(int s4 READ token4 NOTIFY sizesChanged)
    Q_PROPERTY(int s5 READ token5 NOTIFY sizesChanged)
    Q_PROPERTY(int s6 READ token6 NOTIFY sizesChanged)
    Q_PROPERTY(int s8 READ token8 NOTIFY sizesChanged)
    Q_PROPERTY(int s9 READ token9 NOTIFY sizesChanged)
    Q_PROPERTY(int s10 READ token10 NOTIFY sizesChanged)
    Q_PROPERTY(int s11 READ token11 NOTIFY sizesChanged)
    Q_PROPERTY(int s12 READ token12 NOTIFY sizesChanged)
    Q_PROPERTY(int s13 READ token13 NOTIFY sizesChanged)
    Q_PROPERTY(int s14 READ token14 NOTIFY sizesChanged)
    Q_PROPERTY(int s15 READ token15 NOTIFY sizesChanged)
    Q_PROPERTY(int s16 READ token16 NOTIFY sizesChanged)
    Q_PROPERTY(int s17 READ token17 NOTIFY sizesChanged)
    Q_PROPERTY(int s18 READ token18 NOTIFY sizesChanged)
    Q_PROPERTY(int s19 READ token19 NOTIFY sizesChanged)
    Q_PROPERTY(int s20 READ token20 NOTIFY sizesChanged)
    Q_PROPERTY(int s21 READ token21 NOTIFY sizesChanged)
    Q_PROPERTY(int s22 READ token22 NOTIFY sizesChanged)
    Q_PROPERTY(int s24 READ token24 NOTIFY sizesChanged)
    Q_PROPERTY(int s25 READ token25 NOTIFY sizesChanged)
    Q_PROPERTY(int s26 READ token26 NOTIFY sizesChanged)
    Q_PROPERTY(int s27 READ token27 NOTIFY sizesChanged)
    Q_PROPERTY(int s28 READ token28 NOTIFY sizesChanged)
    Q_PROPERTY(int s30 READ token30 NOTIFY sizesChanged)
    Q_PROPERTY(int s32 READ token32 NOTIFY sizesChanged)
    Q_PROPERTY(int s34 READ token34 NOTIFY sizesChanged)
    Q_PROPERTY(int s38 READ token38 NOTIFY sizesChanged)
    Q_PROPERTY(int s42 READ token42 NOTIFY sizesChanged)
    Q_PROPERTY(int s46 READ token46 NOTIFY sizesChanged)
    Q_PROPERTY(int s48 READ token48 NOTIFY sizesChanged)
    Q_PROPERTY(int s50 READ token50 NOTIFY sizesChanged)

public:
    static AppFontSizes* instance();
    static AppFontSizes* create(QQmlEngine*, QJSEngine*);

    // The base sizes of the 32 tokens, in ascending order.
    static QList<int> tokenBases();

    static double scale();
    static double normalizeScale(double value);
    // Notifies only when the normalised value differs from the current one.
    static void updateScale(double value);
    // base x scale, rounded to the nearest whole number, halves away from zero.
    static int scaled(double base);

    // The token through the interface text scale: what a Text draws.
    static int rendered(double base);

    static int s3() { return scaled(3); }
    static int s4() { return scaled(4); }
    static int s5() { return scaled(5); }
    static int s6() { return scaled(6); }
    static int s8() { return scaled(8); }
    static int s9() { return scaled(9); }
    static int s10() { return scaled(10); }
    static int s11() { return scaled(11); }
    static int s12() { return scaled(12); }
    static int s13() { return scaled(13); }
    static int s14() { return scaled(14); }
    static int s15() { return scaled(15); }
    static int s16() { return scaled(16); }
    static int s17() { return scaled(17); }
    static int s18() { return scaled(18); }
    static int s19() { return scaled(19); }
    static int s20() { return scaled(20); }
    static int s21() { return scaled(21); }
    static int s22() { return scaled(22); }
    static int s24() { return scaled(24); }
    static int s25() { return scaled(25); }
    static int s26() { return scaled(26); }
    static int s27() { return scaled(27); }
    static int s28() { return scaled(28); }
    static int s30() { return scaled(30); }
    static int s32() { return scaled(32); }
    static int s34() { return scaled(34); }
    static int s38() { return scaled(38); }
    static int s42() { return scaled(42); }
    static int s46() { return scaled(46); }
    static int s48() { return scaled(48); }
    static int s50() { return scaled(50); }

    double currentScale() const { return m_scale; }
    int token3() const { return rendered(3); }
    int token4() const { return rendered(4); }
    int token5() const { return rendered(5); }
    int token6() const { return rendered(6); }
    int token8() const { return rendered(8); }
    int token9() const { return rendered(9); }
    int token10() const { return rendered(10); }
    int token11() const { return rendered(11); }
    int token12() const { return rendered(12); }
    int token13() const { return rendered(13); }
    int token14() const { return rendered(14); }
    int token15() const { return rendered(15); }
    int token16() const { return rendered(16); }
    int token17() const { return rendered(17); }
    int token18() const { return rendered(18); }
    int token19() const { return rendered(19); }
    int token20() const { return rendered(20); }
    int token21() const { return rendered(21); }
    int token22() const { return rendered(22); }
    int token24() const { return rendered(24); }
    int token25() const { return rendered(25); }
    int token26() const { return rendered(26); }
    int token27() const { return rendered(27); }
    int token28() const { return rendered(28); }
    int token30() const { return rendered(30); }
    int token32() const { return rendered(32); }
    int token34() const { return rendered(34); }
    int token38() const { return rendered(38); }
    int token42() const { return rendered(42); }
    int token46() const { return rendered(46); }
    int token48() const { return rendered(48); }
    int token50() const { return rendered(50); }

Q_SIGNALS:
    void scaleChanged();
    // The rendered tokens moved: the dictation scale or the interface text scale changed.
    void sizesChanged();

private:
    AppFontSizes() = default;

    double m_scale = 1.0;
};

}  // namespace corvanta
