#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "models/login_user.h"
#include "models/word_data.h"
#include "pages/dictation/study/dictation_study_requests.h"

namespace corvanta {

enum class DictationTextAction { speak, favorite, translate };

// "speak", "favorite" or "translate", as the menus carry them; none for any other text.
std::optional<DictationTextAction> dictationTextActionFromName(const QString& name);

struct DictationTextActionRequest {
    // Trimmed, never empty.
    QString text;
    // A selection the learner made, not the whole item the menu belongs to.
    bool selection = false;
};

struct DictationTextActionMenuItem {
    DictationTextAction value;
    QString name;
    QString labelKey;
    QString icon;
};

// The three handlers of one text owner and the menu entries that offer them.
class DictationTextActionMaterial {
public:
    using Handler = std::function<QCoro::Task<>(DictationTextActionRequest)>;

    DictationTextActionMaterial(Handler speak, Handler favorite, Handler translate,
                                bool collected);

    QList<DictationTextActionMenuItem> menuItems() const;
    // A blank text runs no handler.
    QCoro::Task<> handle(DictationTextAction action, QString text, bool selection) const;
    bool collected() const { return m_collected; }

    struct ArticleSelection {
        // The article's page is still there.
        std::function<bool()> mounted;
        std::function<void(const LoginUser&)> onUserUpdated;
        std::function<QCoro::Task<>(QString)> translate;
        std::function<QCoro::Task<>(QString)> speak;
        WordData sentence;
        std::optional<LoginUser> user;
        // The personal-vocabulary favourite dialog; true when the word was stored.
        std::function<QCoro::Task<bool>(DictationFavoriteDialogRequest)> showFavoriteDialog =
            showDictationFavoriteDialog;
    };
    // The material of one article sentence: the favourite offers the selection as a personal
    // word, with the sentence's translation only when the whole sentence is selected.
    static DictationTextActionMaterial forArticleSelection(ArticleSelection selection);
    // The word the favourite offers for `text` selected in `sentence`.
    static WordData articleSelectionWord(const WordData& sentence, const QString& text);

private:
    Handler m_speak;
    Handler m_favorite;
    Handler m_translate;
    bool m_collected = false;
};

}  // namespace corvanta
