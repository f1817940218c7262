/*
 * Joins audio clips into one and reads local audio files into memory. mergeWrongWordAudio drops
 * empty clips and, if the rest are all WAV, joins their samples in memory; otherwise, or when that
 * join raises a format error, it writes the clips to a temporary folder and lets FFmpeg make one
 * mono MP3. mergeWithoutReencoding does without FFmpeg and can also join MP3 clips, by cutting off
 * their tags and appending the rest. Formats are recognised from the bytes, not from file names.
 * The local readers return nothing for a source that is refused or cannot be read.
 */
#include "wrong_word_audio_codec.h"

#include "ffmpeg_runner.h"
#include "l10n/uii18n.h"
#include "services/audio/audio_local_sources.h"
#include "services/utils/text_semantics.h"
#include "wrong_word_export_errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvanta {

namespace {

// Used on the FFmpeg path only; the in-memory WAV join keeps the clips' own rate.
constexpr int kMergeSampleRate = 24000;

bool hasSignature(const QByteArray& bytes, qint64 offset, const char* signature) {
    const qint64 length = static_cast<qint64>(qstrlen(signature));
    // Input that is too short is simply no match, so callers may pass offsets close to or past the
    // end.
    if (offset < 0 || bytes.size() < offset + length) {
        return false;
    }
    return std::memcmp(bytes.constData() + offset, signature, static_cast<size_t>(length)) == 0;
}

// Callers have checked the bounds.
quint32 readU32(const QByteArray& bytes, qint64 offset) {
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData()) + offset;
    // RIFF numbers are little-endian. Putting them together byte by byte works at odd offsets and
    // on any host: 10 27 00 00 (hex) gives 10000.
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 readU16(const QByteArray& bytes, qint64 offset) {
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData()) + offset;
    return static_cast<quint16>(p[0] | p[1] << 8);
}

// The format fields and the place of the samples in one WAV. dataOffset counts from the start of
// the bytes that were parsed, so it is of use only together with those same bytes. hasData tells
// an empty data chunk from a missing one.
struct WavStream {
    int audioFormat = 0;
    int channels = 0;
    quint32 sampleRate = 0;
    quint32 byteRate = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
    qint64 dataOffset = 0;
    qint64 dataLength = 0;
    bool hasData = false;
};

// Offsets are 64-bit: a stated chunk size of up to 4 GiB never wraps the position.
std::optional<WavStream> parseWav(const QByteArray& bytes) {
    const qint64 length = bytes.size();
    // 44 bytes is the smallest complete layout: 12 for the RIFF header, 24 for the "fmt " chunk
    // and 8 for the data chunk's header.
    if (!WrongWordAudioCodec::isWav(bytes) || length < 44) {
        return std::nullopt;
    }
    WavStream stream;
    qint64 p = 12;
    while (true) {
        if (length < p + 8) {
            break;
        }
        const qint64 size = readU32(bytes, p + 4);
        const qint64 body = p + 8;
        // A chunk that states more bytes than are left makes the whole stream invalid; it is not
        // cut to fit.
        if (length < body + size) {
            return std::nullopt;
        }
        if (hasSignature(bytes, p, "fmt ") && size >= 16) {
            stream.audioFormat = readU16(bytes, body);
            stream.channels = readU16(bytes, body + 2);
            stream.sampleRate = readU32(bytes, body + 4);
            stream.byteRate = readU32(bytes, body + 8);
            stream.blockAlign = readU16(bytes, body + 12);
            stream.bitsPerSample = readU16(bytes, body + 14);
        } else if (hasSignature(bytes, p, "data")) {
            stream.dataOffset = body;
            stream.dataLength = size;
            stream.hasData = true;
            // The first data chunk ends the walk. Chunks after it are ignored, so a "fmt " chunk
            // that follows the samples is not seen and the stream is refused below.
            break;
        }
        // Chunks are padded to an even length, and the stated size leaves the pad byte out: a body
        // at 20 with size 5 puts the next chunk at 26.
        p = body + size + (size % 2);
    }
    // Only plain 16-bit PCM passes. mergeWavStreams relies on this, as it writes format 1 and 16
    // bits into the new header without looking at the streams.
    if (stream.audioFormat != 1 || stream.channels == 0 || stream.sampleRate == 0 ||
        stream.bitsPerSample != 16 || !stream.hasData) {
        return std::nullopt;
    }
    return stream;
}

