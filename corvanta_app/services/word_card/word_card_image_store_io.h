#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

// Copies a card picture from the application's assets into the application-support folder,
// for notifications that take a file. Nothing for a path that is no asset, or on any error.
QCoro::Task<std::optional<QString>> persistWordCardImage(QString imagePath);

// "corvanta_word_card_" + 16 hex digits of the path's SHA-256 (one byte per UTF-16 unit) + the
// extension.
QString wordCardImageFileName(const QString& assetPath);
// From the last "." on, lower-cased, when shorter than 6 characters; else ".webp".
QString wordCardImageExtension(const QString& path);

}  // namespace corvanta
