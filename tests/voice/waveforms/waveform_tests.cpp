/*
 * Checks the sound arithmetic behind the waveforms: turning bytes into 16-bit samples, measuring
 * and amplifying them, decoding WAV data into bars, and mapping bars and selections onto time and
 * pixels. Most inputs are built in memory from small helpers, so each expected number can be
 * worked out by hand; the test for reading recordings writes real files to a temporary folder.
 * Several classes keep state between calls, such as a carried byte, a noise floor or a gain, so
 * the order of the calls within a test matters.
 */
#include "services/voice/pcm16.h"
#include "services/voice/waveform_levels.h"
#include "services/voice/waveform_selection.h"

#include "audio_bytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using namespace std::chrono_literals;
using testing::le16;
using testing::pcmFormat;
using testing::riffChunk;
using testing::riffWave;

// The cast keeps the bit pattern, so -32768 becomes 0x8000 and is written as the bytes 00 80, low
// byte first.
QByteArray pcm(const QList<qint16>& samples) {
    QByteArray bytes;
    for (const qint16 sample : samples) {
        bytes += le16(static_cast<quint16>(sample));
    }
    return bytes;
}

TEST(Pcm16BufferTest, anOddByteWaitsForItsHighByteInTheNextChunk) {
    Pcm16Buffer buffer;
    EXPECT_TRUE(buffer.add({}).isEmpty());
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end.
    EXPECT_EQ(buffer.add(QByteArray("\x01\x00\x34", 3)), (Pcm16Samples{1}));
    EXPECT_EQ(buffer.carryByte(), 0x34);
    // 0x34 then 0x12 gives 0x1234; a pair from 0x8000 up is negative.
    EXPECT_EQ(buffer.add(QByteArray("\x12\x00\x80", 3)), (Pcm16Samples{0x1234, -32768}));
    EXPECT_EQ(buffer.samples(), (Pcm16Samples{1, 0x1234, -32768}));
    // Two chunks of three bytes make three whole samples, so no byte is left over.
    EXPECT_EQ(buffer.bytes().size(), 6);
    buffer.clear();
    EXPECT_FALSE(buffer.carryByte());
    EXPECT_TRUE(buffer.samples().isEmpty());
}

TEST(Pcm16SignalStatsTest, countsMagnitudeAndClipping) {
    Pcm16SignalStatsAccumulator stats;
    stats.add({-32768, 32767, 32766, 0});
    EXPECT_EQ(stats.sampleCount(), 4);
    // 32768 does not fit into a qint16, so the magnitude has to be taken in a wider type.
    EXPECT_EQ(stats.maxAbsSample(), 32768);
    // Only the two extreme values count as clipped; 32766 is one step below and does not.
    EXPECT_EQ(stats.clippedSamples(), 2);
    // Samples are scaled by 32768. -32768 contributes exactly 1, and 32766.5 stands for the mean
    // of the two other large values, which the tolerance allows.
    EXPECT_NEAR(stats.sumOfSquares(), 1.0 + 2 * std::pow(32766.5 / 32768, 2), 1e-3);
    stats.reset();
    EXPECT_EQ(stats.sampleCount(), 0);
}

TEST(LevelToLinearTest, levelMeterBecomesAlternatingChunkSamples) {
    struct Case {
        double dB;
        qint16 v;
    };
    // -20 dB is a factor of 0.1, and 0.1 × 32767 rounds to 3277. Levels of -55 dB and below become
    // silence, and levels above 0 dB are held at full scale.
    for (const Case c : {Case{-55, 0}, Case{-80, 0}, Case{0, 32767}, Case{3, 32767},
                         Case{-20, 3277}}) {
        const QByteArray chunk = amplitudeChunk(c.dB);
        ASSERT_EQ(chunk.size(), 1920) << c.dB;
        Pcm16Buffer buffer;
        const Pcm16Samples samples = buffer.add(chunk);
        ASSERT_EQ(samples.size(), 960);
        EXPECT_EQ(samples[0], c.v) << c.dB;
        EXPECT_EQ(samples[1], static_cast<qint16>(-c.v)) << c.dB;
        // Samples alternate between v and -v, so index 959, being odd, is negative.
        EXPECT_EQ(samples[959], static_cast<qint16>(-c.v)) << c.dB;
    }
}

