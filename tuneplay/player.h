// The melody player: plays the melody files named by its arguments, one after
// the other, and reports those it can't open.
#pragma once
#include <string>

#include "melody/melody_file.h"
#include "platform/platform.h"

namespace tuneplay {

struct Player {
  int argumentCount = 0;
  int argument = 0;           // the argument in hand, 1..argumentCount
  std::string builtName;      // "KT" + argument + ".SND", at most 255 characters
  melody::NoteRecord note{};  // the record being played
  kt::RecordReader file;
};

// Every argument in order, after kt::startPlatform; returns the exit
// status, always 0, when the last one is done.
int runPlayer(Player& p);
// Opens, plays and closes one melody file, or reports it missing.
void playArgument(Player& p, const std::string& namePart);
// Plays the open file from its first whole record to its last.
void playRecords(Player& p);

}  // namespace tuneplay
