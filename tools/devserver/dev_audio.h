#pragma once

#include <QString>

#include <memory>

class QHttpServer;

namespace corvanta::devserver {

class DevServiceCalls;

// Word audio on every host name the server answers to (the client's audio file host and its
// fallback are two names of this server):
//   GET "/brimwell/audios/<locale>/<voice>/<name>.mp3": the name, percent-decoded, spoken by
//   espeak-ng (text on stdin) and encoded to MP3 by ffmpeg, both started without a shell;
//   cached in the state folder's "word_audio/".
//   GET "/brimwell/sounds/silent/silent_2000.mp3": two seconds of silence made by ffmpeg, cached
//   there too.
//   GET "/brimwell/bgm/<track>.mp3" ("rain on the roof", "rain", "wind and rain"): twenty
//   seconds of generated noise by ffmpeg, cached there too.
// The speech service's paths under "/api/brimwell/..." (single word, task status, batch, batch
// status, query-batch) answer with sources on those routes.
// With test hooks, per host and path: a status, an HTML page, a content type, the WAV instead
// of the MP3, a stall, and a number of polls that stay pending; and request counters.
// `calls` admits each speech call (its time stamp, sign and authorization).
void registerAudioRoutes(QHttpServer& server, const QString& stateDir, bool testHooks,
                         std::shared_ptr<DevServiceCalls> calls);

}  // namespace corvanta::devserver
