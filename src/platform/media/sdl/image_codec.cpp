/*
 * Encodes and decodes pictures in memory, PNG through SDL_image and JPEG through libjpeg. Decoding
 * goes by signature, and the declared size is checked against the caps before pixel memory is
 * allocated; encoding first checks that the pixels match the size. Library failures all leave as
 * CodecError: SDL's from return values, libjpeg's through a longjmp back to the function that
 * called setjmp. Handles and heap-held states release the libraries' memory on every way out.
 */
#include "platform/media/image_codec.h"

#include <SDL.h>
#include <SDL_image.h>

// jpeglib.h expects size_t and FILE to be declared first.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <jpeglib.h>

#include "platform/base/sdl/sdl_handles.h"

namespace plat {
namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool isPng(const uint8_t* bytes, size_t size) {
  // Short data fails the length test before memcmp could read past it.
  return size >= sizeof kPngSignature && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0;
}
bool isJpeg(const uint8_t* bytes, size_t size) {
  return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Width and height sit in the IHDR chunk right after the signature.
PictureSize pngSize(const uint8_t* bytes, size_t size) {
  // The signature takes 8 bytes and the IHDR chunk 25, so every fixed offset read below is within
  // 33 bytes.
  if (size < 33) throw CodecError("PNG data is truncated");
  if (std::memcmp(bytes + 12, "IHDR", 4) != 0) throw CodecError("PNG data does not start with its header");
  auto be32 = [&](size_t at) {
    // Big-endian, as PNG stores its numbers: 0, 0, 2, 128 is 640.
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
           uint32_t{bytes[at + 3]};
  };
  checkPictureSize(be32(16), be32(20));
  // libpng trusts each chunk's length and would read (and checksum) up to
  // 2 GB past the end of a small file; every chunk must fit in the data.
  size_t at = 8;
  for (;;) {
    // Each chunk needs 12 bytes besides its data. As at never passes size, the unsigned
    // subtraction cannot wrap.
    if (size - at < 12) throw CodecError("PNG data is truncated at byte " + std::to_string(at));
    const uint32_t length = be32(at);
    if (length > size - at - 12) throw CodecError("PNG chunk at byte " + std::to_string(at) + " runs past the end");
    const bool end = std::memcmp(bytes + at + 4, "IEND", 4) == 0;
    at += 12 + static_cast<size_t>(length);
    // Bytes after IEND are ignored; data that ends without an IEND is refused as truncated.
    if (end) break;
  }
  return {be32(16), be32(20)};
}

// The encoders index rows by width and height alone, so a pixel vector of another length would
// have them read past its end. The signs are tested before the casts, which would turn -1 into a
// huge number.
void checkPicture(const Picture& p) {
  if (p.width <= 0 || p.height <= 0) throw CodecError("cannot encode an empty picture");
  checkPictureSize(static_cast<uint64_t>(p.width), static_cast<uint64_t>(p.height));
  if (p.rgb.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3)
    throw CodecError("picture data does not match its size");
}

// An SDL_RWops that appends to a growing byte vector.
struct VectorSink {
  std::vector<uint8_t> bytes;
  // Where the next read or write happens; a seek may put it past the end of bytes.
  size_t pos = 0;
};

VectorSink& sinkOf(SDL_RWops* rw) { return *static_cast<VectorSink*>(rw->hidden.unknown.data1); }

// The stream keeps a pointer to the sink without owning it, so the sink must outlive the stream
// and stay at the same address.
sdl::RwPtr makeSink(VectorSink& sink) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) throw CodecError(std::string("out of memory: ") + SDL_GetError());
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &sink;
  rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(sinkOf(r).bytes.size()); };
  rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
    VectorSink& s = sinkOf(r);
    // An offset counts from the start, from the current position or, for any other whence, from
    // the end.
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.pos)
                                                                          : static_cast<Sint64>(s.bytes.size());
    // SDL_SetError returns -1, which is how a seek reports failure.
    if (base + offset < 0) return SDL_SetError("seek before the start");
    s.pos = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(s.pos);
  };
  rw->read = [](SDL_RWops* r, void* dst, size_t size, size_t num) -> size_t {
    VectorSink& s = sinkOf(r);
    if (size == 0 || s.pos >= s.bytes.size()) return 0;
    // Only whole items are read: with 10 bytes left and items of 4, two are copied and the last 2
    // bytes stay unread.
    const size_t n = std::min(num, (s.bytes.size() - s.pos) / size);
    std::memcpy(dst, s.bytes.data() + s.pos, n * size);
    s.pos += n * size;
    return n;
  };
  rw->write = [](SDL_RWops* r, const void* src, size_t size, size_t num) -> size_t {
    VectorSink& s = sinkOf(r);
    const size_t n = size * num;
    // Writing inside the existing bytes overwrites them; writing beyond the end grows the vector
    // and fills any gap with zeros. A 4-byte write at position 10 of an empty sink leaves 14
    // bytes.
    if (s.pos + n > s.bytes.size()) s.bytes.resize(s.pos + n);
    std::memcpy(s.bytes.data() + s.pos, src, n);
    s.pos += n;
    return num;
  };
  rw->close = [](SDL_RWops* r) -> int {
    // Frees only the stream; the bytes remain with the sink for the caller to take.
    SDL_FreeRW(r);
    return 0;
  };
  return sdl::RwPtr(rw);
}

