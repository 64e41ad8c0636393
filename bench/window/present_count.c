// Counts the frames a window shows and reports them at exit, for measuring
// only: LD_PRELOAD=present_count.so pomplet ... prints
// "PRESENTS n PIXELS p" on stderr, n whole presents (SDL_RenderPresent) plus
// partial ones (SDL_UpdateWindowSurfaceRects, the window's own pixels), p the
// pixels the partial ones sent.
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

static long presents;
static long long pixels;
static void report(void) { fprintf(stderr, "PRESENTS %ld PIXELS %lld\n", presents, pixels); }
static void count(void) {
  if (presents++ == 0) atexit(report);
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
