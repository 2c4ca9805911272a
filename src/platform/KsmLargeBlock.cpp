#include "platform/KsmLargeBlock.h"

#include <sys/mman.h>

#include <cstdint>

namespace ksm {

namespace {
// The size of a large page where the system has them (x86-64, arm64 with 4 KB pages).
constexpr std::size_t kLargePage = std::size_t(2) << 20;

std::size_t RoundedUp(std::size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }
} // namespace

void* AllocateLargeBlock(std::size_t bytes) {
    // Mapped one large page longer, so that the block can start on a large
    // page's border; the parts before and after it are given back at once.
    const std::size_t size = RoundedUp(bytes);
    const std::size_t mapped = size + kLargePage;
    void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
    if (aligned > start) ::munmap(p, aligned - start);
    const std::uintptr_t end = start + mapped, used = aligned + size;
    if (end > used) ::munmap(reinterpret_cast<void*>(used), end - used);
    // Only a hint: without large pages the block is ordinary pages.
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept {
    if (block) ::munmap(block, RoundedUp(bytes));
}

} // namespace ksm
