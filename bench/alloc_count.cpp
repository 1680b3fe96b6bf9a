// An allocation counter to preload into a program (LD_PRELOAD): counts the calls of malloc,
// calloc, realloc, the aligned allocators and every operator new, hands them on to the C
// library's allocator, and reports at exit
//
//   allocations=A frees=F
//
// on the standard error stream, or into the file named by METEOR_ALLOC_COUNT_FILE.  The
// program is single-threaded; the counters are plain integers.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

extern "C" {
// These are glibc's own entry points. Calling them instead of malloc or free keeps the
// replacements below from calling themselves without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

// Raised before the allocator is called, so requests that fail are counted too.
std::uint64_t allocations = 0;
std::uint64_t frees = 0;

// Appends the decimal digits of `value`; no allocation.
char* appendNumber(char* out, std::uint64_t value) {
  // A 64-bit value has at most 20 decimal digits, so 24 places are enough. The digits come out
  // lowest first, 205 as 5, 0, 2, and are copied back in reverse; the do loop makes zero give one
  // digit.
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

// Copies no terminating null; the returned end is where the next append starts.
char* appendText(char* out, const char* text) {
  while (*text != '\0') *out++ = *text++;
  return out;
}

// Builds the line on the stack and sends it with write, so the formatting itself needs no heap.
// The longest line takes 12 + 20 + 7 + 20 + 1 = 60 of the 96 bytes.
__attribute__((destructor)) void reportCounts() {
  char line[96];
  char* end = appendText(line, "allocations=");
  end = appendNumber(end, allocations);
  end = appendText(end, " frees=");
  end = appendNumber(end, frees);
  *end++ = '\n';
  int fd = 2;
  const char* path = std::getenv("METEOR_ALLOC_COUNT_FILE");
  // An empty name counts as unset and leaves the report on descriptor 2.
  if (path != nullptr && *path != '\0') fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  if (write(fd, line, static_cast<std::size_t>(end - line)) < 0) return;
  if (fd != 2) close(fd);
}

void* allocateOrThrow(std::size_t size) {
  ++allocations;
  // operator new must return a non-null pointer even for size zero, hence the request for one
  // byte. Going straight to the C library also keeps this call from being counted again in malloc.
  void* block = __libc_malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* allocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
  ++allocations;
  void* block = __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

// Freeing null does nothing and is not counted.
void release(void* block) {
  if (block == nullptr) return;
  ++frees;
  __libc_free(block);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
  ++allocations;
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  ++allocations;
  return __libc_calloc(count, size);
}

// Counts as one allocation and never as a free, so the totals can differ in a program that frees
// everything: malloc, realloc, free gives allocations=2 frees=1.
void* realloc(void* block, std::size_t size) noexcept {
  ++allocations;
  return __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  ++allocations;
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  ++allocations;
  return __libc_memalign(alignment, size);
}

// Reports failure through the return value and then leaves *result untouched.
int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
  ++allocations;
  void* block = __libc_memalign(alignment, size);
  if (block == nullptr) return 12;  // ENOMEM
  *result = block;
  return 0;
}

void free(void* block) noexcept { release(block); }

}  // extern "C"

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
// The nothrow forms hand a null result back to the caller instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocateAlignedOrThrow(size, alignment);
}

// Size and alignment are ignored in all these forms, since __libc_free needs only the block,
// aligned or not.
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
