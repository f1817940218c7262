// Links the kit's, the shell's, the router's, the start-up pages', the chapter menu's, the word
// pictures' and the wrong-words pages' QML modules into the test programs.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Router)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Startup)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationChapterMenu)
CORVANTA_IMPORT_QML_MODULE(Corvanta_SecureImage)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationImages)
CORVANTA_IMPORT_QML_MODULE(Corvanta_WrongWords)
