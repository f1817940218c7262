/*
 * Lets the user pick one local music file through a service object reached by name at run time:
 * the picker calls it, suspends until the answer to its own request number arrives, and returns
 * the file or nothing.
 */
#include "music_file_picker.h"

#include "l10n/uii18n.h"

#include <QCoro/QCoroSignal>
#include <QFileInfo>
#include <QPointer>

#include <memory>

namespace corvanta {

// Answers to other requests are dropped. The path is stored before the signal goes out, so the
// resumed coroutine can read it.
void FileSelectorAnswer::take(int request, const QString& path) {
    if (request != m_request) {
        return;
    }
    m_path = path;
    Q_EMIT answered();
}

MusicFilePicker musicFilePickerFromService(std::function<QObject*()> service) {
    return [service = std::move(service)]() -> QCoro::Task<std::optional<PickedMusicFile>> {
        QPointer<QObject> selector = service ? service() : nullptr;
        if (!selector) {
            co_return std::nullopt;
        }
        int request = 0;
        const QString title = UiI18n::tr(QStringLiteral("dictation.backgroundMusic.local"));
        const QStringList extensions{QStringLiteral("mp3")};
        // Connected before the call: the service answers on a later turn.
        auto answer = std::make_unique<FileSelectorAnswer>(-1);
        // Called directly, since a queued call cannot return the request number; the result is
        // false when no matching method can be invoked.
        if (!QMetaObject::invokeMethod(selector, "pickFile", Qt::DirectConnection,
                                       Q_RETURN_ARG(int, request), Q_ARG(QString, title),
                                       Q_ARG(QStringList, extensions))) {
            co_return std::nullopt;
        }
        answer = std::make_unique<FileSelectorAnswer>(request);
        QObject::connect(selector, SIGNAL(finished(int, QString)), answer.get(),
                         SLOT(take(int, QString)));
        FileSelectorAnswer* waiting = answer.get();
        co_await qCoro(waiting, &FileSelectorAnswer::answered);
        const QString path = answer->path();
        if (path.isEmpty()) {
            co_return std::nullopt;
        }
        co_return PickedMusicFile{QFileInfo(path).fileName(), std::nullopt, path};
    };
}

}  // namespace corvanta
