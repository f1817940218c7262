// The payload texts as the practice store and the backend read them: each decoder on the same
// text. A damaged text may be refused with the application's format error, nothing else.

#include "fuzz_input.h"
#include "services/backend/backend_payload_codec.h"
#include "services/utils/app_exception.h"

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const PracticePayloadCodec payloadCodec;
    static const PracticeDataCodec dataCodec;
    const QString text = fuzz::inputText(data, size);

    PracticePayloadCodec::looksLikeJson(text);
    // A damaged prefixed text is refused, not passed on.
    try {
        payloadCodec.decodeJsonText(text);
    } catch (const AppException&) {
    }
    try {
        payloadCodec.decode(text);
    } catch (const AppException&) {
    }
    try {
        dataCodec.decrypt(text);
    } catch (const AppException&) {
    }
    try {
        dataCodec.decryptExport(text);
    } catch (const AppException&) {
    }
    // Deflate expands up to about a thousandfold, so a small cap is reached from short inputs.
    constexpr qsizetype kCap = 64 * 1024;
    try {
        if (gzipDecompress(fuzz::inputBytes(data, size), kCap).size() > kCap) {
            fuzz::fail("gzipDecompress gave more than its cap");
        }
    } catch (const AppException&) {
    }
    try {
        payloadCodec.decodeJsonText(text, kCap);
    } catch (const AppException&) {
    }
    return 0;
}
