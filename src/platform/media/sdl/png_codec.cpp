// PNG through SDL_image.
#include "platform/media/image_codec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/sdl/sdl_handles.h"
#include "platform/media/picture_size.h"

namespace plat {
namespace {

// An SDL_RWops that appends to a growing byte vector.
struct VectorSink {
  std::vector<uint8_t> bytes;
  size_t pos = 0;
};

// The cast is unchecked: it holds only for streams from makeSink, which puts the sink's address in
// data1.
VectorSink& sinkOf(SDL_RWops* rw) { return *static_cast<VectorSink*>(rw->hidden.unknown.data1); }

// The stream keeps just the address of `sink`, so the sink must outlive every call on it. The
// lambdas capture nothing, which is what lets them convert to SDL's C callbacks; they find their
// state through sinkOf.
sdl::RwPtr makeSink(VectorSink& sink) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) throw CodecError(std::string("out of memory: ") + SDL_GetError());
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &sink;
  rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(sinkOf(r).bytes.size()); };
  rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
    VectorSink& s = sinkOf(r);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.pos)
                                                                          : static_cast<Sint64>(s.bytes.size());
    // SDL_SetError returns -1, the failure result of a seek. A position past the end is accepted
    // and changes no bytes until something is written there.
    if (base + offset < 0) return SDL_SetError("seek before the start");
    s.pos = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(s.pos);
  };
  rw->read = [](SDL_RWops* r, void* dst, size_t size, size_t num) -> size_t {
    VectorSink& s = sinkOf(r);
    if (size == 0 || s.pos >= s.bytes.size()) return 0;
    // Whole items only: with 7 bytes left and items of 4, one is read and pos moves by 4.
    const size_t n = std::min(num, (s.bytes.size() - s.pos) / size);
    std::memcpy(dst, s.bytes.data() + s.pos, n * size);
    s.pos += n * size;
    return n;
  };
  rw->write = [](SDL_RWops* r, const void* src, size_t size, size_t num) -> size_t {
    VectorSink& s = sinkOf(r);
    const size_t n = size * num;
    // Writing inside the data overwrites it; writing past the end grows it, with zeros in the gap.
    // At size 10 and pos 12, 4 bytes make the size 16 and bytes 10 and 11 zero.
    if (s.pos + n > s.bytes.size()) s.bytes.resize(s.pos + n);
    std::memcpy(s.bytes.data() + s.pos, src, n);
    s.pos += n;
    return num;
  };
  // Frees the stream alone. The bytes stay with the sink, so they can still be taken after
  // closing.
  rw->close = [](SDL_RWops* r) -> int {
    SDL_FreeRW(r);
    return 0;
  };
  return sdl::RwPtr(rw);
}

}  // namespace

Picture decodePng(const std::vector<uint8_t>& bytes) {
  pngSize(bytes.data(), bytes.size());
  sdl::RwPtr rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
  if (!rw) throw CodecError(std::string("cannot read PNG data: ") + SDL_GetError());
  sdl::SurfacePtr loaded(IMG_LoadPNG_RW(rw.get()));
  if (!loaded) throw CodecError(std::string("undecodable PNG: ") + IMG_GetError());
  // Palette, grey and alpha images all end up as 3 bytes a pixel here; RGB24 has no room for
  // alpha, so transparency is lost.
  sdl::SurfacePtr rgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0));
  if (!rgb) throw CodecError(std::string("cannot convert PNG pixels: ") + SDL_GetError());
  Picture p;
  p.width = rgb->w;
  p.height = rgb->h;
  const size_t row = static_cast<size_t>(p.width) * 3;
  p.rgb.resize(row * static_cast<size_t>(p.height));
  // The surface's rows may be padded to pitch bytes while the picture's are packed, so one copy of
  // the whole block would shift every row after the first.
  for (int y = 0; y < p.height; ++y)
    std::memcpy(p.rgb.data() + row * static_cast<size_t>(y), static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch,
                row);
  return p;
}

std::vector<uint8_t> encodePng(const Picture& picture) {
  checkPictureToEncode(picture);
  // SDL only reads the pixels; the const_cast is for its C signature.
  sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgb.data()), picture.width,
                                                        picture.height, 24, picture.width * 3,
                                                        SDL_PIXELFORMAT_RGB24));
  if (!surface) throw CodecError(std::string("cannot wrap the picture: ") + SDL_GetError());
  // Declared before the stream that points at it, so it is destroyed after it.
  VectorSink sink;
  sdl::RwPtr rw = makeSink(sink);
  // The 0 tells SDL_image to leave the stream open: `rw` owns it, and closing it here as well
  // would free it twice.
  if (IMG_SavePNG_RW(surface.get(), rw.get(), 0) != 0)
    throw CodecError(std::string("cannot encode PNG: ") + IMG_GetError());
  return std::move(sink.bytes);
}

}  // namespace plat
