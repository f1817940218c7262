import Tessera

// A tab of the statistics panel, in a document of its own: a component inside the panel's
// document keeps, after each creation, Qt's creation state sized for the whole panel.
PMenuNode {}
