#pragma once

#include "services/secure_image/secure_image_crypto.h"

#include <QString>

#include <functional>
#include <list>
#include <optional>

namespace corvanta {

// The decrypted images kept in memory: at most 64 entries and 32 MiB, each for 300 s after its
// last use. Every buffer that leaves the cache is zero-filled first; readers get fresh copies.
class SecureImagePlaintextCache {
public:
    static constexpr qsizetype kMaxBytes = 33554432;
    static constexpr int kMaxEntries = 64;
    static constexpr qint64 kIdleLifeMs = 300000;

    // `nowMs`: the local clock. `onWiped`, when given, sees each released buffer right after it
    // was zero-filled (the observability that proves the wipe).
    explicit SecureImagePlaintextCache(
        std::function<qint64()> nowMs,
        std::function<void(const QString& imageId, QByteArrayView wiped)> onWiped = {});

    // A copy of the bytes, and the entry becomes the newest; nothing on a miss. An entry idle
    // for longer than its life is wiped and reported as a miss.
    std::optional<QByteArray> read(const QString& imageId);
    // Takes a copy of `plaintext`; the newest entry always stays, even alone above the limit.
    void store(const QString& imageId, QByteArrayView plaintext);
    void remove(const QString& imageId);
    void clear();
    // Wipes every entry idle for longer than its life; returns how many went.
    int sweepExpired();
    // When the oldest-used entry expires (ms since the epoch), or nothing when empty.
    std::optional<qint64> nextExpiryMs() const;

    int count() const { return static_cast<int>(m_entries.size()); }
    qsizetype totalBytes() const { return m_totalBytes; }
    bool contains(const QString& imageId) const;

private:
    struct Entry {
        QString imageId;
        SecureBytes bytes;
        qint64 lastUseMs = 0;
    };
    using Entries = std::list<Entry>;

    Entries::iterator find(const QString& imageId);
    void release(Entries::iterator it);

    std::function<qint64()> m_nowMs;
    std::function<void(const QString&, QByteArrayView)> m_onWiped;
    // Oldest use first.
    Entries m_entries;
    qsizetype m_totalBytes = 0;
};

}  // namespace corvanta
