/*
 * Drives a word card: its texts, its picture address and a single button that loads, plays and
 * pauses the pronunciation. The popup function checks the card, creates the state, binds it to a
 * QML dialog and waits for the dialog to close. The state then goes away and its destructor stops
 * the sound. A load may still be running at that point, so the audio task holds the player and the
 * service itself and checks that the state exists before touching it again.
 */
#include "word_card_popup.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtDebug>

#include "app_dialogs.h"
#include "l10n/uii18n.h"
#include "l10n/uii18n_state.h"
#include "models/bundled_asset_path.h"
#include "qml_object_creation.h"
#include "services/backend/app_config.h"
#include "services/utils/text_semantics.h"
#include "services/utils/web_address.h"
#include "services/utils/user_facing_error_message.h"

namespace corvanta {

namespace {

Q_LOGGING_CATEGORY(lcWordCard, "corvanta.wordcard")

const QUrl kLauncherUrl(QStringLiteral("qrc:/Corvanta/Shell/WordCardPopupLauncher.qml"));
constexpr double kBarrierOpacity = 0.34;

}  // namespace

WordCardPopupState::WordCardPopupState(QObject* parent)
    : WordCardPopupState(createWordAudioPlayer(), wordAudioService(), parent) {}

WordCardPopupState::WordCardPopupState(std::shared_ptr<WordAudioPlayer> player,
                                       std::shared_ptr<WordAudioService> service, QObject* parent)
    : QObject(parent), m_player(std::move(player)), m_service(std::move(service)) {
    // The translation placeholder and the audio button's label are catalogue texts.
    UiI18nState::onTextsChanged(this, [this] { Q_EMIT cardChanged(); });
    if (m_player) {
        connect(m_player.get(), &WordAudioPlayer::playingChanged, this, [this](bool playing) {
            // Repeats of the same value are dropped, so audioChanged marks a real change.
            if (m_playing != playing) {
                m_playing = playing;
                Q_EMIT audioChanged();
            }
        });
        connect(m_player.get(), &WordAudioPlayer::failed, this, [this](const QString& detail) {
            // The detail goes to the log only; the card shows a general translated message.
            qCInfo(lcWordCard).noquote()
                << "pronunciation failed:" << UserFacingErrorMessage::sanitize(detail, QString());
            setAudioError(UiI18n::tr(QStringLiteral("wordCard.audio.failed")));
        });
    }
}

WordCardPopupState::~WordCardPopupState() {
    // Closing the card ends its sound.
    if (m_player) {
        // Disconnected before the stop, so that signals caused by stopping do not reach a state
        // that is being destroyed. The player itself can outlive this object while a load holds
        // it.
        m_player->disconnect(this);
        m_player->stop();
    }
}

// With the program in /opt/app, "assets/a.png" becomes /opt/app/data/assets/a.png.
QUrl WordCardPopupState::applicationAssetUrl(const QString& assetPath) {
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/data/") +
                               assetPath);
}

// The path is normalised before the prefix test, so the test sees its bundled form. Anything that
// is neither an asset nor a web address gives an empty URL.
QUrl WordCardPopupState::pictureUrl(const QString& imageSource) {
    const QString source = normalizeBundledAssetPath(imageSource);
    if (source.startsWith(QLatin1String("assets/"))) {
        return applicationAssetUrl(source);
    }
    const QUrl url(source, QUrl::StrictMode);
    return isWebAddress(url) ? url : QUrl();
}

void WordCardPopupState::setCard(const WordCardData& card) {
    if (m_card == card) {
        return;
    }
    m_card = card;
    Q_EMIT cardChanged();
}

// The field setters change a copy and go through setCard, so its comparison decides in one place
// whether cardChanged is sent.
void WordCardPopupState::setWord(const QString& word) {
    WordCardData card = m_card;
    card.word = word;
    setCard(card);
}

void WordCardPopupState::setTranslation(const QString& translation) {
    WordCardData card = m_card;
    card.translation = translation;
    setCard(card);
}

void WordCardPopupState::setAudioSrc(const QString& source) {
    WordCardData card = m_card;
    card.audioSrc = source;
    setCard(card);
}

void WordCardPopupState::setImageSrc(const QString& source) {
    WordCardData card = m_card;
    card.imageSrc = source;
    setCard(card);
}

QString WordCardPopupState::translationText() const {
    return jsIsBlank(m_card.translation) ? UiI18n::tr(QStringLiteral("word.translation.empty"))
                                         : m_card.translation;
}

