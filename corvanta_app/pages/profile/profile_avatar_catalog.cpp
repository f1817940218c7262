/*
 * Builds the list of built-in avatars once and looks pictures up in it by index, falling back to
 * the first for an index out of range.
 */
#include "profile_avatar_catalog.h"

#include "config/app_asset_paths.h"

namespace corvanta {

const QList<ProfileAvatarOption>& ProfileAvatarCatalog::options() {
    // Index 0 begins with a capital I, the others with a lower-case l.
    static const QList<ProfileAvatarOption> catalog = [] {
        // The order fixes the indexes, which are also what loaded avatar preferences hold, so
        // moving a name changes the picture behind a saved index: 3 is l_exclamation_blue.
        const char* const names[] = {
            "I_question_blue",    "l_check_green",     "l_close_coral", "l_exclamation_blue",
            "l_heart_teal",       "l_plus_orange",     "l_question_purple", "l_quotes_pink",
            "l_settings_blue",    "l_star_purple",
        };
        QList<ProfileAvatarOption> list;
        int index = 0;
        for (const char* name : names) {
            list.append({index++, QStringLiteral("assets/app_images/account_center/avatars/%1.webp")
                                      .arg(QString::fromLatin1(name))});
        }
        return list;
    }();
    return catalog;
}

const ProfileAvatarOption& ProfileAvatarCatalog::optionFor(int index) {
    const auto& all = options();
    return index >= 0 && index < all.size() ? all.at(index) : all.first();
}

QUrl ProfileAvatarCatalog::imageUrlFor(int index) {
    return AppAssetPaths::assetUrl(optionFor(index).assetPath);
}

}  // namespace corvanta