[[noreturn]] void raiseFormat(const QString& text) {
    throw WrongWordAudioFormatException(text);
}

// The inputs that hold bytes; none raises the nothing-to-merge error.
QList<QByteArray> nonEmptyClips(const QList<QByteArray>& inputs) {
    QList<QByteArray> clips;
    for (const QByteArray& input : inputs) {
        if (!input.isEmpty()) {
            clips.append(input);
        }
    }
    // raiseFormat throws, so callers can count on at least one clip, and the clips keep their
    // order.
    if (clips.isEmpty()) {
        raiseFormat(UiI18n::tr(QStringLiteral("audio.data.connected")));
    }
    return clips;
}

void appendU32(QByteArray& out, quint32 value) {
    char le[4];
    qToLittleEndian(value, le);
    out.append(le, 4);
}

void appendU16(QByteArray& out, quint16 value) {
    char le[2];
    qToLittleEndian(value, le);
    out.append(le, 2);
}

}  // namespace

WrongWordExportCancelledException::WrongWordExportCancelledException()
    : WrongWordExportException(UiI18n::tr(QStringLiteral("error.cancelled"))) {}

bool WrongWordAudioCodec::isWav(const QByteArray& bytes) {
    return bytes.size() >= 12 && hasSignature(bytes, 0, "RIFF") && hasSignature(bytes, 8, "WAVE");
}

qint64 WrongWordAudioCodec::id3v2TagLength(const QByteArray& bytes) {
    if (bytes.size() < 10 || !hasSignature(bytes, 0, "ID3")) {
        return 0;
    }
    const auto b = [&bytes](int i) { return static_cast<quint8>(bytes[i]); };
    // The size is stored as four groups of 7 bits. 00 00 02 01 means 2 × 128 + 1 = 257, so the
    // whole tag takes 267 bytes with its 10-byte header. The flag tested below adds 10 more for a
    // footer. With a tag that was cut short the result can exceed the input's length.
    const qint64 size = (qint64(b(6) & 0x7F) << 21) | (qint64(b(7) & 0x7F) << 14) |
                        (qint64(b(8) & 0x7F) << 7) | qint64(b(9) & 0x7F);
    return 10 + size + ((b(5) & 0x10) != 0 ? 10 : 0);
}

bool WrongWordAudioCodec::isMp3(const QByteArray& bytes) {
    const qint64 length = bytes.size();
    const auto* data = reinterpret_cast<const quint8*>(bytes.constData());
    for (qint64 i = id3v2TagLength(bytes); i + 1 < length; ++i) {
        const quint8 next = data[i + 1];
        // Looks for a frame header: eleven set sync bits, then a version and a layer that are not
        // the reserved values. FF FB passes; FF F1, as in AAC streams, fails on its layer bits.
        // One match anywhere after the tag is enough, and no frame is parsed.
        if (data[i] == 0xFF && (next & 0xE0) == 0xE0 && ((next >> 3) & 3) != 1 && (next & 6) != 0) {
            return true;
        }
    }
    return false;
}

bool WrongWordAudioCodec::isSupportedAudioBytes(const QByteArray& bytes) {
    if (bytes.size() < 4) {
        return false;
    }
    // The "ftyp" mark of MP4 files stands at 4, after the box size. Ogg, FLAC and MP4 clips are
    // accepted here, but only the FFmpeg path can join them.
    return isWav(bytes) || isMp3(bytes) || hasSignature(bytes, 0, "OggS") ||
           hasSignature(bytes, 0, "fLaC") || hasSignature(bytes, 4, "ftyp");
}

QList<QByteArray> WrongWordAudioCodec::splitConcatenatedWavs(const QByteArray& bytes) {
    QList<qint64> offsets;
    // Finds WAV files stored back to back in one array. Only the "RIFF" and "WAVE" marks are used,
    // not the stated sizes: marks at 0 and 1000 in 2500 bytes give pieces of 1000 and 1500 bytes.
    for (qint64 i = 0; i + 12 <= bytes.size(); ++i) {
        if (hasSignature(bytes, i, "RIFF") && hasSignature(bytes, i + 8, "WAVE")) {
            offsets.append(i);
        }
    }
    if (offsets.size() < 2) {
        // With one mark or none the input comes back whole, including bytes in front of the mark.
        // With two or more, bytes before the first mark are left out.
        return {bytes};
    }
    QList<QByteArray> pieces;
    for (qsizetype k = 0; k < offsets.size(); ++k) {
        const qint64 end = k + 1 < offsets.size() ? offsets[k + 1] : bytes.size();
        if (end > offsets[k]) {
            pieces.append(bytes.mid(offsets[k], end - offsets[k]));
        }
    }
    return pieces;
}

