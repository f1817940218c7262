/*
 * Hands out one recognizer object per process, built on the first call.
 */
#include "speech_recognition_plugin.h"

namespace corvanta {

CorvantaSpeechRecognitionPlugin& CorvantaSpeechRecognitionPlugin::shared() {
    static CorvantaSpeechRecognitionPlugin instance;
    return instance;
}

}  // namespace corvanta
