#include "core/PageBlock.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace plovera {

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t { 2 } << 20;

std::size_t roundUp(std::size_t bytes, std::size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

// Whole pages; a large block in whole huge pages, which the system also places on a huge page
// boundary.
std::size_t blockSize(std::size_t bytes)
{
    return bytes >= kHugePage ? roundUp(bytes, kHugePage) : roundUp(bytes == 0 ? 1 : bytes, kPage);
}

} // namespace

void adviseHugePages(void* data, std::size_t size)
{
#if defined(MADV_HUGEPAGE)
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

PageBlock::PageBlock(std::size_t bytes)
{
    const std::size_t size = blockSize(bytes);
    void* const mapped
        = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    m_data = static_cast<char*>(mapped);
    m_size = size;
    adviseHugePages(m_data, m_size);
}

PageBlock::PageBlock(PageBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
{
}

PageBlock& PageBlock::operator=(PageBlock&& other) noexcept
{
    if (this != &other) {
        PageBlock gone(std::move(*this));
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

PageBlock::~PageBlock()
{
    if (m_data)
        ::munmap(m_data, m_size);
}

void PageBlock::resize(std::size_t bytes)
{
    const std::size_t size = blockSize(bytes);
    if (!m_data) {
        *this = PageBlock(size);
        return;
    }
    if (size == m_size)
        return;
    // The pages themselves move, not their bytes; the advice moves with them.
    void* const moved = ::mremap(m_data, m_size, size, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED)
        throw std::bad_alloc();
    m_data = static_cast<char*>(moved);
    m_size = size;
    adviseHugePages(m_data, m_size);
}

void PageBlock::giveBack(std::size_t from, std::size_t bytes)
{
    if (from >= m_size)
        return;
    const std::size_t begin = roundUp(from, kPage);
    const std::size_t end = std::min(from + bytes, m_size) / kPage * kPage;
    if (end > begin)
        ::madvise(m_data + begin, end - begin, MADV_DONTNEED);
}

void PageBlock::mapNow(std::size_t from, std::size_t bytes) const
{
    constexpr std::size_t kWorthIt = std::size_t { 64 } << 10;
    if (bytes < kWorthIt || from >= m_size)
        return;
    const std::size_t begin = roundUp(from, kPage);
    const std::size_t end = std::min(from + bytes, m_size) / kPage * kPage;
    if (end <= begin)
        return;
#if defined(MADV_POPULATE_WRITE)
    ::madvise(m_data + begin, end - begin, MADV_POPULATE_WRITE);
#endif
}

} // namespace plovera