qint64 WrongWordAudioCodec::wavDataTotal(const QList<qint64>& dataLengths) {
    qint64 total = 0;
    for (const qint64 length : dataLengths) {
        total += length;
        // The header states the total in 32 bits; a larger one cannot be written. Each length
        // came from a 32-bit field, so the running sum cannot overflow before this stops it.
        if (total > kMaxWavDataBytes) {
            raiseFormat(UiI18n::tr(QStringLiteral("common.wav.audio.containerEffectiveData")));
        }
    }
    return total;
}

QByteArray WrongWordAudioCodec::mergeWavStreams(const QList<QByteArray>& inputs) {
    QList<QByteArray> pieces;
    for (const QByteArray& input : inputs) {
        // One input may yield several pieces. From here on pieces, streams and lengths run in
        // step, and the copy loop at the end depends on equal indexes.
        pieces.append(splitConcatenatedWavs(input));
    }
    QList<WavStream> streams;
    QList<qint64> lengths;
    for (const QByteArray& piece : pieces) {
        const std::optional<WavStream> stream = parseWav(piece);
        // One unusable piece fails the whole merge, so no clip is silently left out. In
        // mergeWrongWordAudio the error leads on to FFmpeg.
        if (!stream || stream->dataLength == 0) {
            raiseFormat(UiI18n::tr(QStringLiteral("common.wav.audio.containerEffectiveData")));
        }
        streams.append(*stream);
        lengths.append(stream->dataLength);
    }
    if (streams.isEmpty()) {
        raiseFormat(UiI18n::tr(QStringLiteral("common.connected.wav.audioData")));
    }
    const qint64 total = wavDataTotal(lengths);
    const WavStream& first = streams.front();
    // A single header will describe all the samples, so these four values must agree; otherwise
    // some clips would play at the wrong speed or with mixed-up channels.
    for (const WavStream& stream : streams) {
        if (stream.channels != first.channels || stream.sampleRate != first.sampleRate ||
            stream.byteRate != first.byteRate || stream.blockAlign != first.blockAlign) {
            raiseFormat(UiI18n::tr(QStringLiteral("common.wrong.word.audioSampleSecure")));
        }
    }
    QByteArray out;
    out.reserve(total + 44);
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44. Clips with 48'000 and
    // 24'000 data bytes give a data size of 72'000, a RIFF size of 72'036 and a file of 72'044
    // bytes.
    appendU32(out, static_cast<quint32>(total + 36));
    out.append("WAVE");
    out.append("fmt ");
    appendU32(out, 16);
    appendU16(out, 1);
    appendU16(out, static_cast<quint16>(first.channels));
    appendU32(out, first.sampleRate);
    appendU32(out, first.byteRate);
    appendU16(out, static_cast<quint16>(first.blockAlign));
    appendU16(out, 16);
    out.append("data");
    appendU32(out, static_cast<quint32>(total));
    for (qsizetype k = 0; k < streams.size(); ++k) {
        // Only the samples are copied; other chunks of the sources, such as titles, are dropped.
        out.append(pieces[k].constData() + streams[k].dataOffset, streams[k].dataLength);
    }
    return out;
}

QByteArray WrongWordAudioCodec::stripMp3Metadata(const QByteArray& bytes) {
    const qint64 length = bytes.size();
    // The clamp covers a tag that claims to be longer than the input; nothing is left then.
    const qint64 start = std::clamp<qint64>(id3v2TagLength(bytes), 0, length);
    qint64 end = length;
    // An ID3v1 tag is a fixed block of 128 bytes at the very end. From 10'000 bytes with a
    // 267-byte tag in front and this block behind, 9'605 remain.
    if (end - start >= 128 && hasSignature(bytes, end - 128, "TAG")) {
        end -= 128;
    }
    return start >= end ? QByteArray() : bytes.mid(start, end - start);
}

QByteArray WrongWordAudioCodec::mergeMp3Streams(const QList<QByteArray>& inputs) {
    QByteArray out;
    for (const QByteArray& input : inputs) {
        // MP3 audio is a run of frames, so streams can follow one another once the tags between
        // them are gone. A clip that holds nothing but tags adds nothing.
        out.append(stripMp3Metadata(input));
    }
    return out;
}

