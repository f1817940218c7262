/*
 * Gives a wrong-words page in QML its controller, and draws the wave on its cards. The router, the
 * page key and the end of component loading each lead to build(), which makes one controller once
 * a router is set and loading is complete. restore() and playRemovedWord() then run as detached
 * coroutines on that controller and answer through signals. They hold the binding and the
 * controller by QPointer, since the page can go away while they wait.
 */
#include "pages/wrong_words/wrong_words_page_binding.h"

#include "models/json_value_utils.h"
#include "pages/wrong_words/wrong_word_card_rules.h"
#include "services/auth/auth_session_controller.h"
#include "router/app_page_closed.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

namespace corvanta {

WrongWordsPageBinding::WrongWordsPageBinding(QObject* parent) : QObject(parent) {}

WrongWordsPageBinding::~WrongWordsPageBinding() {
    // The controller is a child object, deleted later by ~QObject; dispose() runs while it is
    // still whole.
    if (m_controller) {
        m_controller->dispose();
    }
}

void WrongWordsPageBinding::setRouter(AppRouter* router) {
    if (m_router == router) {
        return;
    }
    m_router = router;
    Q_EMIT routerChanged();
    build();
}

void WrongWordsPageBinding::componentComplete() {
    m_complete = true;
    build();
}

void WrongWordsPageBinding::setPageKey(const QString& key) {
    if (m_pageKey == key) {
        return;
    }
    m_pageKey = key;
    Q_EMIT routerChanged();
    build();
}

void WrongWordsPageBinding::build() {
    // The three callers can come in any order, so early calls stop here and later ones find the
    // controller already made.
    if (m_controller || !m_router || !m_complete) {
        return;
    }
    AuthSessionController* auth = m_router->authSession();
    std::optional<LoginUser> user = auth ? auth->currentUser() : std::nullopt;
    SharedSectionContext section;
    if (!m_pageKey.isEmpty()) {
        section = WrongWordsSectionRequests::instance().take(m_pageKey);
    }
    m_controller = new WrongWordsController(section, user, {}, this);
    if (section) {
        m_controller->setSectionContext(section);
    }
    // Back on top after a page above it was popped: the list may have changed there.
    connect(m_router, &AppRouter::popped, m_controller, [this](const QString& key, const QVariant&) {
        // A pop that carries this page's own key is the page itself leaving, so it loads nothing.
        if (m_controller && key != m_pageKey) {
            m_controller->reload();
        }
    });
    // Announced before the load, so QML can bind to the controller before reload() starts to
    // change it.
    Q_EMIT controllerChanged();
    m_controller->reload();
}

void WrongWordsPageBinding::cancelOperations() {
    if (m_controller) {
        m_controller->cancelPageOperations();
    }
}

void WrongWordsPageBinding::restore(const QStringList& words) {
    if (!m_controller || m_controller->isBusy()) {
        Q_EMIT restoreFinished(false);
        return;
    }
    // The lambda captures nothing: its arguments are copied into the coroutine frame, while
    // captures would be gone with the temporary lambda after the first suspension.
    startDetached([](QPointer<WrongWordsPageBinding> self, QPointer<WrongWordsController> controller,
                     QStringList words) -> QCoro::Task<> {
        const auto report = [controller](bool error) {
            return [controller, error](const QString& text) {
                if (controller && error) {
                    Q_EMIT controller->errorMessage(text);
                } else if (controller) {
                    Q_EMIT controller->successMessage(text);
                }
            };
        };
        const bool restored =
            co_await controller->restoreRemovedWords(words, report(true), report(false));
        if (self) {
            Q_EMIT self->restoreFinished(restored);
        }
    }(this, m_controller, words));
}

void WrongWordsPageBinding::playRemovedWord(const QString& word) {
    if (!m_controller) {
        return;
    }
    std::optional<WordData> entry;
    for (const Json& removed : m_controller->removedWordEntries()) {
        if (jsonString(jsonValueAt(removed, "word")) == word) {
            try {
                entry = WordData::fromJson(removed);
            } catch (...) {
            }
            // The first entry with this word decides, even if it could not be parsed; entry then
            // stays empty and the finished signal goes out at once.
            break;
        }
    }
    if (!entry || jsIsBlank(entry->audioSrc)) {
        Q_EMIT removedWordPlayFinished(word);
        return;
    }
    startDetached([](QPointer<WrongWordsPageBinding> self, QPointer<WrongWordsController> controller,
                     WordData entry) -> QCoro::Task<> {
        // Copied first, because entry is moved into play() and the final signal still needs the
        // word.
        const QString word = entry.word;
        const WrongWordsMessage onError = [controller](const QString& text) {
            if (controller) {
                Q_EMIT controller->errorMessage(text);
            }
        };
        co_await controller->play(std::move(entry), onError);
        if (self) {
            Q_EMIT self->removedWordPlayFinished(word);
        }
    }(this, m_controller, *entry));
}

WrongWordCardWave::WrongWordCardWave(QQuickItem* parent) : tessera::PPaintedItem(parent) {
    setAntialiasing(true);
}

void WrongWordCardWave::setSeed(int seed) {
    if (m_seed != seed) {
        m_seed = seed;
        Q_EMIT seedChanged();
        update();
    }
}

void WrongWordCardWave::setColor(const QColor& color) {
    if (m_color != color) {
        m_color = color;
        Q_EMIT colorChanged();
        update();
    }
}

void WrongWordCardWave::paint(QPainter* painter) {
    const WrongWordWaveShape shape = wrongWordWaveShape(m_seed, width(), height());
    // The outline follows the curve, goes from its end to the bottom right corner and closes
    // straight back to the start.
    QPainterPath path(shape.start);
    path.cubicTo(shape.control1, shape.control2, shape.end);
    path.lineTo(width(), height());
    path.closeSubpath();
    QColor fill = m_color;
    // Replaces the alpha m_color came with, so a translucent accent is drawn at the same strength.
    fill.setAlphaF(0.1f);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, fill);
}

}  // namespace corvanta
