// The share screen's frame: capture of the dressing room, JPEG encoding at
// quality 90 and the file write, each alone and together, and the same
// encoding by libjpeg-turbo's own cjpeg on the same frame.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/base/save_file.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/media/image_codec.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/services/photo_album.h"

// posix_spawnp takes the child's environment as an argument, so the benchmark hands on its own.
extern char** environ;

namespace {

// The real dressing room after its intro, drawn off screen at 720x1280.
class DressingRoom {
 public:
  // The order matters: the folder exists before the engine is given a path in it, and the scene is
  // loaded and run before its camera is looked up and used. The fixed seed gives each run of the
  // benchmark the same random sequence.
  DressingRoom() {
    dir_ = std::filesystem::temp_directory_path() / ("pomplet-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
    plat::EngineConfig c;
    c.scenesDir = std::filesystem::path(POMPLET_SOURCE_DIR) / "scenes";
    c.assetsDir = std::filesystem::path(POMPLET_SOURCE_DIR) / "assets";
    c.dataDir = dir_ / "data";
    c.seed = 1;
    engine_ = std::make_unique<plat::Engine>(c);
    engine_->loadSceneNow("2.0.Gameplay");
    // 150 steps of 1/60 s make 2.5 seconds of game time.
    for (int i = 0; i < 150; ++i) engine_->frame(1.0 / 60);
    camera_ = engine_->service<plat::Graphics>().mainCamera();
    frame_ = capture();  // also rasterises every sprite once, as the game has by then
  }
  // The engine goes before the folder that holds its data directory. The error_code overload keeps
  // a failed removal from throwing out of the destructor.
  ~DressingRoom() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  plat::Engine& engine() { return *engine_; }
  plat::Picture capture() { return engine_->service<plat::Graphics>().capture(*camera_); }
  const plat::Picture& frame() const { return frame_; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<plat::Engine> engine_;
  // Not owned: it comes from the engine's graphics service, and capture() dereferences it without
  // a check.
  plat::Camera* camera_ = nullptr;
  plat::Picture frame_;
};

// Built on the first call and shared by the benchmarks after that, so the scene loads once per
// process and the folder goes at exit.
DressingRoom& room() {
  static DressingRoom r;
  return r;
}

// Empties the whole data folder, not just the last photo, so saved files don't pile up over the
// iterations.
void clearPhotos() {
  std::error_code ec;
  std::filesystem::remove_all(room().dir() / "data", ec);
}

void BM_ShareFrameCaptureEncodeWrite(benchmark::State& state) {
  auto& album = room().engine().service<plat::PhotoAlbum>();
  size_t bytes = 0;
  for (auto _ : state) {
    const auto path = album.saveJpeg(room().capture());
    // SkipWithError only marks the run as failed; the break is what leaves the loop, before the
    // empty path is dereferenced.
    if (!path) {
      state.SkipWithError("the photo could not be saved");
      break;
    }
    // Reading the size and deleting the photo stay off the clock.
    state.PauseTiming();
    bytes = std::filesystem::file_size(*path);
    clearPhotos();
    state.ResumeTiming();
  }
  state.counters["jpeg_bytes"] = static_cast<double>(bytes);
  state.SetLabel("720x1280, 4x anti-aliased, quality 90, flushed to disk");
}
BENCHMARK(BM_ShareFrameCaptureEncodeWrite)->Unit(benchmark::kMillisecond);

void BM_ShareFrameCaptureOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(room().capture());
}
BENCHMARK(BM_ShareFrameCaptureOnly)->Unit(benchmark::kMillisecond);

void BM_JpegEncodeQuality90(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    // Encodes the picture kept by the constructor, so no capture is timed here.
    const std::vector<uint8_t> jpeg = plat::encodeJpeg(room().frame(), plat::PhotoAlbum::kJpegQuality);
    bytes = jpeg.size();
    benchmark::DoNotOptimize(jpeg.data());
  }
  state.counters["jpeg_bytes"] = static_cast<double>(bytes);
  state.SetLabel("in process, libjpeg-turbo");
}
BENCHMARK(BM_JpegEncodeQuality90)->Unit(benchmark::kMillisecond);

void BM_JpegFileWrite(benchmark::State& state) {
  // Encoded once ahead of the loop, which leaves only the write to be timed.
  const std::vector<uint8_t> jpeg = plat::encodeJpeg(room().frame(), plat::PhotoAlbum::kJpegQuality);
  const std::filesystem::path path = room().dir() / "write.jpg";
  for (auto _ : state) {
    if (plat::saveNewFile(path, jpeg) != plat::NewFile::Saved) {
      state.SkipWithError("the file could not be written");
      break;
    }
    state.PauseTiming();
    // The save doesn't replace an existing file, so the name has to be free again before the next
    // round.
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
  state.SetLabel("temporary file, flush, rename without replacing");
}
BENCHMARK(BM_JpegFileWrite)->Unit(benchmark::kMillisecond);

// cjpeg reads a PPM of the same frame and writes its JPEG; the time
// includes starting the process and reading the PPM.
int runProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers reach into args, which outlives the call. The cast only satisfies the char*
  // signature, and the list must end in a null pointer.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Looks the program up on PATH and returns an error number, not -1, on failure; there is then no
  // child to wait for.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A child ended by a signal has no exit code and counts as -1, so 0 alone means success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binary PPM: a text header, for the room's frame "P6", "720 1280" and "255", then three bytes a
// pixel, here 2,764,800. The stream closes on return, so the file is complete before cjpeg opens
// it.
std::filesystem::path writePpm(const plat::Picture& p, const std::string& name) {
  const std::filesystem::path path = room().dir() / name;
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << p.width << " " << p.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
  return path;
}

void cjpegOn(benchmark::State& state, const plat::Picture& picture, const char* label) {
  const std::filesystem::path in = writePpm(picture, "frame.ppm");
  const std::string out = (room().dir() / "cjpeg.jpg").string();
  for (auto _ : state) {
    if (runProgram({"cjpeg", "-quality", "90", "-outfile", out, in.string()}) != 0) {
      state.SkipWithError("cjpeg is missing or failed (package libjpeg-turbo-progs)");
      break;
    }
  }
  std::error_code ec;
  // With no output file this sets ec and the counter shows 0, where the throwing overload would
  // end the program.
  const auto bytes = std::filesystem::file_size(out, ec);
  state.counters["jpeg_bytes"] = ec ? 0.0 : static_cast<double>(bytes);
  state.SetLabel(label);
}

void BM_CjpegQuality90(benchmark::State& state) {
  cjpegOn(state, room().frame(), "cjpeg -quality 90, PPM in, file out, process start included");
  // Both are libjpeg-turbo with its defaults at quality 90: the bytes should agree.
  std::ifstream in(room().dir() / "cjpeg.jpg", std::ios::binary);
  const std::vector<uint8_t> theirs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Compares the last iteration's file byte for byte: 1 if equal, 0 if even one byte differs.
  state.counters["same_bytes_as_ours"] = theirs == plat::encodeJpeg(room().frame(), plat::PhotoAlbum::kJpegQuality);
}
BENCHMARK(BM_CjpegQuality90)->Unit(benchmark::kMillisecond);

// The same program on a 1x1 picture: what starting it costs by itself.
void BM_CjpegStartOnly(benchmark::State& state) {
  plat::Picture tiny;
  tiny.width = tiny.height = 1;
  // One white pixel, three bytes, matching the 1x1 size that goes into the header.
  tiny.rgb = {255, 255, 255};
  cjpegOn(state, tiny, "cjpeg on a 1x1 picture");
}
BENCHMARK(BM_CjpegStartOnly)->Unit(benchmark::kMillisecond);

}  // namespace