WrongWordMergedAudio WrongWordAudioCodec::mergeWithoutReencoding(const QList<QByteArray>& inputs) {
    const QList<QByteArray> clips = nonEmptyClips(inputs);
    // WAV is tested first because isMp3 searches the whole clip and could find a matching pair of
    // bytes among WAV samples.
    if (std::all_of(clips.begin(), clips.end(), isWav)) {
        return {mergeWavStreams(clips), QStringLiteral("wav"), QStringLiteral("audio/wav")};
    }
    if (std::all_of(clips.begin(), clips.end(), isMp3)) {
        return {mergeMp3Streams(clips), QStringLiteral("mp3"), QStringLiteral("audio/mpeg")};
    }
    // Reached for mixed clips and for other formats. raiseFormat does not return, so no value is
    // needed here.
    raiseFormat(UiI18n::tr(QStringLiteral("common.chosen.audio.audioFormat")));
}

bool isFfmpegScriptBytes(const QByteArray& bytes) {
    // Recognises playlists and concat scripts: text that FFmpeg reads as a list of other media to
    // open, not as audio itself.
    return bytes.startsWith("#EXTM3U") || bytes.startsWith("ffconcat");
}

QStringList wrongWordMergeArguments(const QStringList& inputPaths, const QString& folder) {
    QStringList filters;
    QString labels;
    for (qsizetype i = 0; i < inputPaths.size(); ++i) {
        const QString label = QStringLiteral("audio") + QString::number(i);
        // Takes the first audio stream of each input and gives them all the same rate, sample
        // format and channel layout, as the concat filter requires. asetpts then counts time from
        // the samples, so each clip starts at zero.
        filters.append(QStringLiteral("[%1:a:0]aresample=%2,aformat=sample_fmts=fltp:sample_rates="
                                      "%2:channel_layouts=mono,asetpts=N/SR/TB[%3]")
                           .arg(i)
                           .arg(kMergeSampleRate)
                           .arg(label));
        labels += QLatin1Char('[') + label + QLatin1Char(']');
    }
    // For two clips this gives "[audio0][audio1]concat=n=2:v=0:a=1[outa]". The order of the labels
    // is the order of playing.
    filters.append(labels + QStringLiteral("concat=n=%1:v=0:a=1[outa]").arg(inputPaths.size()));
    // Overwrites an existing output without a question that nobody could answer. The result is
    // mono at 64 kbit/s, about 8'000 bytes per second.
    QStringList arguments{QStringLiteral("-y")};
    for (const QString& path : inputPaths) {
        arguments << QStringLiteral("-i") << path;
    }
    arguments << QStringLiteral("-filter_complex") << filters.join(QLatin1Char(';'))
              << QStringLiteral("-map") << QStringLiteral("[outa]") << QStringLiteral("-vn")
              << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-ar")
              << QString::number(kMergeSampleRate) << QStringLiteral("-ac") << QStringLiteral("1")
              << QStringLiteral("-b:a") << QStringLiteral("64k") << QStringLiteral("-f")
              << QStringLiteral("mp3") << folder + QStringLiteral("/merged.mp3");
    return arguments;
}

