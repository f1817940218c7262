#include "account_menu.h"

#include <QRegularExpression>

#include "models/login_user.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

QString accountDisplayName(const QString& email) {
    const QString trimmed = jsTrim(email);
    if (trimmed.isEmpty()) {
        return QStringLiteral("Corvanta");
    }
    const qsizetype at = trimmed.indexOf(QLatin1Char('@'));
    const QString local = jsTrim(at >= 0 ? trimmed.left(at) : trimmed);
    if (local.isEmpty()) {
        return trimmed;
    }
    static const QRegularExpression separators(QStringLiteral("[._-]+"));
    QStringList pieces = local.split(separators, Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        // Only separators: a blank account button helps nobody, the e-mail does.
        return trimmed;
    }
    for (QString& piece : pieces) {
        // The first character only, which may be a surrogate pair.
        const qsizetype length = piece.at(0).isHighSurrogate() && piece.size() > 1 ? 2 : 1;
        piece = piece.left(length).toUpper() + piece.mid(length);
    }
    return pieces.join(QLatin1Char(' '));
}

QString accountDisplayName(const LoginUser& user) {
    return accountDisplayName(user.email);
}

}  // namespace corvanta
