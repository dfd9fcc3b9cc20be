/*
 * Replaces the global operator new and delete with malloc and free, and counts or refuses this
 * thread's allocations while an AllocationWatch is alive. It does this through one thread-local
 * record that the watch's constructor resets and switches on and its destructor switches off.
 */
#include "tests/support/allocation_watch.h"

#include <cstdlib>
#include <new>

namespace {

struct Watching {
    bool On = false;
    size_t RefuseFrom = 0;
    size_t RefuseTo = 0;
    size_t Count = 0;
    size_t Refused = 0;
};

// Per thread, so that nothing another thread allocates is counted or refused.
thread_local Watching t_watch;

// Counts before refusing, so a refused request still shows in Count; with the default range of
// size_t max to size_t max, only a request of that exact size is refused.
void* Allocate(size_t bytes)
{
    if (t_watch.On) {
        t_watch.Count += 1;
        if (bytes >= t_watch.RefuseFrom && bytes <= t_watch.RefuseTo) {
            t_watch.Refused += 1;
            throw std::bad_alloc();
        }
    }
    // malloc(0) may return null, so a zero-byte request asks for one byte and a successful new
    // never throws.
    void* memory = std::malloc(bytes != 0 ? bytes : 1);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

}  // namespace

AllocationWatch::AllocationWatch(size_t refuseFrom, size_t refuseTo)
{
    // Resetting the whole record drops the counts of an earlier watch on this thread.
    t_watch = Watching();
    t_watch.RefuseFrom = refuseFrom;
    t_watch.RefuseTo = refuseTo;
    t_watch.On = true;
}

AllocationWatch::~AllocationWatch()
{
    t_watch.On = false;
}

size_t AllocationWatch::Count() const
{
    return t_watch.Count;
}

size_t AllocationWatch::Refused() const
{
    return t_watch.Refused;
}

void* operator new(size_t bytes)
{
    return Allocate(bytes);
}

void* operator new[](size_t bytes)
{
    return Allocate(bytes);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, size_t) noexcept
{
    std::free(memory);
}
