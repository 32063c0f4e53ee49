#pragma once

#include <string>

// A network banner that the Java part draws over the game. Its recorded state, visible, changes
// only through calls with record true; calls with false hide or restore it around a popup and leave
// the record alone, so hide(false) then show(false) brings back exactly what was shown.
class AdsBanner {
public:
    virtual void show(bool record);
    virtual void hide(bool record);

    void setVisible(bool value) { visible = value; }
    bool isVisible() const { return visible; }
    void setId(int value) { id = value; }
    int getId() const { return id; }

    virtual ~AdsBanner() = default;

protected:
    bool visible = false;
    int id = -1;
};

// The eight floats of a banner's place, passed to the Java part as they are: x, y, width, height,
// screen width, screen height, GL width, GL height.
struct BannerGeometry {
    float x, y, width, height, screenWidth, screenHeight, glWidth, glHeight;
};

// Shown by show(true), or by show(false) while recorded visible.
class AdsBannerAdmob : public AdsBanner {
public:
    AdsBannerAdmob(int id, const std::string& unitId, const BannerGeometry& place, bool flag);
    void show(bool record) override;
    void hide(bool record) override;
};

class AdsBannerAdGeneration : public AdsBanner {
public:
    AdsBannerAdGeneration(int id, const std::string& unitId, const BannerGeometry& place, bool flag);
    void show(bool record) override;
    void hide(bool record) override;
};

// Shown by any show call, whatever it has recorded.
class AdsBannerAdstir : public AdsBanner {
public:
    AdsBannerAdstir(int id, const BannerGeometry& place, const std::string& position);
    void show(bool record) override;
    void hide(bool record) override;
    // The decimal integer the text starts with, or -1 when it starts with none.
    static int stoi(const std::string& text);
};
