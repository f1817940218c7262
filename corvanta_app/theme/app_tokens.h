#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantMap>

#include "app_fonts.h"

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// The text style most pages build their texts with.
class AppTokens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static AppTokens* instance();
    static AppTokens* create(QQmlEngine*, QJSEngine*);

    static AppTextStyle textStyle(const AppTextStyleOptions& options);
    // Reads the keys color, decoration ("underline", "lineThrough", "overline", "none"),
    // fontSize, fontWeight, height, letterSpacing and italic; others are ignored.
    static AppTextStyleOptions optionsFromMap(const QVariantMap& options);

    // From QML: AppTokens.textStyle({ color: ..., fontSize: AppFontSizes.s14, fontWeight: 600 }).
    // The size is taken as given: a token is already the rendered size.
    Q_INVOKABLE corvanta::AppTextStyle textStyle(const QVariantMap& options) const;

private:
    AppTokens() = default;
};

}  // namespace corvanta
