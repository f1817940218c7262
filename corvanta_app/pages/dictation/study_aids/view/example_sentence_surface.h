#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

#include "models/word_data.h"

namespace corvanta {

class DictationPageSettingsController;
class DictationSessionController;
class ExampleSentenceController;

// What every place that shows an example sentence does with the page's example controller: its
// action menu, running an action, the sentence player and closing it. A place is named by its
// surface key.

// The session of a study or surface controller's "session" property, or the object itself.
DictationSessionController* exampleSessionOf(QObject* sessionOrController);
ExampleSentenceController* exampleControllerOf(DictationSessionController* session);
DictationPageSettingsController* examplePageSettingsOf(DictationSessionController* session);

// [{name, label, icon}] for speak, favourite and translate.
QVariantList exampleSentenceMenuItems(ExampleSentenceController& examples,
                                      const ExampleSentence& sentence, const QString& surfaceKey);
// Runs an action on the whole sentence or on a selected piece of it.
void runExampleSentenceAction(ExampleSentenceController& examples, const ExampleSentence& sentence,
                              const QString& surfaceKey, const QString& action, const QString& text,
                              bool selection);
// Stops the sentence audio and closes the player when it belongs to this place.
void closeExampleSentenceAudio(ExampleSentenceController& examples,
                               DictationSessionController* session, const QString& surfaceKey);
// The controller of the player that speaks this place's audio text.
QObject* createExampleSentenceAudioPlayer(ExampleSentenceController& examples,
                                          const QString& audioText, std::function<void()> closed,
                                          QObject* parent);

}  // namespace corvanta
