#include "learning_statistics_keys.h"

#include "services/utils/text_semantics.h"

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

}  // namespace corvanta
