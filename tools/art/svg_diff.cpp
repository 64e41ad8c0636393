// Rasterises two SVGs the way the game does and counts the pixels that differ.
//   svg_diff A.svg B.svg [--scale S ...] [--list]
// Both are drawn at A's natural size times each S (default 1). Prints one line
// per scale: "WxH differing N largest D", where D is the largest difference
// of a premultiplied channel (0-255) and N counts pixels differing at all.
// --list also prints "x y D" for every differing pixel. Exits 1 when a
// picture cannot be drawn.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/sdl/sdl_handles.h"

namespace {

using Surface = plat::sdl::SurfacePtr;
using Rw = plat::sdl::RwPtr;

Surface load(const std::string& path, int w, int h) {
    Rw rw(SDL_RWFromFile(path.c_str(), "rb"));
    if (!rw) return nullptr;
    Surface s(IMG_LoadSizedSVG_RW(rw.get(), w, h));
    return s ? Surface(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0)) : nullptr;
}

// A channel as it blends over what is under it.
int premultiplied(const uint8_t* p, int channel) { return channel == 3 ? p[3] : (p[channel] * p[3] + 127) / 255; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: svg_diff A.svg B.svg [--scale S ...]\n");
        return 2;
    }
    const std::string a = argv[1], b = argv[2];
    std::vector<double> scales;
    bool list = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) scales.push_back(std::atof(argv[++i]));
        else if (std::strcmp(argv[i], "--list") == 0) list = true;
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (scales.empty()) scales.push_back(1.0);
    Surface natural(IMG_Load(a.c_str()));
    if (!natural) {
        std::fprintf(stderr, "cannot load %s: %s\n", a.c_str(), IMG_GetError());
        return 1;
    }
    for (double s : scales) {
        const int w = std::max(1, static_cast<int>(std::lround(natural->w * s)));
        const int h = std::max(1, static_cast<int>(std::lround(natural->h * s)));
        Surface pa = load(a, w, h), pb = load(b, w, h);
        if (!pa || !pb) {
            std::fprintf(stderr, "cannot draw both at %dx%d: %s\n", w, h, IMG_GetError());
            return 1;
        }
        if (pa->w != pb->w || pa->h != pb->h) {
            std::fprintf(stderr, "drawn at %dx%d and %dx%d\n", pa->w, pa->h, pb->w, pb->h);
            return 1;
        }
        long differing = 0;
        int largest = 0;
        for (int y = 0; y < pa->h; ++y) {
            const auto* ra = static_cast<const uint8_t*>(pa->pixels) + static_cast<ptrdiff_t>(y) * pa->pitch;
            const auto* rb = static_cast<const uint8_t*>(pb->pixels) + static_cast<ptrdiff_t>(y) * pb->pitch;
            for (int x = 0; x < pa->w; ++x) {
                int d = 0;
                for (int c = 0; c < 4; ++c)
                    d = std::max(d, std::abs(premultiplied(ra + 4 * x, c) - premultiplied(rb + 4 * x, c)));
                if (d) ++differing;
                if (d && list) std::printf("%d %d %d\n", x, y, d);
                largest = std::max(largest, d);
            }
        }
        std::printf("%dx%d differing %ld largest %d\n", pa->w, pa->h, differing, largest);
    }
    return 0;
}
