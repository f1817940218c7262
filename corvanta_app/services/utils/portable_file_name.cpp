/*
 * Strips a file name's ends, fits it to a byte limit and marks device names. The device check
 * comes last, so that a name which becomes reserved only through trimming or cutting is still
 * caught.
 */
#include "services/utils/portable_file_name.h"

#include "services/utils/text_semantics.h"

#include <QRegularExpression>

namespace corvanta {

namespace {

QString cutToUtf8Bytes(const QString& text, qsizetype maxBytes) {
    QString out;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is measured and kept as one unit, so the cut never splits it. With 5
        // bytes, "né€" gives "né": 1 + 2 bytes fit, the next 3 do not.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString unit = text.mid(i, length);
        const qsizetype unitBytes = unit.toUtf8().size();
        if (bytes + unitBytes > maxBytes) {
            break;
        }
        out += unit;
        bytes += unitBytes;
        i += length;
    }
    return out;
}

QString trimDotsAndSpaces(const QString& text) {
    static const QRegularExpression edges(QStringLiteral("^[\\s.]+|[\\s.]+$"));
    return jsTrim(QString(text).remove(edges));
}

bool isWindowsDeviceName(const QString& name) {
    static const QRegularExpression reserved(
        QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])$"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the part before the first dot counts, so "con.tar.gz" is a device name too.
    const QString stem = name.section(QLatin1Char('.'), 0, 0);
    return reserved.match(jsTrim(stem)).hasMatch();
}

}  // namespace

QString portableFileName(const QString& name, qsizetype maxBytes, bool windowsRules) {
    QString cleaned = trimDotsAndSpaces(name);
    if (cleaned.toUtf8().size() > maxBytes) {
        // The extension survives the cut, so the file still opens with its program.
        const qsizetype dot = cleaned.lastIndexOf(QLatin1Char('.'));
        // At most 10 UTF-16 units, dot included, count as an extension; a longer tail such as
        // ".backup2024" is cut like the rest of the name.
        const QString extension =
            dot > 0 && cleaned.size() - dot <= 10 ? cleaned.mid(dot) : QString();
        const QString stem = extension.isEmpty() ? cleaned : cleaned.left(dot);
        // Trimmed again because the cut can leave a blank or dot at the end. When nothing of the
        // stem fits, the extension loses its dot.
        cleaned = trimDotsAndSpaces(cutToUtf8Bytes(stem, maxBytes - extension.toUtf8().size()) +
                                    extension);
    }
    if (windowsRules && isWindowsDeviceName(cleaned)) {
        cleaned.prepend(QLatin1Char('_'));
    }
    return cleaned;
}

}  // namespace corvanta
