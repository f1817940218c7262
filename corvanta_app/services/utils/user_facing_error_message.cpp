/*
 * Reduces the text of an exception or message to something a learner can read. The from()
 * overloads unwrap their argument and hand the text to sanitize(), which first settles HTML pages
 * and then cuts addresses, ports and tags, one pattern after another. The order matters, since
 * each pattern sees what the earlier ones left. The patterns are built at first use and kept for
 * the process.
 */
#include "services/utils/user_facing_error_message.h"

#include "services/utils/text_semantics.h"

#include <QRegularExpression>

namespace corvanta {

namespace {

// The white-space set of the other clients' pattern engine; PCRE's \s alone is ASCII only.
#define CORVANTA_JS_SPACE                                                                \
    "\\t\\n\\x0B\\f\\r \\x{00A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}" \
    "\\x{205F}\\x{3000}\\x{FEFF}"

QRegularExpression caseless(const char* pattern) {
    return QRegularExpression(QString::fromUtf8(pattern),
                              QRegularExpression::CaseInsensitiveOption);
}

const QRegularExpression& htmlPattern() {
    static const QRegularExpression pattern =
        caseless("<(?:!doctype|html|head|body|title|h[1-6]|p|pre|div)\\b");
    return pattern;
}

const QRegularExpression& httpStatusPattern() {
    static const QRegularExpression pattern =
        caseless("\\bHTTP[" CORVANTA_JS_SPACE "]+(\\d{3})\\b");
    return pattern;
}

const QRegularExpression& urlPattern() {
    static const QRegularExpression pattern =
        caseless("https?://[^" CORVANTA_JS_SPACE "<>\"\\x00-\\x1F]+");
    return pattern;
}

// A port is required: "localhost:8080" matches, a bare "localhost" stays. The last look-ahead
// rejects a number of more than five digits instead of cutting off a part of it.
const QRegularExpression& hostPortPattern() {
    static const QRegularExpression pattern = caseless(
        "(?<![\\w])(?:localhost|(?:\\d{1,3}\\.){3}\\d{1,3}|(?:[a-z0-9-]+\\.)+[a-z]{2,63}|"
        "\\[[0-9a-f:]+\\]):\\d{1,5}(?!\\d)");
    return pattern;
}

const QRegularExpression& portLabelPattern() {
    static const QRegularExpression pattern =
        caseless("((?:port|端口)[" CORVANTA_JS_SPACE "]*)\\d{1,5}\\b");
    return pattern;
}

// The look-ahead keeps the word: "8080 backend" loses only the number. One digit is not enough, so
// "1 port" stays.
const QRegularExpression& portContextPattern() {
    static const QRegularExpression pattern =
        caseless("\\b\\d{2,5}(?=[" CORVANTA_JS_SPACE "]*(?:backend|back[- ]end|后端|端口|port))");
    return pattern;
}

const QRegularExpression& htmlTagPattern() {
    static const QRegularExpression pattern(QStringLiteral("<[^>]*>"));
    return pattern;
}

const QRegularExpression& spaceRunPattern() {
    static const QRegularExpression pattern(QStringLiteral("[" CORVANTA_JS_SPACE "]+"));
    return pattern;
}

#undef CORVANTA_JS_SPACE

}  // namespace

QString UserFacingErrorMessage::from(const std::exception& error) {
    return sanitize(QString::fromUtf8(error.what()));
}

QString UserFacingErrorMessage::from(const std::exception_ptr& error) {
    if (!error) {
        return sanitize(QString());
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return from(exception);
    } catch (...) {
        return defaultFallback();
    }
}

QString UserFacingErrorMessage::from(const QString& errorText) {
    return sanitize(errorText);
}

QString UserFacingErrorMessage::sanitize(const QString& text, const QString& fallback) {
    QString result = jsTrim(text);
    if (result.isEmpty()) {
        return result;
    }
    if (htmlPattern().match(result).hasMatch()) {
        const QRegularExpressionMatch status = httpStatusPattern().match(result);
        if (status.hasMatch()) {
            return QStringLiteral("HTTP ") + status.captured(1);
        }
        return fallback;
    }
    // Whole URLs go first: were the host and port cut out of one without a path, the bare scheme
    // and slashes left over would no longer match urlPattern().
    result.remove(urlPattern());
    result.remove(hostPortPattern());

    // "Port 8080 refused" becomes "port refused": the match takes the label, its space and the
    // number, and the label alone is put back in one spelling. Text between matches is copied from
    // `last` on.
    QString relabelled;
    qsizetype last = 0;
    QRegularExpressionMatchIterator labels = portLabelPattern().globalMatch(result);
    while (labels.hasNext()) {
        const QRegularExpressionMatch label = labels.next();
        relabelled += QStringView(result).mid(last, label.capturedStart() - last);
        relabelled += label.captured(1).contains(QStringLiteral("port"), Qt::CaseInsensitive)
                          ? QStringLiteral("port")
                          : QStringLiteral("端口");
        last = label.capturedEnd();
    }
    relabelled += QStringView(result).mid(last);
    result = relabelled;

    result.remove(portContextPattern());
    // Tags give way to a space so that the words on both sides do not join; the run pattern then
    // closes the gaps that the removals left.
    result.replace(htmlTagPattern(), QStringLiteral(" "));
    result.replace(spaceRunPattern(), QStringLiteral(" "));
    return jsTrim(result);
}

}  // namespace corvanta
