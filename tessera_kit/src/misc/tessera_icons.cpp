/*
 * Registers the two icon fonts with the application and turns the code points used by the screens
 * into text for the shipped Lucide font. The family names live in one process-wide record that
 * load() fills on its first call and the accessors read. A lookup goes from the given code point
 * to an icon name, then from that name to the shipped code point, through two tables built on
 * first use.
 */
#include "tessera_icons.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessera {

namespace {

// The Material name is preset so that an installed font can still match by family when the file
// isn't found; an empty Lucide name means that its font didn't load.
struct LoadedFonts {
    QString material = QStringLiteral("Material Icons");
    QString lucide;
};

LoadedFonts& fonts() {
    static LoadedFonts loaded;
    return loaded;
}

// Returns the first family the font file provides, or an empty string when the file is absent, is
// rejected by Qt or names no family.
QString addFont(const QString& path) {
    if (!QFile::exists(path)) {
        return {};
    }
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) {
        return {};
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.constFirst();
}

// The icons the screens name by code point, by meaning.
const QHash<int, QString>& namedCodePoints() {
    static const QHash<int, QString> names{
        {0xF3ED, QStringLiteral("menu")},
        {0xF343, QStringLiteral("grip-vertical")},
        {0xF457, QStringLiteral("play")},
        {0xF353, QStringLiteral("headphones")},
        {0xF43D, QStringLiteral("pencil")},
        {0xF425, QStringLiteral("panel-left-open")},
        {0xF426, QStringLiteral("panel-left-close")},
        {0xF492, QStringLiteral("refresh-cw")},
        {0xF3B4, QStringLiteral("mail")},
        {0xF4C1, QStringLiteral("key-round")},
        {0xF564, QStringLiteral("log-in")},
        {0xF4DD, QStringLiteral("monitor-smartphone")},
        {0xF46E, QStringLiteral("image-off")},
        {62302, QStringLiteral("house")},
        {62825, QStringLiteral("user")},
        {61878, QStringLiteral("book-open")},
        {62343, QStringLiteral("layers")},
        {62163, QStringLiteral("list")},
        {62851, QStringLiteral("volume")},
        {62852, QStringLiteral("volume-1")},
        {62853, QStringLiteral("volume-2")},
    };
    return names;
}

// Reads the icon table once. If the resource can't be opened, the empty map is kept for the life
// of the process and every name looks up as 0.
const QHash<QString, int>& shippedCodePoints() {
    static const QHash<QString, int> codes = [] {
        QHash<QString, int> map;
        QFile file(QStringLiteral(":/Tessera/info.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            return map;
        }
        const QJsonObject icons = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = icons.begin(); it != icons.end(); ++it) {
            // "encodedCode" is CSS text such as "\\e115".
            QString code = it.value().toObject().value(QStringLiteral("encodedCode")).toString();
            // With the backslash gone the rest parses as hexadecimal: "\e115" becomes "e115",
            // which is 57621. Entries without a valid code are left out of the map.
            code.remove(QLatin1Char('\\'));
            bool ok = false;
            const int value = code.toInt(&ok, 16);
            if (ok) {
                map.insert(it.key(), value);
            }
        }
        return map;
    }();
    return codes;
}

}  // namespace

TesseraIcons::TesseraIcons(QObject* parent) : QObject(parent) {
    load();
}

void TesseraIcons::load() {
    static bool loaded = false;
    if (loaded) {
        return;
    }
    // Set before the fonts are tried, so a failed attempt isn't repeated by later instances.
    loaded = true;
    // The Material font is installed system-wide by Debian's package; Lucide comes with the kit.
    const QString material = addFont(QStringLiteral(
        "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
    if (!material.isEmpty()) {
        fonts().material = material;
    }
    fonts().lucide = addFont(QStringLiteral(":/Tessera/lucide.ttf"));
}

QString TesseraIcons::materialFamily() const {
    return fonts().material;
}

// Gives a usable family name even when loading failed, so callers that need to know whether the
// font is there must ask lucideAvailable().
QString TesseraIcons::lucideFamily() const {
    return fonts().lucide.isEmpty() ? QStringLiteral("lucide") : fonts().lucide;
}

bool TesseraIcons::lucideAvailable() const {
    return !fonts().lucide.isEmpty();
}

int TesseraIcons::lucideCodePoint(const QString& name) {
    return shippedCodePoints().value(name, 0);
}

// For example, 62302 is named "house", and the shipped table's code for "house" replaces it. If
// either lookup finds nothing, the number passes through unchanged.
QString TesseraIcons::lucide(int codePoint) {
    const auto named = namedCodePoints().constFind(codePoint);
    if (named != namedCodePoints().constEnd()) {
        const int shipped = lucideCodePoint(named.value());
        if (shipped > 0) {
            codePoint = shipped;
        }
    }
    // Going through UCS-4 also handles code points above 0xFFFF, which take two QChars.
    const char32_t code = static_cast<char32_t>(codePoint);
    return QString::fromUcs4(&code, 1);
}

}  // namespace tessera
