#pragma once

// Large buffers taken straight from the system as zero-filled pages, on 2 MB pages where it
// has them (so that filling a buffer takes one fault per 2 MB rather than one per 4 KB: on a
// virtual machine each fault is a trip through the hypervisor and costs more than the bytes
// it serves).

#include <cstddef>

namespace plovera {

class PageBlock {
public:
    PageBlock() = default;
    // At least `bytes` of zeros. Throws std::bad_alloc.
    explicit PageBlock(std::size_t bytes);
    PageBlock(PageBlock&& other) noexcept;
    PageBlock& operator=(PageBlock&& other) noexcept;
    PageBlock(const PageBlock&) = delete;
    PageBlock& operator=(const PageBlock&) = delete;
    ~PageBlock();

    char* data() const { return m_data; }
    std::size_t size() const { return m_size; }

    // Makes the block `bytes` long, keeping what it holds up to the shorter of the two
    // lengths; the block may move. Throws std::bad_alloc, leaving the block as it was.
    void resize(std::size_t bytes);

    // Gives the whole pages inside [from, from + bytes) of the block back to the system; they
    // read as zeros after.
    void giveBack(std::size_t from, std::size_t bytes);

    // Has the system map [from, from + bytes) of the block now, in one call, rather than
    // fault by fault as it is first written. Only a hint.
    void mapNow(std::size_t from, std::size_t bytes) const;

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
};

// Asks the system to back the whole 2 MB pages inside [data, data + size), memory of any large
// allocation not yet written, with huge pages as they are first written. Only a hint.
void adviseHugePages(void* data, std::size_t size);

} // namespace plovera
