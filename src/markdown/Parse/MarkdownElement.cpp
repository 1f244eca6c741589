#include "markdown/Parse/MarkdownElement.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace Markdown::Parse {

// Bump allocation from growing blocks, freed whole once the building scope has closed and its last
// element is deleted.
class ElementArena
{
public:
    void *Allocate(std::size_t bytes)
    {
        bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
        if (std::size_t(m_end - m_next) < bytes)
            Grow(bytes);
        void *at = m_next;
        m_next += bytes;
        ++m_built;
        return at;
    }

    // An element's memory given back.
    void Release() noexcept { Drop(1); }
    // The scope closes: from now on the count is of the elements still alive.
    void Close() noexcept { Drop(kOpen - m_built); }

    static constexpr std::size_t kAlign = alignof(std::max_align_t);

private:
    // While the scope builds, the count starts this high, so that elements deleted meanwhile can
    // never bring it to zero, and only the building thread counts what it builds (no atomic step
    // per element built).
    static constexpr std::size_t kOpen = std::size_t(1) << 62;

    void Drop(std::size_t n) noexcept
    {
        if (m_live.fetch_sub(n, std::memory_order_acq_rel) == n)
            delete this;
    }

    struct Block
    {
        Block *previous;
        std::size_t size;
    };
    static constexpr std::size_t kHead = (sizeof(Block) + kAlign - 1) & ~(kAlign - 1);

    ~ElementArena()
    {
        while (m_blocks) {
            Block *previous = m_blocks->previous;
            ::operator delete(m_blocks);
            m_blocks = previous;
        }
    }

    void Grow(std::size_t bytes)
    {
        // Small documents stay small; large ones take few blocks.
        m_nextBlock = std::min<std::size_t>(m_nextBlock * 2, 32 * 1024); // below the allocator's mmap threshold
        const std::size_t size = std::max(m_nextBlock, bytes + kHead);
        auto *block = static_cast<Block *>(::operator new(size));
        block->previous = m_blocks;
        block->size = size;
        m_blocks = block;
        m_next = reinterpret_cast<char *>(block) + kHead;
        m_end = reinterpret_cast<char *>(block) + size;
    }

    std::atomic<std::size_t> m_live{kOpen};
    std::size_t m_built = 0;
    Block *m_blocks = nullptr;
    char *m_next = nullptr;
    char *m_end = nullptr;
    std::size_t m_nextBlock = 1024;
};

namespace {
thread_local ElementArena *t_arena = nullptr;

// Before each element: the arena it came from, or null for the heap.
struct alignas(ElementArena::kAlign) ElementHead
{
    ElementArena *arena;
};
} // namespace

void *AllocateInTree(std::size_t size)
{
    ElementArena *arena = t_arena;
    void *raw = arena ? arena->Allocate(sizeof(ElementHead) + size) : ::operator new(sizeof(ElementHead) + size);
    auto *head = static_cast<ElementHead *>(raw);
    head->arena = arena;
    return head + 1;
}

void FreeInTree(void *memory) noexcept
{
    if (!memory)
        return;
    auto *head = static_cast<ElementHead *>(memory) - 1;
    if (head->arena)
        head->arena->Release();
    else
        ::operator delete(head);
}

void *MarkdownElement::operator new(std::size_t size)
{
    return AllocateInTree(size);
}

void MarkdownElement::operator delete(void *element) noexcept
{
    FreeInTree(element);
}

ElementArenaScope::ElementArenaScope()
{
    if (!t_arena)
        t_arena = m_own = new ElementArena;
}

ElementArenaScope::~ElementArenaScope()
{
    if (m_own) {
        t_arena = nullptr;
        m_own->Close();
    }
}

} // namespace Markdown::Parse
