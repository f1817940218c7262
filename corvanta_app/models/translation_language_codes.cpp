/*
 * Maps loosely written language codes to one canonical set, and converts between that set and
 * speech recognition codes. Input is trimmed and lower-cased, then looked up in fixed tables that
 * are built on first use and only read afterwards. The list and JSON forms all end in the single
 * QString lookup, so the same alias rules hold everywhere. An unlisted code falls back to a
 * default and is not reported.
 */
#include "models/translation_language_codes.h"

#include <QHash>

#include <array>

#include "models/json_value_utils.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// An initializer_list only views its array, so a row must be written in place in the table;
// assigning one from a temporary would leave it dangling.
struct LanguageAliases {
    const char* canonical;
    std::initializer_list<const char*> inputs;
};

// Keys must be in the form canonicalTranslationLanguage produces: lower case, with "_" as
// separator. A key such as "pt-BR" would never be found.
const QHash<QString, QString>& aliasTable() {
    static const QHash<QString, QString> table = [] {
        const LanguageAliases rows[] = {
            {"zh_cn", {"", "zh", "zh_cn", "zh_hans", "zh_simplified", "cmn", "cmn_cn"}},
            {"zh_tw", {"zh_tw", "zh_hant", "zh_traditional"}},
            {"en", {"en_us", "en_gb", "en"}},
            {"ja", {"ja_jp", "ja"}},
            {"ko", {"ko_kr", "ko"}},
            {"es", {"es_es", "es"}},
            {"de", {"de_de", "de"}},
            {"fr", {"fr_fr", "fr"}},
            {"it", {"it_it", "it"}},
            {"pt", {"pt_pt", "pt_br", "pt"}},
            {"ru", {"ru_ru", "ru"}},
            {"fi", {"fi_fi", "fi"}},
            {"sv", {"sv_se", "sv"}},
            {"no", {"nb_no", "nn_no", "no", "nb"}},
            {"nl", {"nl_nl", "nl"}},
            {"da", {"da_dk", "da"}},
            {"vi", {"vi_vn", "vi"}},
            {"yue", {"yue", "zh_yue"}},
        };
        QHash<QString, QString> result;
        for (const auto& row : rows) {
            for (const char* input : row.inputs) {
                result.insert(QString::fromLatin1(input), QString::fromLatin1(row.canonical));
            }
        }
        return result;
    }();
    return table;
}

struct RecognitionRow {
    const char* produced;
    std::initializer_list<const char*> accepted;
    const char* language;
};

// "cmn-CN" is also the answer for every code not listed.
const std::array<RecognitionRow, 16>& recognitionRows() {
    // Accepted codes are lower case but keep their hyphen, as the lookup does not change
    // separators. The array size must match the rows: missing rows would become entries with null
    // strings.
    static const std::array<RecognitionRow, 16> rows = {{
        {"en-US", {"en-us", "en-gb"}, "en"},
        {"ja-JP", {"ja-jp"}, "ja"},
        {"ko-KR", {"ko-kr"}, "ko"},
        {"es-ES", {"es-es"}, "es"},
        {"de-DE", {"de-de"}, "de"},
        {"fr-FR", {"fr-fr"}, "fr"},
        {"it-IT", {"it-it"}, "it"},
        {"pt-PT", {"pt-pt"}, "pt"},
        {"ru-RU", {"ru-ru"}, "ru"},
        {"fi-FI", {"fi-fi"}, "fi"},
        {"sv-SE", {"sv-se"}, "sv"},
        {"nb-NO", {"nb-no"}, "no"},
        {"nl-NL", {"nl-nl"}, "nl"},
        {"da-DK", {"da-dk"}, "da"},
        {"vi-VN", {"vi-vn"}, "vi"},
        {"cmn-CN", {"cmn-cn", "zh-cn"}, "zh_cn"},
    }};
    return rows;
}

}  // namespace

// Trimming must come before the space replacement, or " en" would become "_en". " EN US " turns
// into "en_us" and gives "en". The match is on the whole code, so "en-AU" does not fall back to
// "en" but gives "zh_cn".
QString canonicalTranslationLanguage(const QString& value) {
    QString normalized = jsToLowerCase(jsTrim(value));
    normalized.replace(QLatin1Char('-'), QLatin1Char('_'));
    normalized.replace(QLatin1Char(' '), QLatin1Char('_'));
    return aliasTable().value(normalized, QString::fromLatin1(kDefaultTranslationLanguage));
}

QString canonicalTranslationLanguage(const Json& value) {
    return canonicalTranslationLanguage(jsonString(value));
}

QString canonicalTranslationLanguage(const char* value) {
    return canonicalTranslationLanguage(QString::fromUtf8(value));
}

QStringList canonicalTranslationLanguages(const QStringList& values) {
    QStringList result;
    for (const QString& value : values) {
        const QString code = canonicalTranslationLanguage(value);
        // Repeats are judged after conversion: "en-US", "en-GB", "ja" gives "en", "ja".
        if (!result.contains(code)) {
            result.append(code);
        }
    }
    if (result.isEmpty()) {
        result.append(QString::fromLatin1(kDefaultTranslationLanguage));
    }
    return result;
}

QStringList canonicalTranslationLanguages(const Json& value) {
    QStringList texts;
    // An empty array leaves no texts and so ends as the default, just like null.
    if (value.is_array()) {
        for (const Json& entry : value) {
            texts.append(jsonString(entry));
        }
    } else {
        texts.append(jsonString(value));
    }
    return canonicalTranslationLanguages(texts);
}

bool translationLanguagesEqual(const Json& a, const Json& b) {
    return canonicalTranslationLanguages(a) == canonicalTranslationLanguages(b);
}

QString recognitionCodeToTranslationLanguage(const QString& code) {
    const QString normalized = jsToLowerCase(jsTrim(code));
    for (const auto& row : recognitionRows()) {
        for (const char* accepted : row.accepted) {
            if (normalized == QLatin1String(accepted)) {
                return QString::fromLatin1(row.language);
            }
        }
    }
    return QString::fromLatin1(kDefaultTranslationLanguage);
}

QString translationLanguageToRecognitionCode(const QString& value) {
    // Converting first lets any alias in: "en_gb" becomes "en" and gives "en-US". "zh_tw" and
    // "yue" have no recognition row and reach the final return.
    const QString language = canonicalTranslationLanguage(value);
    for (const auto& row : recognitionRows()) {
        if (language == QLatin1String(row.language)) {
            return QString::fromLatin1(row.produced);
        }
    }
    return QStringLiteral("cmn-CN");
}

QString translationLanguageToRecognitionCode(const Json& value) {
    return translationLanguageToRecognitionCode(jsonString(value));
}

}  // namespace corvanta