QString WordCardPopupState::audioButtonLabel() const {
    return hasAudio() ? UiI18n::tr(QStringLiteral("common.playing.word.pronunciation"))
                      : UiI18n::tr(QStringLiteral("common.playable.pronunciation"));
}

void WordCardPopupState::setAudioLoading(bool loading) {
    if (m_audioLoading != loading) {
        m_audioLoading = loading;
        Q_EMIT audioChanged();
    }
}

void WordCardPopupState::setAudioError(const QString& error) {
    if (m_audioError != error) {
        m_audioError = error;
        Q_EMIT audioChanged();
    }
}

void WordCardPopupState::toggleAudio() {
    // The task is dropped on purpose: a QCoro task starts at once and runs on without its handle.
    toggleAudioTask();
}

QCoro::Task<> WordCardPopupState::toggleAudioTask() {
    // A press during a load is ignored, so two loads never overlap on this card.
    if (m_audioLoading || !m_player) {
        co_return;
    }
    // Taken once, so a card changed during the load does not affect the source being loaded.
    const QString source = jsTrim(m_card.audioSrc);
    if (source.isEmpty()) {
        co_return;
    }
    // Asks the player itself rather than the m_playing mirror, which follows its signal. A press
    // after a pause does not resume: it runs the whole load again.
    if (m_player->isPlaying()) {
        m_player->pause();
        co_return;
    }
    QPointer self(this);
    // Both stay alive until the load settles, even when the card closes meanwhile.
    std::shared_ptr<WordAudioPlayer> player = m_player;
    std::shared_ptr<WordAudioService> service = m_service;
    // Clears the message of an earlier attempt before the new one starts.
    setAudioError(QString());
    setAudioLoading(true);
    QString failure;
    try {
        // Bundled sounds go straight to the player and do not depend on the installed service.
        if (source.startsWith(QLatin1String("assets/"))) {
            const QUrl asset = applicationAssetUrl(source);
            co_await player->load(asset);
        } else if (service) {
            co_await service->loadPlayer(player, source);
        } else {
            // Caught just below, so a missing service ends the loading state and shows the same
            // error as a failed load.
            throw WordAudioError("no word-audio service");
        }
        // If the card closed during the load, its destructor has already stopped the player;
        // starting it now would play sound with no card.
        if (self) {
            // Busy ends once playback starts, so the same button can pause it.
            player->play();
        }
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
        if (failure.isEmpty()) {
            failure = QStringLiteral("error");
        }
    }
    // From here on members are used, which is allowed only while the state exists.
    if (!self) {
        co_return;
    }
    setAudioLoading(false);
    if (!failure.isEmpty()) {
        qCInfo(lcWordCard).noquote()
            << "pronunciation failed:" << UserFacingErrorMessage::sanitize(failure, QString());
        setAudioError(UiI18n::tr(QStringLiteral("wordCard.audio.failed")));
    }
}

void installWordCardFileHost() {
    // The lambda reads the configuration at each call, so a base URL that changes later is picked
    // up.
    setWordCardFileHostProvider([] { return AppConfig::current().fileHostBaseUrl; });
}

QCoro::Task<> showWordCardPopup(QQuickItem* context, WordCardData card) {
    // An invalid card opens nothing and is not treated as an error.
    if (!card.isValid()) {
        co_return;
    }
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (engine == nullptr || context->window() == nullptr) {
        qWarning() << "The word card needs an item shown in a QML window";
        co_return;
    }
    // Created before the launcher, so it is destroyed after the QML objects that point to it.
    auto state = std::make_unique<WordCardPopupState>();
    // Filled before the launcher is created, so the first bindings already read the real card.
    state->setCard(card);
    QVariantMap properties;
    properties.insert(QStringLiteral("popupState"), QVariant::fromValue(state.get()));
    properties.insert(QStringLiteral("barrierColor"), QColor::fromRgbF(0, 0, 0, kBarrierOpacity));
    const std::unique_ptr<QObject> launcher = createQmlObjectFor(context, kLauncherUrl, properties);
    auto* builder = launcher ? launcher->property("builder").value<QQmlComponent*>() : nullptr;
    if (builder == nullptr) {
        co_return;
    }
    // State and launcher must last until the dialog closes, which is why this is awaited here and
    // not detached.
    co_await showAppCustomDialog(builder, context);
}

}  // namespace corvanta
