// The bare loop as a program of its own: opens its window, draws one frame of 200 lit cubes and
// a text line, says so and exits. The launch benchmark times it against the game.
#include "bench/render/BareLoop.h"

#include <cstdio>

int main() {
    bench::BareLoop loop;
    if (!loop.Open(1280, 720, 200, "Line 0 of what the well keeper says about the rope and the bucket")) {
        std::fprintf(stderr, "bare loop: no GL window\n");
        return 1;
    }
    loop.Frame();
    loop.Finish();
    std::fprintf(stderr, "bare loop: first frame shown\n");
    return 0;
}
