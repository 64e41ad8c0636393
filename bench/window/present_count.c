// Counts the frames a window shows, for measuring only. Preloaded
// (LD_PRELOAD=present_count.so pomplet ...) it prints
// "PRESENTS n PIXELS p" on stderr at exit and whenever the process gets
// SIGUSR1: n whole presents (SDL_RenderPresent) plus partial ones
// (SDL_UpdateWindowSurfaceRects, the window's own pixels), p the pixels the
// partial ones sent.
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

static volatile long presents;
static volatile long long pixels;

// Async-signal-safe: no stdio.
static void put(char* buf, int* at, long long v) {
  char digits[24];
  int n = 0;
  do digits[n++] = (char)('0' + v % 10); while ((v /= 10) > 0);
  while (n > 0) buf[(*at)++] = digits[--n];
}
static void report(void) {
  char buf[96] = "PRESENTS ";
  int at = 9;
  put(buf, &at, presents);
  const char* mid = " PIXELS ";
  for (const char* c = mid; *c; ++c) buf[at++] = *c;
  put(buf, &at, pixels);
  buf[at++] = '\n';
  (void)!write(2, buf, (size_t)at);
}
static void onSignal(int sig) {
  (void)sig;
  report();
}
static void count(void) {
  if (presents++ == 0) {
    atexit(report);
    signal(SIGUSR1, onSignal);
  }
}

void SDL_RenderPresent(SDL_Renderer* r) {
  static void (*real)(SDL_Renderer*);
  if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  count();
  real(r);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* rects, int n) {
  static int (*real)(SDL_Window*, const SDL_Rect*, int);
  if (!real) real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  count();
  for (int i = 0; i < n; ++i) pixels += (long long)rects[i].w * rects[i].h;
  return real(w, rects, n);
}
