#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace corvanta {

class FfmpegRunner;

struct WrongWordMergedAudio {
    QByteArray bytes;
    QString extension;
    QString mimeType;
};

// Byte-level tools for joining clips without re-encoding. Format failures raise
// WrongWordAudioFormatException with a resolved interface text.
class WrongWordAudioCodec {
public:
    static bool isWav(const QByteArray& bytes);
    static bool isMp3(const QByteArray& bytes);
    static bool isSupportedAudioBytes(const QByteArray& bytes);
    static QByteArray mergeWavStreams(const QList<QByteArray>& inputs);
    static QByteArray stripMp3Metadata(const QByteArray& bytes);
    static QByteArray mergeMp3Streams(const QList<QByteArray>& inputs);
    static WrongWordMergedAudio mergeWithoutReencoding(const QList<QByteArray>& inputs);

    // Every back-to-back RIFF/WAVE file of one input, or the input whole when it holds fewer
    // than two.
    static QList<QByteArray> splitConcatenatedWavs(const QByteArray& bytes);
    // The ID3v2 tag length ("ID3" at 0), or 0; may run past the end.
    static qint64 id3v2TagLength(const QByteArray& bytes);
    // The largest data total the 32-bit RIFF length field can state.
    static constexpr qint64 kMaxWavDataBytes = 0xFFFFFFFFLL - 36;
    // The merged data length of clips with these data lengths; raises the no-valid-data error
    // past kMaxWavDataBytes. The merge's own size check, apart so that it can be tried without
    // clips of 4 GiB.
    static qint64 wavDataTotal(const QList<qint64>& dataLengths);
};

// HLS playlists and concat scripts make FFmpeg open other files or URLs: such a "clip" is never
// handed to it.
bool isFfmpegScriptBytes(const QByteArray& bytes);

struct WrongWordMergeOptions {
    // Null: the process's runner.
    std::shared_ptr<FfmpegRunner> runner;
    std::chrono::milliseconds runTimeout{10 * 60 * 1000};
    // Empty: the system temporary folder.
    QString temporaryRoot;
};

// The fixed FFmpeg arguments for inputs in `folder`: one filter per input, concat, MP3 out.
QStringList wrongWordMergeArguments(const QStringList& inputPaths, const QString& folder);

// Direct WAV merge when every clip is WAV and shares one format, else FFmpeg to MP3.
QCoro::Task<WrongWordMergedAudio> mergeWrongWordAudio(QList<QByteArray> inputs,
                                                      WrongWordMergeOptions options = {});

// A "file:" source's bytes when it names a regular file no larger than the cap inside the app's
// own folders; nothing otherwise (FIFOs, devices, directories, oversize files included).
inline constexpr qint64 kMaxLocalAudioSourceBytes = 64LL * 1024 * 1024;
QCoro::Task<std::optional<QByteArray>> readLocalAudioSource(QString source);
std::optional<QByteArray> readLocalAudioSourceNow(const QString& source,
                                                  qint64 maxBytes = kMaxLocalAudioSourceBytes);

}  // namespace corvanta