Picture decodePng(const std::vector<uint8_t>& bytes) {
  // Called for its checks alone: a bad size or chunk chain throws here, before libpng sees the
  // data.
  pngSize(bytes.data(), bytes.size());
  // The stream reads straight from the caller's bytes, which must stay unchanged until loading is
  // done.
  sdl::RwPtr rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
  if (!rw) throw CodecError(std::string("cannot read PNG data: ") + SDL_GetError());
  sdl::SurfacePtr loaded(IMG_LoadPNG_RW(rw.get()));
  if (!loaded) throw CodecError(std::string("undecodable PNG: ") + IMG_GetError());
  // A PNG may be palettised, grey or have alpha; converting gives three bytes per pixel in R, G, B
  // order, and alpha is dropped.
  sdl::SurfacePtr rgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0));
  if (!rgb) throw CodecError(std::string("cannot convert PNG pixels: ") + SDL_GetError());
  Picture p;
  p.width = rgb->w;
  p.height = rgb->h;
  const size_t row = static_cast<size_t>(p.width) * 3;
  p.rgb.resize(row * static_cast<size_t>(p.height));
  // Copied row by row because SDL may pad rows: at width 5 a row holds 15 bytes while the pitch
  // may be 16.
  for (int y = 0; y < p.height; ++y)
    std::memcpy(p.rgb.data() + row * static_cast<size_t>(y), static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch,
                row);
  return p;
}

// libjpeg reports errors through a callback that must not return; we jump
// back to the caller and turn the message into a CodecError. Warnings count
// as errors too: libjpeg only warns about a truncated stream and fills the
// rest with grey.
struct JpegErrors {
  // Must stay the first member: jpegFail gets only a pointer to it and casts that back to the
  // whole struct.
  jpeg_error_mgr mgr{};
  // Filled by setjmp in each function that calls libjpeg, before its first libjpeg call.
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void jpegFail(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
  e->mgr.format_message(cinfo, e->message);
  // Libjpeg's own C frames are skipped here. Throwing through them instead would not be
  // dependable, as C code need not support unwinding.
  std::longjmp(e->jump, 1);
}

void jpegMessage(j_common_ptr cinfo, int level) {
  // Libjpeg uses -1 for warnings and 0 or more for trace messages, which are ignored.
  if (level < 0) jpegFail(cinfo);
}

jpeg_error_mgr* installErrors(JpegErrors& e) {
  // Fills in the defaults, so the two callbacks must be replaced after it.
  jpeg_std_error(&e.mgr);
  e.mgr.error_exit = jpegFail;
  e.mgr.emit_message = jpegMessage;
  return &e.mgr;
}

// Everything that changes between setjmp and a longjmp lives on the heap,
// reached through pointers that do not change, so nothing is clobbered.
struct JpegDecodeState {
  jpeg_decompress_struct cinfo{};
  JpegErrors errors;
  Picture picture;
  // Also right when creation failed early: the struct starts zeroed, and libjpeg skips a memory
  // manager that was never set up.
  ~JpegDecodeState() { jpeg_destroy_decompress(&cinfo); }
};

// Call after setjmp on the state's jump buffer.
PictureSize readJpegHeader(JpegDecodeState& state, const uint8_t* bytes, size_t size) {
  jpeg_decompress_struct* const cinfo = &state.cinfo;
  // Keeps the err pointer set by the caller, which must be in place by now because creation itself
  // can fail.
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, bytes, static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);
  // This throws an ordinary exception, not a jump, and the caller's unique_ptr frees the state.
  checkPictureSize(cinfo->image_width, cinfo->image_height);
  return {cinfo->image_width, cinfo->image_height};
}

PictureSize jpegSize(const uint8_t* bytes, size_t size) {
  const auto state = std::make_unique<JpegDecodeState>();
  state->cinfo.err = installErrors(state->errors);
  // Reached a second time when libjpeg fails. The message is copied into the exception before the
  // state that holds it is destroyed.
  if (setjmp(state->errors.jump)) throw CodecError(std::string("undecodable JPEG: ") + state->errors.message);
  return readJpegHeader(*state, bytes, size);
}

