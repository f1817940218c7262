/*
 * Builds the key of a word in two ways, once from QString parts that it trims and folds itself and
 * once from UTF-8 parts that arrive prepared; both must spell the same key, so a change to one
 * needs the same change in the other.
 */
#include "learning_statistics_keys.h"

#include "services/utils/text_semantics.h"

#include <charconv>

namespace corvanta {

QString learningStatisticsWordKey(const QString& corpus, const QString& sectionId,
                                  const QString& wordId, qint64 position, const QString& wordText) {
    const QString prefix = corpus + u'/' + sectionId + u'/';
    const QString id = jsTrim(wordId);
    if (!id.isEmpty()) {
        return prefix + QStringLiteral("id:") + id;
    }
    return prefix + QStringLiteral("index:") + QString::number(position) + u':' +
           jsToLowerCase(jsTrim(wordText));
}

void writeLearningStatisticsWordKey(std::string& key, std::string_view corpus,
                                    std::string_view sectionId, std::string_view trimmedId,
                                    qint64 position, std::string_view foldedText) {
    key.assign(corpus);
    key += '/';
    key += sectionId;
    key += '/';
    if (!trimmedId.empty()) {
        key += "id:";
        key += trimmedId;
        return;
    }
    key += "index:";
    // Room for any qint64: the longest takes 20 characters with its sign, so to_chars cannot fail
    // here.
    char digits[24];
    key.append(digits, std::to_chars(digits, digits + sizeof digits, position).ptr);
    key += ':';
    key += foldedText;
}

}  // namespace corvanta
