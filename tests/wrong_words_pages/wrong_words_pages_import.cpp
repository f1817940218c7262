// Links the kit's, the shell's, the router's, the start-up pages', the chapter menu's and the
// wrong-words pages' QML modules into the test programs.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(TesseraPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_ShellPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_RouterPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_StartupPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationChapterMenuPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_WrongWordsPlugin)