Picture decodeJpeg(const std::vector<uint8_t>& bytes) {
  const auto state = std::make_unique<JpegDecodeState>();
  jpeg_decompress_struct* const cinfo = &state->cinfo;
  cinfo->err = installErrors(state->errors);
  if (setjmp(state->errors.jump)) throw CodecError(std::string("undecodable JPEG: ") + state->errors.message);
  readJpegHeader(*state, bytes.data(), bytes.size());
  // Set after the header is read, which picks a default, and before decompression starts, which
  // fixes it. Grey pictures thus also come out with three bytes per pixel.
  cinfo->out_color_space = JCS_RGB;
  jpeg_start_decompress(cinfo);
  // The picture lives in the state, so a jump out of a half-finished decode still frees its
  // pixels.
  Picture& p = state->picture;
  p.width = static_cast<int>(cinfo->output_width);
  p.height = static_cast<int>(cinfo->output_height);
  const size_t row = static_cast<size_t>(p.width) * 3;
  p.rgb.resize(row * static_cast<size_t>(p.height));
  // Libjpeg advances output_scanline itself with each row read, which ends the loop and places the
  // next row.
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW line = p.rgb.data() + row * cinfo->output_scanline;
    jpeg_read_scanlines(cinfo, &line, 1);
  }
  jpeg_finish_decompress(cinfo);
  // The move is needed: a member, unlike a local, would otherwise be copied on return.
  return std::move(state->picture);
}

struct JpegEncodeState {
  jpeg_compress_struct cinfo{};
  JpegErrors errors;
  // Null with size 0 makes libjpeg allocate the buffer itself.
  unsigned char* out = nullptr;  // grown by libjpeg with malloc
  unsigned long outSize = 0;
  ~JpegEncodeState() {
    jpeg_destroy_compress(&cinfo);
    std::free(out);
  }
};

}  // namespace

std::vector<uint8_t> encodePng(const Picture& picture) {
  checkPicture(picture);
  // SDL only reads the pixels; the const_cast is for its C signature.
  sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgb.data()), picture.width,
                                                        picture.height, 24, picture.width * 3,
                                                        SDL_PIXELFORMAT_RGB24));
  if (!surface) throw CodecError(std::string("cannot wrap the picture: ") + SDL_GetError());
  // Declared before the stream so that it is destroyed after it.
  VectorSink sink;
  sdl::RwPtr rw = makeSink(sink);
  // The 0 tells SDL_image not to close the stream, which rw still owns.
  if (IMG_SavePNG_RW(surface.get(), rw.get(), 0) != 0)
    throw CodecError(std::string("cannot encode PNG: ") + IMG_GetError());
  return std::move(sink.bytes);
}

std::vector<uint8_t> encodeJpeg(const Picture& picture, int quality) {
  // Done before any state exists, so a refused picture costs no libjpeg setup.
  checkPicture(picture);
  const auto state = std::make_unique<JpegEncodeState>();
  jpeg_compress_struct* const cinfo = &state->cinfo;
  cinfo->err = installErrors(state->errors);
  if (setjmp(state->errors.jump)) throw CodecError(std::string("cannot encode JPEG: ") + state->errors.message);
  jpeg_create_compress(cinfo);
  jpeg_mem_dest(cinfo, &state->out, &state->outSize);
  cinfo->image_width = static_cast<JDIMENSION>(picture.width);
  cinfo->image_height = static_cast<JDIMENSION>(picture.height);
  cinfo->input_components = 3;
  cinfo->in_color_space = JCS_RGB;
  // Derives its settings from in_color_space, so that must be set first, and it would undo a
  // quality set earlier.
  jpeg_set_defaults(cinfo);
  // Out-of-range qualities are pulled in rather than refused: 0 becomes 1 and 150 becomes 100.
  jpeg_set_quality(cinfo, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(cinfo, TRUE);
  const size_t row = static_cast<size_t>(picture.width) * 3;
  while (cinfo->next_scanline < cinfo->image_height) {
    // libjpeg only reads the rows it is given.
    JSAMPROW line = const_cast<uint8_t*>(picture.rgb.data()) + row * cinfo->next_scanline;
    jpeg_write_scanlines(cinfo, &line, 1);
  }
  // Writes out the last data and sets the final out and outSize, so neither may be read before
  // this.
  jpeg_finish_compress(cinfo);
  // Copied because the state frees libjpeg's malloc buffer on return.
  return std::vector<uint8_t>(state->out, state->out + state->outSize);
}

void checkPictureSize(uint64_t w, uint64_t h) {
  if (w == 0 || h == 0) throw CodecError("picture has no pixels");
  // With both sides already within 16384 the product fits easily. 16384x4096 is exactly the pixel
  // cap and passes; 16384x4097 is refused.
  if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels)
    throw CodecError("picture too large: " + std::to_string(w) + "x" + std::to_string(h));
}

PictureSize declaredPictureSize(const uint8_t* bytes, size_t size) {
  // Tested apart so that empty input gets its own message instead of "not a PNG or JPEG".
  if (size == 0) throw CodecError("no picture data");
  if (isPng(bytes, size)) return pngSize(bytes, size);
  if (isJpeg(bytes, size)) return jpegSize(bytes, size);
  throw CodecError("not a PNG or JPEG picture");
}

Picture decodeImage(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) throw CodecError("no picture data");
  // Each decoder repeats the size check itself, so callers need not ask for the declared size
  // first.
  if (isPng(bytes.data(), bytes.size())) return decodePng(bytes);
  if (isJpeg(bytes.data(), bytes.size())) return decodeJpeg(bytes);
  throw CodecError("not a PNG or JPEG picture");
}

}  // namespace plat
