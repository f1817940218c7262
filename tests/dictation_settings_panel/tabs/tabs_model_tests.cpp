#include <gtest/gtest.h>

#include <QTest>

#include "coroutine_gate.h"
#include "dictation_settings_tabs_model.h"

#include <stdexcept>

namespace corvanta {
namespace {

// Two language choices in a row while the first reload is slow: the second reload starts only
// after the first has ended, so the section ends up with the last choice.
TEST(SettingsTabsModel, TranslationReloadsRunInOrderAndShowFailures) {
    DictationSettingsTabsModel model;
    QStringList started, finished, errors;
    testing::CoroutineGate slowFirst;
    model.reloadTranslations = [&](QStringList languages) -> QCoro::Task<> {
        started << languages.join('+');
        if (started.size() == 1) {
            auto wait = slowFirst.wait();
            co_await wait;
        }
        if (languages.contains(QStringLiteral("ja"))) {
            throw std::runtime_error("reload failed at https://api.example.test:8443/x");
        }
        finished << languages.join('+');
    };
    model.showError = [&](const QString& text) { errors << text; };

    model.chooseTranslationLanguages({QStringLiteral("en")});
    model.chooseTranslationLanguages({QStringLiteral("zh_cn")});
    QTest::qWait(0);
    EXPECT_EQ(started, QStringList{"en"}) << "the second waits for the first";
    slowFirst.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, 5000));
    EXPECT_EQ(finished, (QStringList{"en", "zh_cn"}));

    model.chooseTranslationLanguages({QStringLiteral("ja")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.size() == 1; }, 5000));
    EXPECT_FALSE(errors.first().contains(QStringLiteral("api.example.test")))
        << errors.first().toStdString();
    // A failure does not stop the next choice.
    model.chooseTranslationLanguages({QStringLiteral("en")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 3; }, 5000));
}

}  // namespace
}  // namespace corvanta
