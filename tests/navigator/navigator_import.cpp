// Links the QML modules the navigator's views import into the test program.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(TesseraPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_ShellPlugin)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationChapterMenuPlugin)
