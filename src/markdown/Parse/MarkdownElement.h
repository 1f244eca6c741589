#pragma once
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The parsed tree: plain data, built once by the parser, read by the renderer, then dropped.
// Every element owns its children exclusively (unique_ptr), so no element has two parents.
namespace Markdown::Parse {

enum class MarkdownBlockType : qint32 {
    Root = 0,
    Paragraph = 1,
    Quote = 2,
    Code = 3,
    Header = 4,
    List = 5,
    ListItemBuilder = 6,
    HorizontalRule = 7,
    Table = 8,
    LinkReference = 9,
};

enum class MarkdownInlineType : qint32 {
    TextRun = 0,
    Bold = 1,
    Italic = 2,
    MarkdownLink = 3,
    RawHyperlink = 4,
    RawSubreddit = 5, // declared, never produced: subreddit links are RawHyperlink elements
    Strikethrough = 6,
    Superscript = 7,
    Code = 8,
};

class MarkdownElement
{
public:
    // Elements built while an ElementArenaScope is open on the thread come from its arena: a
    // table's cells, a list's items are built by the thousand and dropped together.
    static void *operator new(std::size_t size);
    static void operator delete(void *element) noexcept;

    virtual ~MarkdownElement() = default;
    MarkdownElement(const MarkdownElement &) = delete;
    MarkdownElement &operator=(const MarkdownElement &) = delete;

    // Debugging text form; the default is the class's full name.
    virtual QString ToString() const;
    virtual bool Equals(const MarkdownElement *obj) const { return obj == this; }
    virtual std::size_t GetHashCode() const;

protected:
    MarkdownElement() = default;
    virtual const char *ClassName() const = 0;
};

class MarkdownBlock : public MarkdownElement
{
public:
    MarkdownBlockType Type;

    // Identity equality, as for every element, but typed: a block equals only itself.
    bool Equals(const MarkdownElement *obj) const override;
    std::size_t GetHashCode() const override;

protected:
    explicit MarkdownBlock(MarkdownBlockType type) : Type(type) {}
};

class MarkdownInline : public MarkdownElement
{
public:
    MarkdownInlineType Type;

protected:
    explicit MarkdownInline(MarkdownInlineType type) : Type(type) {}
};

class ElementArena;

// While it lives, the elements built on this thread share one arena (an outer scope's, if one is
// open). The arena's memory goes back once the scope has closed and the last of its elements is
// deleted, on whatever thread and whenever that is.
class ElementArenaScope
{
public:
    ElementArenaScope();
    ~ElementArenaScope();
    ElementArenaScope(const ElementArenaScope &) = delete;
    ElementArenaScope &operator=(const ElementArenaScope &) = delete;

private:
    ElementArena *m_own = nullptr;
};

// While it lives, the elements deleted on this thread give their memory back to their arena in one
// step when it closes, not one atomic step each (a whole tree dropped at once).
class ElementReleaseBatch
{
public:
    ElementReleaseBatch();
    ~ElementReleaseBatch();
    ElementReleaseBatch(const ElementReleaseBatch &) = delete;
    ElementReleaseBatch &operator=(const ElementReleaseBatch &) = delete;

private:
    bool m_own = false;
};

// Memory for the tree's lists, from the open scope's arena like the elements (a table's cells each
// hold one), else from the heap; given back from any thread.
void *AllocateInTree(std::size_t bytes);
void FreeInTree(void *memory) noexcept;

template <typename T>
struct TreeAllocator
{
    using value_type = T;
    TreeAllocator() noexcept = default;
    template <typename U>
    TreeAllocator(const TreeAllocator<U> &) noexcept
    {
    }
    T *allocate(std::size_t n) { return static_cast<T *>(AllocateInTree(n * sizeof(T))); }
    void deallocate(T *memory, std::size_t) noexcept { FreeInTree(memory); }
    friend bool operator==(const TreeAllocator &, const TreeAllocator &) noexcept { return true; }
};

template <typename T>
using TreeVector = std::vector<T, TreeAllocator<T>>;

// A leaf's text. Its characters are its own, held in place when they are few (the blanks and
// punctuation between elements) and in tree memory like the element otherwise: a table's cells
// make thousands of runs, and a string each was a heap block each. They stay valid for as long as
// the element lives, whatever happens to the text it was parsed from; a QString is made only when
// one is asked for.
class TreeText
{
public:
    TreeText() noexcept = default;
    TreeText(QStringView text) { Assign(text); }
    TreeText(const QString &text) { Assign(text); }
    TreeText(const TreeText &other) { Assign(other.View()); }
    TreeText(TreeText &&other) noexcept { Take(other); }
    ~TreeText()
    {
        if (m_size > kInPlace)
            FreeHeld();
    }

    TreeText &operator=(QStringView text)
    {
        TreeText copy(text);
        Free();
        Take(copy);
        return *this;
    }
    TreeText &operator=(const QString &text) { return *this = QStringView(text); }
    TreeText &operator=(const TreeText &other) { return *this = other.View(); }
    TreeText &operator=(TreeText &&other) noexcept
    {
        if (this != &other) {
            Free();
            Take(other);
        }
        return *this;
    }

    QStringView View() const noexcept
    {
        if (m_size < 0)
            return QStringView();
        return QStringView(m_size <= kInPlace ? m_chars : Heap(), m_size);
    }
    operator QStringView() const noexcept { return View(); }
    // A copy of its own: it may outlive the element.
    QString ToString() const { return View().toString(); }
    qsizetype size() const noexcept { return m_size < 0 ? 0 : m_size; }
    bool isEmpty() const noexcept { return m_size <= 0; }

    friend bool operator==(const TreeText &a, QStringView b) noexcept { return a.View() == b; }
    friend bool operator==(const TreeText &a, const QString &b) noexcept { return a.View() == QStringView(b); }
    friend bool operator==(const TreeText &a, const TreeText &b) noexcept { return a.View() == b.View(); }

private:
    static constexpr int kInPlace = 6;

    void Assign(QStringView text);
    void FreeHeld() noexcept;
    void Free() noexcept
    {
        if (m_size > kInPlace)
            FreeHeld();
        m_size = -1;
    }
    const char16_t *Heap() const noexcept
    {
        const char16_t *chars;
        std::memcpy(&chars, m_chars, sizeof chars);
        return chars;
    }
    // Both forms move as plain bytes.
    void Take(TreeText &other) noexcept
    {
        std::memcpy(m_chars, other.m_chars, sizeof m_chars);
        m_size = std::exchange(other.m_size, -1);
    }

    // The characters themselves up to kInPlace, else the address of tree memory holding them.
    char16_t m_chars[kInPlace] = {};
    int m_size = -1; // -1 for a null text
};
static_assert(sizeof(const char16_t *) <= sizeof(char16_t[6]));

using BlockList = TreeVector<std::unique_ptr<MarkdownBlock>>;
using InlineList = TreeVector<std::unique_ptr<MarkdownInline>>;

// The markdown text form of a run of inlines (their ToString, joined).
QString JoinInlines(const InlineList &inlines);

// Element interfaces, reached with dynamic_cast by code that walks the tree.
class IInlineContainer
{
public:
    virtual ~IInlineContainer() = default;
    InlineList Inlines;
};

class IInlineLeaf
{
public:
    virtual ~IInlineLeaf() = default;
    TreeText Text;
};

class ILinkElement
{
public:
    virtual ~ILinkElement() = default;
    virtual std::optional<QString> LinkUrl() const = 0;
    virtual std::optional<QString> LinkTooltip() const = 0;
};

} // namespace Markdown::Parse
