#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace corvanta {

// The key one word of one section is counted under in the learning statistics. The recorder
// and the statistics rebuild both build it here, so their keys meet in one set: "<corpus>/
// <section id>/id:<trimmed id>", or without an id "<corpus>/<section id>/index:<position>:
// <trimmed, lower-cased text>". The parts are used as given; separators inside them are kept.
QString learningStatisticsWordKey(const QString& corpus, const QString& sectionId,
                                  const QString& wordId, qint64 position, const QString& wordText);
// The same key in UTF-8, written into `key`, from parts already in UTF-8: the id trimmed, the
// text trimmed and lower-cased (the rebuild makes one for each of hundreds of thousands of words).
void writeLearningStatisticsWordKey(std::string& key, std::string_view corpus,
                                    std::string_view sectionId, std::string_view trimmedId,
                                    qint64 position, std::string_view foldedText);

}  // namespace corvanta