// Alternating signs give a signal whose peak and rms both equal the amplitude. With an even n the
// last sample is negative, which the gain tests rely on.
Pcm16Samples tone(qint16 amplitude, int n = 960) {
    Pcm16Samples samples;
    for (int i = 0; i < n; ++i) {
        samples.append(i % 2 == 0 ? amplitude : static_cast<qint16>(-amplitude));
    }
    return samples;
}

TEST(GainProcessorTest, quietSpeechInAQuietRoomGlidesUpToTheCappedGain) {
    Pcm16RealtimeGainProcessor gain;
    EXPECT_TRUE(gain.process({}).isEmpty());
    // Peak and rms 50/32768: a quiet room, so this is speech; 0.65 / peak is far above 32.
    const Pcm16Samples out = gain.process(tone(50));
    // 0.65 / (50 / 32768) is about 426, so the cap of 32 decides.
    EXPECT_DOUBLE_EQ(gain.targetGain(), 32);
    // The gain glides within the chunk from 1 to the new target.
    EXPECT_EQ(out.first(), 50);
    // 50 × 32 = 1600 at full gain, negative because the last index is odd.
    EXPECT_EQ(out.last(), -1600);
}

TEST(GainProcessorTest, aNoisyRoomNeedsAPeakAboveItsFloorBeforeAnyGain) {
    Pcm16RealtimeGainProcessor gain;
    // These chunks teach the processor the room's floor; the two that follow are judged against
    // it.
    for (int i = 0; i < 4; ++i) {
        gain.process(tone(1000));  // peak 0.0305 > 0.02: a noisy room
    }
    // The threshold is 1.6 × 1000 = 1600, so 1400 still counts as room noise while 2000 below
    // passes as speech.
    gain.process(tone(1400));  // below 1.6 x the floor
    EXPECT_DOUBLE_EQ(gain.targetGain(), 1);
    gain.process(tone(2000));  // above it
    EXPECT_GT(gain.targetGain(), 1);
    EXPECT_LE(gain.targetGain(), 32);
}

TEST(GainProcessorTest, aLoudChunkStartsBelowOneAndTheTargetNeverDropsBelowOne) {
    Pcm16RealtimeGainProcessor gain;
    for (int i = 0; i < 5; ++i) {
        gain.process(tone(50));
    }
    // The gain has to be at its cap before the loud chunk; otherwise the sudden drop would not be
    // exercised.
    ASSERT_DOUBLE_EQ(gain.currentGain(), 32);
    // 0.98 / peak < 1 for a peak of 0.998: the chunk starts scaled down.
    const Pcm16Samples out = gain.process(tone(32700));
    EXPECT_LT(std::abs(out.first()), 32700);
    EXPECT_DOUBLE_EQ(gain.targetGain(), 1);
    // By the end of the chunk the gain is back at 1, so the last sample comes out unchanged.
    EXPECT_EQ(out.last(), -32700);
}

