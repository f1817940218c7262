#include "dev_util.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cstdio>

namespace corvanta::devserver {

void printLine(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

QString text(const DevJson& object, const char* key) {
    if (!object.is_object()) {
        return {};
    }
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return {};
    }
    return it->is_string() ? QString::fromStdString(it->get<std::string>())
                           : QString::fromStdString(it->dump());
}

std::string utf8(const QString& value) {
    return value.toStdString();
}

QString normalizedEmail(const QString& email) {
    return email.trimmed().toLower();
}

QString sha256Hex(const QString& value) {
    return QString::fromLatin1(
        QCryptographicHash::hash(value.toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace corvanta::devserver
