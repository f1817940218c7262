#pragma once

namespace corvanta {

inline constexpr char kSpeechRecognitionPluginName[] = "CorvantaSpeechRecognitionPlugin";

// The operating system's live speech recognizer. This platform has none: it is never
// available, and nothing ever initialises or starts it.
class CorvantaSpeechRecognitionPlugin {
public:
    static CorvantaSpeechRecognitionPlugin& shared();

    bool isAvailable() const { return false; }

private:
    CorvantaSpeechRecognitionPlugin() = default;
};

}  // namespace corvanta
