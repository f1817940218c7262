#pragma once

#include "dictation_background_music_controller.h"

#include <QObject>

namespace corvanta {

// A picker over a file selector service (what `service` returns when asked, none when absent):
// its `pickFile(title, extensions)` is called by name, and its `finished(request, path)` for that
// request ends the pick. One MP3 file; none when nothing was picked or there is no service.
MusicFilePicker musicFilePickerFromService(std::function<QObject*()> service);

// Waits for one request's `finished` signal of a service reached by name.
class FileSelectorAnswer : public QObject {
    Q_OBJECT
public:
    explicit FileSelectorAnswer(int request, QObject* parent = nullptr)
        : QObject(parent), m_request(request) {}
    QString path() const { return m_path; }

public Q_SLOTS:
    void take(int request, const QString& path);

Q_SIGNALS:
    void answered();

private:
    int m_request;
    QString m_path;
};

}  // namespace corvanta
