#pragma once

// What the video god asks of the battle it shows up in: the battle view implements it and hands
// it to the god's manager.
class VideoGodOwner {
public:
    // The super hero is fighting: no god shows up, and one on screen goes.
    virtual bool checkUsingSpUnit() const = 0;
    // The god comes only once the tutorial is over.
    virtual bool isTutorialFinished() const = 0;

protected:
    ~VideoGodOwner() = default;
};
