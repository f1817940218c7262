#pragma once

#include "services/utils/app_exception.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace corvanta {

// One character encoding a learner can read picked files in. Equal by id.
struct BatchImportEncoding {
    QString id;
    QString labelKey;

    // The label in the current interface language.
    QString label() const;
    bool operator==(const BatchImportEncoding& other) const { return id == other.id; }
};

size_t qHash(const BatchImportEncoding& encoding, size_t seed = 0);

// Bytes that the chosen encoding leaves undefined or unfinished (GBK, Windows-1252).
class BatchImportDecodeError : public AppException {
public:
    using AppException::AppException;
};

// The eight encodings in their fixed order; the first is the default.
const QList<BatchImportEncoding>& batchImportEncodings();
// The table's entry with that id; the default for an unknown id.
BatchImportEncoding batchImportEncodingById(const QString& id);

// The text of `bytes` read in the encoding with that id (an unknown id reads as UTF-8), without
// one leading byte-order mark. Throws BatchImportDecodeError where the encoding fails.
QString decodeBatchImportBytes(const QByteArray& bytes, const QString& encodingId);
// What the bytes of a picked file look like, for a learner who has not chosen an encoding.
// `encodingId` is empty for text that reads the same in every encoding (plain ASCII), "utf-8"
// for valid UTF-8, else the encoding the bytes most likely are; `sure` tells whether reading
// them so can go without asking.
struct BatchImportEncodingGuess {
    QString encodingId;
    bool sure = false;
};
BatchImportEncodingGuess guessBatchImportEncoding(const QByteArray& bytes);

// UTF-16 by hand: only a byte-order mark of its own order is skipped, an odd last byte dropped.
QString decodeBatchImportUtf16(const QByteArray& bytes, bool littleEndian);

}  // namespace corvanta