TEST(WavDecoderTest, fixturesThatDecodeOrNot) {
    // Four samples for four bars: each bar shows one sample, which makes the levels easy to
    // predict.
    const QByteArray body = pcm({0, 16384, -32768, 8192});
    // A "data" chunk claiming more than the file holds is read up to its end.
    const QByteArray truncated =
        riffWave({riffChunk("fmt ", pcmFormat(1, 16000)), riffChunk("data", body, 4000)});
    const auto decoded = decodePcm16WavWaveform(truncated, 4);
    ASSERT_TRUE(decoded);
    // 4 samples at 16000 Hz last 250 µs. The length comes from the 8 bytes present and not from
    // the 4000 claimed.
    EXPECT_EQ(decoded->duration, 250us);
    // peak 1.0 → 0.94 is the loudest and normalises to 0.9.
    EXPECT_NEAR(decoded->levels[2], 0.9, 1e-9);
    // Normalising never takes a bar below the floor of 0.08.
    EXPECT_DOUBLE_EQ(decoded->levels[0], 0.08);

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case refused[] = {
        {"8-bit", riffWave({riffChunk("fmt ", pcmFormat(1, 16000, 8)), riffChunk("data", body)})},
        {"float", riffWave({riffChunk("fmt ", pcmFormat(2, 16000, 32, 3)),
                            riffChunk("data", body)})},
        {"no fmt", riffWave({riffChunk("data", body)})},
        {"short fmt", riffWave({riffChunk("fmt ", pcmFormat(1, 16000).left(14)),
                                riffChunk("data", body)})},
        {"no data", riffWave({riffChunk("fmt ", pcmFormat(1, 16000))})},
        {"not RIFF", QByteArray("RIFX") + truncated.mid(4)},
    };
    // A refusal is an empty result, so the caller need not handle a partly decoded waveform.
    for (const Case& c : refused) {
        EXPECT_FALSE(decodePcm16WavWaveform(c.bytes, 4)) << c.name;
    }
    EXPECT_FALSE(decodePcm16WavWaveform(truncated, 0));
}

TEST(WavDecoderTest, silenceStaysFlatAndAnOddChunkIsPadded) {
    // "abc" has an odd length, so RIFF puts a pad byte after it. A reader that ignored the pad
    // would look for the next chunk one byte too early and miss "fmt ".
    const QByteArray wav = riffWave({riffChunk("LIST", "abc"), riffChunk("fmt ", pcmFormat(1, 8000)),
                                     riffChunk("data", QByteArray(1600, '\0'))});
    const auto decoded = decodePcm16WavWaveform(wav, 5);
    ASSERT_TRUE(decoded);
    // Silence rests on the floor of 0.08; normalising must not blow it up to full height.
    EXPECT_EQ(decoded->levels, WaveformLevels(5, 0.08));
    EXPECT_EQ(decoded->duration, 100ms);
}

TEST(WavDecoderTest, theLeadingTransientIsLeftOutOfBarZero) {
    // 100 ms at 8 kHz in 2 bars: one loud click in the first 20 ms.
    QList<qint16> samples(800, 100);
    // Sample 10 lies at 1.25 ms, within the 160 samples that the 20 ms skip leaves out of bar 0,
    // which covers 400 samples in all.
    samples[10] = 30000;
    const QByteArray body = pcm(samples);
    const QByteArray wav = riffWave({riffChunk("fmt ", pcmFormat(1, 8000)), riffChunk("data", body)});
    const auto skipped = decodePcm16WavWaveform(wav, 2, 20ms);
    const auto plain = decodePcm16WavWaveform(wav, 2);
    ASSERT_TRUE(skipped && plain);
    EXPECT_LT(skipped->levels[0], 0.12);
    EXPECT_GT(plain->levels[0], 0.8);
}

TEST(ReadRecordingTest, aHeaderOnlyFileIsNoRecording) {
    QTemporaryDir dir;
    // The file is a local of the lambda, so it is flushed and closed on return, before the path is
    // read again.
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QByteArray header = riffWave({riffChunk("fmt ", pcmFormat(1, 16000)), riffChunk("data", {})});
    ASSERT_EQ(header.size(), 44);
    // A recording without samples is treated like a missing file: both give no result.
    EXPECT_FALSE(readWindowsRecording(write("empty.wav", header), 10));
    EXPECT_FALSE(readWindowsRecording(dir.filePath("missing.wav"), 10));
    const QString real = write("real.wav", testing::sineWav(500));
    EXPECT_FALSE(readWindowsRecording(real, 0));
    const auto recording = readWindowsRecording(real, 10);
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->duration, 500ms);
    EXPECT_EQ(recording->levels.size(), 10);
}

