/*
 * Holds decrypted images in a list ordered by last use, oldest at the front, next to a running
 * total of their bytes. Expiry, removal, clearing and eviction all go through release, which wipes
 * the entry and keeps the total right. The owner drives the timing: it asks nextExpiryMs when to
 * come back and then calls sweepExpired.
 */
#include "services/secure_image/secure_image_plaintext_cache.h"

#include <algorithm>
#include <utility>

namespace corvanta {

SecureImagePlaintextCache::SecureImagePlaintextCache(
    std::function<qint64()> nowMs, std::function<void(const QString&, QByteArrayView)> onWiped)
    : m_nowMs(std::move(nowMs)), m_onWiped(std::move(onWiped)) {}

SecureImagePlaintextCache::Entries::iterator SecureImagePlaintextCache::find(
    const QString& imageId) {
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const Entry& entry) { return entry.imageId == imageId; });
}

bool SecureImagePlaintextCache::contains(const QString& imageId) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& entry) { return entry.imageId == imageId; });
}

// The iterator is dead afterwards, so callers must not touch it or the entry again.
void SecureImagePlaintextCache::release(Entries::iterator it) {
    m_totalBytes -= it->bytes.size();
    // Zero-filled in place, so the observer looks at the very buffer that held the image.
    it->bytes.zeroFill();
    if (m_onWiped) {
        m_onWiped(it->imageId, it->bytes.view());
    }
    m_entries.erase(it);
}

std::optional<QByteArray> SecureImagePlaintextCache::read(const QString& imageId) {
    const auto it = find(imageId);
    if (it == m_entries.end()) {
        return std::nullopt;
    }
    const qint64 now = m_nowMs();
    // Exactly 300000 ms idle is still a hit; 300001 is not.
    if (now - it->lastUseMs > kIdleLifeMs) {
        release(it);
        return std::nullopt;
    }
    it->lastUseMs = now;
    // Relinks the node without moving the bytes and keeps the front the oldest, which eviction and
    // nextExpiryMs rely on.
    m_entries.splice(m_entries.end(), m_entries, it);
    return m_entries.back().bytes.copy();
}

void SecureImagePlaintextCache::store(const QString& imageId, QByteArrayView plaintext) {
    // Without this, storing an id again would leave two entries and count both.
    remove(imageId);
    m_entries.push_back(Entry{imageId, SecureBytes(plaintext), m_nowMs()});
    m_totalBytes += plaintext.size();
    // A 65th entry pushes out the front one; a single image of 40 MiB pushes out all others and
    // stays.
    while (m_entries.size() > 1 &&
           (m_entries.size() > static_cast<size_t>(kMaxEntries) || m_totalBytes > kMaxBytes)) {
        release(m_entries.begin());
    }
}

void SecureImagePlaintextCache::remove(const QString& imageId) {
    const auto it = find(imageId);
    if (it != m_entries.end()) {
        release(it);
    }
}

void SecureImagePlaintextCache::clear() {
    while (!m_entries.empty()) {
        release(m_entries.begin());
    }
    m_totalBytes = 0;
}

int SecureImagePlaintextCache::sweepExpired() {
    const qint64 now = m_nowMs();
    int swept = 0;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Taken before release erases the node.
        const auto next = std::next(it);
        if (now - it->lastUseMs > kIdleLifeMs) {
            release(it);
            ++swept;
        }
        it = next;
    }
    return swept;
}

std::optional<qint64> SecureImagePlaintextCache::nextExpiryMs() const {
    if (m_entries.empty()) {
        return std::nullopt;
    }
    // Uses only move entries to the back, so the front is the least recently used.
    return m_entries.front().lastUseMs + kIdleLifeMs;
}

}  // namespace corvanta
