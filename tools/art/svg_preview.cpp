// Rasterises SVGs the way the game does, so art can be checked by eye.
//   svg_preview OUT.png [--scale S] A.svg [B.svg ...]
// Later files are drawn over earlier ones (handy for checking layer stacks);
// all are sized from the first file's natural size times S (default 1).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/sdl/sdl_handles.h"

namespace {

using Surface = plat::sdl::SurfacePtr;
using Rw = plat::sdl::RwPtr;

Surface load_svg(const std::string& path, int w, int h) {
    Rw rw(SDL_RWFromFile(path.c_str(), "rb"));
    if (!rw) return nullptr;
    return Surface(IMG_LoadSizedSVG_RW(rw.get(), w, h));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: svg_preview OUT.png [--scale S] A.svg [B.svg ...]\n");
        return 2;
    }
    std::string out = argv[1];
    double scale = 1.0;
    std::vector<std::string> inputs;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--scale" && i + 1 < argc) {
            scale = std::atof(argv[++i]);
        } else {
            inputs.push_back(a);
        }
    }
    if (inputs.empty() || scale <= 0) return 2;

    // The natural size comes from a plain load of the first file.
    Surface first(IMG_Load(inputs[0].c_str()));
    if (!first) {
        std::fprintf(stderr, "cannot load %s: %s\n", inputs[0].c_str(), IMG_GetError());
        return 1;
    }
    int w = static_cast<int>(first->w * scale + 0.5);
    int h = static_cast<int>(first->h * scale + 0.5);
    Surface canvas(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!canvas) return 1;
    SDL_FillRect(canvas.get(), nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
    SDL_SetSurfaceBlendMode(canvas.get(), SDL_BLENDMODE_NONE);
    bool base = true;
    for (const auto& in : inputs) {
        Surface layer = load_svg(in, w, h);
        if (!layer) {
            std::fprintf(stderr, "cannot load %s: %s\n", in.c_str(), IMG_GetError());
            return 1;
        }
        // The first layer is copied as is so transparent art stays transparent.
        SDL_SetSurfaceBlendMode(layer.get(), base ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(layer.get(), nullptr, canvas.get(), nullptr);
        base = false;
    }
    if (IMG_SavePNG(canvas.get(), out.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), IMG_GetError());
        return 1;
    }
    return 0;
}
