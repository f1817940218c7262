/*
 * Declares the page state that QML binds to: two optional sizes, two busy flags and an error text,
 * with the texts and permissions computed from them. The page calls measure() first, then one of
 * the clear methods, whose coroutines change that state and emit the one shared signal.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace corvanta {

// The cache page: the sizes of the word-audio cache and the image cache, measured together, and
// the emptying of each after a confirmation.
class CacheManagementPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool measuring READ measuring NOTIFY changed)
    Q_PROPERTY(bool clearing READ clearing NOTIFY changed)
    Q_PROPERTY(bool firstMeasurement READ firstMeasurement NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString audioSizeText READ audioSizeText NOTIFY changed)
    Q_PROPERTY(QString imageSizeText READ imageSizeText NOTIFY changed)
    Q_PROPERTY(bool canClearAudio READ canClearAudio NOTIFY changed)
    Q_PROPERTY(bool canClearImages READ canClearImages NOTIFY changed)
    Q_PROPERTY(QQuickItem* contextItem MEMBER m_contextItem NOTIFY changed)

public:
    // The operations behind the page, held as functions so that they can be exchanged as a set.
    struct Caches {
        std::function<QCoro::Task<qint64>()> audioSize;
        std::function<QCoro::Task<qint64>()> imageSize;
        std::function<QCoro::Task<>()> clearAudio;
        std::function<QCoro::Task<>()> clearImages;
        // Whether the learner confirms; the page's own confirmation unless replaced.
        std::function<QCoro::Task<bool>(QString title, QString message)> confirm;
    };

    explicit CacheManagementPageState(QObject* parent = nullptr);

    // Tests measure and clear fakes.
    void setCaches(Caches caches);

    // "1023 B", "1.0 KB", "1024.0 KB", "1.0 MB", "1.5 GB".
    static QString formatBytes(qint64 bytes);

    bool measuring() const { return m_measuring; }
    bool clearing() const { return m_clearing; }
    // True while no size has been found yet. It is true again on a retry after a failed first
    // attempt, but not on a later measurement, when old sizes exist.
    bool firstMeasurement() const { return m_measuring && !m_audioSize && !m_imageSize; }
    const QString& errorText() const { return m_errorText; }
    QString audioSizeText() const { return sizeText(m_audioSize); }
    QString imageSizeText() const { return sizeText(m_imageSize); }
    bool canClearAudio() const { return canClear(m_audioSize); }
    bool canClearImages() const { return canClear(m_imageSize); }

    Q_INVOKABLE void measure();
    QCoro::Task<> loadSize();
    Q_INVOKABLE void clearAudioCache();
    Q_INVOKABLE void clearImageCache();
    QCoro::Task<> confirmClearCache(bool audio);

Q_SIGNALS:
    // The notifier of all the properties, so one emission makes QML read each bound one again.
    void changed();

private:
    QString sizeText(const std::optional<qint64>& size) const;
    bool canClear(const std::optional<qint64>& size) const;

    Caches m_caches;
    QPointer<QQuickItem> m_contextItem;
    // Empty means not measured yet, which differs from a measured 0 only in firstMeasurement().
    std::optional<qint64> m_audioSize;
    std::optional<qint64> m_imageSize;
    // Starts as true, so the page shows the measuring text even before measure() is called.
    bool m_measuring = true;
    bool m_clearing = false;
    QString m_errorText;
};

}  // namespace corvanta