namespace {

QCoro::Task<WrongWordMergedAudio> mergeWithFfmpeg(QList<QByteArray> inputs,
                                                  WrongWordMergeOptions options) {
    const QString root = options.temporaryRoot.isEmpty() ? QDir::tempPath() : options.temporaryRoot;
    // mkdtemp: a fresh folder only this user can enter, whatever already lies in the root.
    QTemporaryDir folder(root + QStringLiteral("/corvanta-wrong-word-merge-XXXXXX"));
    if (!folder.isValid()) {
        throw AppException(UiI18n::tr(QStringLiteral("common.original.audio.mp3Failed"),
                                      {QStringLiteral("null")}));
    }
    QStringList paths;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        // ".audio" names no real format, which leaves FFmpeg to find it from the content.
        const QString ext =
            WrongWordAudioCodec::isWav(inputs[i]) ? QStringLiteral("wav") : QStringLiteral("audio");
        const QString path = folder.path() + QStringLiteral("/input-%1.%2").arg(i).arg(ext);
        QFile file(path);
        // A short write or a failed flush stops the merge, so FFmpeg does not start on a truncated
        // clip.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(inputs[i]) != inputs[i].size() || !file.flush()) {
            throw AppException(UiI18n::tr(QStringLiteral("common.original.audio.mp3Failed"),
                                          {QStringLiteral("null")}));
        }
        paths.append(path);
    }
    // The local shared_ptr keeps the runner alive while the coroutine is suspended.
    std::shared_ptr<FfmpegRunner> runner = options.runner ? options.runner : ffmpegRunner();
    const QStringList arguments = wrongWordMergeArguments(paths, folder.path());
    const FfmpegRunResult result = co_await runner->run(arguments, options.runTimeout);
    QByteArray merged;
    if (result.success) {
        QFile output(folder.path() + QStringLiteral("/merged.mp3"));
        if (output.open(QIODevice::ReadOnly)) {
            merged = output.readAll();
        }
    }
    // A run that reports success but leaves no output, or an empty file, counts as failed too.
    if (!result.success || merged.isEmpty()) {
        // A run that never started or was killed has no return code of its own.
        const bool exited = result.exitCode >= 0 && !result.timedOut;
        throw AppException(
            UiI18n::tr(QStringLiteral("common.original.audio.mp3Failed"),
                       {exited ? QString::number(result.exitCode) : QStringLiteral("null")}));
    }
    // Other failures above raise a plain AppException; output that is not MP3 raises the format
    // error instead.
    if (!WrongWordAudioCodec::isMp3(merged)) {
        throw WrongWordAudioFormatException(
            UiI18n::tr(QStringLiteral("common.original.audio.mp3Failed"), {QString()}));
    }
    co_return WrongWordMergedAudio{merged, QStringLiteral("mp3"), QStringLiteral("audio/mpeg")};
}

}  // namespace

QCoro::Task<WrongWordMergedAudio> mergeWrongWordAudio(QList<QByteArray> inputs,
                                                      WrongWordMergeOptions options) {
    const QList<QByteArray> clips = nonEmptyClips(inputs);
    // MP3 clips go to FFmpeg even when they are all MP3. The result can be WAV or MP3, so the
    // caller has to take the type from the returned value.
    if (std::all_of(clips.begin(), clips.end(), WrongWordAudioCodec::isWav)) {
        try {
            co_return WrongWordAudioCodec::mergeWithoutReencoding(clips);
        } catch (const WrongWordAudioFormatException&) {
            // Formats that differ (or a broken stream) are FFmpeg's job.
        }
    }
    // Placed after the try block because C++ allows no co_await inside a catch handler.
    co_return co_await mergeWithFfmpeg(clips, std::move(options));
}

std::optional<QByteArray> readLocalAudioSourceNow(const QString& source, qint64 maxBytes) {
    const QUrl uri(jsTrim(source));
    if (!uri.isValid() || uri.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    // The path opened below comes from the URL this check returns, not from the source text.
    const std::optional<QUrl> permitted = permittedLocalAudioUri(uri);
    if (!permitted) {
        return std::nullopt;
    }
    const QByteArray path = QFile::encodeName(permitted->toLocalFile());
    // Non-blocking open: a FIFO put in place of the file never stalls the read.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    std::optional<QByteArray> result;
    // The checks use the open descriptor, so they hold for the very file that is read, even if the
    // path is replaced meanwhile. Folders, pipes, empty files and files above maxBytes give no
    // result.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        info.st_size <= maxBytes) {
        QByteArray bytes;
        // The size is fixed here, so bytes appended during the read are left out and maxBytes
        // still holds.
        bytes.resize(static_cast<qsizetype>(info.st_size));
        qint64 done = 0;
        while (done < info.st_size) {
            const ssize_t n =
                ::read(fd, bytes.data() + done, static_cast<size_t>(info.st_size - done));
            // read() may deliver less than asked, hence the loop. An error or an early end stops
            // it, and what has arrived so far is kept.
            if (n <= 0) {
                break;
            }
            done += n;
        }
        if (done > 0) {
            bytes.truncate(static_cast<qsizetype>(done));
            result = bytes;
        }
    }
    ::close(fd);
    return result;
}

QCoro::Task<std::optional<QByteArray>> readLocalAudioSource(QString source) {
    // Nothing is awaited, so the file is read on the calling thread before control returns.
    co_return readLocalAudioSourceNow(source);
}

}  // namespace corvanta
