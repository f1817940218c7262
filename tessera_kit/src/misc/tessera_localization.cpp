/*
 * Passes interface texts through one replaceable resolver and extends fonts with a fallback family
 * list. The resolver is process-wide, while the shared instance carries the revision number that
 * tells bindings to read their texts again.
 */
#include "tessera_localization.h"

#include <QQmlEngine>

namespace tessera {

namespace {

TesseraLocalization::TextResolver& resolverSlot() {
    static TesseraLocalization::TextResolver resolver;
    return resolver;
}

}  // namespace

TesseraLocalization* TesseraLocalization::instance() {
    static TesseraLocalization* localization = new TesseraLocalization;
    return localization;
}

TesseraLocalization* TesseraLocalization::create(QQmlEngine*, QJSEngine*) {
    TesseraLocalization* localization = instance();
    // A QML engine would otherwise own the object it gets here and delete it with itself, leaving
    // instance() with a dangling pointer.
    QQmlEngine::setObjectOwnership(localization, QQmlEngine::CppOwnership);
    return localization;
}

void TesseraLocalization::setTextResolver(TextResolver resolver) {
    resolverSlot() = std::move(resolver);
    TesseraLocalization* self = instance();
    // Raised after the new resolver is in place, so bindings woken by the signal already get its
    // texts.
    ++self->m_revision;
    Q_EMIT self->revisionChanged();
}

QString TesseraLocalization::resolveText(const QString& text, bool enabled) {
    if (!enabled) {
        return text;
    }
    const TextResolver& resolver = resolverSlot();
    if (!resolver) {
        return text;
    }
    std::optional<QString> resolved = resolver(text);
    // Only nullopt falls back to the source text; an empty string from the resolver is a valid
    // result.
    return resolved.has_value() ? *resolved : text;
}

QString TesseraLocalization::resolve(const QString& text, bool enabled) const {
    return resolveText(text, enabled);
}

QStringList TesseraLocalization::fallbackFamilies() {
    return {QStringLiteral("Microsoft YaHei"),    QStringLiteral("Segoe UI"),
            QStringLiteral("PingFang SC"),        QStringLiteral("Heiti SC"),
            QStringLiteral("Noto Sans CJK SC"),   QStringLiteral("Noto Sans SC"),
            QStringLiteral("Source Han Sans SC"), QStringLiteral("SimHei"),
            QStringLiteral("sans-serif")};
}

QFont TesseraLocalization::resolveFont(const QFont& font) {
    // A font naming just "Inter" goes on and becomes "Inter" followed by the fallbacks; one with
    // two families is returned as it is.
    if (font.families().size() > 1) {
        return font;
    }
    QFont resolved = font;
    const QString own = font.families().isEmpty() ? font.family() : font.families().constFirst();
    QStringList families{own.isEmpty() ? QStringLiteral("sans-serif") : own};
    families.append(fallbackFamilies());
    resolved.setFamilies(families);
    return resolved;
}

}  // namespace tessera
