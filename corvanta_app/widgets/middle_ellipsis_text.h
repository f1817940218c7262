#pragma once

#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QObject>
#include <QString>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// Whether a candidate text fits on one line of the available width.
using TextFitsOneLine = std::function<bool(const QString& text)>;

// A title shortened in its middle: the longest head + "…" + tail (head takes the larger half)
// that fits, trying one code point fewer each time; "…" alone when nothing fits. Code points,
// not UTF-16 units, so a supplementary-plane character is never cut in half.
QString middleEllipsisFit(const QString& text, double maxWidth, const TextFitsOneLine& fits);
// The same, measured with the font's metrics.
QString middleEllipsisFit(const QString& text, double maxWidth, const QFont& font);

// The QML face: ToolPageChrome.middleEllipsis(text, font, width).
class ToolPageChrome : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ToolPageChrome* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE QString middleEllipsis(const QString& text, const QFont& font,
                                       double maxWidth) const {
        return middleEllipsisFit(text, maxWidth, font);
    }

private:
    ToolPageChrome() = default;
};

}  // namespace corvanta
