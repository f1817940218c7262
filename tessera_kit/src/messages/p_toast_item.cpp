/*
 * A toast value whose changes are made on copies, leaving the original as it was.
 */
#include "p_toast_item.h"

#include <utility>

namespace tessera {

PToastItem::PToastItem(QString id, QString summary, std::optional<QString> detail,
                       PSeverity::Value severity, std::chrono::milliseconds duration,
                       int repeatCount)
    : m_id(std::move(id)),
      m_summary(std::move(summary)),
      m_detail(std::move(detail)),
      m_severity(severity),
      m_duration(duration),
      m_repeatCount(repeatCount) {}

PToastItem PToastItem::copyWith(int repeatCount, std::chrono::milliseconds duration) const {
    PToastItem copy = *this;
    copy.m_repeatCount = repeatCount;
    copy.m_duration = duration;
    return copy;
}

// Unlike operator==, this ignores id, duration and repeat count, so a message already raised to
// count 3 still matches a fresh one with count 1.
bool PToastItem::sameMessage(const PToastItem& other) const {
    return m_summary == other.m_summary && m_detail == other.m_detail &&
           m_severity == other.m_severity;
}

}  // namespace tessera
