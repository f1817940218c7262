import QtQuick

// Loaded by the engine while the module's library opens, so that Qt Quick's import (its types'
// registration) runs on the QML loader's thread meanwhile. Never created.
QtObject {}
