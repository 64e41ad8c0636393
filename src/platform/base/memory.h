#pragma once
// The allocator's hold on freed memory. Pictures come and go in blocks of
// hundreds of kilobytes, made on several threads: by default glibc gives each
// thread an arena of its own, and after the first large block is freed it
// serves later ones from the arenas too and keeps them when freed, so the
// process grows with every picture made on a new thread and never shrinks.
namespace plat {

// Large blocks straight from the system and back to it when freed, and few
// arenas. Call once, before threads start.
void boundAllocator();
// Gives back what the arenas hold free, on a thread of its own: after a
// burst of large frees (a capture's pictures, a scene's).
void returnFreedMemory();

}  // namespace plat
