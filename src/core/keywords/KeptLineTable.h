#pragma once

// The lines kept so far by duplicate removal, for the window's pass over the keyword box and
// the command line's stream alike: one rule for which lines are equal (the same cleaned
// text) and one table that finds them.
//
// An open-addressing table of one 64-bit word per slot: the line's number (from 1; 0 is an
// empty slot) in the low bits, as few as the most lines take, and the top bits of the line's
// keyed hash above them. Nearly every probe that meets another line is settled on those bits
// without looking at that line's text, and the table grows without hashing a line again,
// since a slot's hash bits also say where its probe starts. The owner keeps the lines' text;
// the table only asks whether line k is the one looked for.

#include "core/PageBlock.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace plovera {

class KeptLineTable {
public:
    KeptLineTable() = default;
    // For lines numbered from 0 to maxLines - 1, in slotCount slots (a power of two, at least
    // 2; or none, and nothing is looked up before resize). Throws std::bad_alloc.
    KeptLineTable(std::size_t maxLines, std::size_t slotCount)
        : m_lineBits(static_cast<unsigned>(
            std::bit_width(std::min<std::size_t>(maxLines, std::size_t { 1 } << 32) | 1)))
    {
        if (slotCount > 0)
            resize(slotCount);
    }

    std::size_t slotCount() const { return m_slotCount; }

    // Starts fetching the slot where the look-up of hash begins, so that its cache miss
    // overlaps other work.
    void prefetch(std::uint64_t hash) const { __builtin_prefetch(&m_slots[hash >> m_shift], 1); }

    struct Place {
        std::size_t slot;
        bool found;
    };

    // Where the line of this hash is (found: sameLine(k) held for a line k whose hash bits
    // match) or would go.
    template <class SameLine> Place find(std::uint64_t hash, const SameLine& sameLine) const
    {
        const std::uint64_t lineMask = (std::uint64_t { 1 } << m_lineBits) - 1;
        const std::uint64_t tag = hash & ~lineMask;
        const std::size_t mask = m_slotCount - 1;
        const std::uint64_t* const slots = m_slots;
        for (std::size_t s = hash >> m_shift;; s = (s + 1) & mask) {
            const std::uint64_t slot = slots[s];
            if (slot == 0)
                return { s, false };
            if ((slot & ~lineMask) == tag
                && sameLine(static_cast<std::size_t>(slot & lineMask) - 1))
                return { s, true };
        }
    }

    // Puts line `line` (from 0, below maxLines) of this hash where find() said it would go;
    // nothing is put in between. The owner grows the table before it is full.
    void put(Place place, std::uint64_t hash, std::size_t line)
    {
        const std::uint64_t lineMask = (std::uint64_t { 1 } << m_lineBits) - 1;
        m_slots[place.slot] = (hash & ~lineMask) | (line + 1);
    }

    // Moves every line into a table of slotCount slots (a power of two, at least 2 and more
    // than the lines held). Throws std::bad_alloc, leaving the table as it was.
    void resize(std::size_t slotCount)
    {
        // Zero-filled, and on huge pages where the system has them: the table is read at
        // random, and with small pages nearly every look-up would also miss the page tables.
        PageBlock grown(slotCount * sizeof(std::uint64_t));
        grown.mapNow(0, grown.size());
        auto* const slots = reinterpret_cast<std::uint64_t*>(grown.data());
        const auto shift = static_cast<unsigned>(64 - std::countr_zero(slotCount));
        for (std::size_t i = 0; i < m_slotCount; ++i) {
            const std::uint64_t slot = m_slots[i];
            if (slot == 0)
                continue;
            for (std::size_t s = slot >> shift;; s = (s + 1) & (slotCount - 1)) {
                if (slots[s] == 0) {
                    slots[s] = slot;
                    break;
                }
            }
        }
        m_block = std::move(grown);
        m_slots = slots;
        m_slotCount = slotCount;
        m_shift = shift;
    }

    // Gives the table's memory back; the table is empty and takes no line until resized.
    void release()
    {
        m_block = PageBlock();
        m_slots = nullptr;
        m_slotCount = 0;
        m_shift = 0;
    }

private:
    unsigned m_lineBits = 32;
    PageBlock m_block;
    std::uint64_t* m_slots = nullptr;
    std::size_t m_slotCount = 0;
    unsigned m_shift = 0;
};

} // namespace plovera
