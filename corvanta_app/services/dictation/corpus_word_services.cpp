#include "services/dictation/corpus_word_services.h"

#include "models/json_value_utils.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// Han, kana, Hangul and their punctuation and compatibility blocks, within the BMP only.
bool isCjkLike(char16_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool builtInContainsCjkLikeText(const QString& text) {
    for (const QChar c : text) {
        if (!c.isSurrogate() && isCjkLike(c.unicode())) {
            return true;
        }
    }
    return false;
}

Json builtInLocalizedCorpusRow(const Json& row, const QString& defaultChapter) {
    Json out = row.is_object() ? row : Json::object();
    const CorpusLocalizedMetadata metadata = CorpusLocalizedMetadata::fromJson(out);
    const QString locale = recordDisplayLocale();
    QString chapter = jsTrim(jsonStringOf(out, {"chapter_name", "chapter"}));
    if (chapter.isEmpty()) {
        chapter = defaultChapter;
    }
    out["chapter_name"] = metadata.chapterNameFor(locale, chapter).toStdString();
    const QString name = jsTrim(jsonStringOf(out, {"test_name", "name"}));
    const QString localizedName = metadata.testNameFor(locale, name);
    if (!localizedName.isEmpty()) {
        out["name"] = localizedName.toStdString();
    }
    const QString label = jsTrim(jsonStringOf(out, {"corpus_label", "label"}));
    const QString localizedLabel = metadata.corpusLabelFor(locale, label);
    if (!localizedLabel.isEmpty()) {
        out["corpus_label"] = localizedLabel.toStdString();
    }
    return out;
}

CorpusWordServices& installed() {
    static CorpusWordServices services{
        builtInContainsCjkLikeText,
        [](const QList<WordData>& words) { return words; },
        builtInLocalizedCorpusRow,
    };
    return services;
}

}  // namespace

const CorpusWordServices& CorpusWordServices::current() {
    return installed();
}

void CorpusWordServices::install(CorpusWordServices services) {
    CorpusWordServices& target = installed();
    if (services.containsCjkLikeText) {
        target.containsCjkLikeText = std::move(services.containsCjkLikeText);
    }
    if (services.attachToWords) {
        target.attachToWords = std::move(services.attachToWords);
    }
    if (services.localizedCorpusRow) {
        target.localizedCorpusRow = std::move(services.localizedCorpusRow);
    }
}

}  // namespace corvanta
