#pragma once

#include <QString>

namespace corvanta {

// The key one word of one section is counted under in the learning statistics. The recorder
// and the statistics rebuild both build it here, so their keys meet in one set: "<corpus>/
// <section id>/id:<trimmed id>", or without an id "<corpus>/<section id>/index:<position>:
// <trimmed, lower-cased text>". The parts are used as given; separators inside them are kept.
QString learningStatisticsWordKey(const QString& corpus, const QString& sectionId,
                                  const QString& wordId, qint64 position, const QString& wordText);

}  // namespace corvanta