TEST(SilencePaddingTest, theWordSitsBetweenTheReferenceSilences) {
    struct Case {
        double seconds;
        int first;
        int last;
    };
    // The edges are rounded bar positions. For 1 s the timeline is 4.5 s, so the word begins at
    // 1.5 / 4.5 × 56 = 18.7, bar 19, and ends before 2.5 / 4.5 × 56 = 31.1, so its last bar is 30.
    for (const Case c : {Case{1.0, 19, 30}, Case{2.0, 15, 35}, Case{0.5, 21, 27}}) {
        const WaveformLevels bars = withWaveformSilencePadding(WaveformLevels(8, 1.0), c.seconds,
                                                               1.5, 2.0);
        ASSERT_EQ(bars.size(), 56);
        for (int i = 0; i < 56; ++i) {
            const bool audio = i >= c.first && i <= c.last;
            // The input level of 1.0 is held at 0.94, and the silences get 0.06, so they stay
            // visible as short bars.
            EXPECT_DOUBLE_EQ(bars[i], audio ? 0.94 : 0.06) << c.seconds << " bar " << i;
        }
    }
    // Without levels the whole strip is drawn as silence and still has its 56 bars.
    EXPECT_EQ(withWaveformSilencePadding({}, 1.0, 1.5, 2.0), WaveformLevels(56, 0.06));
}

TEST(ResampleTest, upsamplingRepeatsAndDownsamplingKeepsEachWindowsPeak) {
    EXPECT_EQ(resampleWaveformPeaks({0.2, 0.8}, 4), (WaveformLevels{0.2, 0.2, 0.8, 0.8}));
    EXPECT_EQ(resampleWaveformPeaks({0.1, 0.9, 0.3, 0.2}, 2), (WaveformLevels{0.9, 0.3}));
    // With equal sizes the values pass through unchanged; resampling does not clamp the 1.5.
    EXPECT_EQ(resampleWaveformPeaks({0.1, 1.5}, 2), (WaveformLevels{0.1, 1.5}));
    EXPECT_TRUE(resampleWaveformPeaks({0.1}, 0).isEmpty());
    EXPECT_TRUE(resampleWaveformPeaks({}, 3).isEmpty());
}

TEST(PeakAccumulatorTest, barsGrowWithTheChunksAndSmoothTheirAttack) {
    WaveformPeakAccumulator accumulator(97, 11500ms);
    // 11.5 s at 16000 Hz are 184000 samples; divided by 97 bars that is 1896.9, rounded to 1897.
    EXPECT_EQ(accumulator.samplesPerBar(), 1897);
    EXPECT_TRUE(accumulator.peaks().isEmpty());
    accumulator.add(tone(32767));
    // 960 samples do not fill a bar of 1897, but the bar in progress is already reported, so the
    // strip moves while recording.
    ASSERT_EQ(accumulator.peaks().size(), 1);
    EXPECT_NEAR(accumulator.peaks()[0], 0.65, 1e-3);
    accumulator.add(tone(32767, 1897 * 2));
    const WaveformLevels peaks = accumulator.peaks();
    // 960 + 3794 = 4754 samples fill two bars and begin a third.
    ASSERT_EQ(peaks.size(), 3);
    EXPECT_GT(peaks[1], peaks[0]);

    WaveformPeakAccumulator tiny(2, 125us);  // 2 samples in all: one per bar
    tiny.add({0, 0, 32767, 32767});
    // Four samples arrive for two bars of one sample each; the surplus adds no bar.
    EXPECT_EQ(tiny.peaks().size(), 2);
    // A negative number of bars is accepted and yields an empty result.
    WaveformPeakAccumulator none(-1, 1s);
    none.add({1, 2, 3});
    EXPECT_TRUE(none.peaks().isEmpty());
}

