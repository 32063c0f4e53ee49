#pragma once

// The stored values of a long game at stage 10: the tutorial over, the tenth monster not yet made,
// every row built to 30 bases, morale rising and a large attack power. Saved through DataManager
// into the store under the writable path.
void saveStage10Game();
