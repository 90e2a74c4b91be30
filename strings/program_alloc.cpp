// program_alloc: 8-byte aligned bump allocation of the translated program's variable storage.
#include <cstdlib>

#include "errors/errors.h"
#include "strings/private/stores.h"

namespace {

// A block of variable storage; the storage follows this header, 16-byte aligned.
struct alignas(16) ProgramBlock {
    ProgramBlock* previous;
    uint64_t bytes;
};

struct ProgramStorage {
    ProgramBlock* block;  // the block pieces are handed out from
    uint8_t* next;        // its next free byte
    uint8_t* end;
};

ProgramStorage storage{};

uint8_t* block_start(ProgramBlock* block) { return reinterpret_cast<uint8_t*>(block + 1); }

// Earlier blocks stay in use; only a new start of the stores frees them.
bool start_block(uint64_t bytes) {
    auto* block = static_cast<ProgramBlock*>(store_alloc_zeroed(sizeof(ProgramBlock) + bytes));
    if (!block) {
        runtime_error(504);
        return false;
    }
    *block = ProgramBlock{storage.block, bytes};
    storage.block = block;
    storage.next = block_start(block);
    storage.end = storage.next + bytes;
    return true;
}

}  // namespace

void program_storage_init(uint32_t first_block_bytes) {
    while (storage.block) {
        ProgramBlock* previous = storage.block->previous;
        std::free(storage.block);
        storage.block = previous;
    }
    storage = ProgramStorage{};
    start_block(first_block_bytes);
}

// A piece that does not fit starts a block of size + twice the previous block's size.
void* program_alloc(uint32_t size) {
    uint64_t bytes = (uint64_t(size) + 7) & ~uint64_t{7};
    if (bytes > uint64_t(storage.end - storage.next)) {
        if (!start_block(bytes + 2 * storage.block->bytes)) return nullptr;
    }
    void* piece = storage.next;
    storage.next += bytes;
    return piece;
}

// Gives back the storage above the mark (the whole current block when the mark is not in it).
void program_alloc_reset(void* mark) {
    uintptr_t at = reinterpret_cast<uintptr_t>(mark);
    uintptr_t start = reinterpret_cast<uintptr_t>(block_start(storage.block));
    uintptr_t end = reinterpret_cast<uintptr_t>(storage.end);
    storage.next =
        at >= start && at <= end ? static_cast<uint8_t*>(mark) : block_start(storage.block);
}
