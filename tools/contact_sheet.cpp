// contact_sheet: every wardrobe item on its character, in one PNG grid.
//
//   contact_sheet --art assets/art --out /tmp/sheet.png [--scale 0.375] [--only hair,eyes]
//
// Reads the wardrobe, <art>/wardrobe.json, and each character's manifest.json
// beside its art. Each row is one category; each cell shows the character in
// its default outfit with one item of that row applied, stacked in the
// wardrobe's layer order together with the item's companions (back hair, lower
// dress part). In rows whose items have closed eyes every open-eyes cell is
// followed by its closed-eyes cell. The row
// legend goes to stdout; --only keeps just the named categories' rows; missing files are listed on stderr and make the exit
// status 1 (the sheet is still written, with those layers left out).

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/base/sdl/sdl_handles.h"

namespace {

using Surface = plat::sdl::SurfacePtr;
using Rw = plat::sdl::RwPtr;

// Scope guard for SDL. main declares it before the Rasteriser and the sheet, so destruction in
// reverse order frees their surfaces before SDL_Quit runs. Copying is deleted because a copy would
// call SDL_Quit a second time.
struct SdlSession {
    SdlSession() { SDL_Init(0); }
    ~SdlSession() { SDL_Quit(); }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

// Items are numbered 0 to count - 1, and that number is also the file name, as in hair/0.svg.
struct Category {
    std::string name;
    int count = 0;
};

using Outfit = std::map<std::string, int>;

// A layer drawn only with some items of its category, or with every one.
struct Companion {
    std::string category;
    bool closed_eyes = false;  // shown in the blink cells only
    std::set<int> items;       // the items that drew one
};

struct Character {
    std::string dir;
    int width = 0;
    int height = 0;
    std::vector<Category> categories;
    std::string piece;  // drawn apart, down-right of the body
    Outfit defaults;
    std::vector<std::string> layers;  // lowest first: a category, a companion or a picture file
    std::map<std::string, Companion> companions;           // by folder
    std::map<std::string, std::vector<std::string>> hides;  // the categories an item takes off
    std::map<std::string, SDL_Rect> trim;  // by layer: the box of the canvas its pictures are cut to
};

bool is_picture(const std::string& layer) {
    return layer.size() > 4 && layer.compare(layer.size() - 4, 4, ".svg") == 0;
}

Character read_character(const std::string& art, const nlohmann::json& who) {
    Character c;
    c.dir = art + "/" + who.at("name").get<std::string>();
    std::ifstream in(c.dir + "/manifest.json");
    nlohmann::json drawn = nlohmann::json::parse(in);
    c.width = drawn.at("canvas").at(0).get<int>();
    c.height = drawn.at("canvas").at(1).get<int>();
    if (drawn.contains("piece")) c.piece = drawn.at("piece").get<std::string>();
    const nlohmann::json trim = drawn.value("trim", nlohmann::json::object());
    for (const auto& [layer, box] : trim.items()) {
        c.trim[layer] = {box.at(0).get<int>(), box.at(1).get<int>(), box.at(2).get<int>(), box.at(3).get<int>()};
    }
    for (const auto& layer : who.at("layers")) c.layers.push_back(layer.at("shows").get<std::string>());
    for (const auto& cat : who.at("categories")) {
        const auto name = cat.at("name").get<std::string>();
        c.categories.push_back({name, cat.at("count").get<int>()});
        if (cat.contains("default")) c.defaults[name] = cat.at("default").get<int>();
        if (cat.contains("hides")) c.hides[name] = cat.at("hides").get<std::vector<std::string>>();
        const nlohmann::json companions = cat.value("companions", nlohmann::json::object());
        for (const auto& [kind, at] : companions.items()) {
            const auto folder = at.get<std::string>();
            Companion& m = c.companions[folder];
            m.category = name;
            m.closed_eyes = kind == "closedEyes";
            if (m.closed_eyes) {
                for (int i = 0; i < c.categories.back().count; ++i) m.items.insert(i);
            } else if (drawn.contains(folder)) {
                m.items = drawn.at(folder).get<std::set<int>>();
            }
        }
    }
    return c;
}

Outfit with_item(const Character& c, const std::string& cat, int item) {
    Outfit o = c.defaults;
    o[cat] = item;
    if (auto it = c.hides.find(cat); it != c.hides.end()) {
        for (const auto& other : it->second) o.erase(other);
    }
    return o;
}

bool has_closed_eyes(const Character& c, const std::string& cat) {
    return std::any_of(c.companions.begin(), c.companions.end(),
                       [&](const auto& m) { return m.second.category == cat && m.second.closed_eyes; });
}

// Files of one cell, lowest first.
std::vector<std::string> cell_files(const Character& c, const Outfit& o, bool closed) {
    auto item = [&](const std::string& cat) {
        auto it = o.find(cat);
        return it == o.end() ? -1 : it->second;
    };
    std::vector<std::string> files;
    for (const auto& layer : c.layers) {
        if (is_picture(layer)) {
            files.push_back(layer);
        } else if (auto m = c.companions.find(layer); m != c.companions.end()) {
            int i = item(m->second.category);
            if (m->second.items.count(i) && (closed || !m->second.closed_eyes)) {
                files.push_back(layer + "/" + std::to_string(i) + ".svg");
            }
        } else if (int i = item(layer); i >= 0) {
            files.push_back(layer + "/" + std::to_string(i) + ".svg");
        }
    }
    return files;
}

// Owns the surfaces it hands out. Pointers from get stay valid as long as this object lives, and
// callers must not free them.
class Rasteriser {
public:
    // A file rasterised at w x h, or null (reported once) when it is missing.
    SDL_Surface* get(const std::string& path, int w, int h) {
        // The size is part of the key because the same path may be asked for at different sizes.
        std::string key = path + "@" + std::to_string(w) + "x" + std::to_string(h);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second.get();
        Surface s;
        // rw closes the file at the end of this if, after the SVG has been read; the loader does
        // not close it.
        if (Rw rw(SDL_RWFromFile(path.c_str(), "rb")); rw) {
            s.reset(IMG_LoadSizedSVG_RW(rw.get(), w, h));
        }
        if (!s && missing_.insert(path).second) {
            std::fprintf(stderr, "missing or unreadable: %s\n", path.c_str());
        }
        // Failures are cached too, as null, so a missing file used in many cells is opened only
        // once per size.
        return cache_.emplace(key, std::move(s)).first->second.get();
    }
    // Natural pixel size of an SVG, {0, 0} when it cannot be read.
    SDL_Point natural_size(const std::string& path) {
        Surface s(IMG_Load(path.c_str()));
        if (!s) {
            // Recording the path here keeps a later get on the same file from reporting it again,
            // and still makes all_found false.
            missing_.insert(path);
            std::fprintf(stderr, "missing or unreadable: %s\n", path.c_str());
            return {0, 0};
        }
        return {s->w, s->h};
    }
    bool all_found() const { return missing_.empty(); }

private:
    std::map<std::string, Surface> cache_;
    std::set<std::string> missing_;
};

// Paths relative to the character's directory, lowest layer first; drawing adds the directory.
struct Cell {
    std::vector<std::string> files;
};

// who points into main's vector of characters, so that vector must not grow or move once rows
// exist.
struct Row {
    const Character* who = nullptr;
    std::string label;
    std::vector<Cell> cells;
};

constexpr int kGap = 8;

// Alpha is fixed at 255, so the filled area is opaque.
void fill(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Rect rc{x, y, w, h};
    SDL_FillRect(s, &rc, SDL_MapRGBA(s->format, r, g, b, 255));
}

void blit(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    // A null source is a file that could not be loaded; skipping it leaves the rest of the cell
    // intact.
    if (!src) return;
    // A local rectangle is needed because SDL writes the clipped area back into it. Only its
    // position affects the blit.
    SDL_Rect at{x, y, src->w, src->h};
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(src, nullptr, dst, &at);
}

int usage() {
    std::fprintf(stderr,
                 "usage: contact_sheet --art DIR --out FILE.png [--scale S] [--only A,B]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string art;
    std::string out;
    double scale = 0.375;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        if (a == "--art") {
            art = argv[++i];
        } else if (a == "--out") {
            out = argv[++i];
        } else if (a == "--scale") {
            scale = std::atof(argv[++i]);
        } else if (a == "--only") {
            std::string list = argv[++i];
            for (size_t at = 0; at <= list.size();) {
                size_t comma = std::min(list.find(',', at), list.size());
                only.insert(list.substr(at, comma - at));
                at = comma + 1;
            }
        } else {
            return usage();
        }
    }
    if (art.empty() || out.empty() || scale <= 0) return usage();

    SdlSession sdl;
    std::vector<Character> people;
    try {
        std::ifstream in(art + "/wardrobe.json");
        const nlohmann::json wardrobe = nlohmann::json::parse(in);
        for (const auto& who : wardrobe.at("characters")) {
            people.push_back(read_character(art, who));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot read manifest: %s\n", e.what());
        return 1;
    }

    std::vector<Row> rows;
    for (const auto& who : people) {
        for (const auto& cat : who.categories) {
            if (!only.empty() && !only.count(cat.name)) continue;
            Row row{&who, who.dir + " " + cat.name, {}};
            for (int i = 0; i < cat.count; ++i) {
                Outfit o = with_item(who, cat.name, i);
                row.cells.push_back({cell_files(who, o, false)});
                if (has_closed_eyes(who, cat.name)) row.cells.push_back({cell_files(who, o, true)});
            }
            rows.push_back(std::move(row));
        }
    }

    Rasteriser raster;
    struct Geometry {
        int body_w, body_h, piece_w, piece_h;
    };
    std::map<const Character*, Geometry> geo;
    for (const auto& who : people) {
        Geometry g{static_cast<int>(who.width * scale + 0.5),
                   static_cast<int>(who.height * scale + 0.5), 0, 0};
        if (!who.piece.empty()) {
            SDL_Point p = raster.natural_size(who.dir + "/" + who.piece);
            g.piece_w = static_cast<int>(p.x * scale + 0.5);
            g.piece_h = static_cast<int>(p.y * scale + 0.5);
        }
        geo[&who] = g;
    }

    int sheet_w = 0;
    int sheet_h = kGap;
    for (const auto& row : rows) {
        const Geometry& g = geo[row.who];
        int cell_w = g.body_w + g.piece_w;
        sheet_w = std::max(sheet_w, kGap + static_cast<int>(row.cells.size()) * (cell_w + kGap));
        sheet_h += g.body_h + kGap;
    }
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, sheet_w, sheet_h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) {
        std::fprintf(stderr, "cannot make a %dx%d sheet: %s\n", sheet_w, sheet_h, SDL_GetError());
        return 1;
    }
    fill(sheet.get(), 0, 0, sheet_w, sheet_h, 236, 226, 232);

    int y = kGap;
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const Geometry& g = geo[row.who];
        std::printf("row %zu: %s (%zu cells)\n", r, row.label.c_str(), row.cells.size());
        int x = kGap;
        for (const auto& cell : row.cells) {
            int cell_w = g.body_w + g.piece_w;
            // Alternating card tints keep neighbouring rows apart.
            if (r % 2) {
                fill(sheet.get(), x, y, cell_w, g.body_h, 255, 250, 244);
            } else {
                fill(sheet.get(), x, y, cell_w, g.body_h, 246, 240, 255);
            }
            for (const auto& f : cell.files) {
                // A layer is cut to its box of the canvas: drawn there, at the sheet's scale.
                const auto slash = f.find('/');
                const auto layer = slash == std::string::npos ? f.substr(0, f.size() - 4) : f.substr(0, slash);
                const auto t = row.who->trim.find(layer);
                SDL_Rect box = t == row.who->trim.end() ? SDL_Rect{0, 0, row.who->width, row.who->height} : t->second;
                auto px = [&](int v) { return static_cast<int>(v * scale + 0.5); };
                blit(raster.get(row.who->dir + "/" + f, px(box.w), px(box.h)), sheet.get(), x + px(box.x),
                     y + px(box.y));
            }
            if (!row.who->piece.empty()) {
                blit(raster.get(row.who->dir + "/" + row.who->piece, g.piece_w, g.piece_h),
                     sheet.get(), x + g.body_w, y + g.body_h - g.piece_h);
            }
            x += cell_w + kGap;
        }
        y += g.body_h + kGap;
    }

    if (IMG_SavePNG(sheet.get(), out.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), IMG_GetError());
        return 1;
    }
    return raster.all_found() ? 0 : 1;
}
