#include "tessera_icons.h"

#include <QFile>
#include <QFontDatabase>

namespace tessera {

namespace {

struct LoadedFonts {
    QString material = QStringLiteral("Material Icons");
    QString lucide;
};

LoadedFonts& fonts() {
    static LoadedFonts loaded;
    return loaded;
}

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

}  // namespace

TesseraIcons::TesseraIcons(QObject* parent) : QObject(parent) {
    load();
}

void TesseraIcons::load() {
    static bool loaded = false;
    if (loaded) {
        return;
    }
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

QString TesseraIcons::lucideFamily() const {
    return fonts().lucide.isEmpty() ? QStringLiteral("lucide") : fonts().lucide;
}

bool TesseraIcons::lucideAvailable() const {
    return !fonts().lucide.isEmpty();
}

QString TesseraIcons::lucide(int codePoint) {
    const char32_t code = static_cast<char32_t>(codePoint);
    return QString::fromUcs4(&code, 1);
}

}  // namespace tessera
