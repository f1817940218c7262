#include "help_center_content_state.h"
#include "task_outcome.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvanta {
namespace {

using test::awaitOutcome;

QString pngDataUrl() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// Image sources: assets stay packaged, image data URLs of valid base64 up to 1 MB are decoded
// here, everything else goes to the picture view, which fetches http and https only.
TEST(HelpCenterRules, imageSourcesDecodeOrGoToTheWebView) {
    EXPECT_TRUE(HelpCenterContentState::decodeImageDataUrl(pngDataUrl()));
    EXPECT_TRUE(HelpCenterContentState::decodeImageDataUrl(
        QStringLiteral("DATA:IMAGE/PNG;BASE64,") + pngDataUrl().section(',', 1)));
    for (const char* refused : {"data:text/plain;base64,aGk=", "data:image/png,raw", ",aGk=",
                                "data:image/png;base64,not base64!", "no comma"}) {
        EXPECT_FALSE(HelpCenterContentState::decodeImageDataUrl(QString::fromLatin1(refused)))
            << refused;
    }
    const QString big = QStringLiteral("data:image/png;base64,") +
                        QString::fromLatin1(QByteArray(1024 * 1024 + 1, 'x').toBase64());
    EXPECT_FALSE(HelpCenterContentState::decodeImageDataUrl(big));

    EXPECT_FALSE(HelpCenterContentState::isWebSource("assets/app_images/help_center/wechat_group.webp"));
    EXPECT_FALSE(HelpCenterContentState::isWebSource(pngDataUrl()));
    EXPECT_TRUE(HelpCenterContentState::displaySource(pngDataUrl()).startsWith("data:image/png;base64,"));
    EXPECT_TRUE(HelpCenterContentState::isWebSource("file:///etc/passwd"));
    EXPECT_EQ(HelpCenterContentState::resolveImageAddress("  https://x.test/q.png "),
              "https://x.test/q.png");
    EXPECT_EQ(HelpCenterContentState::resolveImageAddress("wechat_group.png"), "");
    EXPECT_EQ(HelpCenterContentState::resolveImageAddress("   "), "");
}

// GIVEN backend answers WHEN the content starts THEN a good address replaces the packaged
// picture, a failure or an address without a scheme keeps it, and the Telegram tab fetches again.
TEST(HelpCenterRules, backendAnswersReplaceOrKeepThePictures) {
    HelpCenterContentState help;
    int telegramCalls = 0;
    help.setImages({
        []() -> QCoro::Task<QString> { co_return QStringLiteral(" https://x.test/group.png "); },
        [&]() -> QCoro::Task<QString> {
            ++telegramCalls;
            throw std::runtime_error("offline");
            co_return QString();
        },
    });
    ASSERT_FALSE(awaitOutcome(help.loadGroupImage()).error);
    ASSERT_FALSE(awaitOutcome(help.loadTelegramImage()).error);
    EXPECT_EQ(help.selectedSource(), "https://x.test/group.png");
    EXPECT_TRUE(help.canRefresh());

    help.selectTab(HelpCenterContentState::Telegram);
    EXPECT_EQ(telegramCalls, 2);
    EXPECT_EQ(help.selectedSource(), "assets/app_images/help_center/telegram_qr.webp");
    help.selectTab(HelpCenterContentState::Email);
    EXPECT_FALSE(help.canRefresh());
    EXPECT_EQ(help.selectedSource(), "");
}

}  // namespace
}  // namespace corvanta
