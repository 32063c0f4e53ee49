#pragma once

#include <string>

// The stored values of a long game at stage 10: the tutorial over, the tenth monster not yet made,
// every row built to 30 bases, morale rising and a large attack power. Saved through DataManager
// into the store under the writable path.
void saveStage10Game();

// The same game as the desktop host finds it on a returning player's machine, the opening story
// seen: saved into the store under `dir`, which is then closed (every singleton ends) so that a
// host opens it alone.
void saveStage10Store(const std::string& dir);
