#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include "texts_test_support.h"

namespace {

const QString kRoot = QStringLiteral(CORVANTA_TEST_SOURCE_DIR);
const QString kCatalogues = kRoot + QStringLiteral("/corvanta_app/l10n/catalogues");
const QStringList kNames = {"zh", "zh_Hant", "en", "de", "es", "fr", "it", "ja", "ko",
                            "nl", "pt",      "ru", "vi", "fi", "sv", "no", "da"};

using corvanta::testing::readCatalogueFile;

// Keys in the call forms the code uses: UiI18n::tr / UiI18n.tr / trText / BackendInterfaceText::tr
// with a literal (QStringLiteral, u"", or plain); in QML those calls and key literals of the text
// properties kit components translate.
QSet<QString> keysUsedInSources() {
    static const QString key =
        QStringLiteral("[a-z][A-Za-z0-9]*(?:\\.(?:[a-z][A-Za-z0-9]*|\\d+))+");
    static const QRegularExpression call(
        QStringLiteral("(?:UiI18n(?:::|\\.)tr|trText|BackendInterfaceText::tr)\\s*\\(\\s*"
                       "(?:QStringLiteral\\s*\\(\\s*|QString::fromLatin1\\s*\\(\\s*|u)?\"(") +
        key + QStringLiteral(")\""));
    static const QRegularExpression qmlLiteral(
        QStringLiteral("(?:(?:UiI18n\\.tr|UiI18n\\.trText|TesseraLocalization\\.resolve)\\s*\\(|"
                       "(?:sourceText|text|label|title|tooltip|message|placeholderText|"
                       "semanticLabel)\\s*:)\\s*[\"'](") +
        key + QStringLiteral(")[\"']"));
    QSet<QString> keys;
    for (const char* folder : {"corvanta_app", "tessera_kit/src"}) {
        QDirIterator it(kRoot + QLatin1Char('/') + QLatin1String(folder), {"*.cpp", "*.h", "*.qml"},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            const QString text = QString::fromUtf8(file.readAll());
            const bool isQml = path.endsWith(QLatin1String(".qml"));
            auto matches = (isQml ? qmlLiteral : call).globalMatch(text);
            while (matches.hasNext()) {
                keys.insert(matches.next().captured(1));
            }
        }
    }
    return keys;
}

QSet<QString> keysListedElsewhere() {
    QSet<QString> keys;
    QFile file(kCatalogues + QStringLiteral("/ui_keys_used_elsewhere.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            keys.insert(line);
        }
    }
    return keys;
}

// GIVEN every key the code uses WHEN the packaged catalogues are read THEN each key has a Chinese
// source text and a non-blank text in all 17 catalogues.
TEST(CatalogueCoverage, everyUsedKeyHasSourceAndAllTranslations) {
    const QSet<QString> used = keysUsedInSources() + keysListedElsewhere();
    ASSERT_GT(used.size(), 10);
    const QJsonObject source = readCatalogueFile(kCatalogues + QStringLiteral("/ui_source.json"));
    for (const QString& key : used) {
        EXPECT_FALSE(source.value(key).toString().trimmed().isEmpty())
            << "no source text: " << key.toStdString();
    }
    for (const QString& name : kNames) {
        const QJsonObject catalogue = readCatalogueFile(kCatalogues + "/ui_" + name + ".json");
        for (const QString& key : used) {
            EXPECT_FALSE(catalogue.value(key).toString().trimmed().isEmpty())
                << "ui_" << name.toStdString() << ".json lacks " << key.toStdString();
        }
    }
}

// GIVEN the packaged catalogues WHEN compared with the source THEN every translation keeps the
// source's placeholders, and the alias file holds lists of texts.
TEST(CatalogueCoverage, translationsKeepPlaceholders) {
    static const QRegularExpression placeholder(QStringLiteral("\\{\\d+\\}"));
    auto placeholders = [](const QString& text) {
        QSet<QString> found;
        auto it = placeholder.globalMatch(text);
        while (it.hasNext()) {
            found.insert(it.next().captured(0));
        }
        return found;
    };
    const QJsonObject source = readCatalogueFile(kCatalogues + QStringLiteral("/ui_source.json"));
    for (const QString& name : kNames) {
        const QJsonObject catalogue = readCatalogueFile(kCatalogues + "/ui_" + name + ".json");
        for (auto it = catalogue.begin(); it != catalogue.end(); ++it) {
            EXPECT_EQ(placeholders(it.value().toString()),
                      placeholders(source.value(it.key()).toString()))
                << name.toStdString() << " " << it.key().toStdString();
        }
    }
    const QJsonObject aliases =
        readCatalogueFile(kCatalogues + QStringLiteral("/ui_source_aliases.json"));
    for (auto it = aliases.begin(); it != aliases.end(); ++it) {
        EXPECT_TRUE(it.value().isArray()) << it.key().toStdString();
    }
}

// GIVEN the separators that composed texts are joined with WHEN each catalogue is read THEN each
// names its own, blank included (Chinese joins words without a space); a singular form is only
// there beside the key's own text.
TEST(CatalogueCoverage, separatorsAndPluralFormsAreComplete) {
    const QJsonObject source = readCatalogueFile(kCatalogues + QStringLiteral("/ui_source.json"));
    for (const QString& name : kNames) {
        const QJsonObject catalogue = readCatalogueFile(kCatalogues + "/ui_" + name + ".json");
        for (const char* key : {"common.separator.words", "common.separator.list"}) {
            EXPECT_TRUE(catalogue.value(QLatin1String(key)).isString())
                << "ui_" << name.toStdString() << ".json lacks " << key;
        }
        for (auto it = catalogue.begin(); it != catalogue.end(); ++it) {
            for (const char* form : {".one", ".few", ".many"}) {
                if (it.key().endsWith(QLatin1String(form))) {
                    const QString base = it.key().chopped(qstrlen(form));
                    EXPECT_TRUE(catalogue.contains(base) && source.contains(base))
                        << name.toStdString() << " " << it.key().toStdString();
                }
            }
        }
    }
}

}  // namespace
