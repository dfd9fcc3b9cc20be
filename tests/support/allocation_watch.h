// The allocations this thread makes through operator new while a watch is
// alive: counted, and those of chosen sizes refused with std::bad_alloc, as
// a computer out of memory refuses them. Only the test programs built with
// allocation_watch.cpp have it; it replaces the global operator new there.
#pragma once
#include <cstddef>

class AllocationWatch {
public:
    // Every allocation of `refuseFrom` bytes up to `refuseTo` bytes fails.
    explicit AllocationWatch(size_t refuseFrom = static_cast<size_t>(-1), size_t refuseTo = static_cast<size_t>(-1));
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    // Allocations asked for meanwhile, the refused ones included.
    size_t Count() const;
    size_t Refused() const;
};
