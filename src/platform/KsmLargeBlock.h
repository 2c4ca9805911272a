#pragma once
// Memory for the few blocks of a national federation's size (a list's cells
// for a hundred thousand rows, the rows of a read before they are put in
// order): each is asked of the system in one piece and, where the system
// offers them, on its large pages. Every page of memory is met for the first
// time with a fault, and on a virtual machine a fault costs tens of
// microseconds: filled page by page, a log's 60 MB of cells cost a third of
// a second of faults; on large pages a few milliseconds. A small block is
// ordinary heap memory.

#include <cstddef>
#include <new>

namespace ksm {

// Bytes from which a block is one piece on large pages where offered.
constexpr std::size_t kLargeBlockBytes = std::size_t(4) << 20;

// A block of `bytes` (at least kLargeBlockBytes), aligned for any value;
// throws std::bad_alloc when none can be had.
void* AllocateLargeBlock(std::size_t bytes);
// Gives back a block of AllocateLargeBlock with the same `bytes`.
void FreeLargeBlock(void* block, std::size_t bytes) noexcept;

// A standard allocator that takes its large blocks from AllocateLargeBlock.
template <typename T>
struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() noexcept = default;
    template <typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeBlockBytes) return static_cast<T*>(AllocateLargeBlock(bytes));
        return static_cast<T*>(::operator new(bytes, std::align_val_t(alignof(T))));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeBlockBytes) FreeLargeBlock(p, bytes);
        else ::operator delete(p, std::align_val_t(alignof(T)));
    }
    template <typename U>
    bool operator==(const LargeBlockAllocator<U>&) const noexcept { return true; }
};

} // namespace ksm
