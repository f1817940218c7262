#pragma once

#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tessera {

// The kit's one link to the application's interface texts and its CJK font fallbacks. Every kit
// text passes through resolve(); with no resolver installed texts come out unchanged.
class TesseraLocalization : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Rises whenever the resolver is replaced, so that bindings that read it translate again.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    using TextResolver = std::function<std::optional<QString>(const QString&)>;

    // One instance for C++ and every QML engine.
    static TesseraLocalization* instance();
    static TesseraLocalization* create(QQmlEngine*, QJSEngine*);

    static void setTextResolver(TextResolver resolver);
    static QString resolveText(const QString& text, bool enabled = true);

    // The family list every kit text uses when its style names none of its own.
    static QStringList fallbackFamilies();
    // A font with the style's own family (or "sans-serif") and the CJK fallback list, unless it
    // already carries a list of its own.
    static QFont resolveFont(const QFont& font);

    Q_INVOKABLE QString resolve(const QString& text, bool enabled = true) const;
    int revision() const { return m_revision; }

Q_SIGNALS:
    void revisionChanged();

private:
    // Private, so that QML can only reach the shared instance through create().
    TesseraLocalization() = default;

    int m_revision = 0;
};

}  // namespace tessera
