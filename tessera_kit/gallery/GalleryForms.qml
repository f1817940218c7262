import QtQuick
import QtQuick.Layouts
import Tessera

// The text and number inputs in their main states.
Column {
    id: gallery
    objectName: "gallery-forms"
    width: parent ? parent.width : 600
    spacing: 12

    PInputText { objectName: "gallery-forms-input-text"; width: 280; placeholder: "Email"; icon: "mail" }
    PInputText { objectName: "gallery-forms-input-text-small"; width: 280; size: PSize.Small; value: "small" }
    PInputText { objectName: "gallery-forms-input-text-disabled"; width: 280; disabled: true; value: "disabled" }

    PInputGroup {
        objectName: "gallery-forms-input-group"
        width: 360
        PInputGroupAddon { text: "Code"; backgroundColor: TesseraThemeProvider.data.primaryColor }
        PInputText { placeholder: "123456"; PInputGroup.flex: 1 }
        PButton { label: "Send"; onPressed: {} }
    }

    PSearchField {
        objectName: "gallery-forms-search"
        width: 280
        height: 40
        radius: 16
        showShadow: true
        highlightOnFocus: true
        placeholder: "Search words"
        onChanged: text => {}
        onClear: {}
    }
    PSearchField { objectName: "gallery-forms-search-preview"; width: 280; height: 36; placeholder: "Search" }

    PInputNumber { objectName: "gallery-forms-number"; width: 120; value: 5; min: 1; max: 100; onChanged: number => value = Math.round(number) }
    PInputNumber {
        objectName: "gallery-forms-stepper"
        width: 360
        value: 3
        min: 1
        max: 100
        label: "Repeats"
        suffix: "x"
        stepperKey: "gallery-forms-stepper-pill"
        onChanged: number => value = Math.round(number)
    }

    PAutoComplete {
        objectName: "gallery-forms-auto-complete"
        width: 280
        suggestions: ["100%", "90%", "80%", "70%", "60%", "50%"]
        itemLabel: v => v
        placeholder: "80%"
    }
    PInputGroup {
        objectName: "gallery-forms-auto-complete-group"
        width: 360
        PInputGroupAddon { text: "Tags"; backgroundColor: TesseraThemeProvider.data.primaryColor }
        PAutoComplete {
            PInputGroup.flex: 1
            multiple: true
            values: ["a"]
            suggestions: ["a", "b", "c"]
            itemLabel: v => v
            placeholder: "Add a tag"
        }
    }
}
