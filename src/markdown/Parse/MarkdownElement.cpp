#include "markdown/Parse/MarkdownElement.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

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

    // Elements' memory given back.
    void Release(std::size_t n = 1) noexcept { Drop(n); }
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

    // Blocks kept for the thread's next arenas, up to a bound: handed back and taken again at once,
    // a large document's blocks would make the allocator merge every small chunk it holds, and give
    // pages back to the system to be faulted in anew.
    static constexpr std::size_t kLargeBlock = 32 * 1024; // below the allocator's mmap threshold
    static constexpr std::size_t kKeptBytes = 1024 * 1024;
    struct KeptBlocks
    {
        Block *first = nullptr;
        std::size_t bytes = 0;
        ~KeptBlocks()
        {
            bytes = kKeptBytes; // an arena dropped later on this thread frees its own blocks
            while (first) {
                Block *next = first->previous;
                ::operator delete(first);
                first = next;
            }
        }
        // The smallest kept block of at least size bytes, taken out, or null.
        Block *Take(std::size_t size)
        {
            Block **best = nullptr;
            for (Block **at = &first; *at; at = &(*at)->previous) {
                if ((*at)->size >= size && (!best || (*at)->size < (*best)->size))
                    best = at;
            }
            if (!best)
                return nullptr;
            Block *block = *best;
            *best = block->previous;
            bytes -= block->size;
            return block;
        }
    };
    static KeptBlocks &Kept()
    {
        static thread_local KeptBlocks kept;
        return kept;
    }

    ~ElementArena()
    {
        KeptBlocks &kept = Kept();
        while (m_blocks) {
            Block *previous = m_blocks->previous;
            if (kept.bytes + m_blocks->size <= kKeptBytes) {
                m_blocks->previous = kept.first;
                kept.first = m_blocks;
                kept.bytes += m_blocks->size;
            } else {
                ::operator delete(m_blocks);
            }
            m_blocks = previous;
        }
    }

    void Grow(std::size_t bytes)
    {
        // Small documents stay small; large ones take few blocks.
        m_nextBlock = std::min<std::size_t>(m_nextBlock * 2, kLargeBlock);
        std::size_t size = std::max(m_nextBlock, bytes + kHead);
        Block *block = Kept().Take(size);
        if (block)
            size = block->size;
        else
            block = static_cast<Block *>(::operator new(size));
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

// Releases counted while an ElementReleaseBatch is open on the thread, given to their arena at once.
struct PendingReleases
{
    ElementArena *arena = nullptr;
    std::size_t count = 0;
    bool open = false;

    void Flush() noexcept
    {
        if (arena && count)
            arena->Release(count);
        arena = nullptr;
        count = 0;
    }
};
thread_local PendingReleases t_pending;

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
    if (head->arena) {
        PendingReleases &pending = t_pending;
        if (!pending.open) {
            head->arena->Release();
        } else {
            if (pending.arena != head->arena) {
                pending.Flush();
                pending.arena = head->arena;
            }
            ++pending.count;
        }
    } else
        ::operator delete(head);
}

void TreeText::Assign(QStringView text)
{
    if (text.isNull()) {
        m_size = -1;
        return;
    }
    if (text.size() > std::numeric_limits<int>::max())
        throw std::length_error("text");
    if (text.size() <= kInPlace) {
        std::copy(text.utf16(), text.utf16() + text.size(), m_chars);
    } else {
        auto *chars = static_cast<char16_t *>(AllocateInTree(std::size_t(text.size()) * sizeof(char16_t)));
        std::copy(text.utf16(), text.utf16() + text.size(), chars);
        std::memcpy(m_chars, &chars, sizeof chars);
    }
    m_size = int(text.size());
}

void TreeText::FreeHeld() noexcept
{
    FreeInTree(const_cast<char16_t *>(Heap()));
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

ElementReleaseBatch::ElementReleaseBatch()
{
    if (!t_pending.open)
        t_pending.open = m_own = true;
}

ElementReleaseBatch::~ElementReleaseBatch()
{
    if (m_own) {
        t_pending.Flush();
        t_pending.open = false;
    }
}

ElementArenaScope::~ElementArenaScope()
{
    if (m_own) {
        t_arena = nullptr;
        m_own->Close();
    }
}

} // namespace Markdown::Parse
