// Links the kit's, the shell's and the corpus QML modules into the test program.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(TesseraPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_ShellPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_CorpusPlugin)
