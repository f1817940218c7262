// Links the kit's, the shell's, the router's and the dictation QML modules into the test program.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(TesseraPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_ShellPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_RouterPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_CorpusPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationPlugin)