TEST(WaveformGeometryTest, barsAndTimeMapping) {
    // A bar needs 2 px and each further one 6 px more: (580 - 2) / 6 + 1 = 97.3, so 97 whole bars
    // fit. Too narrow or infinite widths give 0.
    EXPECT_EQ(WaveformVisualSpec::barCount(580), 97);
    EXPECT_EQ(WaveformVisualSpec::barCount(600), 100);
    EXPECT_EQ(WaveformVisualSpec::barCount(1.9), 0);
    EXPECT_EQ(WaveformVisualSpec::barCount(INFINITY), 0);
    EXPECT_DOUBLE_EQ(timeToX(1s, 4s, 400), 100);
    // Times past the end stop at the right edge, and a timeline or width of zero gives 0 instead
    // of a division by zero.
    EXPECT_DOUBLE_EQ(timeToX(5s, 4s, 400), 400);
    EXPECT_DOUBLE_EQ(timeToX(1s, 0s, 400), 0);
    EXPECT_EQ(xToTime(4s, 100, 400), 1s);
    EXPECT_EQ(xToTime(4s, -5, 400), 0s);
    EXPECT_EQ(xToTime(4s, 100, 0), 0s);
}

TEST(WaveformSelectionTest, theFirstDragSelectsFromTheStartThenHandlesFollowTheFinger) {
    const auto timeline = 580ms;  // one pixel per millisecond on a 580-pixel strip
    WaveformSelectionController selection;
    // There is no selection yet, so the press sets the end and the start is placed at 0.
    selection.begin(timeline, 100, 580);
    EXPECT_EQ(selection.start(), 0ms);
    EXPECT_EQ(selection.end(), 100ms);
    EXPECT_EQ(selection.activeHandle(), WaveformHandle::end);
    selection.update(timeline, 50, 580);
    EXPECT_EQ(selection.end(), 50ms);
    EXPECT_EQ(selection.start(), 0ms);

    struct Case {
        double x;
        std::chrono::milliseconds start;
        std::chrono::milliseconds end;
        WaveformHandle active;
    };
    // Start at 200, end at 300: 205 takes the start without moving it, 260 moves the nearer
    // end, 250 is a tie and moves the start.
    for (const Case c : {Case{205, 200ms, 300ms, WaveformHandle::start},
                         Case{260, 200ms, 260ms, WaveformHandle::end},
                         Case{250, 250ms, 300ms, WaveformHandle::start},
                         Case{295, 200ms, 300ms, WaveformHandle::end}}) {
        WaveformSelectionController handles;
        handles.begin(timeline, 300, 580);
        // begin() alone leaves the start at 0, so it is moved to 200 to give two handles for the
        // next press.
        handles.setStart(200ms);
        // A press close to a handle, 5 px away in the cases 205 and 295, only takes hold of it, so
        // that it does not jump; a press farther off moves the handle to the finger.
        handles.begin(timeline, c.x, 580);
        EXPECT_EQ(handles.start(), c.start) << c.x;
        EXPECT_EQ(handles.end(), c.end) << c.x;
        EXPECT_EQ(handles.activeHandle(), c.active) << c.x;
    }

    // A handle dragged past the other continues as the other one.
    WaveformSelectionController crossing;
    crossing.begin(timeline, 300, 580);
    crossing.setStart(200ms);
    crossing.begin(timeline, 205, 580);
    // The start was taken at 205 and is dragged beyond the end at 300: the old end becomes the new
    // start, and the finger now holds the end. This keeps start ≤ end.
    crossing.update(timeline, 400, 580);
    EXPECT_EQ(crossing.start(), 300ms);
    EXPECT_EQ(crossing.end(), 400ms);
    EXPECT_EQ(crossing.activeHandle(), WaveformHandle::end);

    crossing.reset(false);
    // After the reset neither a range nor a single handle is left.
    EXPECT_FALSE(crossing.selection());
    EXPECT_FALSE(crossing.start());
}

}  // namespace
}  // namespace corvanta
