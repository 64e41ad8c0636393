// JPEG through libjpeg.
#include "platform/media/image_codec.h"

// jpeglib.h expects size_t and FILE to be declared first.
#include <algorithm>
#include <cstdio>
#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <string>

#include <jpeglib.h>

#include "platform/media/picture_size.h"

namespace plat {
namespace {

// libjpeg reports errors through a callback that must not return; we jump
// back to the caller and turn the message into a CodecError. Warnings count
// as errors too: libjpeg only warns about a truncated stream and fills the
// rest with grey.
struct JpegErrors {
  jpeg_error_mgr mgr{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void jpegFail(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
  e->mgr.format_message(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

void jpegMessage(j_common_ptr cinfo, int level) {
  if (level < 0) jpegFail(cinfo);
}

jpeg_error_mgr* installErrors(JpegErrors& e) {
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
  ~JpegDecodeState() { jpeg_destroy_decompress(&cinfo); }
};

// Call after setjmp on the state's jump buffer.
PictureSize readJpegHeader(JpegDecodeState& state, const uint8_t* bytes, size_t size) {
  jpeg_decompress_struct* const cinfo = &state.cinfo;
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, bytes, static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);
  checkPictureSize(cinfo->image_width, cinfo->image_height);
  return {cinfo->image_width, cinfo->image_height};
}

struct JpegEncodeState {
  jpeg_compress_struct cinfo{};
  JpegErrors errors;
  unsigned char* out = nullptr;  // grown by libjpeg with malloc
  unsigned long outSize = 0;
  ~JpegEncodeState() {
    jpeg_destroy_compress(&cinfo);
    std::free(out);
  }
};

}  // namespace

PictureSize jpegSize(const uint8_t* bytes, size_t size) {
  const auto state = std::make_unique<JpegDecodeState>();
  state->cinfo.err = installErrors(state->errors);
  if (setjmp(state->errors.jump)) throw CodecError(std::string("undecodable JPEG: ") + state->errors.message);
  return readJpegHeader(*state, bytes, size);
}

Picture decodeJpeg(const std::vector<uint8_t>& bytes) {
  const auto state = std::make_unique<JpegDecodeState>();
  jpeg_decompress_struct* const cinfo = &state->cinfo;
  cinfo->err = installErrors(state->errors);
  if (setjmp(state->errors.jump)) throw CodecError(std::string("undecodable JPEG: ") + state->errors.message);
  readJpegHeader(*state, bytes.data(), bytes.size());
  cinfo->out_color_space = JCS_RGB;
  jpeg_start_decompress(cinfo);
  Picture& p = state->picture;
  p.width = static_cast<int>(cinfo->output_width);
  p.height = static_cast<int>(cinfo->output_height);
  const size_t row = static_cast<size_t>(p.width) * 3;
  p.rgb.resize(row * static_cast<size_t>(p.height));
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW line = p.rgb.data() + row * cinfo->output_scanline;
    jpeg_read_scanlines(cinfo, &line, 1);
  }
  jpeg_finish_decompress(cinfo);
  return std::move(state->picture);
}

std::vector<uint8_t> encodeJpeg(const Picture& picture, int quality) {
  checkPictureToEncode(picture);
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
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(cinfo, TRUE);
  const size_t row = static_cast<size_t>(picture.width) * 3;
  while (cinfo->next_scanline < cinfo->image_height) {
    // libjpeg only reads the rows it is given.
    JSAMPROW line = const_cast<uint8_t*>(picture.rgb.data()) + row * cinfo->next_scanline;
    jpeg_write_scanlines(cinfo, &line, 1);
  }
  jpeg_finish_compress(cinfo);
  return std::vector<uint8_t>(state->out, state->out + state->outSize);
}

}  // namespace plat
