#include "locale_controller.h"

#include "memory_preference_store.h"
#include "services/storage/app_preferences.h"
#include "task_outcome.h"
#include "texts_test_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

const AppLocale kHans{QStringLiteral("zh"), QStringLiteral("Hans"), {}};
const AppLocale kHant{QStringLiteral("zh"), QStringLiteral("Hant"), {}};

AppLocale plain(const char* language) {
    return AppLocale{QString::fromLatin1(language), {}, {}};
}

// GIVEN stored or platform tags WHEN mapped THEN the table's Chinese and English forms, the first
// subtag of the other languages, and the Norwegian Bokmål/Nynorsk tags give interface locales;
// everything else gives nothing.
TEST(LocaleForTag, mapsTags) {
    const struct {
        std::optional<QString> tag;
        std::optional<AppLocale> expected;
    } cases[] = {
        {"zh-Hant", kHant},
        {"ZH_tw", kHant},
        {"zh-hant-tw", kHant},
        {"zh", kHans},
        {"zh_CN", kHans},
        {"zh-Hans", kHans},
        {"en-GB", plain("en")},
        {"pt-BR", plain("pt")},
        {"no", plain("no")},
        {"nb-NO", plain("no")},
        {"nn", plain("no")},
        {"en-AU", std::nullopt},
        {"zh-hant-hk", std::nullopt},
        {"pl", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocaleController::localeForTag(c.tag), c.expected)
            << c.tag.value_or("<none>").toStdString();
    }
}

// GIVEN the system's ordered languages WHEN resolved THEN the first Chinese or English entry, or
// the first supported language, decides, and nothing decided gives English.
TEST(ResolveDeviceLocales, picksFirstDecidingEntry) {
    const struct {
        std::optional<QStringList> device;
        AppLocale expected;
    } cases[] = {
        {QStringList{"fr-CA", "en-US"}, plain("fr")},
        {QStringList{"ko-KR"}, plain("ko")},
        {QStringList{"zh-HK"}, kHant},
        {QStringList{"zh-Hant-CN"}, kHant},
        {QStringList{"zh-CN"}, kHans},
        {QStringList{"zh"}, kHans},
        {QStringList{"pl-PL"}, plain("en")},
        {QStringList{"pl-PL", "de-AT"}, plain("de")},
        {QStringList{}, plain("en")},
        {std::nullopt, plain("en")},
        {QStringList{"en-GB", "zh-CN"}, plain("en")},
        {QStringList{"nb-NO", "en"}, plain("no")},
        {QStringList{"nn_NO.UTF-8"}, plain("no")},
        {QStringList{"iw-IL", "da"}, plain("da")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocaleController::resolveDeviceLocales(c.device, supportedAppLocales()),
                  c.expected)
            << c.device.value_or(QStringList{"<none>"}).join(',').toStdString();
    }
}

class LocaleControllerStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = std::make_unique<MemoryPreferenceStore>();
        m_store = store.get();
        installAppPreferenceStore(std::move(store));
    }
    MemoryPreferenceStore* m_store = nullptr;
};

// GIVEN a stored tag WHEN the controller starts THEN it restores that locale; an unknown stored
// tag is ignored without being removed.
TEST_F(LocaleControllerStoreTest, initializeRestoresStoredTag) {
    m_store->setString("corvanta_app_locale", "ZH_tw");
    ASSERT_FALSE(test::awaitOutcome(LocaleController::instance()->initialize()).error);
    EXPECT_EQ(LocaleController::instance()->locale(), kHant);

    m_store->setString("corvanta_app_locale", "en-AU");
    ASSERT_FALSE(test::awaitOutcome(LocaleController::instance()->initialize()).error);
    EXPECT_TRUE(LocaleController::instance()->locale().has_value());
    EXPECT_EQ(m_store->getString("corvanta_app_locale"), "en-AU");
}

// GIVEN the controller WHEN changeLocale gets plain "zh" THEN it throws "Unsupported app locale"
// and changes nothing; Chinese Hant and Norwegian are notified and stored by their tags.
TEST_F(LocaleControllerStoreTest, changeLocaleValidatesAndStores) {
    LocaleController* controller = LocaleController::instance();
    controller->setLocale(plain("en"));
    QSignalSpy changes(controller, &LocaleController::localeChanged);

    const std::exception_ptr error = test::awaitOutcome(controller->changeLocale(plain("zh"))).error;
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const UnsupportedLocaleError& unsupported) {
        EXPECT_STREQ(unsupported.what(), "Unsupported app locale");
        EXPECT_EQ(unsupported.name(), "locale");
        EXPECT_EQ(unsupported.locale(), plain("zh"));
    }
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(m_store->contains("corvanta_app_locale"));

    ASSERT_FALSE(test::awaitOutcome(controller->changeLocale(kHant)).error);
    EXPECT_EQ(m_store->getString("corvanta_app_locale"), "zh-Hant");
    EXPECT_EQ(controller->localeTag(), "zh-Hant");
    ASSERT_FALSE(test::awaitOutcome(controller->changeLocale(AppLocale::fromParts("nb"))).error);
    EXPECT_EQ(m_store->getString("corvanta_app_locale"), "no");
    EXPECT_EQ(changes.count(), 2);
}

}  // namespace
}  // namespace corvanta
