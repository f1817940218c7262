#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

namespace corvanta {

// The help dialog's one flag: the personal picture instead of the group's. Each opening starts
// on the group picture.
class LoginHelpDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showPersonal READ showPersonal WRITE setShowPersonal NOTIFY changed)
    Q_PROPERTY(QString toggleLabelKey READ toggleLabelKey NOTIFY changed)
    Q_PROPERTY(QString groupImageUrl MEMBER m_groupImageUrl NOTIFY changed)
    Q_PROPERTY(QString personalImageAsset MEMBER m_personalImageAsset NOTIFY changed)
    // The picture shown now, and its frame's height for one unit of width.
    Q_PROPERTY(QString currentPicture READ currentPicture NOTIFY changed)
    Q_PROPERTY(double pictureRatio READ pictureRatio NOTIFY changed)

public:
    static constexpr double kMaxPictureWidth = 260;

    using QObject::QObject;

    bool showPersonal() const { return m_showPersonal; }
    void setShowPersonal(bool value);
    Q_INVOKABLE void toggle() { setShowPersonal(!m_showPersonal); }

    QString toggleLabelKey() const;
    QString currentPicture() const { return pictureSource(m_groupImageUrl, m_personalImageAsset); }
    double pictureRatio() const { return pictureHeight(1.0); }
    Q_INVOKABLE QString pictureSource(const QString& groupImageUrl,
                                      const QString& personalImageAsset) const;
    // The picture's width: the available width clamped to 0..260.
    Q_INVOKABLE static double pictureWidth(double availableWidth);
    // Its height: 485/358 of the width for the personal picture, 241/155 for the group's.
    Q_INVOKABLE double pictureHeight(double width) const;

Q_SIGNALS:
    void changed();

private:
    bool m_showPersonal = false;
    QString m_groupImageUrl;
    QString m_personalImageAsset;
};

}  // namespace corvanta
