#pragma once

#include <QtQml/qqmlregistration.h>
#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace corvanta {

class BackendApi;

// The help centre: four tabs (the WeChat group, the developer's WeChat, the Telegram group and
// the support e-mail); the two group pictures start as packaged ones and follow the backend.
class HelpCenterContentState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int selectedTab READ selectedTab WRITE selectTab NOTIFY changed)
    Q_PROPERTY(bool groupLoading READ groupLoading NOTIFY changed)
    Q_PROPERTY(bool telegramLoading READ telegramLoading NOTIFY changed)
    Q_PROPERTY(bool canRefresh READ canRefresh NOTIFY changed)
    Q_PROPERTY(QString selectedSource READ selectedSource NOTIFY changed)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)

public:
    enum Tab { WechatGroup = 0, DeveloperWechat = 1, Telegram = 2, Email = 3 };
    Q_ENUM(Tab)

    struct Images {
        std::function<QCoro::Task<QString>()> group;
        std::function<QCoro::Task<QString>()> telegram;
    };

    static constexpr qsizetype kMaxDataUrlBytes = 1024 * 1024;

    explicit HelpCenterContentState(QObject* parent = nullptr);
    ~HelpCenterContentState() override;

    void setImages(Images images);

    // The trimmed text when it parses with a scheme, else empty (the picture shown stays).
    static QString resolveImageAddress(const QString& text);
    // The bytes of a base64 image data URL, at most 1 MB decoded; nothing otherwise.
    static std::optional<QByteArray> decodeImageDataUrl(const QString& text);
    // What an image view loads for a source: the packaged picture's URL, a PNG data URL made
    // from a decoded image data URL, or the web address (the view refuses what is not http(s)).
    Q_INVOKABLE static QString displaySource(const QString& source);
    Q_INVOKABLE static bool isWebSource(const QString& source);

    int selectedTab() const { return m_selectedTab; }
    void selectTab(int tab);
    bool groupLoading() const { return m_groupLoading; }
    bool telegramLoading() const { return m_telegramLoading; }
    bool canRefresh() const;
    QString selectedSource() const;
    QString supportEmail() const;

    Q_INVOKABLE void start();
    QCoro::Task<> loadGroupImage();
    QCoro::Task<> loadTelegramImage();
    Q_INVOKABLE void refreshSelected();
    Q_INVOKABLE void copyContact();

Q_SIGNALS:
    void changed();

private:
    Images m_images;
    QPointer<BackendApi> m_api;
    int m_selectedTab = WechatGroup;
    QString m_groupSource;
    QString m_telegramSource;
    bool m_groupLoading = true;
    bool m_telegramLoading = true;
};

}  // namespace corvanta
