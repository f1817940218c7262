#pragma once

#include <QBasicTimer>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QUrl>

#include <chrono>

#include "velo_export.h"

class QQmlEngine;

namespace velo {

// Loads a QML document and the documents it uses, each synchronously, over turns of the event
// loop: leaves first, so that each load compiles one document whose types are already loaded.
// A turn loads documents until its slice is spent (at least one). Which documents a document
// uses is read on a worker from its text (the capitalised names outside comments and strings,
// its imports, and the qmldir files of the modules under the engine's import paths in
// resources); a use that is missed only makes a later load take that document along. The
// components stay, and with them the loaded documents, while this object lives.
class VELO_EXPORT SlicedDocumentPreload : public QObject {
    Q_OBJECT

public:
    SlicedDocumentPreload(QQmlEngine* engine, const QUrl& document, std::chrono::milliseconds slice,
                          QObject* parent = nullptr);

    const QUrl& document() const { return m_document; }
    // Starts reading the documents' uses on a worker; the loads follow in later turns.
    void start();
    // Loads nothing more; what is loaded stays. A later load of the document takes the rest.
    void stop();
    // The document is loaded, or the preload was stopped.
    bool isFinished() const { return m_finished; }
    // The documents loaded so far, in the order they were loaded.
    const QList<QUrl>& loaded() const { return m_loaded; }

signals:
    void documentLoaded(const QUrl& document);
    void finished();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void finish();

    QQmlEngine* m_engine;
    QUrl m_document;
    std::chrono::milliseconds m_slice;
    QFutureWatcher<QList<QUrl>> m_walk;
    QList<QUrl> m_order;
    QList<QUrl> m_loaded;
    QBasicTimer m_turns;
    bool m_started = false;
    bool m_finished = false;
};

}  // namespace velo
