/*
 * Sends each line through write(), which escapes it once and gives the same text to stderr, the
 * open log file and the live captures. All of them hang off one process-wide State.
 */
#include "platform/base/log.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/base/read_file.h"

namespace plat::log {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
// Owns the file but not the captures, which add and remove themselves as they are built and
// destroyed.
struct State {
  std::unique_ptr<std::FILE, FileCloser> file;
  bool toStderr = true;
  std::vector<Capture*> captures;
};
// Built on first use, so static initialisers elsewhere can already log.
State& state() {
  static State s;
  return s;
}

void write(Level level, std::string_view raw) {
  // Lines quote names and texts from files and servers: a newline there
  // would forge a line of its own, an ESC would talk to the terminal.
  const std::string text = printable(raw);
  State& s = state();
  if (s.toStderr) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file) {
    std::fputs(level == Level::Info ? "I " : "E ", s.file.get());
    std::fwrite(text.data(), 1, text.size(), s.file.get());
    std::fputc('\n', s.file.get());
    // Empties stdio's buffer now, so a crash right after still leaves this line in the file.
    std::fflush(s.file.get());
  }
  for (Capture* c : s.captures) c->record(level, text);
}
}  // namespace

void info(std::string_view text) { write(Level::Info, text); }
void error(std::string_view text) { write(Level::Error, text); }

bool openFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  // A failed open returns before the reset, so the earlier log file stays in use.
  if (!f) return false;
  state().file.reset(f);
  return true;
}
void closeFile() { state().file.reset(); }
void setStderr(bool on) { state().toStderr = on; }

Capture::Capture() { state().captures.push_back(this); }
Capture::~Capture() {
  std::erase(state().captures, this);
}

std::vector<std::string> Capture::texts() const {
  std::vector<std::string> out;
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}
std::vector<std::string> Capture::errors() const {
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == Level::Error) out.push_back(l.text);
  return out;
}
bool Capture::contains(std::string_view text) const { return count(text) > 0; }
// Compares whole lines after escaping: "play" does not count a line "cannot play".
size_t Capture::count(std::string_view text) const {
  return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(),
                                           [&](const Line& l) { return l.text == text; }));
}

}  // namespace plat::log
