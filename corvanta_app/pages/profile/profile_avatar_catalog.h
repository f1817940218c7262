#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

namespace corvanta {

// One of the ten built-in avatars.
struct ProfileAvatarOption {
    int index = 0;
    QString assetPath;
};

// The built-in avatars, which the profile hub and the account centre draw from.
class ProfileAvatarCatalog {
public:
    static const QList<ProfileAvatarOption>& options();
    // The option of an index; an index outside 0-9 draws index 0's picture.
    static const ProfileAvatarOption& optionFor(int index);
    static QUrl imageUrlFor(int index);
};

// The catalogue for QML.
class ProfileAvatarCatalogRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QUrl imageUrl(int index) { return ProfileAvatarCatalog::imageUrlFor(index); }
};

}  // namespace corvanta
