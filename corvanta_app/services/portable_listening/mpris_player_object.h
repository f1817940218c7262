/*
 * Declares what desktop media controls see over D-Bus: one exported object with a root adaptor and
 * a player adaptor. Calls and property reads come in through the player adaptor, which asks the
 * object for its handler and passes the work on. Changes go out the other way, when the handler
 * calls notifyChanged or notifySeeked. The object keeps the last announced properties, and each
 * new announcement is compared with them.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace corvanta {

class MprisPortableListeningHandler;

// The object at "/org/mpris/MediaPlayer2" that the two MPRIS interfaces hang on.
class MprisPlayerObject : public QObject {
    Q_OBJECT
public:
    static constexpr char kPath[] = "/org/mpris/MediaPlayer2";
    // One path serves for every word, since the whole word list is presented as a single track.
    // SetPosition compares a request's track id with it.
    static constexpr char kTrackPath[] = "/org/corvanta/listening/track";

    explicit MprisPlayerObject(MprisPortableListeningHandler* handler);

    MprisPortableListeningHandler* handler() const { return m_handler; }
    // The Player interface's properties as they read now.
    QVariantMap playerProperties() const;
    // Sends PropertiesChanged for what differs from the last send.
    void notifyChanged();
    void notifySeeked(qint64 positionUs);

private:
    // Not owned: the handler holds this object in a unique_ptr and must outlive it.
    MprisPortableListeningHandler* m_handler;
    // Properties as of the last notifyChanged. Empty at first, so the first call announces each of
    // them.
    QVariantMap m_sent;
};

// Raise and Quit do nothing, in line with canRaise and canQuit, which tell clients that neither is
// offered.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    explicit MprisRootAdaptor(MprisPlayerObject* parent) : QDBusAbstractAdaptor(parent) {}

    bool canQuit() const { return false; }
    bool canRaise() const { return false; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Corvanta"); }
    QString desktopEntry() const { return QStringLiteral("corvanta"); }
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public Q_SLOTS:
    void Raise() {}
    void Quit() {}
};

// Rate and Volume are fixed at 1.0 and writes to them are dropped. The minimum and maximum rate
// use the same getter, so clients see no range to choose from. The properties read through
// canControl change together.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canControl)
    Q_PROPERTY(bool CanGoPrevious READ canControl)
    Q_PROPERTY(bool CanPlay READ canControl)
    Q_PROPERTY(bool CanPause READ canControl)
    Q_PROPERTY(bool CanSeek READ canControl)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    explicit MprisPlayerAdaptor(MprisPlayerObject* parent);

    QString playbackStatus() const;
    double rate() const;
    void setRate(double) {}
    QVariantMap metadata() const;
    double volume() const { return 1.0; }
    void setVolume(double) {}
    // In microseconds over the whole word list. Reading it can move the handler's last reported
    // position forward.
    qlonglong position() const;
    bool canControl() const;

public Q_SLOTS:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    void OpenUri(const QString&) {}

Q_SIGNALS:
    // Emitted through MprisPlayerObject::notifySeeked, because PropertiesChanged does not carry
    // Position here.
    void Seeked(qlonglong position);

private:
    MprisPortableListeningHandler* handler() const;
};

}  // namespace corvanta
