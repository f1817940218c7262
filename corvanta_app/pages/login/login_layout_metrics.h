/*
 * Holds the login screen's sizes as a plain value with no signals of its own. A set is made by
 * forClass, directly or through fromWidth, and then handed on whole; LoginPageState replaces its
 * copy and announces that. The member defaults are the wide layout's sizes, before font scaling.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace corvanta {

// The sizes of the login screen for one width class: compact below 900, medium up to 1200, wide
// from 1200. Font sizes are the app's scaled font-size tokens of the base size.
class LoginLayoutMetrics {
    // A gadget cannot notify, hence CONSTANT: QML sees new sizes when the owner publishes a new
    // value.
    Q_GADGET
    QML_VALUE_TYPE(loginLayoutMetrics)
    Q_PROPERTY(WidthClass widthClass MEMBER widthClass CONSTANT)
    Q_PROPERTY(bool compact MEMBER compact CONSTANT)
    Q_PROPERTY(double maxContentWidth MEMBER maxContentWidth CONSTANT)
    Q_PROPERTY(int logoFontSize MEMBER logoFontSize CONSTANT)
    Q_PROPERTY(int titleFontSize MEMBER titleFontSize CONSTANT)
    Q_PROPERTY(int cardTitleFontSize MEMBER cardTitleFontSize CONSTANT)
    Q_PROPERTY(int panelTitleFontSize MEMBER panelTitleFontSize CONSTANT)
    Q_PROPERTY(double actionHeight MEMBER actionHeight CONSTANT)
    Q_PROPERTY(double sectionGap MEMBER sectionGap CONSTANT)
    Q_PROPERTY(double choiceGap MEMBER choiceGap CONSTANT)
    Q_PROPERTY(double titleGap MEMBER titleGap CONSTANT)
    Q_PROPERTY(double fieldGap MEMBER fieldGap CONSTANT)
    Q_PROPERTY(double footerGap MEMBER footerGap CONSTANT)
    Q_PROPERTY(double pagePaddingHorizontal MEMBER pagePaddingHorizontal CONSTANT)
    Q_PROPERTY(double pagePaddingVertical MEMBER pagePaddingVertical CONSTANT)
    Q_PROPERTY(double cardPaddingLeft MEMBER cardPaddingLeft CONSTANT)
    Q_PROPERTY(double cardPaddingTop MEMBER cardPaddingTop CONSTANT)
    Q_PROPERTY(double cardPaddingRight MEMBER cardPaddingRight CONSTANT)
    Q_PROPERTY(double cardPaddingBottom MEMBER cardPaddingBottom CONSTANT)

public:
    enum class WidthClass { compact, medium, wide };
    Q_ENUM(WidthClass)

    static constexpr double kMediumMinWidth = 900;
    static constexpr double kWideMinWidth = 1200;

    // A width that is not a number counts as wide.
    static WidthClass widthClassOf(double width);
    static LoginLayoutMetrics fromWidth(double width);
    static LoginLayoutMetrics forClass(WidthClass widthClass);

    // Compares member by member, a later added one included. LoginPageState relies on it to notice
    // changed font sizes within the same class.
    bool operator==(const LoginLayoutMetrics&) const = default;

    WidthClass widthClass = WidthClass::wide;
    // True for the compact class alone; it also goes into the login view's inputs.
    bool compact = false;
    double maxContentWidth = 700;
    // Unscaled base size; forClass overwrites all four font sizes with scaled ones in each class.
    int logoFontSize = 50;
    int titleFontSize = 48;
    int cardTitleFontSize = 16;
    int panelTitleFontSize = 22;
    double actionHeight = 45;
    double sectionGap = 16;
    double choiceGap = 12;
    double titleGap = 16;
    double fieldGap = 14;
    double footerGap = 9;
    // The same in all three classes, since forClass does not touch it.
    double pagePaddingHorizontal = 20;
    double pagePaddingVertical = 40;
    double cardPaddingLeft = 22;
    double cardPaddingTop = 22;
    double cardPaddingRight = 22;
    double cardPaddingBottom = 20;
};

}  // namespace corvanta
