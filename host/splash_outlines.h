#pragma once

namespace corvanta::host {

// One of the splash's texts as its font drew it at the reference size: the outline as path
// verbs ('M' move, 'L' line, 'C' cubic, which takes three points) over x, y pairs with the
// baseline at y = 0, and the line metrics the layout measures with.
struct SplashOutline {
    const char* verbs;
    const short* points;
    int pointCount;
    int advance;
    int ascent;
    int descent;
};

struct SplashOutlineSet {
    int referenceSize;
    SplashOutline firstHalf;
    SplashOutline secondHalf;
    SplashOutline chineseName;
};

const SplashOutlineSet& splashOutlines();

}  // namespace corvanta::host
